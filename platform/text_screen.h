// The 80 x 25 text screen: the cells that play the role of video memory, the hardware cursor and
// the video mode, with the few BIOS-style video services the text toolkit is built on.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextCells = kTextRows * kTextColumns;

// One screen cell: a code page 437 character and a PC text attribute (bits 0-2 foreground,
// bit 3 intensity, bits 4-6 background, bit 7 blink).
struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

inline constexpr int kColourTextMode = 3;
inline constexpr int kMonochromeTextMode = 7;
inline constexpr int kCursorOffLine = 0x20;  // a start line with this bit switches the cursor off

struct TextScreen {
  std::array<TextCell, kTextCells> cells{};
  int cursorRow = 0;
  int cursorColumn = 0;
  int cursorStartLine = 6;
  int cursorEndLine = 7;
  int videoMode = kColourTextMode;

  TextCell& at(int row, int column) { return cells[row * kTextColumns + column]; }
  const TextCell& at(int row, int column) const { return cells[row * kTextColumns + column]; }
  // The cursor shows when it is switched on and stands on the screen.
  bool cursorVisible() const;
};

// The one text screen of the program.
TextScreen& textScreen();

// Blank cells in attribute 0x07, the cursor at 0,0 with the mode's normal shape: what a video
// mode set leaves behind. The mode is 3 (colour) or 7 (monochrome).
void resetTextScreen(int videoMode);

// The text mode chosen for this run: 7 when BITELINE_MONO=1, or when BITELINE_MONO is not set
// and NO_COLOR is set and not empty; else 3.
int configuredTextMode();

// BIOS video services on display page 0.
namespace bios {
// Writes a cell `count` times from the cursor on (function 9); the cursor does not move. Cells
// past the end of a row continue on the next one; nothing is written beyond the screen or while
// the cursor is off the screen.
void writeCell(std::uint8_t character, std::uint8_t attribute, int count = 1);
void setCursorPosition(int row, int column);  // function 2; rows beyond 24 park it off screen
void getCursorPosition(int& row, int& column);
void setCursorShape(int startLine, int endLine);  // function 1
int videoMode();                                  // function 0x0F
// Scrolls the rectangle up (function 6) or down (function 7) by `lines`, blanking new lines in
// `attribute`; 0 lines (or more than the rectangle's height) blanks the whole rectangle.
void scrollUp(int lines, std::uint8_t attribute, int top, int left, int bottom, int right);
void scrollDown(int lines, std::uint8_t attribute, int top, int left, int bottom, int right);
}  // namespace bios

}  // namespace platform
