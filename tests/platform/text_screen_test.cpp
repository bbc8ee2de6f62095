/*
 * Checks the in-memory text screen behind the bios calls, the tables between code page 437 and
 * Unicode, and the UTF-8 decoder. The screen tests act through bios functions and then read cells
 * and cursor directly from the one object textScreen() hands out, which the fixture resets before
 * each test. The conversion tests need no fixture and walk tables of cases.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace platform {
namespace {

class TextScreenTest : public ::testing::Test {
 protected:
  // `screen` is bound when the fixture is constructed, before SetUp runs, so the reset has to work
  // in place on the object textScreen() returns.
  void SetUp() override { resetTextScreen(kColourTextMode); }
  TextScreen& screen = textScreen();
};

TEST_F(TextScreenTest, ResetLeavesBlanksInNormalAttributeAndTheCursorHome) {
  for (const TextCell& cell : screen.cells) EXPECT_EQ(cell, (TextCell{' ', 0x07}));
  EXPECT_EQ(screen.cursorRow, 0);
  EXPECT_EQ(screen.cursorColumn, 0);
  EXPECT_TRUE(screen.cursorVisible());
}

TEST_F(TextScreenTest, WriteCellRepeatsFromTheCursorWithoutMovingIt) {
  bios::setCursorPosition(3, 78);
  bios::writeCell('x', 0x1E, 4);  // runs on into the next row
  EXPECT_EQ(screen.at(3, 78), (TextCell{'x', 0x1E}));
  EXPECT_EQ(screen.at(3, 79), (TextCell{'x', 0x1E}));
  EXPECT_EQ(screen.at(4, 0), (TextCell{'x', 0x1E}));
  EXPECT_EQ(screen.at(4, 1), (TextCell{'x', 0x1E}));
  EXPECT_EQ(screen.at(4, 2), (TextCell{' ', 0x07}));
  EXPECT_EQ(screen.cursorRow, 3);
  EXPECT_EQ(screen.cursorColumn, 78);
  bios::setCursorPosition(24, 79);
  bios::writeCell('y', 0x07, 10);  // stops at the end of the screen
  EXPECT_EQ(screen.at(24, 79).character, 'y');
}

TEST_F(TextScreenTest, CursorParkedOffTheScreenWritesNothingAndHides) {
  bios::setCursorPosition(30, 0);
  bios::writeCell('z', 0x70);
  for (const TextCell& cell : screen.cells) EXPECT_EQ(cell.character, ' ');
  EXPECT_FALSE(screen.cursorVisible());
  bios::setCursorPosition(1, 1);
  bios::setCursorShape(kCursorOffLine, 0);
  EXPECT_FALSE(screen.cursorVisible());
}

TEST_F(TextScreenTest, ScrollMovesOnlyTheRectangle) {
  for (int row = 0; row < kTextRows; ++row)
    for (int column = 0; column < kTextColumns; ++column)
      screen.at(row, column) = {static_cast<std::uint8_t>('A' + row), 0x07};
  // The corners are inclusive: rows 2 to 5, columns 10 to 20. Rows C D E F become D E F blank, and
  // scrolling down by 2 then gives blank blank D E, each blank taking the attribute passed with
  // its scroll.
  bios::scrollUp(1, 0x4E, 2, 10, 5, 20);
  EXPECT_EQ(screen.at(2, 10).character, 'D');
  EXPECT_EQ(screen.at(4, 20).character, 'F');
  EXPECT_EQ(screen.at(5, 15), (TextCell{' ', 0x4E}));
  EXPECT_EQ(screen.at(2, 9).character, 'C');   // left of the rectangle
  EXPECT_EQ(screen.at(6, 15).character, 'G');  // below it
  bios::scrollDown(2, 0x1F, 2, 10, 5, 20);
  EXPECT_EQ(screen.at(4, 10).character, 'D');
  EXPECT_EQ(screen.at(2, 12), (TextCell{' ', 0x1F}));
  bios::scrollUp(0, 0x70, 0, 0, 24, 79);  // 0 lines blanks all
  for (const TextCell& cell : screen.cells) EXPECT_EQ(cell, (TextCell{' ', 0x70}));
}

TEST(Cp437Test, MapsTheCharactersTheProgramShows) {
  struct Case {
    std::uint8_t code;
    char32_t unicode;
  };
  for (const Case& c :
       {Case{0x00, U' '}, Case{'A', U'A'}, Case{0x04, U'\u2666'}, Case{0x10, U'\u25BA'},
        Case{0x11, U'\u25C4'}, Case{0x1A, U'\u2192'}, Case{0x1B, U'\u2190'}, Case{0xB3, U'\u2502'},
        Case{0xB9, U'\u2563'}, Case{0xC9, U'\u2554'}, Case{0xCC, U'\u2560'}, Case{0xCD, U'\u2550'},
        Case{0xAF, U'\u00BB'}, Case{0xF8, U'\u00B0'}, Case{0xFF, U'\u00A0'}, Case{0x7F, U'\u2302'}})
    EXPECT_EQ(cp437ToUnicode(c.code), c.unicode) << int(c.code);
  EXPECT_EQ(cp437ToUtf8("42\xF8"
                        "05'"),
            "42\u00B005'");
}

TEST(Cp437Test, EveryCodeComesBackFromItsCharacterAndOnlyPrintableOnesAreTyped) {
  // The loop starts at 1 because 0x00 and 0x20 both map to a blank, and the way back can name just
  // one of them.
  for (int code = 1; code < 256; ++code)
    ASSERT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code))), code) << code;
  EXPECT_EQ(unicodeToCp437(U' '), 0x20);  // the blank of 0x00 is the blank
  struct Case {
    char32_t typed;
    int code;
  };
  // Having a code is not enough to be typed: U+2302 is the character of 0x7F, yet it gives -1. A
  // character outside the code page, such as the euro sign, gives -1 too.
  for (const Case& c :
       {Case{U'A', 'A'}, Case{U'~', '~'}, Case{U'\u00E9', 0x82}, Case{U'\u00A0', 0xFF},
        Case{U'\u2591', 0xB0}, Case{U'\u263A', -1}, Case{U'\u2302', -1}, Case{U'\u20AC', -1},
        Case{U'\x7F', -1}, Case{U'\r', -1}})
    EXPECT_EQ(typedCp437(c.typed), c.code) << static_cast<std::uint32_t>(c.typed);
}

TEST(Utf8Test, DecodesCharactersAndRefusesWhatIsNotUtf8) {
  struct Case {
    const char* name;
    std::string_view bytes;
    char32_t character;
    std::size_t length;
    // Tells a genuine U+FFFD in the text from a decoding failure, since both give kNotUtf8 as the
    // character. The refused rows below rely on the default.
    bool valid = false;
  };
  // A refused byte has length 1, so decoding can resume at the next one; a sequence broken off by
  // a letter has length 2 and leaves the letter. C3 A9 decodes as 3 * 64 + 41 = 0xE9.
  const Case cases[] = {
      {"ASCII", "Ab", U'A', 1, true},
      {"two bytes", "\xC3\xA9x", U'\u00E9', 2, true},
      {"three bytes", "\xE2\x82\xAC", U'\u20AC', 3, true},
      {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4, true},
      {"the largest", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4, true},
      {"the replacement character itself", "\xEF\xBF\xBD", kNotUtf8, 3, true},
      {"a stray continuation byte",
       "\x80"
       "A",
       kNotUtf8, 1},
      {"an overlong lead", "\xC0\x80", kNotUtf8, 1},
      {"an overlong three-byte form", "\xE0\x80\x80", kNotUtf8, 1},
      {"a surrogate", "\xED\xA0\x80", kNotUtf8, 1},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", kNotUtf8, 1},
      {"not a lead byte", "\xF5\x80", kNotUtf8, 1},
      {"broken off by a letter",
       "\xE2\x82"
       "A",
       kNotUtf8, 2},
  };
  for (const Case& c : cases) {
    const Utf8Character got = decodeUtf8(c.bytes);
    EXPECT_EQ(got.length, c.length) << c.name;
    EXPECT_EQ(got.character, c.character) << c.name;
    EXPECT_EQ(got.valid, c.valid) << c.name;
  }
  // The beginning of a character waits for the rest of it.
  EXPECT_EQ(decodeUtf8("\xE2\x82").length, 0u);
  EXPECT_EQ(decodeUtf8("\xF0").length, 0u);
  // Empty input gives length 0 as well, so a loop that advances by the length has to stop at 0 or
  // it would not end.
  EXPECT_EQ(decodeUtf8("").length, 0u);
}

}  // namespace
}  // namespace platform
