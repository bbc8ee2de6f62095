#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <set>
#include <vector>

namespace platform::fonts {
namespace {

std::vector<std::uint8_t> rowsOf(int code, int height) {
  if (height == 8) return {kBitmap8x8[code].begin(), kBitmap8x8[code].end()};
  return {kConsole8x16[code].begin(), kConsole8x16[code].end()};
}

int litBits(const std::vector<std::uint8_t>& rows) {
  int bits = 0;
  for (std::uint8_t r : rows) bits += static_cast<int>(std::bitset<8>(r).count());
  return bits;
}

// The code page 437 characters reach their glyphs through the fonts' Unicode tables: the shapes
// of the block and line characters show whether each landed on the right one.
TEST(FontsTest, BlockAndLineCharactersHaveTheirShapes) {
  for (int height : {8, 16}) {
    SCOPED_TRACE(height);
    const int half = height / 2;
    const auto rows = [&](int code) { return rowsOf(code, height); };
    for (std::uint8_t r : rows(0xDB)) EXPECT_EQ(r, 0xFF) << "full block";
    for (std::uint8_t r : rows(0xDD)) EXPECT_EQ(r, 0xF0) << "left half block";
    for (std::uint8_t r : rows(0xDE)) EXPECT_EQ(r, 0x0F) << "right half block";
    // The upper and lower half blocks split the cell near its middle (the VGA's 16-line font
    // leaves the row above the middle to neither).
    const std::vector<std::uint8_t> upper = rows(0xDF), lower = rows(0xDC);
    for (int i = 0; i < height; ++i) {
      EXPECT_EQ(upper[i] & lower[i], 0) << "half blocks, row " << i;
      if (i < half - 1) {
        EXPECT_EQ(upper[i], 0xFF) << i;
      } else if (i >= half) {
        EXPECT_EQ(lower[i], 0xFF) << i;
      }
    }
    // The vertical line runs through every row in the same column; the horizontal one through
    // whole rows only.
    const std::vector<std::uint8_t> vertical = rows(0xB3);
    EXPECT_NE(vertical[0], 0);
    for (std::uint8_t r : vertical) EXPECT_EQ(r, vertical[0]);
    int fullRows = 0;
    for (std::uint8_t r : rows(0xC4)) {
      EXPECT_TRUE(r == 0x00 || r == 0xFF);
      fullRows += r == 0xFF;
    }
    EXPECT_GE(fullRows, 1);
    // Light, medium and dark shade.
    EXPECT_LT(litBits(rows(0xB0)), litBits(rows(0xB1)));
    EXPECT_LT(litBits(rows(0xB1)), litBits(rows(0xB2)));
  }
}

TEST(FontsTest, EveryCharacterButTheBlanksHasAGlyphAndTheLettersDiffer) {
  for (int height : {8, 16}) {
    for (int code = 0; code < 256; ++code) {
      const bool blank = code == 0x00 || code == 0x20 || code == 0xFF;
      EXPECT_EQ(litBits(rowsOf(code, height)) == 0, blank) << height << " " << code;
    }
    std::set<std::string> letters;  // each glyph's rows as the bytes of a text
    const auto glyph = [&](int code) {
      const std::vector<std::uint8_t> rows = rowsOf(code, height);
      return std::string(rows.begin(), rows.end());
    };
    for (int code = 'A'; code <= 'Z'; ++code) letters.insert(glyph(code));
    for (int code = 'a'; code <= 'z'; ++code) letters.insert(glyph(code));
    EXPECT_EQ(letters.size(), 52u) << height;
  }
}

TEST(FontsTest, StrokedGlyphsStandOnTheBaseline) {
  for (const StrokeFont* font : {&kTriplex, &kSansSerif, &kSmall}) {
    const StrokeGlyph& h = font->glyphs['H' - kFirstStrokeCode];
    int top = 127, bottom = -128;
    for (int i = 0; i < h.count; ++i) {
      const std::int8_t* p = font->points + 2 * (h.first + i);
      if (p[0] == kPenUp) continue;
      top = std::min<int>(top, p[1]);
      bottom = std::max<int>(bottom, p[1]);
    }
    EXPECT_EQ(top, kStrokeCapTop);
    EXPECT_EQ(bottom, kStrokeBaseline);
    EXPECT_GT(h.right - h.left, 15);
    EXPECT_EQ(font->glyphs[0].count, 0) << "the space draws nothing";
  }
}

}  // namespace
}  // namespace platform::fonts
