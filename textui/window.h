// The window stack of the text toolkit: up to 25 overlapping windows, each remembering the cells
// it covers, so that closing a window or bringing another to the front repaints the screen as
// it was. A window handle is an index 0-24 into the window table, -1 for failure.
//
// Inner coordinates (row, column) count from the top-left cell inside the frame.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "textui/screen.h"

namespace textui {

inline constexpr int kWindowCount = 25;

struct WindowRecord {
  int top = 0, bottom = 0, left = 0, right = 0;
  int cursorRow = 0, cursorColumn = 0;  // inner coordinates
  int scrollTop = 0, scrollBottom = 0;  // inner rows of the scrolling region
  int borderStyle = 0;                  // 0: no frame
  int textAttribute = 0, borderAttribute = 0;
  int below = -1, above = -1;  // neighbours in the stack, -1 at either end
  bool inUse = false;
  int hasBorder = 0;  // 1 when framed: the frame takes one cell on every side
  // What the screen would show at the rectangle without this window and those above it.
  std::vector<TextCell> savedUnder;
};

// The table, for inspection.
const std::array<WindowRecord, kWindowCount>& windowTable();
int currentWindow();    // the top window, -1 when none is open
int openWindowCount();  // 0..25

// A window on the rectangle (frame included) in the current window colours, cleared, framed and
// on top; -1 when 25 windows are open.
int openWindow(int top, int left, int bottom, int right, int borderStyle);
// The same with a shadow: the cells two columns right of it and one row below it turn light grey
// on black. Shadowed windows are closed in the reverse order of opening.
int openShadowedWindow(int top, int left, int bottom, int right, int borderStyle);
// 0, or -1 when the handle is not an open window.
int closeWindow(int window);
void closeShadowedWindow(int window);
// 1, or -1 when the handle is not an open window.
int bringWindowToFront(int window);

// The operations below bring the window to the front first.

// Moves the window's cursor and the hardware cursor; rows and columns past the inner area stop
// at its last row and column.
void windowSetCursor(int window, int row, int column);
// Writes at the window's cursor in its attribute: tab, line feed, carriage return and form feed
// act, everything else is shown; the scrolling region scrolls up at its bottom. 0, or -1
// (nothing written) when the handle is not an open window.
int windowWrite(int window, std::string_view text);
int windowWriteAt(int window, int row, int column, std::string_view text);
inline constexpr int kScrollUp = 0;
inline constexpr int kScrollDown = 1;
// Scrolls the scrolling region's inner columns; 0 lines blanks the whole region.
void windowScroll(int window, int direction, int lines);
void windowClear(int window);
// Texts on the top or bottom frame line: position 0 centred, 1 from left + 2, 2 ending before
// right - 2. Nothing without a frame. The hardware cursor is parked off the screen afterwards.
inline constexpr int kTitleCentred = 0;
inline constexpr int kTitleLeft = 1;
inline constexpr int kTitleRight = 2;
void windowTitle(int window, std::string_view text, int position);
void windowFooter(int window, std::string_view text, int position);
int windowLastRow(int window);
int windowLastColumn(int window);
// A divider on inner row `row` joined to the frame's sides.
void windowDivider(int window, int row);
// 1, or -1 for a window without a frame.
int windowSetBorder(int window, int borderStyle);

}  // namespace textui
