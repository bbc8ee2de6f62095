// Screen primitives of the text toolkit: cells and texts written through the BIOS video
// services, the cursor, frames and dividers, the colour settings with their monochrome mapping,
// rectangle and whole-screen copies of the cells, and the text helpers that build menu lines.
//
// Coordinates are screen rows 0-24 and columns 0-79; rectangles are inclusive (top, left,
// bottom, right). Characters are code page 437 bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"

namespace textui {

using platform::TextCell;

// Writes one cell at the cursor; the cursor stays.
void putCell(int character, int attribute);
// Writes one cell at the cursor and moves the cursor one column right (no wrap).
void putCellAdvance(int character, int attribute);
// Writes the cell `count` times from the cursor on; the cursor stays.
void putCellRepeated(int character, int attribute, int count);
// putCellAdvance for each character.
void putText(std::string_view text, int attribute);
// Places the cursor, then writes the text in the current text attribute.
void putTextAt(int row, int column, std::string_view text);

void setCursorPosition(int row, int column);
void getCursorPosition(int& row, int& column);
// A cursor position packed as row * 256 + column.
int saveCursorPosition();  // keeps the position and returns it
// Puts the cursor at a packed position; 0 stands for the kept one.
void restoreCursorPosition(int position);
void setCursorShape(int startLine, int endLine);
void showCursor();  // the normal shape of the video mode
void hideCursor();
int getVideoMode();

// Blanks the whole screen in `attribute` and puts the cursor at 0,0.
void clearScreen(int attribute);

// Frame styles: 0 none, 1 single, 2 double horizontal, 3 double, 4 double vertical, 5 ASCII;
// any other value is the one character of every part.
inline constexpr int kSingleFrame = 1;
inline constexpr int kDoubleFrame = 3;
// A frame on the rectangle's edge in the border attribute; the inside is left alone.
void drawBox(int top, int left, int bottom, int right, int style);
// A divider across a frame: left end, right - left - 1 line characters, right end.
void drawDividerLine(int row, int left, int right, int style);
// The same in a given attribute (the window library draws in each window's own).
void drawFrame(int top, int left, int bottom, int right, int style, int attribute);
void drawDivider(int row, int left, int right, int style, int attribute);

// -1 returns the text attribute; any other value (mapped for a monochrome display) becomes the
// text and the border attribute, and is returned.
int setTextColor(int attribute);
// The attributes of windows opened afterwards, each mapped for a monochrome display.
void setWindowColors(int text, int border);
int textAttribute();
int borderAttribute();
// Maps a colour attribute to normal, inverse or black on a monochrome display; unchanged on a
// colour display.
int monoAttribute(int attribute);
bool monochromeDisplay();
// Forgets the detected display so that the next use looks at the video mode again.
void resetVideoDetection();

// Copies of a rectangle's cells, row by row. Cells outside the screen are left out.
std::vector<TextCell> saveRegion(int top, int left, int bottom, int right);
void restoreRegion(int top, int left, int bottom, int right, const std::vector<TextCell>& cells);
// One whole-screen copy at a time: saveScreen replaces it, restoreScreen puts it back and
// releases it (nothing happens without one).
void saveScreen();
void restoreScreen();

// The alert for a refused keystroke.
void alertSound();

// The text centred in `width`: (width - length) / 2 blanks before it, the rest after it; the
// text alone when it is not shorter than `width`.
std::string centerText(std::string_view text, int width);
// The text without leading and trailing white space.
std::string trimText(std::string_view text);
// The trimmed text (at most 199 characters) padded with blanks to `width`.
std::string trimAndPad(std::string_view text, int width);

}  // namespace textui
