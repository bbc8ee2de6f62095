#include "platform/window_frame.h"

#include <gtest/gtest.h>

#include "platform/fonts.h"

namespace platform::window {
namespace {

TextScreen blankScreen(int videoMode) {
  TextScreen screen;
  screen.videoMode = videoMode;
  screen.cursorRow = 30;  // off the screen: no cursor
  return screen;
}

// The colours of the 8 x 16 pixels of one cell, as '#' (the given foreground), '.' (the given
// background) or '?' (anything else).
std::string cellPicture(const Image& image, int row, int column, std::uint32_t fg,
                        std::uint32_t bg) {
  std::string out;
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) {
      const std::uint32_t p = image.at(column * kCellWidth + x, row * kCellHeight + y);
      out += p == fg ? '#' : p == bg ? '.' : '?';
    }
  return out;
}

std::string glyphPicture(std::uint8_t code) {
  std::string out;
  for (std::uint8_t bits : fonts::kConsole8x16[code])
    for (int b = 0; b < 8; ++b) out += bits & (0x80 >> b) ? '#' : '.';
  return out;
}

TEST(WindowFrameTest, CellsShowTheirGlyphInTheirColoursAndBlink) {
  TextScreen screen = blankScreen(kColourTextMode);
  screen.at(0, 0) = {'A', 0x1E};     // yellow on blue
  screen.at(24, 79) = {0xC9, 0x4F};  // white on red, the last cell
  screen.at(3, 5) = {'B', 0x9E};     // blinking yellow on blue
  Image image;
  composeText(screen, true, image);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(cellPicture(image, 0, 0, kPalette[14], kPalette[1]), glyphPicture('A'));
  EXPECT_EQ(cellPicture(image, 24, 79, kPalette[15], kPalette[4]), glyphPicture(0xC9));
  EXPECT_EQ(cellPicture(image, 3, 5, kPalette[14], kPalette[1]), glyphPicture('B'));
  EXPECT_EQ(cellPicture(image, 1, 1, kPalette[7], kPalette[0]), glyphPicture(' '));
  composeText(screen, false, image);
  EXPECT_EQ(cellPicture(image, 3, 5, kPalette[14], kPalette[1]), std::string(128, '.'));
  EXPECT_EQ(cellPicture(image, 0, 0, kPalette[14], kPalette[1]), glyphPicture('A'));
  EXPECT_TRUE(anyBlinking(screen));
  EXPECT_FALSE(anyBlinking(blankScreen(kColourTextMode)));
}

TEST(WindowFrameTest, TheCursorCoversTheScanLinesOfItsShape) {
  struct Case {
    int mode, start, end;
    int first, last;  // -1: no cursor
  };
  for (const Case& c :
       {Case{kColourTextMode, 6, 7, 12, 15}, Case{kColourTextMode, 0, 7, 0, 15},
        Case{kColourTextMode, 3, 3, 6, 7}, Case{kColourTextMode, 0x20, 7, -1, -1},
        Case{kColourTextMode, 7, 6, -1, -1}, Case{kColourTextMode, 6, 31, 12, 15},
        Case{kMonochromeTextMode, 12, 13, 13, 15}, Case{kMonochromeTextMode, 0, 13, 0, 15}}) {
    SCOPED_TRACE(::testing::Message() << c.mode << ": " << c.start << "-" << c.end);
    TextScreen screen = blankScreen(c.mode);
    screen.at(10, 20) = {' ', 0x0A};
    screen.cursorRow = 10;
    screen.cursorColumn = 20;
    screen.cursorStartLine = c.start;
    screen.cursorEndLine = c.end;
    Image image;
    composeText(screen, true, image);
    const std::uint32_t fg = c.mode == kMonochromeTextMode ? kPalette[15] : kPalette[10];  // bright
    std::string expected;
    for (int line = 0; line < kCellHeight; ++line)
      expected += std::string(8, c.first >= 0 && line >= c.first && line <= c.last ? '#' : '.');
    EXPECT_EQ(cellPicture(image, 10, 20, fg, kPalette[0]), expected);
  }
}

TEST(WindowFrameTest, MonochromeAttributesLookAsOnTheMonochromeAdapter) {
  struct Case {
    std::uint8_t attribute;
    std::uint32_t fg, bg;
    bool underline;
  };
  for (const Case& c :
       {Case{0x07, kPalette[7], kPalette[0], false}, Case{0x0F, kPalette[15], kPalette[0], false},
        Case{0x70, kPalette[0], kPalette[7], false}, Case{0x01, kPalette[7], kPalette[0], true},
        Case{0x1E, kPalette[15], kPalette[0], false}}) {
    SCOPED_TRACE(static_cast<int>(c.attribute));
    TextScreen screen = blankScreen(kMonochromeTextMode);
    screen.at(2, 2) = {'M', c.attribute};
    Image image;
    composeText(screen, true, image);
    std::string expected = glyphPicture('M');
    if (c.underline) expected.replace(14 * 8, 8, "########");
    EXPECT_EQ(cellPicture(image, 2, 2, c.fg, c.bg), expected);
  }
  TextScreen screen = blankScreen(kMonochromeTextMode);
  screen.at(2, 2) = {'M', 0x00};  // invisible
  Image image;
  composeText(screen, true, image);
  EXPECT_EQ(cellPicture(image, 2, 2, kPalette[7], kPalette[0]), std::string(128, '.'));
}

TEST(WindowFrameTest, GraphicsUseThePaletteAndTwoColoursShowBlackAndWhite) {
  Framebuffer fb;
  fb.width = 4, fb.height = 1, fb.colours = 16;
  fb.pixels = {0, 1, 9, 14};
  Image image;
  composeGraphics(fb, image);
  EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0x000000, 0x0000AA, 0x5555FF, 0xFFFF55}));
  fb.colours = 2;
  fb.pixels = {0, 1, 0, 1};
  composeGraphics(fb, image);
  EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}));
}

TEST(WindowFrameTest, ThePictureKeepsFourToThreeCentredWholeMultiplesByDefault) {
  struct Case {
    int width, height;
    bool integer;
    Viewport expected;
  };
  for (const Case& c :
       {Case{640, 480, true, {0, 0, 640, 480}}, Case{1300, 1000, true, {10, 20, 1280, 960}},
        Case{1000, 700, true, {180, 110, 640, 480}}, Case{2000, 1000, true, {360, 20, 1280, 960}},
        Case{600, 400, true, {33, 0, 533, 400}}, Case{1300, 1000, false, {0, 12, 1300, 975}},
        Case{1000, 1000, false, {0, 125, 1000, 750}}}) {
    const Viewport v = placePicture(c.width, c.height, c.integer);
    EXPECT_EQ(v, c.expected) << c.width << "x" << c.height << " got " << v.x << "," << v.y << " "
                             << v.width << "x" << v.height;
  }
}

TEST(WindowFrameTest, MovingByOneTextCellGivesTheDriversSpeedInMickeys) {
  const Viewport doubled{0, 0, 1280, 960};  // cells of 16 x 38.4 window pixels
  MickeyCounter counter;
  int mx = 0, my = 0;
  counter.add(16, 0, doubled, 8, 16, mx, my);
  EXPECT_EQ(mx, 8);
  EXPECT_EQ(my, 0);
  counter.add(-32, 0, doubled, 8, 16, mx, my);
  EXPECT_EQ(mx, -16);
  // Slow motion adds up instead of being lost.
  int totalX = 0, totalY = 0;
  for (int i = 0; i < 48; ++i) {
    counter.add(1, -1, doubled, 8, 16, mx, my);
    totalX += mx;
    totalY += my;
  }
  EXPECT_EQ(totalX, 24);
  EXPECT_EQ(totalY, -20);  // 48 / 38.4 rows of 16 mickeys
  // The same motion in a window twice as small is twice as far on the PC.
  MickeyCounter single;
  single.add(8, 0, {0, 0, 640, 480}, 8, 16, mx, my);
  EXPECT_EQ(mx, 8);
}

}  // namespace
}  // namespace platform::window
