/*
 * Keeps a stack of overlapping text windows on the one screen. Each open window has a record in a
 * fixed table, linked to its neighbours through above and below, and a buffer with the cells it
 * covers. Writing, scrolling and framing go straight to the screen, so these functions first bring
 * their window to the front, which changes the stacking order. To close or raise a window, the
 * ones above it are swapped off the screen from the top down and swapped back in the opposite
 * order.
 */
#include "textui/window.h"

#include <utility>

namespace textui {

namespace bios = platform::bios;

namespace {

// The cells under a shadow's two strips, put back when the window closes.
struct Shadow {
  bool active = false;
  std::vector<TextCell> rightStrip;
  std::vector<TextCell> bottomStrip;
};

// The index into the table is the window's handle. `current` is the top window, -1 without any,
// and following `below` from it reaches each open window once; `count` has to match the number of
// records in use.
struct WindowState {
  std::array<WindowRecord, kWindowCount> table{};
  int current = -1;
  int count = 0;
  std::array<Shadow, kWindowCount> shadows{};
};
WindowState state;

constexpr int kParkedCursorRow = 30;  // below the screen: the cursor disappears

// Guards the table access as well: a handle outside the table, such as the -1 of a failed
// openWindow, counts as not open.
bool isOpen(int w) { return w >= 0 && w < kWindowCount && state.table[w].inUse; }

// Exchanges the window's rectangle on the screen with its saved cells. Peeling a window off the
// stack and putting it back are both this exchange, done in the right order.
void swapWithScreen(WindowRecord& w) {
  auto& screen = platform::textScreen();
  const int width = w.right - w.left + 1;
  for (int row = w.top; row <= w.bottom; ++row)
    for (int column = w.left; column <= w.right; ++column)
      if (row >= 0 && row < platform::kTextRows && column >= 0 && column < platform::kTextColumns)
        std::swap(screen.at(row, column),
                  w.savedUnder[static_cast<std::size_t>(row - w.top) * width + (column - w.left)]);
}

void placeCursor(const WindowRecord& w) {
  // hasBorder is 0 or 1 and serves as the offset of the inner area: a bordered window with its top
  // at row 5 has its inner row 0 on screen row 6.
  bios::setCursorPosition(w.top + w.hasBorder + w.cursorRow, w.left + w.hasBorder + w.cursorColumn);
}

// Peels the windows from the top down to, but not including, `stop` (-1: all of them). Each
// peeled window's buffer then holds its own picture; returns them top first.
std::vector<int> peelDownTo(int stop) {
  std::vector<int> peeled;
  // The order is essential: a window's buffer matches the screen only once everything above that
  // window is gone.
  for (int d = state.current; d != stop && d != -1; d = state.table[d].below) {
    swapWithScreen(state.table[d]);
    peeled.push_back(d);
  }
  return peeled;
}

// Puts peeled windows back, lowest first; each buffer again holds what lies under its window.
void restack(const std::vector<int>& peeledTopFirst) {
  for (auto it = peeledTopFirst.rbegin(); it != peeledTopFirst.rend(); ++it)
    swapWithScreen(state.table[*it]);
}

void frameText(int window, std::string_view text, int position, bool top) {
  if (!isOpen(window)) return;
  bringWindowToFront(window);
  const WindowRecord& w = state.table[window];
  if (w.hasBorder) {
    const int length = static_cast<int>(text.size());
    // In a window from column 10 to 29, a text of 6 starts at 10 + (20 - 6) / 2 = 17. The text is
    // not clipped, so it has to fit the frame.
    int column = w.left + (w.right - w.left + 1 - length) / 2;
    if (position == kTitleLeft) column = w.left + 2;
    if (position == kTitleRight) column = w.right - 2 - length;
    bios::setCursorPosition(top ? w.top : w.bottom, column);
    putText(text, w.borderAttribute);
  }
  // Only the screen cursor is parked; the window's own position is unchanged, and the next
  // windowWrite goes back to it.
  bios::setCursorPosition(kParkedCursorRow, 0);
}

void newLine(int window) {
  WindowRecord& w = state.table[window];
  w.cursorColumn = 0;
  // On the last row of the scroll area the text moves up and the cursor row stays. Only the record
  // changes here; windowWrite places the screen cursor afterwards.
  if (w.cursorRow == w.scrollBottom) {
    windowScroll(window, kScrollUp, 1);
  } else {
    ++w.cursorRow;
  }
}

}  // namespace

const std::array<WindowRecord, kWindowCount>& windowTable() { return state.table; }
int currentWindow() { return state.current; }
int openWindowCount() { return state.count; }

int openWindow(int top, int left, int bottom, int right, int borderStyle) {
  // Maps the stored attributes again, in case the display was detected anew since they were set.
  setWindowColors(textAttribute(), borderAttribute());
  if (state.count == kWindowCount) return -1;
  if (state.count == 0) state.table = {};
  // The count test above guarantees a free slot, so the search ends inside the table.
  int handle = 0;
  while (state.table[handle].inUse) ++handle;

  WindowRecord& w = state.table[handle];
  w = WindowRecord{};
  state.shadows[handle] = Shadow{};
  w.top = top;
  w.bottom = bottom;
  w.left = left;
  w.right = right;
  w.borderStyle = borderStyle;
  w.textAttribute = textAttribute();
  w.borderAttribute = borderAttribute();
  w.inUse = true;
  w.hasBorder = borderStyle != 0 ? 1 : 0;
  // windowLastRow reads the record, so the edges and hasBorder have to be filled in before this.
  w.scrollBottom = windowLastRow(handle);
  // Must happen before the blanking below, or the covered cells would be lost.
  w.savedUnder = saveRegion(top, left, bottom, right);

  w.below = state.current;
  if (state.current != -1) state.table[state.current].above = handle;
  // The window has to be current before windowSetCursor runs, which then finds it in front and
  // leaves the stack alone.
  state.current = handle;
  ++state.count;

  bios::scrollUp(0, static_cast<std::uint8_t>(w.textAttribute), top, left, bottom, right);
  if (w.hasBorder) drawFrame(top, left, bottom, right, borderStyle, w.borderAttribute);
  windowSetCursor(handle, 0, 0);
  return handle;
}

int openShadowedWindow(int top, int left, int bottom, int right, int borderStyle) {
  const int handle = openWindow(top, left, bottom, right, borderStyle);
  if (handle == -1) return -1;
  Shadow& shadow = state.shadows[handle];
  // Each strip keeps its characters and turns light grey on black.
  auto shade = [](int stripTop, int stripLeft, int stripBottom, int stripRight) {
    std::vector<TextCell> saved = saveRegion(stripTop, stripLeft, stripBottom, stripRight);
    std::vector<TextCell> shaded = saved;
    for (TextCell& cell : shaded) cell.attribute = 0x07;
    restoreRegion(stripTop, stripLeft, stripBottom, stripRight, shaded);
    return saved;
  };
  // The strips meet without overlapping, as the right one takes the corner. For a window from
  // 11,28 to 13,50 they are rows 12 to 14 of columns 51 and 52, and row 14 of columns 30 to 50.
  // Both lie outside the window's rectangle, so savedUnder does not hold them.
  shadow.rightStrip = shade(top + 1, right + 1, bottom + 1, right + 2);
  shadow.bottomStrip = shade(bottom + 1, left + 2, bottom + 1, right);
  shadow.active = true;
  return handle;
}

int closeWindow(int window) {
  if (state.count == 0 || !isOpen(window)) return -1;
  // With the upper windows off the screen, savedUnder is again exactly what belongs in the
  // window's place.
  const std::vector<int> above = peelDownTo(window);
  WindowRecord& w = state.table[window];
  restoreRegion(w.top, w.left, w.bottom, w.right, w.savedUnder);

  if (w.above == -1) {
    state.current = w.below;
    if (state.current != -1) state.table[state.current].above = -1;
  } else {
    state.table[w.above].below = w.below;
    if (w.below != -1) state.table[w.below].above = w.above;
  }
  --state.count;
  // Frees the slot, and may come only after the links have been read. The handles in `above`
  // belong to other windows and stay valid.
  w = WindowRecord{};

  // Swapping them back also refreshes their buffers, which now hold the screen without the closed
  // window.
  restack(above);
  if (state.current == -1) {
    bios::setCursorPosition(0, 0);
  } else {
    placeCursor(state.table[state.current]);
  }
  return 0;
}

void closeShadowedWindow(int window) {
  if (!isOpen(window)) return;
  Shadow& shadow = state.shadows[window];
  // Without a shadow this is just closeWindow. The strips go straight to the screen and are not
  // part of the peeling, so windows lying over them should be closed first.
  if (shadow.active) {
    const WindowRecord& w = state.table[window];
    restoreRegion(w.top + 1, w.right + 1, w.bottom + 1, w.right + 2, shadow.rightStrip);
    restoreRegion(w.bottom + 1, w.left + 2, w.bottom + 1, w.right, shadow.bottomStrip);
    shadow = Shadow{};
  }
  // Comes last because it resets the record whose edges position the strips.
  closeWindow(window);
}

// Takes the window out of the stack and puts it on top. With A, B, C from the bottom up, raising A
// peels C and B, swaps A out, puts B and C back and swaps A in, leaving B, C, A. A window already
// in front returns at once with the screen cursor untouched, so callers place it themselves.
int bringWindowToFront(int window) {
  if (state.count == 0 || !isOpen(window)) return -1;
  if (state.count == 1 || window == state.current) return 1;

  std::vector<int> above = peelDownTo(window);
  WindowRecord& w = state.table[window];
  swapWithScreen(w);

  // w is not on top, so it has a window above it.
  state.table[w.above].below = w.below;
  if (w.below != -1) state.table[w.below].above = w.above;

  restack(above);
  swapWithScreen(w);

  // state.current is still the old top window here, so it has to be linked before it is replaced.
  state.table[state.current].above = window;
  w.below = state.current;
  w.above = -1;
  state.current = window;
  placeCursor(w);
  return 1;
}

void windowSetCursor(int window, int row, int column) {
  if (!isOpen(window)) return;
  bringWindowToFront(window);
  WindowRecord& w = state.table[window];
  int screenRow = w.top + w.hasBorder + row;
  // Positions past the inner area are pulled back to its last row: with a border and edges 5 and
  // 10, row 7 gives screen row 13, which becomes 9, inner row 3. Negative positions are not
  // adjusted.
  if (screenRow >= w.bottom) screenRow = w.bottom - w.hasBorder;
  int screenColumn = w.left + w.hasBorder + column;
  if (screenColumn >= w.right) screenColumn = w.right - w.hasBorder;
  bios::setCursorPosition(screenRow, screenColumn);
  w.cursorRow = screenRow - w.top - w.hasBorder;
  w.cursorColumn = screenColumn - w.left - w.hasBorder;
}

int windowWrite(int window, std::string_view text) {
  if (!isOpen(window)) return -1;
  bringWindowToFront(window);
  WindowRecord& w = state.table[window];
  const int lastColumn = windowLastColumn(window);
  // The screen cursor may be elsewhere, for instance parked by a title.
  placeCursor(w);
  for (const char c : text) {
    switch (c) {
      case '\t':
        // A tab is a fixed step of 8, not a tab stop, and returns to column 0 of the same row when
        // it does not fit: with last column 20, it goes from 12 to 20 but from 13 to 0.
        w.cursorColumn = lastColumn - 8 >= w.cursorColumn ? w.cursorColumn + 8 : 0;
        break;
      case '\n':
        newLine(window);
        break;
      case '\r':
        w.cursorColumn = 0;
        break;
      case '\f':
        windowClear(window);
        break;
      default:
        putCellAdvance(static_cast<unsigned char>(c), w.textAttribute);
        // Filling the last column starts the next line at once, so a newline right after a full
        // line leaves an empty row, and a character in the bottom right cell scrolls the window.
        if (w.cursorColumn != lastColumn) {
          ++w.cursorColumn;
        } else {
          newLine(window);
        }
        break;
    }
    // Also after a wrapped line, so that the next character lands at the window's cursor.
    placeCursor(w);
  }
  return 0;
}

int windowWriteAt(int window, int row, int column, std::string_view text) {
  windowSetCursor(window, row, column);
  return windowWrite(window, text);
}

void windowScroll(int window, int direction, int lines) {
  if (!isOpen(window)) return;
  bringWindowToFront(window);
  const WindowRecord& w = state.table[window];
  // The scroll rows count from the inner area, so the border never moves; the window's cursor
  // position stays as it was.
  const int top = w.top + w.hasBorder + w.scrollTop;
  const int bottom = w.top + w.hasBorder + w.scrollBottom;
  const int left = w.left + w.hasBorder;
  const int right = w.right - w.hasBorder;
  const auto attribute = static_cast<std::uint8_t>(w.textAttribute);
  if (direction == kScrollDown) {
    bios::scrollDown(lines, attribute, top, left, bottom, right);
  } else {
    bios::scrollUp(lines, attribute, top, left, bottom, right);
  }
}

void windowClear(int window) {
  if (!isOpen(window)) return;
  // A scroll by 0 lines blanks the scroll area only; inner rows outside it keep their text.
  windowScroll(window, kScrollUp, 0);
  windowSetCursor(window, state.table[window].scrollTop, 0);
}

void windowTitle(int window, std::string_view text, int position) {
  frameText(window, text, position, true);
}

void windowFooter(int window, std::string_view text, int position) {
  frameText(window, text, position, false);
}

int windowLastRow(int window) {
  if (window < 0 || window >= kWindowCount) return -1;
  const WindowRecord& w = state.table[window];
  // Rows 11 to 13 with a border give 13 - 11 - 2 = 0, a single inner row. The result is an index,
  // not a count.
  return w.bottom - w.top - 2 * w.hasBorder;
}

int windowLastColumn(int window) {
  if (window < 0 || window >= kWindowCount) return -1;
  const WindowRecord& w = state.table[window];
  return w.right - w.left - 2 * w.hasBorder;
}

void windowDivider(int window, int row) {
  if (!isOpen(window)) return;
  bringWindowToFront(window);
  const WindowRecord& w = state.table[window];
  // Runs from edge to edge of the frame, so that its ends replace two border cells and join the
  // sides.
  drawDivider(w.top + w.hasBorder + row, w.left, w.right, w.borderStyle, w.borderAttribute);
}

int windowSetBorder(int window, int borderStyle) {
  // A window opened without a border cannot get one later, so hasBorder and with it the inner area
  // stay fixed while the window is open.
  if (!isOpen(window) || !state.table[window].hasBorder) return -1;
  bringWindowToFront(window);
  WindowRecord& w = state.table[window];
  w.borderStyle = borderStyle;
  // Redraws the whole edge, so a title or footer has to be written again afterwards.
  drawFrame(w.top, w.left, w.bottom, w.right, borderStyle, w.borderAttribute);
  return 1;
}

}  // namespace textui
