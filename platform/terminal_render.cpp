#include "platform/terminal_render.h"

#include <algorithm>
#include <array>

namespace platform::terminal {

namespace {

// The ANSI number of each PC colour 0..7 (the PC counts blue first, ANSI red first).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

int distance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = channel(a, shift) - channel(b, shift);
    sum += d * d;
  }
  return sum;
}

// The colours 16..255 of the xterm palette: a 6 x 6 x 6 cube and 24 greys.
std::uint32_t xtermColour(int index) {
  if (index >= 232) {
    const std::uint32_t grey = 8 + 10 * (index - 232);
    return grey << 16 | grey << 8 | grey;
  }
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  const int i = index - 16;
  return static_cast<std::uint32_t>(kLevels[i / 36] << 16 | kLevels[i / 6 % 6] << 8 |
                                    kLevels[i % 6]);
}

int nearestXtermColour(std::uint32_t rgb) {
  int best = 16;
  for (int index = 17; index < 256; ++index)
    if (distance(xtermColour(index), rgb) < distance(xtermColour(best), rgb)) best = index;
  return best;
}

constexpr std::array<char32_t, 16> kQuadrants = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

bool rowHasText(const TextScreen& screen, int row) {
  for (int column = 0; column < kTextColumns; ++column) {
    const std::uint8_t c = screen.at(row, column).character;
    const bool blank = c == 0x00 || c == ' ' || c == 0xFF;
    const bool drawing = c >= 0xB0 && c <= 0xDF;  // shades, frames and blocks
    if (!blank && !drawing) return true;
  }
  return false;
}

}  // namespace

TerminalHints terminalHints(const char* tmux, const char* sty, const char* colorterm) {
  TerminalHints hints;
  hints.inTmux = tmux && *tmux;
  hints.inScreen = sty && *sty;
  const std::string colourTerm = colorterm ? colorterm : "";
  hints.trueColour = colourTerm == "truecolor" || colourTerm == "24bit";
  return hints;
}

std::vector<std::string> richerTerminalTypes(const std::string& term, int colours,
                                             const TerminalHints& hints) {
  std::vector<std::string> types;
  if (colours < 8 || colours >= 256 || term.empty()) return types;
  if (!hints.inTmux && !hints.inScreen && !hints.trueColour) return types;
  auto add = [&](const std::string& type) {
    if (type != term && std::find(types.begin(), types.end(), type) == types.end())
      types.push_back(type);
  };
  // The family: "screen" of screen.xterm or screen-bce, "xterm" of xterm-color.
  const std::string family = term.substr(0, term.find_first_of("-."));
  add(term + "-256color");
  add(family + "-256color");
  if (hints.inTmux) add("tmux-256color");
  if (hints.inTmux || hints.inScreen) add("screen-256color");
  return types;
}

ColourDepth colourDepth(int colours, bool directColour) {
  if (directColour && colours >= 0x1000000) return ColourDepth::Direct;
  if (colours >= 256) return ColourDepth::Palette256;
  if (colours >= 16) return ColourDepth::Sixteen;
  if (colours >= 8) return ColourDepth::Eight;
  return ColourDepth::None;
}

int terminalColour(int pcColour, ColourDepth depth) {
  pcColour &= 15;
  switch (depth) {
    case ColourDepth::None:
      return -1;
    case ColourDepth::Eight:
      return kAnsi[pcColour & 7];
    case ColourDepth::Sixteen:
      return kAnsi[pcColour & 7] + (pcColour & 8);
    case ColourDepth::Palette256: {
      static const std::array<int, 16> table = [] {
        std::array<int, 16> t{};
        for (int c = 0; c < 16; ++c) t[c] = nearestXtermColour(kPalette[c]);
        return t;
      }();
      return table[pcColour];
    }
    case ColourDepth::Direct:
      return static_cast<int>(kPalette[pcColour]);
  }
  return -1;
}

CellLook cellLook(std::uint8_t attribute, ColourDepth depth, bool monochrome) {
  CellLook look;
  look.blink = (attribute & 0x80) != 0;
  int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  const bool intense = (attribute & 0x08) != 0;
  if (!monochrome && depth == ColourDepth::None) {
    // As a monochrome display shows it: reverse (0x70), normal (0x07) or nothing (0x00).
    const int colour = attribute & 0x07;
    const bool reverse = (colour == 0 && background != 0) || (colour != 7 && background == 7);
    const bool blank = colour == 0 && background == 0 && !intense;
    attribute = static_cast<std::uint8_t>((attribute & 0x88) | (blank     ? 0x00
                                                                : reverse ? 0x70
                                                                          : 0x07));
    monochrome = true;
  }
  if (monochrome) {
    look.invisible = (attribute & 0x77) == 0;
    look.reverse = (attribute & 0x77) == 0x70;
    look.underline = (attribute & 0x07) == 1;
    look.bold = intense;
    const bool brightColour = intense && depth != ColourDepth::Eight;
    look.foreground = terminalColour(brightColour ? 15 : 7, depth);
    look.background = terminalColour(0, depth);
    return look;
  }
  const bool ansi = depth == ColourDepth::Eight || depth == ColourDepth::Sixteen;
  const bool lightBackground = background == 2 || background == 3 || background == 6;
  const bool lightForeground = foreground >= 7;
  if (ansi && lightBackground && lightForeground) foreground = 0;
  look.foreground = terminalColour(foreground, depth);
  look.background = terminalColour(background, depth);
  if (depth == ColourDepth::Eight) look.bold = foreground >= 8;
  return look;
}

int hiddenRow(const TextScreen& screen, int rows) {
  if (rows >= kTextRows) return -1;
  const int bottom = kTextRows - 1;
  return rowHasText(screen, bottom) && !rowHasText(screen, 0) ? 0 : bottom;
}

ChartPlacement placeChart(int columns, int rows, int cellWidth, int cellHeight, bool wholeFactor) {
  ChartPlacement place;
  if (columns <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0) return place;
  place.width = std::min(columns * cellWidth, rows * cellHeight * 4 / 3);
  if (wholeFactor && place.width >= 640) place.width -= place.width % 640;
  place.height = place.width * 3 / 4;
  place.columns = std::min(columns, (place.width + cellWidth - 1) / cellWidth);
  place.rows = std::min(rows, (place.height + cellHeight - 1) / cellHeight);
  place.column = (columns - place.columns) / 2;
  place.row = (rows - place.rows) / 2;
  return place;
}

std::vector<std::uint8_t> scaleChart(const Framebuffer& framebuffer, int width, int height,
                                     int left, int top, int right, int bottom) {
  std::vector<std::uint8_t> out;
  const int sourceWidth = framebuffer.width, sourceHeight = framebuffer.height;
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0 ||
      framebuffer.pixels.size() < static_cast<std::size_t>(sourceWidth) * sourceHeight)
    return out;
  left = std::clamp(left, 0, width);
  right = std::clamp(right, left, width);
  top = std::clamp(top, 0, height);
  bottom = std::clamp(bottom, top, height);
  const bool twoColours = framebuffer.colours == 2;
  auto colourOf = [&](std::uint8_t value) -> int {
    return twoColours ? (value ? 15 : 0) : (value & 15);
  };
  std::array<long, 16> frequency{};
  for (std::uint8_t value : framebuffer.pixels) ++frequency[colourOf(value)];

  out.reserve(static_cast<std::size_t>(right - left) * (bottom - top));
  for (int y = top; y < bottom; ++y) {
    const int y0 = y * sourceHeight / height;
    const int y1 = std::max(y0 + 1, (y + 1) * sourceHeight / height);
    for (int x = left; x < right; ++x) {
      const int x0 = x * sourceWidth / width;
      const int x1 = std::max(x0 + 1, (x + 1) * sourceWidth / width);
      if (x1 - x0 == 1 && y1 - y0 == 1) {
        out.push_back(static_cast<std::uint8_t>(colourOf(framebuffer.at(x0, y0))));
        continue;
      }
      std::array<int, 16> counts{};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) ++counts[colourOf(framebuffer.at(sx, sy))];
      // The colour most over-represented here against the whole picture: counts[c] /
      // frequency[c] is largest (compared crosswise to stay in integers).
      int best = -1;
      for (int c = 0; c < 16; ++c) {
        if (counts[c] == 0) continue;
        if (best < 0 || counts[c] * frequency[best] > counts[best] * frequency[c]) best = c;
      }
      out.push_back(static_cast<std::uint8_t>(best));
    }
  }
  return out;
}

std::vector<BlockCell> blockCells(const Framebuffer& framebuffer, int columns, int rows) {
  std::vector<BlockCell> cells;
  const std::vector<std::uint8_t> pixels =
      scaleChart(framebuffer, 2 * columns, 2 * rows, 0, 0, 2 * columns, 2 * rows);
  if (pixels.empty()) return cells;
  cells.reserve(static_cast<std::size_t>(columns) * rows);
  const int stride = 2 * columns;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const std::size_t corner = static_cast<std::size_t>(2 * row) * stride + 2 * column;
      // Top left, top right, bottom left, bottom right: the bits of the quadrant table.
      const std::array<int, 4> quad = {pixels[corner], pixels[corner + 1], pixels[corner + stride],
                                       pixels[corner + stride + 1]};
      std::array<int, 16> counts{};
      for (int c : quad) ++counts[c];
      int first = quad[0];
      for (int c : quad)
        if (counts[c] > counts[first]) first = c;
      int second = -1;
      for (int c : quad)
        if (c != first && (second < 0 || counts[c] > counts[second])) second = c;
      BlockCell cell;
      cell.background = static_cast<std::uint8_t>(first);
      cell.foreground = static_cast<std::uint8_t>(first);
      if (second >= 0) {
        cell.foreground = static_cast<std::uint8_t>(second);
        int mask = 0;
        for (int i = 0; i < 4; ++i) {
          const int c = quad[i];
          const bool nearerSecond =
              c == second || (c != first && distance(kPalette[c], kPalette[second]) <
                                                distance(kPalette[c], kPalette[first]));
          if (nearerSecond) mask |= 1 << i;
        }
        cell.glyph = kQuadrants[mask];
      }
      cells.push_back(cell);
    }
  }
  return cells;
}

}  // namespace platform::terminal
