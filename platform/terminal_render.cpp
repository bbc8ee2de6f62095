#include "platform/terminal_render.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "platform/cp437.h"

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

namespace {

// Where the rows (or columns) of a picture of `size` cut a framebuffer side of `source`: picture
// row y shows framebuffer rows edges[y] to edges[y + 1].
std::vector<int> uniformEdges(int source, int size, int from, int to) {
  std::vector<int> edges;
  edges.reserve(static_cast<std::size_t>(to - from + 1));
  for (int i = from; i <= to; ++i)
    edges.push_back(static_cast<int>(static_cast<long long>(i) * source / size));
  return edges;
}

int colourOf(const Framebuffer& fb, std::uint8_t value) {
  return fb.colours == 2 ? (value ? 15 : 0) : (value & 15);
}

// Where picture pixel i of `edges` lies in a framebuffer side of `limit`: at least one pixel.
std::pair<int, int> spanOf(const std::vector<int>& edges, std::size_t i, int limit) {
  const int from = std::clamp(edges[i], 0, limit - 1);
  return {from, std::clamp(edges[i + 1], from + 1, limit)};
}

// The colour most over-represented among `counts` (the colours in `present`) against the whole
// picture: counts[c] / frequency[c] is largest (compared crosswise to stay in integers), the
// lowest such colour.
int mostOverRepresented(const std::array<int, 16>& counts, std::uint16_t present,
                        const std::array<long, 16>& frequency) {
  int best = -1;
  for (unsigned left = present; left != 0; left &= left - 1) {
    const int c = std::countr_zero(left);
    if (best < 0 || counts[c] * frequency[best] > counts[best] * frequency[c]) best = c;
  }
  return best;
}

// The picture whose pixel (x, y) stands for framebuffer columns xEdges[x] to xEdges[x + 1] and
// rows yEdges[y] to yEdges[y + 1] (at least one of each), as colour indices row by row. Where a
// pixel covers several framebuffer pixels it takes the colour that is commonest there relative
// to how common it is in the whole picture.
std::vector<std::uint8_t> samplePicture(const Framebuffer& fb, const std::vector<int>& xEdges,
                                        const std::vector<int>& yEdges) {
  std::vector<std::uint8_t> out;
  if (xEdges.size() < 2 || yEdges.size() < 2) return out;
  std::array<long, 16> frequency{};
  for (std::uint8_t value : fb.pixels) ++frequency[colourOf(fb, value)];
  out.reserve((xEdges.size() - 1) * (yEdges.size() - 1));
  for (std::size_t y = 0; y + 1 < yEdges.size(); ++y) {
    const auto [y0, y1] = spanOf(yEdges, y, fb.height);
    for (std::size_t x = 0; x + 1 < xEdges.size(); ++x) {
      const auto [x0, x1] = spanOf(xEdges, x, fb.width);
      if (x1 - x0 == 1 && y1 - y0 == 1) {
        out.push_back(static_cast<std::uint8_t>(colourOf(fb, fb.at(x0, y0))));
        continue;
      }
      std::array<int, 16> counts{};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) ++counts[colourOf(fb, fb.at(sx, sy))];
      std::uint16_t present = 0;
      for (int c = 0; c < 16; ++c)
        if (counts[c] != 0) present |= static_cast<std::uint16_t>(1u << c);
      out.push_back(static_cast<std::uint8_t>(mostOverRepresented(counts, present, frequency)));
    }
  }
  return out;
}

bool usable(const Framebuffer& fb) {
  return fb.width > 0 && fb.height > 0 &&
         fb.pixels.size() >= static_cast<std::size_t>(fb.width) * fb.height;
}

// The quadrant cell of four picture pixels: top left, top right, bottom left, bottom right.
BlockCell quadrantCell(const std::array<int, 4>& quad) {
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
  return cell;
}

// The cell at `row`, `column` of a picture `stride` pixels wide.
BlockCell quadrantCellOf(const std::vector<std::uint8_t>& pixels, int stride, int row, int column) {
  const std::size_t corner = static_cast<std::size_t>(2 * row) * stride + 2 * column;
  return quadrantCell(
      {pixels[corner], pixels[corner + 1], pixels[corner + stride], pixels[corner + stride + 1]});
}

std::vector<BlockCell> quadrantCells(const Framebuffer& fb, int columns,
                                     const std::vector<int>& rowEdges) {
  std::vector<BlockCell> cells;
  const int rows = static_cast<int>(rowEdges.size() / 2);
  if (columns <= 0 || rows <= 0 || !usable(fb)) return cells;
  const std::vector<std::uint8_t> pixels =
      samplePicture(fb, uniformEdges(fb.width, 2 * columns, 0, 2 * columns), rowEdges);
  cells.reserve(static_cast<std::size_t>(columns) * rows);
  const int stride = 2 * columns;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      cells.push_back(quadrantCellOf(pixels, stride, row, column));
  return cells;
}

// A text of the picture as the block picture places it: its characters without the blanks at
// its ends, its rows, and the columns it would take at its place. It lives no longer than the
// framebuffer's texts, whose characters it views.
struct CellText {
  std::string_view characters;  // code page 437
  int colour = 15;
  int top = 0, bottom = 0;     // framebuffer rows, bottom excluded
  double middle = 0;           // framebuffer row of its middle
  double left = 0, right = 0;  // framebuffer columns of the characters kept
  int column = 0;              // first column at its place
  int length() const { return static_cast<int>(characters.size()); }
  int height() const { return bottom - top; }
  double characterWidth() const { return (right - left) / length(); }
};

bool isBlank(char c) { return c == ' ' || c == '\0' || c == '\xFF'; }

std::vector<CellText> cellTexts(const Framebuffer& fb, int columns) {
  std::vector<CellText> texts;
  texts.reserve(fb.texts.size());
  for (const PictureText& t : fb.texts) {
    const std::size_t n = t.text.size();
    std::size_t first = 0, last = n;
    while (first < n && isBlank(t.text[first])) ++first;
    while (last > first && isBlank(t.text[last - 1])) --last;
    if (first == last || t.width <= 0 || t.height <= 0) continue;
    CellText c;
    c.characters = std::string_view(t.text).substr(first, last - first);
    c.colour = t.colour & 15;
    c.top = std::clamp(t.top, 0, fb.height - 1);
    c.bottom = std::clamp(t.top + t.height, c.top + 1, fb.height);
    c.middle = (c.top + c.bottom) / 2.0;
    // The characters kept take their share of the box (exactly so in the bitmap font).
    const double perCharacter = static_cast<double>(t.width) / static_cast<double>(n);
    c.left = t.left + perCharacter * static_cast<double>(first);
    c.right = t.left + perCharacter * static_cast<double>(last);
    const double middleColumn = (c.left + c.right) / 2.0 * columns / fb.width;
    c.column = static_cast<int>(std::lround(middleColumn - c.length() / 2.0));
    texts.push_back(c);
  }
  return texts;
}

// The framebuffer rows two texts share (0 or less when they share none).
int rowOverlap(const CellText& a, const CellText& b) {
  return std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
}

// Texts on the same pixel rows: they overlap by half the lower one at least.
bool onSameRows(const CellText& a, const CellText& b) {
  return 2 * rowOverlap(a, b) >= std::min(a.height(), b.height());
}

// Texts in one terminal row: on the same pixel rows, or overlapping and apart side by side with
// a blank between them.
bool canShareRow(const CellText& a, const CellText& b) {
  if (rowOverlap(a, b) <= 0) return false;
  if (onSameRows(a, b)) return true;
  return a.column + a.length() < b.column || b.column + b.length() < a.column;
}

// The terminal row whose rows hold framebuffer row y: the last row after the first that starts
// at y or above it.
int rowOf(const std::vector<int>& edges, double y) {
  const int rows = static_cast<int>(edges.size() / 2);
  for (int row = rows - 1; row > 0; --row)
    if (y >= edges[static_cast<std::size_t>(2 * row)]) return row;
  return 0;
}

// The texts of each terminal row: row r holds texts[start[r]] to texts[start[r + 1]], in the
// order of the picture's texts.
struct TextRows {
  std::vector<const CellText*> texts;
  std::vector<std::size_t> start;
  std::size_t size() const { return start.size() - 1; }
  std::span<const CellText* const> row(std::size_t r) const {
    return std::span<const CellText* const>(texts).subspan(start[r], start[r + 1] - start[r]);
  }
};

TextRows textsByRow(const std::vector<CellText>& texts, const std::vector<int>& edges) {
  const std::size_t count = edges.size() / 2;
  TextRows rows;
  rows.start.assign(count + 1, 0);
  if (count == 0) return rows;
  // Rows that start in order (as every layout of rows gives them) are found by halving: the
  // last row after the first that starts at the text's middle or above it.
  bool ordered = true;
  for (std::size_t row = 2; row < count && ordered; ++row)
    ordered = edges[2 * row - 2] <= edges[2 * row];
  std::vector<std::size_t> rowOfText(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const double y = texts[i].middle;
    std::size_t row = 0;
    if (ordered) {
      std::size_t low = 1, high = count;
      while (low < high) {
        const std::size_t mid = (low + high) / 2;
        if (y >= edges[2 * mid])
          low = mid + 1;
        else
          high = mid;
      }
      row = low - 1;
    } else {
      row = static_cast<std::size_t>(rowOf(edges, y));
    }
    rowOfText[i] = row;
    ++rows.start[row + 1];
  }
  for (std::size_t row = 0; row < count; ++row) rows.start[row + 1] += rows.start[row];
  rows.texts.resize(texts.size());
  std::vector<std::size_t> next(rows.start.begin(), rows.start.end() - 1);
  for (std::size_t i = 0; i < texts.size(); ++i) rows.texts[next[rowOfText[i]]++] = &texts[i];
  return rows;
}

}  // namespace

std::vector<std::uint8_t> scaleChart(const Framebuffer& framebuffer, int width, int height,
                                     int left, int top, int right, int bottom) {
  if (width <= 0 || height <= 0 || !usable(framebuffer)) return {};
  left = std::clamp(left, 0, width);
  right = std::clamp(right, left, width);
  top = std::clamp(top, 0, height);
  bottom = std::clamp(bottom, top, height);
  if (left == right || top == bottom) return {};
  return samplePicture(framebuffer, uniformEdges(framebuffer.width, width, left, right),
                       uniformEdges(framebuffer.height, height, top, bottom));
}

std::vector<BlockCell> blockCells(const Framebuffer& framebuffer, int columns, int rows) {
  if (rows <= 0) return {};
  return quadrantCells(framebuffer, columns, uniformRowEdges(framebuffer.height, rows));
}

std::vector<int> uniformRowEdges(int framebufferHeight, int rows) {
  if (rows <= 0 || framebufferHeight <= 0) return {};
  return uniformEdges(framebufferHeight, 2 * rows, 0, 2 * rows);
}

std::vector<int> textRowEdges(const Framebuffer& fb, int columns, int rows) {
  std::vector<int> uniform = uniformRowEdges(fb.height, rows);
  if (uniform.empty() || columns <= 0) return uniform;
  std::vector<CellText> texts = cellTexts(fb, columns);
  std::stable_sort(texts.begin(), texts.end(), [](const CellText& a, const CellText& b) {
    return a.middle != b.middle ? a.middle < b.middle : a.column < b.column;
  });
  // Lines of texts that can share a row, from the top.
  struct Line {
    std::vector<const CellText*> texts;
    double top = 0, bottom = 0;
    int row = 0;
  };
  std::vector<Line> lines;
  for (const CellText& t : texts) {
    if (!lines.empty() &&
        std::all_of(lines.back().texts.begin(), lines.back().texts.end(),
                    [&](const CellText* other) { return canShareRow(*other, t); })) {
      Line& line = lines.back();
      line.texts.push_back(&t);
      line.top = std::min<double>(line.top, t.top);
      line.bottom = std::max<double>(line.bottom, t.bottom);
    } else {
      lines.push_back({{&t}, static_cast<double>(t.top), static_cast<double>(t.bottom), 0});
    }
  }
  const int n = static_cast<int>(lines.size());
  if (n == 0 || n > rows) return uniform;
  // Each line on the row of its middle, pushed down below the line above it and up above the
  // lines below it where they crowd.
  for (int i = 0; i < n; ++i) {
    const double middle = (lines[i].top + lines[i].bottom) / 2.0;
    const int ideal = std::clamp(static_cast<int>(middle * rows / fb.height), 0, rows - 1);
    lines[i].row = i == 0 ? ideal : std::max(ideal, lines[i - 1].row + 1);
  }
  for (int i = n - 1; i >= 0; --i) {
    const int limit = i == n - 1 ? rows - 1 : lines[i + 1].row - 1;
    lines[i].row = std::min(lines[i].row, limit);
  }
  // Lines overlapping each other meet halfway through their overlap.
  for (int i = 0; i + 1 < n; ++i) {
    Line& a = lines[i];
    Line& b = lines[i + 1];
    if (a.bottom > b.top) {
      const double meet = (std::max(a.top, b.top) + std::min(a.bottom, b.bottom)) / 2.0;
      a.bottom = std::min(a.bottom, meet);
      b.top = std::max(b.top, meet);
    }
  }
  // Where the terminal rows start; a line's row shows the line, the rows between lines share
  // what lies between them evenly.
  std::vector<double> starts(static_cast<std::size_t>(rows) + 1, -1.0);
  starts.front() = 0;
  starts.back() = fb.height;
  for (int i = 0; i < n; ++i) {
    const auto row = static_cast<std::size_t>(lines[i].row);
    if (row > 0) starts[row] = starts[row] < 0 ? lines[i].top : (starts[row] + lines[i].top) / 2;
    if (row + 1 < starts.size() - 1) starts[row + 1] = lines[i].bottom;
  }
  for (std::size_t r = 1; r + 1 < starts.size(); ++r) {
    if (starts[r] >= 0) continue;
    std::size_t next = r + 1;
    while (starts[next] < 0) ++next;
    const double from = starts[r - 1], to = starts[next];
    for (std::size_t k = r; k < next; ++k)
      starts[k] =
          from + (to - from) * static_cast<double>(k - r + 1) / static_cast<double>(next - r + 1);
    r = next - 1;
  }
  std::vector<int> edges(static_cast<std::size_t>(2 * rows) + 1);
  for (int r = 0; r <= rows; ++r)
    edges[static_cast<std::size_t>(2 * r)] =
        static_cast<int>(std::lround(starts[static_cast<std::size_t>(r)]));
  for (std::size_t k = 2; k < edges.size(); k += 2) edges[k] = std::max(edges[k], edges[k - 2]);
  for (std::size_t k = 1; k < edges.size(); k += 2) edges[k] = (edges[k - 1] + edges[k + 1]) / 2;
  return edges;
}

bool textsFitRows(const Framebuffer& fb, int columns, const std::vector<int>& edges) {
  if (edges.size() < 3 || columns <= 0 || !usable(fb)) return false;
  const std::vector<CellText> texts = cellTexts(fb, columns);
  const TextRows rows = textsByRow(texts, edges);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::span<const CellText* const> row = rows.row(r);
    for (std::size_t i = 0; i < row.size(); ++i)
      for (std::size_t j = i + 1; j < row.size(); ++j)
        if (!canShareRow(*row[i], *row[j])) return false;
  }
  return true;
}

namespace {

// The picture's texts placed over its quadrant cells.
// The framebuffer pixels a text's cell at `row`, `column` counts the colours of: the cell's
// columns and rows (at least one of each).
struct CellArea {
  int x0, x1, y0, y1;
};
CellArea cellArea(const Framebuffer& fb, int columns, const std::vector<int>& edges,
                  std::size_t row, int column) {
  auto columnLeft = [&](int c) {
    return static_cast<int>(static_cast<long long>(c) * fb.width / columns);
  };
  const int x0 = columnLeft(column);
  const int y0 = std::clamp(edges[2 * row], 0, fb.height - 1);
  return {x0, std::min(std::max(x0 + 1, columnLeft(column + 1)), fb.width), y0,
          std::clamp(edges[2 * row + 2], y0 + 1, fb.height)};
}

std::array<int, 16> cellColourCounts(const Framebuffer& fb, const CellArea& area) {
  std::array<int, 16> counts{};
  for (int y = area.y0; y < area.y1; ++y)
    for (int x = area.x0; x < area.x1; ++x) ++counts[colourOf(fb, fb.at(x, y))];
  return counts;
}

// The picture's texts placed over its quadrant cells; the colours under each cell counted, or
// taken from the cache when there is one.
void placeTexts(const Framebuffer& fb, int columns, const std::vector<int>& edges,
                std::vector<BlockCell>& cells, const BlockPictureCache* cache) {
  const std::vector<CellText> texts = cellTexts(fb, columns);
  const TextRows rows = textsByRow(texts, edges);
  std::vector<int> lefts(static_cast<std::size_t>(columns) + 1);
  for (int column = 0; column <= columns; ++column)
    lefts[static_cast<std::size_t>(column)] =
        static_cast<int>(static_cast<long long>(column) * fb.width / columns);
  // The middles of the columns rise from left to right: those within a box are a run.
  auto columnMiddle = [&](int column) {
    return (lefts[static_cast<std::size_t>(column)] + lefts[static_cast<std::size_t>(column) + 1]) /
           2.0;
  };
  auto firstColumnFrom = [&](double x) {
    int low = 0, high = columns;
    while (low < high) {
      const int mid = (low + high) / 2;
      if (columnMiddle(mid) < x)
        low = mid + 1;
      else
        high = mid;
    }
    return low;
  };
  std::vector<const CellText*> byLeft;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::span<const CellText* const> line = rows.row(row);
    BlockCell* cellRow = &cells[row * static_cast<std::size_t>(columns)];
    // A text's cell shows its character (or a blank) in its colour on the commonest other
    // colour under the cell.
    auto textCell = [&](int column, const CellText& t, char32_t glyph) {
      std::array<int, 16> counts =
          cache != nullptr ? cache->cellCounts[row * static_cast<std::size_t>(columns) +
                                               static_cast<std::size_t>(column)]
                           : cellColourCounts(fb, cellArea(fb, columns, edges, row, column));
      counts[static_cast<std::size_t>(t.colour)] = 0;
      const auto around = std::max_element(counts.begin(), counts.end());
      cellRow[column] = {glyph, static_cast<std::uint8_t>(t.colour),
                         static_cast<std::uint8_t>(*around > 0 ? around - counts.begin() : 0)};
    };
    // The strokes of a text drawn wider than its characters (the heading, the day labels) are
    // blanked under its box first.
    for (const CellText* t : line)
      for (int column = firstColumnFrom(t->left);
           column < columns && columnMiddle(column) < t->right; ++column)
        textCell(column, *t, U' ');
    // Texts on the same pixel rows less than two of their characters apart read as one phrase
    // ("Rise" and " 5:08"): its texts stand one blank apart, the phrase centred on its place.
    // The row's texts by their left ends, those that start together in their order (an
    // insertion sort: a row holds a few).
    byLeft.assign(line.begin(), line.end());
    for (std::size_t i = 1; i < byLeft.size(); ++i) {
      const CellText* t = byLeft[i];
      std::size_t j = i;
      for (; j > 0 && t->left < byLeft[j - 1]->left; --j) byLeft[j] = byLeft[j - 1];
      byLeft[j] = t;
    }
    int end = -1;  // the column after the phrase placed last
    for (std::size_t first = 0; first < byLeft.size();) {
      std::size_t last = first + 1;
      double right = byLeft[first]->right;
      int length = byLeft[first]->length();
      while (last < byLeft.size()) {
        const CellText& a = *byLeft[last - 1];
        const CellText& b = *byLeft[last];
        const double character = std::min(a.characterWidth(), b.characterWidth());
        if (!onSameRows(a, b) || b.left - right >= 2 * character) break;
        right = std::max(right, b.right);
        length += 1 + b.length();
        ++last;
      }
      const double middle = (byLeft[first]->left + right) / 2.0 * columns / fb.width;
      int column = static_cast<int>(std::lround(middle - length / 2.0));
      if (end >= 0 && column <= end) column = end + 1;
      column = std::clamp(column, 0, std::max(0, columns - length));
      for (std::size_t k = first; k < last; ++k) {
        const CellText& t = *byLeft[k];
        for (int i = 0; i < t.length() && column < columns; ++i, ++column)
          textCell(
              column, t,
              cp437ToUnicode(static_cast<std::uint8_t>(t.characters[static_cast<std::size_t>(i)])));
        if (k + 1 < last && column < columns) textCell(column++, t, U' ');
      }
      end = column;
      first = last;
    }
  }
}

// Picture pixel `index` (column x, row y) sampled afresh from the framebuffer with the cache's
// frequencies; its colour counts kept when it covers more than one framebuffer pixel.
void samplePixel(const Framebuffer& fb, BlockPictureCache& cache, std::size_t x, std::size_t y,
                 std::size_t index) {
  const auto [x0, x1] = spanOf(cache.xEdges, x, fb.width);
  const auto [y0, y1] = spanOf(cache.edges, y, fb.height);
  if (x1 - x0 == 1 && y1 - y0 == 1) {
    cache.sampled[index] = static_cast<std::uint8_t>(colourOf(fb, fb.at(x0, y0)));
    return;
  }
  if (cache.mixedIndex[index] < 0) {
    cache.mixedIndex[index] = static_cast<int>(cache.mixedCounts.size());
    cache.mixedCounts.emplace_back();
  }
  const int mixed = cache.mixedIndex[index];
  BlockPictureCache::ColourCounts& counted = cache.mixedCounts[static_cast<std::size_t>(mixed)];
  const int listed = counted.listed;
  counted = {};
  counted.pixel = index;
  counted.listed = listed;
  for (int sy = y0; sy < y1; ++sy)
    for (int sx = x0; sx < x1; ++sx) ++counted.counts[colourOf(fb, fb.at(sx, sy))];
  for (int c = 0; c < 16; ++c)
    if (counted.counts[c] != 0) counted.present |= static_cast<std::uint16_t>(1u << c);
  const bool several = (counted.present & (counted.present - 1)) != 0;
  if (several && listed < 0) {
    counted.listed = static_cast<int>(cache.several.size());
    cache.several.push_back(mixed);
  } else if (!several && listed >= 0) {
    // Out of the list: the last one takes its place.
    const int last = cache.several.back();
    cache.several[static_cast<std::size_t>(listed)] = last;
    cache.mixedCounts[static_cast<std::size_t>(last)].listed = listed;
    cache.several.pop_back();
    counted.listed = -1;
  }
  cache.sampled[index] = static_cast<std::uint8_t>(
      mostOverRepresented(counted.counts, counted.present, cache.frequency));
}

// The cache made for this framebuffer, columns and rows, everything sampled.
void startCache(const Framebuffer& fb, int columns, const std::vector<int>& edges,
                BlockPictureCache& cache) {
  cache = {};
  cache.columns = columns;
  cache.edges = edges;
  cache.width = fb.width;
  cache.height = fb.height;
  cache.colours = fb.colours;
  cache.pixels = fb.pixels;
  for (std::uint8_t value : fb.pixels) ++cache.frequency[colourOf(fb, value)];
  cache.xEdges = uniformEdges(fb.width, 2 * columns, 0, 2 * columns);
  // Which picture columns and rows each framebuffer column and row is under (none: first > last).
  auto cover = [](const std::vector<int>& pictureEdges, int limit, std::vector<int>& first,
                  std::vector<int>& last) {
    first.assign(static_cast<std::size_t>(limit), static_cast<int>(pictureEdges.size()));
    last.assign(static_cast<std::size_t>(limit), -1);
    for (std::size_t i = 0; i + 1 < pictureEdges.size(); ++i) {
      const auto [from, to] = spanOf(pictureEdges, i, limit);
      for (int k = from; k < to; ++k) {
        first[static_cast<std::size_t>(k)] =
            std::min(first[static_cast<std::size_t>(k)], static_cast<int>(i));
        last[static_cast<std::size_t>(k)] = static_cast<int>(i);
      }
    }
  };
  cover(cache.xEdges, fb.width, cache.firstColumn, cache.lastColumn);
  cover(edges, fb.height, cache.firstRow, cache.lastRow);
  const std::size_t width = cache.xEdges.size() - 1, height = edges.size() - 1;
  cache.sampled.assign(width * height, 0);
  cache.mixedIndex.assign(width * height, -1);
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < width; ++x) samplePixel(fb, cache, x, y, y * width + x);
  const int rows = static_cast<int>(edges.size() / 2);
  // The colours under each text cell, and which cells each framebuffer column and row is under.
  cache.cellCounts.resize(static_cast<std::size_t>(columns) * rows);
  cache.cellFirstColumn.assign(static_cast<std::size_t>(fb.width), columns);
  cache.cellLastColumn.assign(static_cast<std::size_t>(fb.width), -1);
  cache.cellFirstRow.assign(static_cast<std::size_t>(fb.height), rows);
  cache.cellLastRow.assign(static_cast<std::size_t>(fb.height), -1);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const CellArea area = cellArea(fb, columns, edges, static_cast<std::size_t>(row), column);
      cache.cellCounts[static_cast<std::size_t>(row) * columns + column] =
          cellColourCounts(fb, area);
      if (row == 0)
        for (int x = area.x0; x < area.x1; ++x) {
          cache.cellFirstColumn[x] = std::min(cache.cellFirstColumn[x], column);
          cache.cellLastColumn[x] = std::max(cache.cellLastColumn[x], column);
        }
      if (column == 0)
        for (int y = area.y0; y < area.y1; ++y) {
          cache.cellFirstRow[y] = std::min(cache.cellFirstRow[y], row);
          cache.cellLastRow[y] = std::max(cache.cellLastRow[y], row);
        }
    }
  }
  cache.quadrants.reserve(static_cast<std::size_t>(columns) * rows);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      cache.quadrants.push_back(quadrantCellOf(cache.sampled, 2 * columns, row, column));
}

// The cache brought up to this framebuffer: the frequencies and the changed pixels from the parts
// of rows that `changes` names (every row when it names everything), then the picture pixels over
// them sampled again, the other pixels of several colours chosen again when the frequencies
// moved, and the cells whose pixels changed.
void updateCache(const Framebuffer& fb, const PixelChanges& changes, BlockPictureCache& cache) {
  const std::size_t width = cache.xEdges.size() - 1;
  std::vector<std::uint8_t> dirty(cache.sampled.size());
  std::vector<std::size_t> dirtyPixels;
  const std::array<long, 16> oldFrequency = cache.frequency;
  const std::size_t rowSize = static_cast<std::size_t>(fb.width);
  // The rows and in each the columns that `changes` names (all of them when it names everything)
  // compared with the cache's pixels and taken into it: the frequencies and the colours under
  // the cells moved for each changed pixel, and the picture pixels from over a row's first
  // changed pixel to over its last marked for sampling. What the loop reads is held in locals:
  // a store of a byte could reach anything, so that the compiler would read it all again after
  // each one.
  const bool all = changes.everything;
  const int top = all ? 0 : std::max(changes.top, 0);
  const int bottom = all ? fb.height : std::min(changes.bottom, fb.height);
  const int* changedLeft = all ? nullptr : changes.left.data();
  const int* changedRight = all ? nullptr : changes.right.data();
  const std::uint8_t* nowPixels = fb.pixels.data();
  std::uint8_t* beforePixels = cache.pixels.data();
  const bool twoColours = fb.colours == 2;
  long* frequency = cache.frequency.data();
  std::array<int, 16>* cellCounts = cache.cellCounts.data();
  const auto columns = static_cast<std::size_t>(cache.columns);
  const int *firstRow = cache.firstRow.data(), *lastRow = cache.lastRow.data();
  const int *firstColumn = cache.firstColumn.data(), *lastColumn = cache.lastColumn.data();
  const int *cellFirstRow = cache.cellFirstRow.data(), *cellLastRow = cache.cellLastRow.data();
  const int* cellFirstColumn = cache.cellFirstColumn.data();
  const int* cellLastColumn = cache.cellLastColumn.data();
  std::uint8_t* dirtyData = dirty.data();
  bool changed = false;
  for (int y = top; y < bottom; ++y) {
    const auto row = static_cast<std::size_t>(y);
    std::size_t from = 0, to = rowSize;
    if (!all) {
      if (changedLeft[row] >= changedRight[row]) continue;
      from = static_cast<std::size_t>(std::max(changedLeft[row], 0));
      to = std::min(static_cast<std::size_t>(std::max(changedRight[row], 0)), rowSize);
    }
    const std::uint8_t* now = nowPixels + row * rowSize;
    std::uint8_t* before = beforePixels + row * rowSize;
    const int firstCellRow = cellFirstRow[row], lastCellRow = cellLastRow[row];
    std::size_t firstChanged = to, lastChanged = 0;
    for (std::size_t x = from; x < to; ++x) {
      // Eight pixels at a time where they are equal (the readout's rows change in part).
      if (x % 8 == 0)
        while (x + 8 <= to) {
          std::uint64_t a, b;
          std::memcpy(&a, now + x, sizeof a);
          std::memcpy(&b, before + x, sizeof b);
          if (a != b) break;
          x += 8;
        }
      if (x >= to) break;
      if (now[x] == before[x]) continue;
      const std::size_t was = twoColours ? (before[x] != 0 ? 15 : 0) : (before[x] & 15u);
      const std::size_t is = twoColours ? (now[x] != 0 ? 15 : 0) : (now[x] & 15u);
      before[x] = now[x];
      --frequency[was];
      ++frequency[is];
      const int firstCellColumn = cellFirstColumn[x], lastCellColumn = cellLastColumn[x];
      for (int cellRow = firstCellRow; cellRow <= lastCellRow; ++cellRow) {
        std::array<int, 16>* counts = cellCounts + static_cast<std::size_t>(cellRow) * columns;
        for (int column = firstCellColumn; column <= lastCellColumn; ++column) {
          --counts[column][was];
          ++counts[column][is];
        }
      }
      if (firstChanged == to) firstChanged = x;
      lastChanged = x;
    }
    if (firstChanged == to) continue;
    changed = true;
    const int firstPictureColumn = firstColumn[firstChanged];
    const int lastPictureColumn = lastColumn[lastChanged];
    for (int pictureRow = firstRow[row]; pictureRow <= lastRow[row]; ++pictureRow)
      for (int column = firstPictureColumn; column <= lastPictureColumn; ++column) {
        const std::size_t i =
            static_cast<std::size_t>(pictureRow) * width + static_cast<std::size_t>(column);
        if (!dirtyData[i]) dirtyPixels.push_back(i);
        dirtyData[i] = 1;
      }
  }
  if (!changed) return;
  // The picture pixels whose colour may have changed: those over changed pixels and, when the
  // frequencies moved, every other one of several colours.
  std::vector<std::uint8_t> dirtyCells(cache.quadrants.size());
  auto settle = [&](std::size_t i, std::uint8_t was) {
    const std::size_t cell =
        i / width / 2 * static_cast<std::size_t>(cache.columns) + i % width / 2;
    if (cache.sampled[i] != was && cell < dirtyCells.size()) dirtyCells[cell] = 1;
  };
  for (std::size_t i : dirtyPixels) {
    const std::uint8_t was = cache.sampled[i];
    samplePixel(fb, cache, i % width, i / width, i);
    settle(i, was);
  }
  std::uint16_t moved = 0;  // the colours whose frequency moved
  for (int c = 0; c < 16; ++c)
    if (cache.frequency[static_cast<std::size_t>(c)] != oldFrequency[static_cast<std::size_t>(c)])
      moved |= static_cast<std::uint16_t>(1u << c);
  if (moved != 0)
    for (int mixed : cache.several) {
      const BlockPictureCache::ColourCounts& counted =
          cache.mixedCounts[static_cast<std::size_t>(mixed)];
      // The choice weighs the frequencies of the pixel's own colours only.
      if (dirty[counted.pixel] || (counted.present & moved) == 0) continue;
      const std::uint8_t was = cache.sampled[counted.pixel];
      cache.sampled[counted.pixel] = static_cast<std::uint8_t>(
          mostOverRepresented(counted.counts, counted.present, cache.frequency));
      settle(counted.pixel, was);
    }
  for (std::size_t cell = 0; cell < dirtyCells.size(); ++cell)
    if (dirtyCells[cell])
      cache.quadrants[cell] =
          quadrantCellOf(cache.sampled, 2 * cache.columns,
                         static_cast<int>(cell / static_cast<std::size_t>(cache.columns)),
                         static_cast<int>(cell % static_cast<std::size_t>(cache.columns)));
}

}  // namespace

std::vector<BlockCell> blockPicture(const Framebuffer& fb, int columns,
                                    const std::vector<int>& edges) {
  std::vector<BlockCell> cells = quadrantCells(fb, columns, edges);
  if (!cells.empty()) placeTexts(fb, columns, edges, cells, nullptr);
  return cells;
}

std::vector<BlockCell> blockPicture(const Framebuffer& fb, int columns,
                                    const std::vector<int>& edges, BlockPictureCache& cache,
                                    const PixelChanges& changes) {
  const int rows = static_cast<int>(edges.size() / 2);
  if (columns <= 0 || rows <= 0 || !usable(fb)) {
    cache = {};
    return {};
  }
  if (cache.columns != columns || cache.edges != edges || cache.width != fb.width ||
      cache.height != fb.height || cache.colours != fb.colours ||
      cache.pixels.size() != fb.pixels.size() ||
      !std::equal(fb.pixels.begin() + static_cast<std::ptrdiff_t>(fb.width) * fb.height,
                  fb.pixels.end(),
                  cache.pixels.begin() + static_cast<std::ptrdiff_t>(fb.width) * fb.height)) {
    startCache(fb, columns, edges, cache);
  } else {
    // Changes sized for another framebuffer say nothing of this one.
    const bool fits =
        changes.everything || (changes.left.size() == static_cast<std::size_t>(fb.height) &&
                               changes.right.size() == static_cast<std::size_t>(fb.height));
    updateCache(fb, fits ? changes : PixelChanges{}, cache);
  }
  std::vector<BlockCell> cells = cache.quadrants;
  placeTexts(fb, columns, edges, cells, &cache);
  return cells;
}

}  // namespace platform::terminal
