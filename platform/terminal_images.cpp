/*
 * Picks an image protocol for the terminal, builds the escape sequences that draw pictures with
 * it, and finds which parts of a picture changed. chooseGraphics weighs the environment, the
 * terminal's answers and the state that parseTmuxState reads from tmux's reply, and falls back to
 * blocks. The sequence builders return strings and write nothing themselves; when the choice says
 * throughTmux, their output has to go through tmuxPassthrough. For updates, changedRectangles
 * gives the areas that differ and cropPicture cuts such an area out of the picture. The functions
 * share no mutable state, so each can be called on its own.
 */
#include "platform/terminal_images.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform::terminal {

namespace {

constexpr char kEsc = '\x1b';
// The kitty protocol's limit on one chunk of base64 data.
constexpr std::size_t kKittyChunk = 4096;

std::string lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because tolower is undefined for negative char values,
  // which bytes above 127 can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Empty parts are kept, so n separators give n + 1 parts and an empty text gives one empty part;
// callers can rely on fixed positions. The parts point into the caller's text and must not outlive
// it.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

int number(std::string_view text) {
  int value = 0;
  for (char c : text) {
    // Any character that is not a digit makes the whole result 0, as does an empty text. The size
    // test comes before the multiplication, so the value never exceeds 1000009 and cannot
    // overflow.
    if (c < '0' || c > '9' || value > 100000) return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

// tmux's version ("3.3a", "next-3.4") as major * 100 + minor.
int tmuxVersion(std::string_view version) {
  if (version.starts_with("next-")) version.remove_prefix(5);
  const std::size_t dot = version.find('.');
  if (dot == std::string_view::npos) return 0;
  // Only the digits after the dot count: "3.3a" gives 3 * 100 + 3 = 303, and the letter is
  // dropped.
  std::size_t end = dot + 1;
  while (end < version.size() && std::isdigit(static_cast<unsigned char>(version[end]))) ++end;
  return number(version.substr(0, dot)) * 100 + number(version.substr(dot + 1, end - dot - 1));
}

// A kitty graphics command with its payload in chunks: the keys go with the first chunk, each
// chunk but the last says that more follow.
std::string kittyCommand(std::string_view keys, std::span<const std::uint8_t> data) {
  // The data is encoded once and then cut. Since 4096 is a multiple of 4, each chunk but the last
  // ends on a whole base64 group. 3072 bytes make 4096 characters and one chunk; 3073 bytes make
  // 4100 characters, so a chunk of 4096 with m=1 and one of 4 with m=0.
  const std::string payload = base64(data);
  std::string out;
  std::size_t at = 0;
  // The body runs at least once, so a command without data still goes out, with its keys and m=0.
  do {
    const std::size_t length = std::min(kKittyChunk, payload.size() - at);
    const bool more = at + length < payload.size();
    out += "\x1b_G";
    if (at == 0) {
      out += keys;
      out += ",";
    }
    // q=2 silences the terminal's replies, which would otherwise arrive among the typed keys.
    out += more ? "m=1,q=2;" : "m=0,q=2;";
    out.append(payload, at, length);
    out += "\x1b\\";
    at += length;
  } while (at < payload.size());
  return out;
}

constexpr const char* kPassthroughHint =
    "For the full chart in tmux: tmux set -g allow-passthrough on, and open it again";
constexpr const char* kOuterKindHint =
    "Rough picture: if the terminal outside tmux shows images, set BITELINE_TERMINAL_GRAPHICS to "
    "sixel, kitty or iterm";

// Terminals that always show sixel images, by their XTVERSION name (tmux passes the name on but
// not the sixel attribute).
bool sixelByVersion(std::string_view version) {
  const std::string name = lower(version);
  for (std::string_view sixel : {"foot", "mlterm", "contour"})
    if (name.starts_with(sixel)) return true;
  return false;
}

}  // namespace

// parseTmuxState reads these nine fields by position, so a change of order or number here must be
// made there too. The client's termtype stays last because it is free text.
const char* const kTmuxFormat =
    "#{version}|#{allow-passthrough}|#{pane_top}|#{pane_left}|#{status}|#{status-position}|"
    "#{client_termfeatures}|#{client_termname}|#{client_termtype}";

TmuxState parseTmuxState(std::string_view answer) {
  TmuxState state;
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
    answer.remove_suffix(1);
  const std::vector<std::string_view> fields = split(answer, '|');
  // More than nine fields are accepted, since the last one may itself contain the separator. With
  // fewer, the state keeps its defaults and known stays false.
  if (fields.size() < 9 || fields[0].empty()) return state;
  state.known = true;
  // Before 3.3 tmux had no such option and passed everything; "all" (3.4) passes more.
  const std::string_view passthrough = fields[1];
  // tmux expands a format it does not know to nothing, so an empty field leaves the decision to
  // the version: 3.2 gives 302 and counts as passing, 3.3 gives 303 and does not.
  state.passthrough = passthrough.empty()
                          ? tmuxVersion(fields[0]) < 303
                          : passthrough == "1" || passthrough == "on" || passthrough == "all";
  // The status line above the panes takes its rows from the top of the terminal.
  const std::string_view status = fields[4];
  // The status option can also be a number of lines, so "2" means two rows.
  const int statusRows = status == "on" ? 1 : status == "off" ? 0 : number(status);
  // With pane_top 0 and a two-line status at the top, the pane starts at row 2 of the outer
  // terminal; a status line at the bottom shifts nothing.
  state.paneRow = number(fields[2]) + (fields[5] == "top" ? statusRows : 0);
  state.paneColumn = number(fields[3]);
  for (std::string_view feature : split(fields[6], ','))
    state.outerSixel = state.outerSixel || feature == "sixel";
  state.outerTerm = std::string(fields[7]);
  // The outer terminal's own words come last: they might hold the separator.
  std::string_view version = answer;
  // Drops the first eight fields with their separators and keeps the rest whole. The check for
  // nine fields guarantees that each find succeeds.
  for (int i = 0; i < 8; ++i) version.remove_prefix(version.find('|') + 1);
  state.outerVersion = std::string(version);
  return state;
}

ImageProtocol protocolByVersion(std::string_view version) {
  const std::string name = lower(version);
  // Compared as prefixes, because the answer goes on after the name, as in "kitty(0.26.5)".
  for (std::string_view kitty : {"kitty", "ghostty"})
    if (name.starts_with(kitty)) return ImageProtocol::kitty;
  for (std::string_view iterm : {"iterm2", "wezterm", "mintty"})
    if (name.starts_with(iterm)) return ImageProtocol::iterm;
  return ImageProtocol::blocks;
}

ImageProtocol protocolByNames(std::string_view termProgram, std::string_view term) {
  const std::string program = lower(termProgram);
  if (program == "iterm.app" || program == "wezterm" || program == "mintty")
    return ImageProtocol::iterm;
  // TERM is compared exactly as given, while TERM_PROGRAM was lowered first. A known program name
  // is decided before TERM's "wezterm" is looked at.
  if (program == "ghostty" || term == "xterm-kitty" || term == "xterm-ghostty")
    return ImageProtocol::kitty;
  if (term == "wezterm") return ImageProtocol::iterm;
  return ImageProtocol::blocks;
}

GraphicsChoice chooseGraphics(const GraphicsEnvironment& environment,
                              const TerminalAnswers& answers, const TmuxState& tmux) {
  GraphicsChoice choice;
  const std::string forced = lower(environment.forced);
  static constexpr std::pair<std::string_view, ImageProtocol> kForced[] = {
      {"sixel", ImageProtocol::sixel},
      {"kitty", ImageProtocol::kitty},
      {"iterm", ImageProtocol::iterm},
      {"blocks", ImageProtocol::blocks}};
  // A recognised forced value always returns from inside this loop, so the detection below runs
  // only for an empty or unknown one.
  for (const auto& [name, protocol] : kForced) {
    if (forced != name) continue;
    // A tmux that passes nothing would show no picture at all: blocks, and how to allow it;
    // tmux shows its own sixel images without passthrough.
    if (environment.inTmux && protocol != ImageProtocol::blocks && tmux.known &&
        !tmux.passthrough) {
      // throughTmux stays false here: tmux draws this sixel image itself, so it must get the
      // sequence unwrapped.
      if (protocol == ImageProtocol::sixel && answers.sixel) {
        choice.protocol = protocol;
      } else {
        choice.note = kPassthroughHint;
      }
      return choice;
    }
    choice.protocol = protocol;
    // This is also reached when tmux's state is unknown: the forced protocol is then wrapped
    // without knowing whether tmux passes it on.
    choice.throughTmux = environment.inTmux && protocol != ImageProtocol::blocks;
    return choice;
  }
  if (!forced.empty())
    choice.note = "BITELINE_TERMINAL_GRAPHICS=" + environment.forced +
                  " is not sixel, kitty, iterm or blocks; the terminal's own kind is used.";

  if (environment.inTmux) {
    if (answers.sixel) {  // tmux shows sixel images itself
      choice.protocol = ImageProtocol::sixel;
      return choice;
    }
    // Without tmux's reply there is no telling whether passthrough is off, so the result is blocks
    // without the hint about it.
    if (!tmux.known) return choice;
    if (!tmux.passthrough) {
      // A note about an unknown forced value is already set and takes precedence over the hint.
      if (choice.note.empty()) choice.note = kPassthroughHint;
      return choice;
    }
    ImageProtocol outer = protocolByVersion(tmux.outerVersion);
    // Sixel is tried only when the version names neither kitty nor iTerm2's protocol; TERM is the
    // last resort, used when sixel is not found either.
    if (outer == ImageProtocol::blocks && (tmux.outerSixel || sixelByVersion(tmux.outerVersion)))
      outer = ImageProtocol::sixel;
    if (outer == ImageProtocol::blocks) outer = protocolByNames("", tmux.outerTerm);
    choice.protocol = outer;
    choice.throughTmux = outer != ImageProtocol::blocks;
    // The terminal outside may show images that tmux cannot tell of (an xterm set up for sixel).
    if (outer == ImageProtocol::blocks && choice.note.empty()) choice.note = kOuterKindHint;
    return choice;
  }
  if (environment.inScreen) return choice;
  if (answers.kittyGraphics) {
    choice.protocol = ImageProtocol::kitty;
  } else if (const ImageProtocol named = protocolByVersion(answers.version);
             named != ImageProtocol::blocks) {
    choice.protocol = named;
  } else if (answers.sixel) {
    choice.protocol = ImageProtocol::sixel;
  } else {
    const ImageProtocol byNames = protocolByNames(environment.termProgram, environment.term);
    // With TERM "xterm-kitty", device attributes received and no "OK" to the kitty query, the
    // choice stays blocks; iTerm2's protocol is taken from the names in either case.
    if (byNames == ImageProtocol::iterm || !answers.attributes) choice.protocol = byNames;
  }
  return choice;
}

std::string base64(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (n > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    if (n > 2) group |= bytes[i + 2];
    // n input bytes give n + 1 digits and the rest is padding. The single byte 0x4D makes the
    // group 0x4D0000, whose first two sextets are 19 and 16, so the result is "TQ==".
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::string kittyImage(std::span<const std::uint8_t> png, int id, int columns, int rows) {
  return kittyCommand("a=T,f=100,t=d,i=" + std::to_string(id) +
                          ",C=1,c=" + std::to_string(columns) + ",r=" + std::to_string(rows),
                      png);
}

std::string kittyFrameEdit(std::span<const std::uint8_t> png, int id, int x, int y) {
  // r=1 addresses the image's first frame, and X=1 overwrites its pixels instead of blending with
  // them.
  return kittyCommand("a=f,f=100,t=d,i=" + std::to_string(id) + ",r=1,X=1,x=" + std::to_string(x) +
                          ",y=" + std::to_string(y),
                      png);
}

std::string kittyDelete(int id) { return "\x1b_Ga=d,d=I,i=" + std::to_string(id) + ",q=2\x1b\\"; }

std::string itermImage(std::span<const std::uint8_t> png, int columns, int rows) {
  // size is the length of the PNG before encoding. Width and height without a unit count cells,
  // and the picture is stretched to fill them.
  return "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
         ";width=" + std::to_string(columns) + ";height=" + std::to_string(rows) +
         ";preserveAspectRatio=0;doNotMoveCursor=1:" + base64(png) + "\a";
}

std::string tmuxPassthrough(std::string_view sequence) {
  std::string out = "\x1bPtmux;";
  out.reserve(sequence.size() + 16);
  for (char c : sequence) {
    if (c == kEsc) out += kEsc;
    out += c;
  }
  return out + "\x1b\\";
}

std::vector<PixelRect> changedRectangles(const Framebuffer& now,
                                         const std::vector<std::uint8_t>& before) {
  std::vector<PixelRect> rects;
  const int width = now.width, height = now.height;
  // A size mismatch also gives an empty result, so the caller has to notice a change of picture
  // size itself.
  if (width <= 0 || height <= 0 || before.size() != now.pixels.size()) return rects;
  auto changed = [&](int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y) * width + x;
    return now.pixels[i] != before[i];
  };
  std::vector<bool> rowChanged(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const auto first = now.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
    rowChanged[static_cast<std::size_t>(y)] =
        !std::equal(first, first + width, before.begin() + (first - now.pixels.begin()));
  }
  // The box starts inside out, so the first rectangle merged into it sets all four sides.
  PixelRect box{width, height, 0, 0};
  for (int y = 0; y < height;) {
    if (!rowChanged[static_cast<std::size_t>(y)]) {
      ++y;
      continue;
    }
    // A band of changed rows, gaps under kChangeGap rows included.
    int bandEnd = y + 1, last = y;
    // Row 10 and row 18 fall into one band, as 18 - 10 is 8; row 19 would start a new one. The
    // distance is measured from the last changed row, so a band can keep growing.
    while (bandEnd < height && bandEnd - last <= kChangeGap) {
      if (rowChanged[static_cast<std::size_t>(bandEnd)]) last = bandEnd;
      ++bandEnd;
    }
    // The band ends just after its last changed row; the unchanged rows scanned beyond it are left
    // out.
    const int top = y, bottom = last + 1;
    std::vector<bool> columnChanged(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
      for (int yy = top; yy < bottom && !columnChanged[static_cast<std::size_t>(x)]; ++yy)
        columnChanged[static_cast<std::size_t>(x)] = changed(x, yy);
    for (int x = 0; x < width;) {
      if (!columnChanged[static_cast<std::size_t>(x)]) {
        ++x;
        continue;
      }
      int lastColumn = x, end = x + 1;
      while (end < width && end - lastColumn <= kChangeGap) {
        if (columnChanged[static_cast<std::size_t>(end)]) lastColumn = end;
        ++end;
      }
      // The rows of the band that changed within these columns.
      PixelRect rect{x, bottom, lastColumn + 1, top};
      // The rectangle's top and bottom start swapped. At least one pixel in these columns changed,
      // so the loop always leaves a proper range, often shorter than the band.
      for (int yy = top; yy < bottom; ++yy)
        for (int xx = x; xx <= lastColumn; ++xx)
          if (changed(xx, yy)) {
            rect.top = std::min(rect.top, yy);
            rect.bottom = std::max(rect.bottom, yy + 1);
            break;
          }
      rects.push_back(rect);
      box = {std::min(box.left, rect.left), std::min(box.top, rect.top),
             std::max(box.right, rect.right), std::max(box.bottom, rect.bottom)};
      x = lastColumn + 1;
    }
    y = bottom;
  }
  // Eight rectangles are kept as they are; a ninth replaces them all with the one box around them.
  if (static_cast<int>(rects.size()) > kChangePieces) rects.assign(1, box);
  return rects;
}

Framebuffer cropPicture(const Framebuffer& picture, const PixelRect& rect) {
  Framebuffer part;
  part.colours = picture.colours;
  part.biosMode = picture.biosMode;
  const int left = std::clamp(rect.left, 0, picture.width);
  // Clamping right against left, and bottom against top, turns a rectangle outside the picture or
  // inside out into an empty part instead of a negative size.
  const int right = std::clamp(rect.right, left, picture.width);
  const int top = std::clamp(rect.top, 0, picture.height);
  const int bottom = std::clamp(rect.bottom, top, picture.height);
  part.width = right - left;
  part.height = bottom - top;
  part.pixels.reserve(static_cast<std::size_t>(part.width) * part.height);
  for (int y = top; y < bottom; ++y) {
    // Rows are taken to lie one after another without padding, width pixels each.
    const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
    part.pixels.insert(part.pixels.end(), row + left, row + right);
  }
  return part;
}

}  // namespace platform::terminal
