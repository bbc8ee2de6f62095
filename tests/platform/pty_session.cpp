/*
 * Runs a program on a pseudo-terminal and replays its output into a grid of cells that tests can
 * inspect. The child is forked with a prepared environment, a window size and a report pipe on
 * descriptor 3. There is no reader thread: output moves when a wait, or a send that finds the
 * terminal full, calls readAvailable. That call appends the bytes to output_, feeds them to the
 * screen model, answers terminal queries and splits the report pipe into lines. The model buffers
 * incomplete sequences, so the way reads cut the stream does not matter. A session must be started
 * before anything is sent or awaited.
 */
#include "tests/platform/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/cp437.h"

extern char** environ;

namespace ptytest {

namespace {

// A zero counts as missing, as terminals treat it for counts and positions: with fallback 1, both
// CSI A and CSI 0 A move by one row.
int parameter(const std::vector<int>& p, std::size_t i, int fallback) {
  return i < p.size() && p[i] > 0 ? p[i] : fallback;
}

// An empty text gives an empty list, so callers can tell no parameters from a zero. Empty fields
// become 0: "5;;7" gives 5, 0, 7.
std::vector<int> parameters(std::string_view text) {
  std::vector<int> values;
  if (text.empty()) return values;
  values.push_back(0);
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9') {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  return values;
}

// Each character adds six bits to group, and a byte is taken from the top as soon as eight are
// there. For "TW" the values 19 and 22 make 1238 with 12 bits; shifting right by 4 gives 77, the
// letter M, and 4 bits wait for the next character. Leftover bits at the end are dropped, so
// padding is not needed. Older bits shifting out of group do no harm, because each byte is cut
// from its low end.
std::vector<std::uint8_t> fromBase64(std::string_view text) {
  std::vector<std::uint8_t> out;
  std::uint32_t group = 0;
  int bits = 0;
  for (char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    if (c >= '0' && c <= '9') value = c - '0' + 52;
    if (c == '+') value = 62;
    if (c == '/') value = 63;
    if (value < 0) continue;  // padding
    group = group << 6 | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(group >> bits));
    }
  }
  return out;
}

// "a=1,b=2" (or with another separator) as keys and values.
std::map<std::string, std::string> keyValues(std::string_view text, char separator) {
  std::map<std::string, std::string> keys;
  while (!text.empty()) {
    // The last pair has no separator after it; find then returns npos and the minimum turns that
    // into the end of the text.
    const std::size_t end = std::min(text.find(separator), text.size());
    const std::string_view pair = text.substr(0, end);
    const std::size_t equals = pair.find('=');
    // A piece without '=' is dropped. The split is at the first '=', so a value may contain more
    // of them.
    if (equals != std::string_view::npos)
      keys[std::string(pair.substr(0, equals))] = std::string(pair.substr(equals + 1));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return keys;
}

}  // namespace

// --- VtScreen -------------------------------------------------------------------------------

VtScreen::VtScreen(int columns, int rows)
    : columns_(columns),
      rows_(rows),
      mainCells_(static_cast<std::size_t>(columns) * rows),
      alternateCells_(static_cast<std::size_t>(columns) * rows),
      bottom_(rows - 1) {}

// Keeps the upper left part that old and new sizes share, on both screens, without reflowing
// lines. The size members change after the copy because the old width is needed to find the source
// cells.
void VtScreen::resize(int columns, int rows) {
  for (std::vector<VtCell>* cells : {&mainCells_, &alternateCells_}) {
    std::vector<VtCell> resized(static_cast<std::size_t>(columns) * rows);
    for (int r = 0; r < std::min(rows, rows_); ++r)
      for (int c = 0; c < std::min(columns, columns_); ++c)
        resized[r * columns + c] = (*cells)[r * columns_ + c];
    *cells = std::move(resized);
  }
  columns_ = columns;
  rows_ = rows;
  // The old scrolling region may not fit the new height, so it becomes the whole screen again.
  top_ = 0;
  bottom_ = rows - 1;
  cursorRow_ = std::min(cursorRow_, rows - 1);
  cursorColumn_ = std::min(cursorColumn_, columns - 1);
  wrapPending_ = false;
}

// Cells are stored row by row. The caller must pass a row and column inside the screen, as the
// index is not checked.
const VtCell& VtScreen::at(int row, int column) const {
  return screen()[static_cast<std::size_t>(row) * columns_ + column];
}

std::string VtScreen::rowText(int row) const {
  std::string out;
  for (int c = 0; c < columns_; ++c) platform::appendUtf8Codepoint(out, at(row, c).character);
  return out;
}

std::string VtScreen::text() const {
  std::string out;
  for (int r = 0; r < rows_; ++r) out += rowText(r) + "\n";
  return out;
}

// Wrapping is deferred: a character in the last column leaves the cursor there and sets
// wrapPending_. On 80 columns the 80th character lands in column 79 and the 81st goes to column 0
// of the next row. Wrapping at once would scroll the screen when a program fills the bottom right
// cell.
void VtScreen::put(char32_t c) {
  if (wrapPending_) {
    cursorColumn_ = 0;
    lineFeed();
    wrapPending_ = false;
  }
  VtCell cell = pen_;
  cell.character = c;
  screen()[static_cast<std::size_t>(cursorRow_) * columns_ + cursorColumn_] = cell;
  // Remembered for CSI b, which repeats the last character written.
  last_ = c;
  if (cursorColumn_ == columns_ - 1) {
    wrapPending_ = true;
  } else {
    ++cursorColumn_;
  }
}

// Scrolls when the cursor is on the region's bottom row. Below the region the cursor moves down
// and stops at the last row without scrolling. The column is left alone.
void VtScreen::lineFeed() {
  if (cursorRow_ == bottom_) {
    scrollUp(top_, bottom_, 1);
  } else if (cursorRow_ < rows_ - 1) {
    ++cursorRow_;
  }
}

// Erases from `from` up to but not including `to`, clamped to the row's width, so callers may pass
// a range that runs past the edge. The blanks take the pen's background but none of its other
// attributes.
void VtScreen::eraseCells(int row, int from, int to) {
  VtCell blank;
  blank.background = pen_.background;
  for (int c = std::max(0, from); c < std::min(to, columns_); ++c)
    screen()[static_cast<std::size_t>(row) * columns_ + c] = blank;
}

// Both bounds are inclusive. Rows are filled from the top down, so a source row is read before it
// is overwritten. With top 2, bottom 5 and one line, rows 3 to 5 move to 2 to 4 and row 5 is
// erased. A count larger than the region blanks it entirely.
void VtScreen::scrollUp(int top, int bottom, int lines) {
  auto& cells = screen();
  for (int r = top; r <= bottom; ++r) {
    if (r + lines <= bottom) {
      std::copy_n(cells.begin() + (r + lines) * columns_, columns_, cells.begin() + r * columns_);
    } else {
      eraseCells(r, 0, columns_);
    }
  }
}

// The mirror of scrollUp; it must run from the bottom up, or the first copied row would be
// repeated down the region.
void VtScreen::scrollDown(int top, int bottom, int lines) {
  auto& cells = screen();
  for (int r = bottom; r >= top; --r) {
    if (r - lines >= top) {
      std::copy_n(cells.begin() + (r - lines) * columns_, columns_, cells.begin() + r * columns_);
    } else {
      eraseCells(r, 0, columns_);
    }
  }
}

void VtScreen::setMode(bool isPrivate, const std::vector<int>& p, bool on) {
  if (!isPrivate) return;
  for (int mode : p) {
    switch (mode) {
      case 1049:
        // Acts on a real change of screen. A repeated switch on would otherwise overwrite the
        // saved main cursor and wipe what the program has drawn.
        if (on && !alternate_) {
          mainSavedRow_ = cursorRow_;
          mainSavedColumn_ = cursorColumn_;
          alternate_ = true;
          // The alternate screen starts blank on each entry, while the cursor keeps its position.
          // The main cells stay untouched until the switch back.
          std::fill(alternateCells_.begin(), alternateCells_.end(), VtCell{});
        } else if (!on && alternate_) {
          alternate_ = false;
          cursorRow_ = mainSavedRow_;
          cursorColumn_ = mainSavedColumn_;
        }
        break;
      case 25:
        cursorVisible_ = on;
        break;
      case 1003:
        mouseAnyMotion_ = on;
        break;
      case 1006:
        mouseSgr_ = on;
        break;
      default:
        break;
    }
  }
}

// Parameters apply from left to right on top of the current pen, so "0;1" resets and then sets
// bold. An empty list means a reset.
void VtScreen::selectGraphicRendition(const std::vector<int>& p) {
  if (p.empty()) {
    pen_ = VtCell{};
    return;
  }
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0) {
      pen_ = VtCell{};
    } else if (v == 1) {
      pen_.bold = true;
    } else if (v == 4) {
      pen_.underline = true;
    } else if (v == 5) {
      pen_.blink = true;
    } else if (v == 7) {
      pen_.reverse = true;
    } else if (v == 22) {
      pen_.bold = false;
    } else if (v == 24) {
      pen_.underline = false;
    } else if (v == 25) {
      pen_.blink = false;
    } else if (v == 27) {
      pen_.reverse = false;
    } else if (v >= 30 && v <= 37) {
      pen_.foreground = v - 30;
    } else if (v >= 40 && v <= 47) {
      pen_.background = v - 40;
    } else if (v >= 90 && v <= 97) {
      // The bright colours follow the eight normal ones: 94 becomes colour 12.
      pen_.foreground = v - 90 + 8;
    } else if (v >= 100 && v <= 107) {
      pen_.background = v - 100 + 8;
    } else if (v == 39) {
      pen_.foreground = -1;
    } else if (v == 49) {
      pen_.background = -1;
    } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? pen_.foreground : pen_.background) = p[i + 2];
      // Skips the parameters just used. In 38;5;4 the 5 would otherwise switch on blink and the 4
      // underline.
      i += 2;
    } else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
      (v == 38 ? pen_.foreground : pen_.background) = p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4];
      // The three components are packed into one number, red highest: 255, 128, 0 becomes
      // 0xFF8000. The four parameters used are skipped.
      i += 4;
    } else if (v == 2 || v == 8 || v == 28) {
      // dim and hidden: not used by the backend, nothing to model
    } else {
      unknown_.push_back("SGR " + std::to_string(v));
    }
  }
}

// Takes what follows ESC [ up to and including the final byte, so the text has at least that byte.
// The marker is cut from the front, then the final byte and intermediates from the back; what
// remains are the parameters.
void VtScreen::controlSequence(std::string_view s) {
  char marker = 0;
  if (!s.empty() && std::strchr("?<>=", s[0])) {
    marker = s[0];
    s.remove_prefix(1);
  }
  const char final = s.back();
  std::string_view body = s.substr(0, s.size() - 1);
  std::string_view intermediates;
  while (!body.empty() && body.back() >= 0x20 && body.back() <= 0x2F) {
    // Just the last intermediate is kept, since the code below asks merely whether there was one.
    intermediates = body.substr(body.size() - 1);
    body.remove_suffix(1);
  }
  const std::vector<int> p = parameters(body);
  const int n = parameter(p, 0, 1);
  auto& cells = screen();
  auto row = [&](int r) { return cells.begin() + static_cast<std::ptrdiff_t>(r) * columns_; };
  if (!intermediates.empty()) return;  // cursor style, mode requests: nothing to model
  // Returns before the end of the method, so a mode change does not cancel a pending wrap.
  if (marker == '?' || marker == '>') {
    if (final == 'h' || final == 'l') setMode(true, p, final == 'h');
    return;  // XTSAVE, XTRESTORE, modifyKeys and the like
  }
  switch (final) {
    case '@': {
      // Limits the count to the cells from the cursor to the edge: at column 78 of 80 with n = 5
      // it is 2, and both remaining cells are blanked.
      const int count = std::min(n, columns_ - cursorColumn_);
      // The ranges overlap and the cells move right, so the copy has to run from the end.
      std::copy_backward(row(cursorRow_) + cursorColumn_, row(cursorRow_) + columns_ - count,
                         row(cursorRow_) + columns_);
      eraseCells(cursorRow_, cursorColumn_, cursorColumn_ + count);
      break;
    }
    // The cursor movements stop at the edges of the screen, not at those of the scrolling region.
    case 'A':
      cursorRow_ = std::max(0, cursorRow_ - n);
      break;
    case 'B':
      cursorRow_ = std::min(rows_ - 1, cursorRow_ + n);
      break;
    case 'C':
      cursorColumn_ = std::min(columns_ - 1, cursorColumn_ + n);
      break;
    case 'D':
      cursorColumn_ = std::max(0, cursorColumn_ - n);
      break;
    case 'E':
      cursorRow_ = std::min(rows_ - 1, cursorRow_ + n);
      cursorColumn_ = 0;
      break;
    case 'F':
      cursorRow_ = std::max(0, cursorRow_ - n);
      cursorColumn_ = 0;
      break;
    // Columns and rows count from 1 in the sequences and from 0 here. As n is at least 1, the
    // result cannot be negative.
    case 'G':
      cursorColumn_ = std::min(columns_ - 1, n - 1);
      break;
    case 'd':
      cursorRow_ = std::min(rows_ - 1, n - 1);
      break;
    case 'H':
    case 'f':
      cursorRow_ = std::min(rows_ - 1, parameter(p, 0, 1) - 1);
      cursorColumn_ = std::min(columns_ - 1, parameter(p, 1, 1) - 1);
      break;
    case 'J': {
      // Read directly instead of through parameter(), because 0 is a mode of its own here and must
      // not become the fallback.
      const int mode = p.empty() ? 0 : p[0];
      if (mode == 0) {
        eraseCells(cursorRow_, cursorColumn_, columns_);
        for (int r = cursorRow_ + 1; r < rows_; ++r) eraseCells(r, 0, columns_);
      } else if (mode == 1) {
        for (int r = 0; r < cursorRow_; ++r) eraseCells(r, 0, columns_);
        // The cell under the cursor belongs to the erased part, hence the + 1.
        eraseCells(cursorRow_, 0, cursorColumn_ + 1);
      } else {
        for (int r = 0; r < rows_; ++r) eraseCells(r, 0, columns_);
      }
      break;
    }
    case 'K': {
      const int mode = p.empty() ? 0 : p[0];
      if (mode == 0) eraseCells(cursorRow_, cursorColumn_, columns_);
      if (mode == 1) eraseCells(cursorRow_, 0, cursorColumn_ + 1);
      if (mode == 2) eraseCells(cursorRow_, 0, columns_);
      break;
    }
    case 'L':
      // Lines below the cursor move down inside the region and those pushed past its bottom are
      // lost. With the cursor outside the region the request has no effect.
      if (cursorRow_ >= top_ && cursorRow_ <= bottom_) scrollDown(cursorRow_, bottom_, n);
      break;
    case 'M':
      if (cursorRow_ >= top_ && cursorRow_ <= bottom_) scrollUp(cursorRow_, bottom_, n);
      break;
    case 'P': {
      const int count = std::min(n, columns_ - cursorColumn_);
      // Cells move left, so a forward copy is right for the overlapping ranges.
      std::copy(row(cursorRow_) + cursorColumn_ + count, row(cursorRow_) + columns_,
                row(cursorRow_) + cursorColumn_);
      eraseCells(cursorRow_, columns_ - count, columns_);
      break;
    }
    case 'S':
      scrollUp(top_, bottom_, n);
      break;
    case 'T':
      scrollDown(top_, bottom_, n);
      break;
    case 'X':
      eraseCells(cursorRow_, cursorColumn_, cursorColumn_ + n);
      break;
    case 'b':
      // Going through put makes the repeats wrap and scroll like characters that were sent.
      for (int i = 0; i < n; ++i) put(last_);
      return;  // keeps a pending wrap
    case 'h':
    case 'l':
      setMode(false, p, final == 'h');
      break;
    case 'm':
      selectGraphicRendition(p);
      return;
    case 'r':
      // The region arrives counted from 1 and inclusive: "5;20" gives rows 4 to 19. A missing
      // bottom means the last row. The cursor goes to the top left corner.
      top_ = parameter(p, 0, 1) - 1;
      bottom_ = std::min(rows_ - 1, parameter(p, 1, rows_) - 1);
      cursorRow_ = cursorColumn_ = 0;
      break;
    case 't':
    case 'c':
    case 'n':
      // Window requests and queries leave the cells alone. PtySession searches the raw output for
      // the ones it answers or honours.
      return;
    default:
      unknown_.push_back("CSI " + std::string(s));
      return;
  }
  // Reached by the cases that break: moving or editing cancels a deferred wrap. Colour changes and
  // repeats return earlier and keep it.
  wrapPending_ = false;
}

// The body is "keys;payload". The first chunk fixes the keys and the cursor position; later ones
// add payload and, through m, say whether more follows. A command without a payload is recorded
// too, with empty data.
void VtScreen::kittyCommand(std::string_view body) {
  const std::size_t semicolon = body.find(';');
  const std::map<std::string, std::string> keys = keyValues(body.substr(0, semicolon), ',');
  const std::string_view payload =
      semicolon == std::string_view::npos ? std::string_view{} : body.substr(semicolon + 1);
  if (!kittyChunking_) {
    kittyChunks_ = TerminalImage{};
    kittyChunks_.kind = TerminalImage::Kind::kitty;
    kittyChunks_.keys = keys;
    kittyChunks_.row = cursorRow_;
    kittyChunks_.column = cursorColumn_;
    kittyChunks_.cursorSaved = cursorSaved_;
    kittyPayload_.clear();
  }
  kittyPayload_ += payload;
  const auto more = keys.find("m");
  kittyChunking_ = more != keys.end() && more->second == "1";
  if (kittyChunking_) return;
  // Decoded once the chunks are joined, so that a chunk may end in the middle of a base64 group.
  kittyChunks_.data = fromBase64(kittyPayload_);
  images_.push_back(std::move(kittyChunks_));
  kittyChunks_ = TerminalImage{};
}

// The arguments come before the first colon and the base64 data after it. Without a colon the
// command is dropped.
void VtScreen::itermImage(std::string_view body) {
  const std::size_t colon = body.find(':');
  if (colon == std::string_view::npos) return;
  TerminalImage image;
  image.kind = TerminalImage::Kind::iterm;
  image.keys = keyValues(body.substr(0, colon), ';');
  image.data = fromBase64(body.substr(colon + 1));
  image.row = cursorRow_;
  image.column = cursorColumn_;
  image.cursorSaved = cursorSaved_;
  images_.push_back(std::move(image));
}

// Parses as far as whole sequences and characters reach. Index i moves past an item once it is
// complete; a break leaves i at the item's start, so the next call parses it again with more bytes
// behind it.
void VtScreen::feed(std::string_view bytes) {
  pending_.append(bytes);
  std::string_view s = pending_;
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == 0x1B) {
      // A lone ESC at the end says nothing yet about what follows.
      if (i + 1 >= s.size()) break;
      const char kind = s[i + 1];
      if (kind == '[') {
        std::size_t j = i + 2;
        while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7E)) ++j;
        if (j >= s.size()) break;
        controlSequence(s.substr(i + 2, j - i - 1));
        i = j + 1;
      } else if (kind == 'P' && s.substr(i + 2, 5) == "tmux;") {
        // tmux's passthrough: its contents with every ESC doubled; what it wraps goes on as if
        // it had been sent here.
        std::string inner;
        // Seven bytes lead in: ESC, P and "tmux;".
        std::size_t j = i + 7;
        bool ended = false;
        // Looks at two bytes at a time, because an ESC at the very end may be half of a doubled
        // one or the start of the terminator.
        while (j + 1 < s.size()) {
          if (s[j] == '\x1b' && s[j + 1] == '\x1b') {
            inner += '\x1b';
            j += 2;
          } else if (s[j] == '\x1b' && s[j + 1] == '\\') {
            ended = true;
            break;
          } else {
            inner += s[j++];
          }
        }
        if (!ended) break;
        passedThrough_ += inner.size();
        // The contents replace the wrapper in place and i stays put, so the loop parses them next.
        // A wrapper inside a wrapper is therefore opened too, and a sequence cut off inside can
        // continue in the bytes after it.
        pending_.replace(i, j + 2 - i, inner);
        // The replacement may move the string's storage, so the view must be taken anew.
        s = pending_;
      } else if (kind == 'P' || kind == ']' || kind == '_') {
        const std::size_t st = s.find("\x1b\\", i + 2);
        // An operating system command may end with BEL as well as with ESC \. A missing terminator
        // is npos, the largest value, so the minimum picks the one that comes first.
        const std::size_t bel = kind == ']' ? s.find('\a', i + 2) : std::string_view::npos;
        const std::size_t end = std::min(st, bel);
        if (end == std::string_view::npos) break;
        const std::string_view body = s.substr(i + 2, end - i - 2);
        if (kind == 'P') {
          // Sixel data is numeric parameters followed by q. A request such as "+q" has another
          // character before the q and is not counted.
          const std::size_t q = body.find_first_not_of("0123456789;");
          if (q != std::string_view::npos && body[q] == 'q') ++sixelImages_;
        } else if (kind == '_' && !body.empty() && body[0] == 'G') {
          kittyCommand(body.substr(1));
        } else if (kind == ']' && body.substr(0, 10) == "1337;File=") {
          itermImage(body.substr(10));
        } else if (kind == '_') {
          unknown_.push_back("APC " + std::string(body.substr(0, 20)));
        }
        i = end + (end == st ? 2 : 1);
      } else if (kind == '(' || kind == ')') {
        // A character set selection is three bytes long; it is skipped without effect.
        if (i + 2 >= s.size()) break;
        i += 3;
      } else {
        switch (kind) {
          case '7':
            // Image commands copy this flag, so tests can see whether an image was sent between a
            // save and a restore. This saved position is separate from the one that mode 1049
            // keeps.
            cursorSaved_ = true;
            savedRow_ = cursorRow_;
            savedColumn_ = cursorColumn_;
            savedPen_ = pen_;
            break;
          case '8':
            cursorSaved_ = false;
            cursorRow_ = savedRow_;
            cursorColumn_ = savedColumn_;
            pen_ = savedPen_;
            wrapPending_ = false;
            break;
          case 'M':
            // The reverse of a line feed: at the region's top row the region scrolls down,
            // elsewhere the cursor moves up until row 0.
            if (cursorRow_ == top_) {
              scrollDown(top_, bottom_, 1);
            } else if (cursorRow_ > 0) {
              --cursorRow_;
            }
            break;
          case 'D':
            lineFeed();
            break;
          case 'E':
            cursorColumn_ = 0;
            lineFeed();
            break;
          case '=':
          case '>':
            break;
          default:
            unknown_.push_back(std::string("ESC ") + kind);
            break;
        }
        i += 2;
      }
      continue;
    }
    if (b < 0x20) {
      switch (b) {
        case '\r':
          cursorColumn_ = 0;
          wrapPending_ = false;
          break;
        case '\n':
        case '\v':
        case '\f':
          lineFeed();
          wrapPending_ = false;
          break;
        case '\b':
          cursorColumn_ = std::max(0, cursorColumn_ - 1);
          wrapPending_ = false;
          break;
        case '\t':
          // Tab stops are 8 columns apart: column 10 goes to 16. Near the right edge the cursor
          // stops in the last column.
          cursorColumn_ = std::min(columns_ - 1, (cursorColumn_ / 8 + 1) * 8);
          break;
        default:
          break;
      }
      ++i;
      continue;
    }
    const platform::Utf8Character c = platform::decodeUtf8(s.substr(i));
    if (c.length == 0) break;  // the rest of the character comes with the next bytes
    put(c.character);
    i += c.length;
  }
  // What remains is the beginning of an unfinished sequence or character.
  pending_.erase(0, i);
}

// --- PtySession ---------------------------------------------------------------------------

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

PtySession::~PtySession() {
  // A status of 0 or more means waitForExit has already reaped the child, after which its number
  // may belong to another process.
  if (pid_ > 0 && status_ < 0) {
    // Under job control the program is a child of pid_ and would survive the death of that parent,
    // so it is killed as well.
    if (program_ > 0 && program_ != pid_) kill(program_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (reportFd_ >= 0) close(reportFd_);
}

bool PtySession::start(const std::vector<std::string>& argv, int columns, int rows,
                       const std::vector<std::string>& environment, std::string attributesAnswer,
                       std::string* error) {
  attributesAnswer_ = std::move(attributesAnswer);
  screen_ = VtScreen(columns, rows);
  int reportPipe[2];
  // Close-on-exec keeps the pipe's original ends out of the program.
  if (pipe2(reportPipe, O_CLOEXEC) != 0) {
    *error = "pipe failed";
    return false;
  }
  // Everything the child needs is built before the fork.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    // What describes the terminal comes from the caller alone, not from the terminal the tests
    // happen to run in (a tmux or screen session, a colour terminal).
    const std::string entry = *e;
    // Entries ending in '=' match one variable; "BITELINE_" matches a whole family. LINES and
    // COLUMNS matter because ncurses lets them override the window size.
    static constexpr const char* kOwn[] = {"TERM=",      "LINES=", "COLUMNS=",   "BITELINE_",
                                           "COLORTERM=", "TMUX=",  "TMUX_PANE=", "STY="};
    if (std::any_of(std::begin(kOwn), std::end(kOwn),
                    [&](const char* prefix) { return entry.rfind(prefix, 0) == 0; }))
      continue;
    // The caller's own value of a variable wins.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    if (std::any_of(environment.begin(), environment.end(),
                    [&](const std::string& given) { return given.rfind(name, 0) == 0; }))
      continue;
    env.push_back(entry);
  }
  // TERM=xterm-256color unless the caller names another.
  const bool termGiven = std::any_of(environment.begin(), environment.end(),
                                     [](const std::string& e) { return e.rfind("TERM=", 0) == 0; });
  if (!termGiven) env.push_back("TERM=xterm-256color");
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp, args;
  // The pointers refer into the strings of env, which must not change from here on.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (std::string& a : argCopy) args.push_back(a.data());
  args.push_back(nullptr);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_xpixel = static_cast<unsigned short>(cellPixelWidth_ * columns);
  size.ws_ypixel = static_cast<unsigned short>(cellPixelHeight_ * rows);
  // Carries the process number of the program itself back to the parent, which under job control
  // cannot learn it from forkpty.
  int pidPipe[2];
  if (pipe2(pidPipe, O_CLOEXEC) != 0) {
    *error = "pipe failed";
    return false;
  }
  // The child gets the terminal as its standard descriptors and controlling terminal, with the
  // size already set when the program starts.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    *error = std::string("forkpty failed: ") + std::strerror(errno);
    return false;
  }
  if (pid_ == 0) {
    const rlimit noCore{0, 0};  // the signals that dump core leave no files behind
    setrlimit(RLIMIT_CORE, &noCore);
    // A duplicate made by dup2 has no close-on-exec flag, so descriptor 3 stays open in the
    // program.
    dup2(reportPipe[1], 3);
    pid_t program = getpid();
    if (jobControl_) {
      program = fork();
      if (program == 0) {
        // A foreground job: a process group of its own that the terminal reads for.
        setpgid(0, 0);
        sigset_t ttou, saved;
        sigemptyset(&ttou);
        // The new process group is still in the background when it calls tcsetpgrp, and an
        // unblocked SIGTTOU would stop it there.
        sigaddset(&ttou, SIGTTOU);
        sigprocmask(SIG_BLOCK, &ttou, &saved);
        tcsetpgrp(STDIN_FILENO, getpid());
        // The signal mask survives execve, so the program must get the original one back.
        sigprocmask(SIG_SETMASK, &saved, nullptr);
        execve(args[0], args.data(), envp.data());
        _exit(127);
      }
    }
    [[maybe_unused]] const ssize_t written = write(pidPipe[1], &program, sizeof program);
    if (!jobControl_) {
      execve(args[0], args.data(), envp.data());
      _exit(127);
    }
    // The parent that stays: it ends as the program ends, without touching the terminal.
    int status = 0;
    // Without WUNTRACED a stopped program does not end this wait, so the parent stays while the
    // program is suspended.
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    // Dying by the same signal lets waitForExit see how the program ended, as if there were no
    // parent in between.
    if (WIFSIGNALED(status)) {
      ::signal(WTERMSIG(status), SIG_DFL);
      ::kill(getpid(), WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
  }
  // With this copy open, the read below could wait forever if the child died before writing.
  close(pidPipe[1]);
  program_ = pid_;
  if (read(pidPipe[0], &program_, sizeof program_) != sizeof program_) program_ = pid_;
  close(pidPipe[0]);
  close(reportPipe[1]);
  reportFd_ = reportPipe[0];
  // readAvailable reads until nothing is left and send relies on EAGAIN; a blocking descriptor
  // would hang both.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(reportFd_, F_SETFL, fcntl(reportFd_, F_GETFL) | O_NONBLOCK);
  // True means the fork worked. If the path cannot be executed, the child ends with exit code 127.
  return true;
}

void PtySession::send(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      // The terminal's input is full. Reading meanwhile lets a program that is blocked on its own
      // output go on and take its input.
      readAvailable(5);
    }
  }
}

void PtySession::resize(int columns, int rows) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_xpixel = static_cast<unsigned short>(cellPixelWidth_ * columns);
  size.ws_ypixel = static_cast<unsigned short>(cellPixelHeight_ * rows);
  // The model changes before the signal goes out, so what the program redraws in response meets
  // the new size.
  screen_.resize(columns, rows);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
}

void PtySession::signal(int number) { kill(program_, number); }

void PtySession::releaseAttributesAnswer() {
  // Cleared first, because send may read more output. Queries found there are then answered
  // directly instead of being added to owed_ while the loop walks it.
  holdAnswer_ = false;
  for (const std::string& answer : owed_)
    if (!answer.empty()) send(answer);
  owed_.clear();
}

termios PtySession::modes() const {
  termios t{};
  tcgetattr(master_, &t);
  return t;
}

bool PtySession::stopped() const {
  std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // pid (name) state ...: the state follows the name's closing parenthesis.
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
}

void PtySession::readAvailable(int timeoutMs) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {reportFd_, POLLIN, 0}};
  if (poll(fds, 2, timeoutMs) <= 0) return;
  char buffer[65536];
  if (fds[0].revents & POLLIN) {
    for (;;) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      const std::size_t before = output_.size();
      output_.append(buffer, static_cast<std::size_t>(n));
      screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      // Answer each new query, in the order the queries came (searching a little before the
      // new bytes, in case a query was split between reads).
      std::vector<std::pair<std::size_t, const std::string*>> due;
      // Two bytes back is one less than the query's length. If ESC [ ended the output at length
      // 100 and c comes now, the search starts at 98 and finds it; queriesAnswered_ then becomes
      // 101.
      std::size_t at = before >= 2 ? before - 2 : 0;
      while ((at = output_.find("\x1b[c", at)) != std::string::npos) {
        if (at + 3 > queriesAnswered_) {
          queriesAnswered_ = at + 3;
          due.push_back({at, &attributesAnswer_});
        }
        at += 3;
      }
      otherQueriesAnswered_.resize(queryAnswers_.size());
      for (std::size_t k = 0; k < queryAnswers_.size(); ++k) {
        const std::string& query = queryAnswers_[k].first;
        // Starts far enough back for a split query, but not before the end of the last one
        // answered, which would be answered twice.
        at = std::max(otherQueriesAnswered_[k], before >= query.size() ? before - query.size() : 0);
        while ((at = output_.find(query, at)) != std::string::npos) {
          due.push_back({at, &queryAnswers_[k].second});
          at += query.size();
          otherQueriesAnswered_[k] = at;
        }
      }
      // The queries were collected kind by kind; sorting by position restores the order in which
      // the program sent them.
      std::sort(due.begin(), due.end());
      for (const auto& [position, answer] : due) {
        if (holdAnswer_) {
          owed_.push_back(*answer);
        } else if (!answer->empty()) {
          send(*answer);
        }
      }
      findSizeRequests();
    }
  }
  if (fds[1].revents & POLLIN) {
    for (;;) {
      const ssize_t n = read(reportFd_, buffer, sizeof buffer);
      if (n <= 0) break;
      reportText_.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t newline;
    // A line counts once its newline is there; the rest stays in reportText_ for the next read.
    while ((newline = reportText_.find('\n')) != std::string::npos) {
      reports_.push_back(reportText_.substr(0, newline));
      reportText_.erase(0, newline + 1);
    }
  }
}

// Window-size requests (ESC [ 8 ; rows ; columns t) in the output not looked at yet; honoured
// when the terminal is set to.
void PtySession::findSizeRequests() {
  static constexpr std::string_view kRequest = "\x1b[8;";
  std::size_t at = sizeRequestsSeen_;
  while ((at = output_.find(kRequest, at)) != std::string::npos) {
    const std::size_t end = output_.find('t', at);
    // sizeRequestsSeen_ is still before this request, so the next search finds it again.
    if (end == std::string::npos) return;  // the rest comes with the next bytes
    int rows = 0, columns = 0;
    if (std::sscanf(output_.c_str() + at + kRequest.size(), "%d;%d", &rows, &columns) == 2) {
      // Recorded whether or not the terminal honours it.
      sizeRequests_.push_back(std::to_string(rows) + " x " + std::to_string(columns));
      if (honoursSizeRequests_ && rows > 0 && columns > 0) resize(columns, rows);
    }
    at = sizeRequestsSeen_ = end + 1;
  }
  // The last 8 bytes are searched again, which covers a 4-byte prefix split between reads. The
  // maximum keeps a request already handled in those bytes from being counted twice.
  sizeRequestsSeen_ = std::max(sizeRequestsSeen_, output_.size() > 8 ? output_.size() - 8 : 0);
}

bool PtySession::waitUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Checked before the time, so a condition that the last read made true still counts, and a
    // timeout of 0 tests it once.
    if (done()) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    // Short waits of up to 20 ms let conditions that produce no output, such as the program's
    // exit, be noticed soon.
    readAvailable(static_cast<int>(std::min<long long>(left, 20)));
  }
}

bool PtySession::waitForReport(const std::string& line, int timeoutMs) {
  return waitUntil(
      [&] {
        for (std::size_t k = reportsConsumed_; k < reports_.size(); ++k) {
          if (reports_[k] == line) {
            // Reports before the match are consumed with it: after "ready", "drawn", waiting for
            // "drawn" uses up both. On a timeout nothing is consumed.
            reportsConsumed_ = k + 1;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
}

// The quiet time starts at the call and again whenever output_ has grown. The caller is not told
// whether quiet or the timeout ended the wait.
void PtySession::waitForQuiet(int quietMs, int timeoutMs) {
  std::size_t size = output_.size();
  auto last = Clock::now();
  waitUntil(
      [&] {
        if (output_.size() != size) {
          size = output_.size();
          last = Clock::now();
        }
        return Clock::now() - last > std::chrono::milliseconds(quietMs);
      },
      timeoutMs);
}

int PtySession::waitForExit(int timeoutMs) {
  // A child can be reaped once, so the status is kept for later calls. It is the raw wait status:
  // exit code 3 appears as 768.
  if (status_ >= 0) return status_;
  waitUntil(
      [&] {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        return status_ >= 0;
      },
      timeoutMs);
  // Picks up what the program wrote just before it ended.
  readAvailable(0);
  return status_;
}

}  // namespace ptytest
