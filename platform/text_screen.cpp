/*
 * Keeps the program's single text screen in one file-level object, which the functions here read
 * or change in place. Cell writes start at the stored cursor, while scrolling works on a rectangle
 * of its own and ignores it. The cursor position is stored unchecked and tested where it is used,
 * so a position off the screen is a legal state.
 */
#include "platform/text_screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
TextScreen theScreen;

// Clips the caller's variables in place; the edges are inclusive. False when nothing is left: a
// left of 80 stays 80 while right is cut to 79.
bool rectangleValid(int& top, int& left, int& bottom, int& right) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, kTextRows - 1);
  right = std::min(right, kTextColumns - 1);
  return top <= bottom && left <= right;
}

void scroll(bool up, int lines, std::uint8_t attribute, int top, int left, int bottom, int right) {
  if (!rectangleValid(top, left, bottom, right)) return;
  const int height = bottom - top + 1;
  // A full-height count leaves the copy loops below nothing to do, so that only the blanking runs.
  if (lines <= 0 || lines > height) lines = height;
  auto& s = theScreen;
  if (up) {
    // Top down, so each source row is read before it is overwritten: rows 0-4 by 2 copy 2, 3, 4 to
    // 0, 1, 2, then blank 3 and 4.
    for (int row = top; row <= bottom - lines; ++row)
      for (int column = left; column <= right; ++column)
        s.at(row, column) = s.at(row + lines, column);
    for (int row = bottom - lines + 1; row <= bottom; ++row)
      for (int column = left; column <= right; ++column) s.at(row, column) = {' ', attribute};
  } else {
    // Bottom up for the same reason; top down would repeat the first row.
    for (int row = bottom; row >= top + lines; --row)
      for (int column = left; column <= right; ++column)
        s.at(row, column) = s.at(row - lines, column);
    for (int row = top; row < top + lines; ++row)
      for (int column = left; column <= right; ++column) s.at(row, column) = {' ', attribute};
  }
}
}  // namespace

bool TextScreen::cursorVisible() const {
  return (cursorStartLine & kCursorOffLine) == 0 && cursorRow >= 0 && cursorRow < kTextRows &&
         cursorColumn >= 0 && cursorColumn < kTextColumns;
}

TextScreen& textScreen() { return theScreen; }

void resetTextScreen(int videoMode) {
  theScreen.cells.fill(TextCell{});
  theScreen.cursorRow = 0;
  theScreen.cursorColumn = 0;
  theScreen.videoMode = videoMode;
  // Both shapes leave kCursorOffLine clear, so a reset also switches a hidden cursor on.
  if (videoMode == kMonochromeTextMode) {
    theScreen.cursorStartLine = 12;
    theScreen.cursorEndLine = 13;
  } else {
    theScreen.cursorStartLine = 6;
    theScreen.cursorEndLine = 7;
  }
}

int configuredTextMode() {
  // BITELINE_MONO decides when set; else NO_COLOR set to anything but empty asks for no colour
  // (no-color.org), which the monochrome look is.
  const char* mono = std::getenv("BITELINE_MONO");
  // With BITELINE_MONO=0, NO_COLOR is not looked at.
  if (mono) return std::strcmp(mono, "1") == 0 ? kMonochromeTextMode : kColourTextMode;
  const char* noColour = std::getenv("NO_COLOR");
  return noColour && *noColour ? kMonochromeTextMode : kColourTextMode;
}

namespace bios {

void writeCell(std::uint8_t character, std::uint8_t attribute, int count) {
  auto& s = theScreen;
  if (s.cursorRow < 0 || s.cursorRow >= kTextRows || s.cursorColumn < 0 ||
      s.cursorColumn >= kTextColumns)
    return;
  // From row 24, column 78, a count of 5 fills cells 1998 and 1999, then stops.
  int index = s.cursorRow * kTextColumns + s.cursorColumn;
  for (int i = 0; i < count && index < kTextCells; ++i, ++index)
    s.cells[index] = {character, attribute};
}

void setCursorPosition(int row, int column) {
  theScreen.cursorRow = row;
  theScreen.cursorColumn = column;
}

void getCursorPosition(int& row, int& column) {
  row = theScreen.cursorRow;
  column = theScreen.cursorColumn;
}

void setCursorShape(int startLine, int endLine) {
  theScreen.cursorStartLine = startLine;
  theScreen.cursorEndLine = endLine;
}

int videoMode() { return theScreen.videoMode; }

void scrollUp(int lines, std::uint8_t attribute, int top, int left, int bottom, int right) {
  scroll(true, lines, attribute, top, left, bottom, right);
}

void scrollDown(int lines, std::uint8_t attribute, int top, int left, int bottom, int right) {
  scroll(false, lines, attribute, top, left, bottom, right);
}

}  // namespace bios
}  // namespace platform
