/*
 * Draws characters, text, frames and dividers through the BIOS video calls, while the rectangle
 * copies read and write the cells of platform::textScreen directly. One shared state record holds
 * the current text and border attributes, the display kind, a kept cursor position and a single
 * whole-screen copy. Colours are mapped for a monochrome display when setTextColor or
 * setWindowColors stores them, so putTextAt and drawBox use them as they are; functions that are
 * handed an attribute write it unmapped.
 */
#include "textui/screen.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/backend.h"

namespace textui {

namespace bios = platform::bios;
using platform::kTextColumns;
using platform::kTextRows;

namespace {

struct ScreenState {
  int textAttribute = 7;
  int borderAttribute = 7;
  bool detected = false;  // the display kind is looked up once, on first use
  bool monochrome = false;
  int keptCursor = 0;
  bool hasScreenCopy = false;
  std::vector<TextCell> screenCopy;
};
ScreenState state;

// Has to run before state.monochrome is read, since its initial false says nothing about the
// display. The answer is cached, so a later mode change goes unnoticed until resetVideoDetection.
void detectVideo() {
  if (state.detected) return;
  const int mode = bios::videoMode();
  // Modes 0 and 2 are the BIOS text modes without colour, so they get the monochrome mapping too.
  state.monochrome = mode == 0 || mode == 2 || mode == platform::kMonochromeTextMode;
  state.detected = true;
}

// The characters of one frame style.
struct FrameParts {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
  std::uint8_t dividerLeft, dividerLine, dividerRight;
};

constexpr std::array<FrameParts, 5> kFrameStyles = {{
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xC4, 0xB4},
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3, 0xC6, 0xCD, 0xB5},
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xCD, 0xB9},
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA, 0xC7, 0xC4, 0xB6},
    {'+', '+', '+', '+', '-', '|', '+', '-', '+'},
}};

// Styles 1 to 5 pick a table row, style 3 the one at index 2. Any other number is cut to one byte
// and used for all parts, so 42 gives a frame of asterisks. Callers have to catch style 0 first,
// as drawFrame and drawDivider do.
FrameParts frameParts(int style) {
  if (style >= 1 && style <= static_cast<int>(kFrameStyles.size())) return kFrameStyles[style - 1];
  const auto c = static_cast<std::uint8_t>(style);
  return {c, c, c, c, c, c, c, c, c};
}

// Unlike runAt this does not clip, and it leaves the cursor on the cell, so after a frame the
// cursor stands on its bottom right corner until someone places it again.
void cellAt(int row, int column, std::uint8_t character, int attribute) {
  bios::setCursorPosition(row, column);
  bios::writeCell(character, static_cast<std::uint8_t>(attribute));
}

// A run of one character from `left` to `right` on a row, kept on the screen row so that a
// rectangle reaching past the right edge does not spill into the next row.
void runAt(int row, int left, int right, std::uint8_t character, int attribute) {
  left = std::max(left, 0);
  right = std::min(right, kTextColumns - 1);
  if (left > right) return;
  bios::setCursorPosition(row, left);
  // Both ends count: columns 5 to 9 take 9 - 5 + 1 = 5 cells.
  bios::writeCell(character, static_cast<std::uint8_t>(attribute), right - left + 1);
}

bool onScreen(int row, int column) {
  return row >= 0 && row < kTextRows && column >= 0 && column < kTextColumns;
}

}  // namespace

void putCell(int character, int attribute) {
  bios::writeCell(static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(attribute));
}

void putCellAdvance(int character, int attribute) {
  int row = 0, column = 0;
  bios::getCursorPosition(row, column);
  bios::writeCell(static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(attribute));
  // Writing a cell does not move the BIOS cursor, so the step to the right is made by hand from
  // the position read before.
  bios::setCursorPosition(row, column + 1);
}

void putCellRepeated(int character, int attribute, int count) {
  bios::writeCell(static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(attribute),
                  count);
}

void putText(std::string_view text, int attribute) {
  // The cast hands code page 437 bytes above 127 on as 128 to 255 rather than as negative numbers.
  for (const char c : text) putCellAdvance(static_cast<unsigned char>(c), attribute);
}

void putTextAt(int row, int column, std::string_view text) {
  setCursorPosition(row, column);
  putText(text, state.textAttribute);
}

void setCursorPosition(int row, int column) { bios::setCursorPosition(row, column); }

void getCursorPosition(int& row, int& column) { bios::getCursorPosition(row, column); }

int saveCursorPosition() {
  int row = 0, column = 0;
  bios::getCursorPosition(row, column);
  // Row 2, column 5 packs to 2 * 256 + 5 = 517; restoreCursorPosition gets the row back by
  // dividing by 256 and the column as the remainder.
  state.keptCursor = row * 256 + column;
  return state.keptCursor;
}

void restoreCursorPosition(int position) {
  if (position == 0) position = state.keptCursor;
  bios::setCursorPosition(position / 256, position % 256);
}

void setCursorShape(int startLine, int endLine) { bios::setCursorShape(startLine, endLine); }

void showCursor() {
  // Asks for the mode on each call instead of using the cached display kind, so the shape follows
  // a mode change at once. Modes 0 and 2 therefore get the 6-7 shape even though their colours are
  // mapped as monochrome.
  if (getVideoMode() == platform::kMonochromeTextMode) {
    setCursorShape(12, 13);
  } else {
    setCursorShape(6, 7);
  }
}

void hideCursor() { setCursorShape(platform::kCursorOffLine, 0); }

int getVideoMode() { return bios::videoMode(); }

void clearScreen(int attribute) {
  // A scroll by 0 lines makes the BIOS blank the whole rectangle.
  bios::scrollUp(0, static_cast<std::uint8_t>(attribute), 0, 0, kTextRows - 1, kTextColumns - 1);
  bios::setCursorPosition(0, 0);
}

void drawFrame(int top, int left, int bottom, int right, int style, int attribute) {
  if (style == 0) return;
  const FrameParts p = frameParts(style);
  cellAt(top, left, p.topLeft, attribute);
  runAt(top, left + 1, right - 1, p.horizontal, attribute);
  cellAt(top, right, p.topRight, attribute);
  // The sides leave out the top and bottom rows, whose corners are drawn separately; a frame only
  // two rows high has no side cells.
  for (int row = top + 1; row < bottom; ++row) {
    cellAt(row, left, p.vertical, attribute);
    cellAt(row, right, p.vertical, attribute);
  }
  cellAt(bottom, left, p.bottomLeft, attribute);
  runAt(bottom, left + 1, right - 1, p.horizontal, attribute);
  cellAt(bottom, right, p.bottomRight, attribute);
}

void drawDivider(int row, int left, int right, int style, int attribute) {
  if (style == 0) return;
  const FrameParts p = frameParts(style);
  cellAt(row, left, p.dividerLeft, attribute);
  runAt(row, left + 1, right - 1, p.dividerLine, attribute);
  cellAt(row, right, p.dividerRight, attribute);
}

void drawBox(int top, int left, int bottom, int right, int style) {
  drawFrame(top, left, bottom, right, style, state.borderAttribute);
}

void drawDividerLine(int row, int left, int right, int style) {
  drawDivider(row, left, right, style, state.borderAttribute);
}

int setTextColor(int attribute) {
  if (attribute == -1) return state.textAttribute;
  // Text and border share one mapped value here; setWindowColors can make them differ.
  state.textAttribute = state.borderAttribute = monoAttribute(attribute);
  return state.textAttribute;
}

void setWindowColors(int text, int border) {
  state.textAttribute = monoAttribute(text);
  state.borderAttribute = monoAttribute(border);
}

int textAttribute() { return state.textAttribute; }

int borderAttribute() { return state.borderAttribute; }

// Splits the attribute into its bits and reduces the two colours to 0x07, 0x70 or 0x00, keeping
// intensity and blink. For 0x4E, foreground 6 becomes 7 and background 0x40 becomes 0, which with
// the intensity bit gives 0x0F; 0x30 becomes inverse 0x70. Mapping a mapped value again changes
// nothing, so openWindow can do so with the stored attributes.
int monoAttribute(int attribute) {
  detectVideo();
  if (!state.monochrome) return attribute;
  int foreground = attribute & 0x07;
  int background = attribute & 0x70;
  const int intensity = attribute & 0x08;
  const int blink = attribute & 0x80;
  if (foreground == 0) {
    if (background != 0) background = 0x70;
  } else if (foreground == 7) {
    background = 0;
  } else {
    foreground = 7;
  }
  // Settles mixed pairs: 0x71 arrives here as foreground 7 on background 0x70 and ends as plain
  // inverse 0x70.
  if (background == 0x70) {
    foreground = 0;
  } else {
    background = 0;
  }
  return background + foreground + intensity + blink;
}

bool monochromeDisplay() {
  detectVideo();
  return state.monochrome;
}

// Attributes already stored keep the mapping they got; only values set or mapped later follow the
// new display.
void resetVideoDetection() { state.detected = false; }

std::vector<TextCell> saveRegion(int top, int left, int bottom, int right) {
  detectVideo();
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  if (width <= 0 || height <= 0) return {};
  // The buffer has room for the off-screen cells too, which stay at their default, so the index
  // formula holds for the whole rectangle. In a copy ten columns wide, the cell one row down and
  // two columns in is at 1 * 10 + 2 = 12.
  std::vector<TextCell> cells(static_cast<std::size_t>(width) * height);
  const auto& screen = platform::textScreen();
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column)
      if (onScreen(row, column))
        cells[static_cast<std::size_t>(row - top) * width + (column - left)] =
            screen.at(row, column);
  return cells;
}

void restoreRegion(int top, int left, int bottom, int right, const std::vector<TextCell>& cells) {
  detectVideo();
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  // The sign tests come first because a negative width would turn into a huge unsigned number in
  // the size comparison. A buffer too short for the rectangle is refused whole, before a cell is
  // written.
  if (width <= 0 || height <= 0 || cells.size() < static_cast<std::size_t>(width) * height) return;
  auto& screen = platform::textScreen();
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column)
      if (onScreen(row, column))
        screen.at(row, column) =
            cells[static_cast<std::size_t>(row - top) * width + (column - left)];
}

void saveScreen() {
  state.screenCopy = saveRegion(0, 0, kTextRows - 1, kTextColumns - 1);
  state.hasScreenCopy = true;
}

void restoreScreen() {
  if (!state.hasScreenCopy) return;
  restoreRegion(0, 0, kTextRows - 1, kTextColumns - 1, state.screenCopy);
  state.screenCopy.clear();
  // Clearing alone would keep the memory reserved; this asks for its release.
  state.screenCopy.shrink_to_fit();
  state.hasScreenCopy = false;
}

void alertSound() { platform::alertSound(); }

std::string centerText(std::string_view text, int width) {
  const int length = static_cast<int>(text.size());
  if (length >= width) return std::string(text);
  // An odd remainder puts the extra blank behind: 4 characters in a width of 9 get 2 blanks before
  // and 3 after.
  const int before = (width - length) / 2;
  std::string out(static_cast<std::size_t>(before), ' ');
  out += text;
  out.append(static_cast<std::size_t>(width - length - before), ' ');
  return out;
}

std::string trimText(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  // Text of nothing but white space ends here, so the search from the end below is sure to find a
  // character.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kWhiteSpace);
  return std::string(text.substr(first, last - first + 1));
}

std::string trimAndPad(std::string_view text, int width) {
  constexpr std::size_t kLongestTrimmed = 199;
  std::string out = trimText(text);
  // The cut comes before the padding, so a width above 199 is still filled up with blanks. A text
  // longer than the width is not shortened to it: 12 characters in a width of 10 stay 12.
  if (out.size() > kLongestTrimmed) out.resize(kLongestTrimmed);
  if (static_cast<int>(out.size()) < width) out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

}  // namespace textui
