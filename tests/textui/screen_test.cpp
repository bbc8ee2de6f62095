/*
 * Drives the text-mode drawing, cursor and region functions and checks the results on the emulated
 * screen, an 80 by 25 grid of character and attribute cells. The screen, the current attributes
 * and the cursor are global state that carries over between calls, so a test that needs a
 * different video mode or a fresh start calls resetToolkit midway. Results are read back as row
 * text, as single cells, or against a copy of all cells taken before drawing. The two helper tests
 * at the end work on plain strings and need no fixture.
 */
#include <gtest/gtest.h>

#include "tests/textui/toolkit_fixture.h"

namespace textui {
namespace {

using testing::paintPattern;
using testing::rowText;
using testing::ToolkitTest;
using Screen = ToolkitTest;

platform::TextScreen& screen() { return platform::textScreen(); }

// Both values are attribute bytes with the background in the high four bits and the foreground in
// the low four.
struct MonoCase {
  int colour;
  int mono;
};

TEST_F(Screen, MonoAttributeMapsEveryPairToNormalInverseOrBlack) {
  // On a monochrome screen a pair collapses to 7 on 0, to 0 on 7 or to 0 on 0, while bits 0x80 and
  // 0x08 survive: 0x9E becomes 0x8F. A black foreground on a coloured background, such as 0x10,
  // turns into inverse 0x70 so that it doesn't come out as black on black.
  const MonoCase cases[] = {
      {0x1E, 0x0F}, {0x4E, 0x0F}, {0x70, 0x70}, {0x07, 0x07}, {0x00, 0x00}, {0x9E, 0x8F},
      {0x71, 0x70}, {0x10, 0x70}, {0x01, 0x07}, {0x6F, 0x0F}, {0x17, 0x07}, {0xF0, 0xF0},
  };
  // In colour mode the mapping must hand back its argument unchanged.
  for (const MonoCase& c : cases) EXPECT_EQ(monoAttribute(c.colour), c.colour) << c.colour;

  testing::resetToolkit(platform::kMonochromeTextMode);
  EXPECT_TRUE(monochromeDisplay());
  for (const MonoCase& c : cases) EXPECT_EQ(monoAttribute(c.colour), c.mono) << c.colour;
}

TEST_F(Screen, TextColorSetsBothAttributesThroughTheMonochromeMapping) {
  EXPECT_EQ(setTextColor(0x1E), 0x1E);
  EXPECT_EQ(borderAttribute(), 0x1E);
  // An argument of -1 only asks for the current attribute.
  EXPECT_EQ(setTextColor(-1), 0x1E);

  testing::resetToolkit(platform::kMonochromeTextMode);
  EXPECT_EQ(setTextColor(0x1E), 0x0F);
  EXPECT_EQ(borderAttribute(), 0x0F);
  // Text and border are set separately here, and both go through the mapping: 0x70 stays as it is
  // and 0x4E becomes 0x0F.
  setWindowColors(0x70, 0x4E);
  EXPECT_EQ(setTextColor(-1), 0x70);
  EXPECT_EQ(borderAttribute(), 0x0F);
}

TEST_F(Screen, CellWritersAndTheCursor) {
  setCursorPosition(3, 10);
  putCell('a', 0x17);
  putCellRepeated('b', 0x21, 3);  // over the 'a', cursor still at column 10
  // Both column bounds of rowText are inclusive, so the fourth cell shows that nothing was written
  // past the third 'b'.
  EXPECT_EQ(rowText(3, 10, 13), "bbb ");
  EXPECT_EQ(screen().at(3, 12).attribute, 0x21);
  EXPECT_EQ(screen().cursorColumn, 10);

  putCellAdvance('c', 0x31);
  EXPECT_EQ(screen().cursorColumn, 11);
  // The cursor moves by the length of the text, from 11 to 14.
  putText("def", 0x42);
  EXPECT_EQ(rowText(3, 10, 13), "cdef");
  EXPECT_EQ(screen().at(3, 13).attribute, 0x42);
  EXPECT_EQ(screen().cursorColumn, 14);

  setTextColor(0x5A);
  putTextAt(20, 78, "xyz");  // no wrap: the third character falls off the row
  EXPECT_EQ(rowText(20, 78, 79), "xy");
  // putTextAt takes no attribute and uses the current text colour.
  EXPECT_EQ(screen().at(20, 79).attribute, 0x5A);
  EXPECT_EQ(rowText(21, 0, 0), " ");
}

TEST_F(Screen, CursorPositionShapeAndVisibility) {
  setCursorPosition(4, 9);
  // The position is packed as row * 256 + column, here 1033, and is also kept inside the toolkit.
  EXPECT_EQ(saveCursorPosition(), 4 * 256 + 9);
  setCursorPosition(0, 0);
  // Zero selects the kept position, so it can't be used to ask for row 0, column 0. The cursor was
  // moved home first to make the restore visible.
  restoreCursorPosition(0);  // the kept one
  int row = 0, column = 0;
  getCursorPosition(row, column);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(column, 9);
  restoreCursorPosition(12 * 256 + 40);
  getCursorPosition(row, column);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(column, 40);

  hideCursor();
  EXPECT_FALSE(screen().cursorVisible());
  showCursor();
  EXPECT_TRUE(screen().cursorVisible());
  EXPECT_EQ(screen().cursorStartLine, 6);
  EXPECT_EQ(screen().cursorEndLine, 7);

  // The monochrome mode has its own cursor lines, 12 and 13 in place of 6 and 7, so showCursor has
  // to choose them by video mode.
  testing::resetToolkit(platform::kMonochromeTextMode);
  hideCursor();
  showCursor();
  EXPECT_EQ(getVideoMode(), 7);
  EXPECT_EQ(screen().cursorStartLine, 12);
  EXPECT_EQ(screen().cursorEndLine, 13);
}

TEST_F(Screen, ClearScreenBlanksEverythingAndHomesTheCursor) {
  paintPattern();
  setCursorPosition(9, 9);
  clearScreen(0x1E);
  for (const auto& cell : screen().cells) ASSERT_EQ(cell, (platform::TextCell{' ', 0x1E}));
  EXPECT_EQ(screen().cursorRow, 0);
  EXPECT_EQ(screen().cursorColumn, 0);
}

struct FrameCase {
  int style;
  const char* corners;  // top-left, top-right, bottom-left, bottom-right
  char horizontal, vertical;
  const char* divider;  // left end, line, right end
};

TEST_F(Screen, FramesAndDividersOfEveryStyle) {
  // The last row shows that a style outside 1 to 5 is itself the character drawn for corners,
  // sides and divider alike.
  const FrameCase cases[] = {
      {1, "\xDA\xBF\xC0\xD9", '\xC4', '\xB3', "\xC3\xC4\xB4"},
      {2, "\xD5\xB8\xD4\xBE", '\xCD', '\xB3', "\xC6\xCD\xB5"},
      {3, "\xC9\xBB\xC8\xBC", '\xCD', '\xBA', "\xCC\xCD\xB9"},
      {4, "\xD6\xB7\xD3\xBD", '\xC4', '\xBA', "\xC7\xC4\xB6"},
      {5, "++++", '-', '|', "+-+"},
      {0xB1, "\xB1\xB1\xB1\xB1", '\xB1', '\xB1', "\xB1\xB1\xB1"},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.style);
    testing::resetToolkit();
    paintPattern();
    const auto before = screen().cells;
    setTextColor(0x6E);
    // The order is top, left, bottom, right. Columns 3 to 10 are eight cells: two corners and six
    // line characters.
    drawBox(2, 3, 6, 10, c.style);
    EXPECT_EQ(rowText(2, 3, 10),
              std::string{c.corners[0]} + std::string(6, c.horizontal) + c.corners[1]);
    EXPECT_EQ(rowText(6, 3, 10),
              std::string{c.corners[2]} + std::string(6, c.horizontal) + c.corners[3]);
    for (int row = 3; row <= 5; ++row) {
      EXPECT_EQ(rowText(row, 3, 3), std::string(1, c.vertical));
      EXPECT_EQ(rowText(row, 10, 10), std::string(1, c.vertical));
      for (int column = 4; column <= 9; ++column)
        EXPECT_EQ(screen().at(row, column), before[row * 80 + column]) << "inside touched";
    }
    EXPECT_EQ(screen().at(6, 10).attribute, 0x6E);
    EXPECT_EQ(screen().at(2, 11), before[2 * 80 + 11]);

    // This must follow the check of the inside, because the divider overwrites row 4 there. Its
    // end pieces replace the box's sides at columns 3 and 10.
    drawDividerLine(4, 3, 10, c.style);
    EXPECT_EQ(rowText(4, 3, 10),
              std::string{c.divider[0]} + std::string(6, c.divider[1]) + c.divider[2]);
  }
}

TEST_F(Screen, FrameAtTheRightEdgeStaysOnItsRows) {
  paintPattern();
  const auto before = screen().cells;
  drawBox(3, 70, 5, 85, kDoubleFrame);
  // Columns 71 to 79 hold nine line characters; the right corner at column 85 is dropped.
  EXPECT_EQ(rowText(3, 70, 79), "\xC9" + std::string(9, '\xCD'));
  // Cells are stored row after row, so writing past column 79 of row 3 would land here.
  EXPECT_EQ(screen().at(4, 0), before[4 * 80]);
  EXPECT_EQ(screen().at(6, 0), before[6 * 80]);
}

TEST_F(Screen, RegionCopiesGoBackUnchanged) {
  paintPattern();
  const auto before = screen().cells;
  const std::vector<TextCell> saved = saveRegion(5, 70, 7, 84);  // reaches past the edge
  ASSERT_EQ(saved.size(), 3u * 15u);
  EXPECT_EQ(saved[0], before[5 * 80 + 70]);
  // Columns beyond the edge still take up space in the copy, so each saved row is 15 cells long
  // and index 15 + 9 is row 6, column 79.
  EXPECT_EQ(saved[15 + 9], before[6 * 80 + 79]);

  clearScreen(0x00);
  restoreRegion(5, 70, 7, 84, saved);
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      // Only the ten columns on the screen come back; the rest must not spill into the next row.
      const bool inside = row >= 5 && row <= 7 && column >= 70;
      const TextCell expected = inside ? before[row * 80 + column] : TextCell{' ', 0x00};
      EXPECT_EQ(screen().at(row, column), expected) << row << "," << column;
    }

  paintPattern();
  saveScreen();
  clearScreen(0x1E);
  restoreScreen();
  EXPECT_EQ(screen().cells, before);
  clearScreen(0x1E);
  restoreScreen();  // the copy went back once and is gone
  EXPECT_EQ(screen().at(0, 0), (platform::TextCell{' ', 0x1E}));
}

struct CenterCase {
  const char* text;
  int width;
  const char* centred;
};

TEST(TextHelpers, CenterText) {
  // An odd spare blank goes to the right: "AB" in 7 leaves five, two before and three after. Text
  // as wide as the field or wider comes back whole.
  const CenterCase cases[] = {
      {"AB", 7, "  AB   "}, {"AB", 6, "  AB  "}, {"A", 4, " A  "}, {"", 3, "   "},
      {"ABC", 3, "ABC"},    {"ABCD", 3, "ABCD"}, {"AB", 0, "AB"},
  };
  for (const CenterCase& c : cases) EXPECT_EQ(centerText(c.text, c.width), c.centred) << c.text;
}

TEST(TextHelpers, TrimTextAndTrimAndPad) {
  const std::pair<const char*, const char*> trims[] = {
      {"", ""},           {"    ", ""},     {" \t\n\v\f\r", ""},
      {"  a b  ", "a b"}, {"\tx\r\n", "x"}, {"ab", "ab"},
  };
  for (const auto& [text, trimmed] : trims) EXPECT_EQ(trimText(text), trimmed) << text;

  EXPECT_EQ(trimAndPad("  Pick  ", 8), "Pick    ");
  EXPECT_EQ(trimAndPad("   ", 3), "   ");
  EXPECT_EQ(trimAndPad("toolong", 3), "toolong");
  // The width only pads and never shortens, but very long text is still limited, here to 199
  // characters.
  EXPECT_EQ(trimAndPad(" " + std::string(250, 'x'), 10), std::string(199, 'x'));
}

}  // namespace
}  // namespace textui
