/*
 * Checks how a text screen or framebuffer becomes an RGB image, where that image lands in a
 * window, how far it is enlarged first, and how pointer positions become motion. The composing
 * tests fill a screen, render it and read single cells back as strings, in the same pixel order as
 * the strings made from the font, so a comparison catches a single wrong pixel. The geometry tests
 * run tables of sizes or positions against exact numbers. No state passes between tests, but the
 * pointer test carries one tracker through its table, so the order of its rows matters.
 */
#include "platform/window_frame.h"

#include <gtest/gtest.h>

#include "platform/fonts.h"

namespace platform::window {
namespace {

// The mode decides how composeText reads the attributes and the scale of the cursor lines. A test
// of the cursor must move it back onto the screen.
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
      // The foreground is compared first, so the two colours must differ: were they equal, a blank
      // cell would read as all '#'.
      out += p == fg ? '#' : p == bg ? '.' : '?';
    }
  return out;
}

// The highest bit of each font byte is the leftmost pixel. Going row by row, left to right, gives
// the order of cellPicture, so the two strings compare directly.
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
  // 0x9E is 0x1E with bit 7 set. That bit means blinking, not a bright background, so the
  // background expected below is colour 1 and not 9.
  screen.at(3, 5) = {'B', 0x9E};     // blinking yellow on blue
  Image image;
  composeText(screen, true, image);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(cellPicture(image, 0, 0, kPalette[14], kPalette[1]), glyphPicture('A'));
  EXPECT_EQ(cellPicture(image, 24, 79, kPalette[15], kPalette[4]), glyphPicture(0xC9));
  EXPECT_EQ(cellPicture(image, 3, 5, kPalette[14], kPalette[1]), glyphPicture('B'));
  EXPECT_EQ(cellPicture(image, 1, 1, kPalette[7], kPalette[0]), glyphPicture(' '));
  // The other blink phase, drawn into the same image: the blinking cell must be overwritten with
  // plain background, while the steady one keeps its glyph.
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
  // Cursor lines count on a scale of 8 in colour and 14 in monochrome, stretched to the 16 lines
  // of a cell. Colour 6-7 gives 6 * 16 / 8 = 12 to 8 * 16 / 8 - 1 = 15; monochrome 12 starts at 12
  // * 16 / 14 = 13, rounded down. A start of 0x20 or one past the end hides the cursor, and an end
  // of 31 stops at the last line.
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
    // The cursor takes the cell's foreground. In monochrome, 0x0A keeps only its intensity bit,
    // hence bright white instead of light green.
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
    // The underline fills pixel row 14 of the cell, counted from 0, which is 8 characters from
    // offset 112.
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
  // With two colours, index 1 is white, not the palette's blue.
  fb.colours = 2;
  fb.pixels = {0, 1, 0, 1};
  composeGraphics(fb, image);
  EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}));
}

TEST(WindowFrameTest, ThePictureKeepsFourToThreeFittedByDefaultOrInWholeMultiples) {
  struct Case {
    int width, height;
    const char* setting;
    Viewport expected;
  };
  // Fitting 1300 x 1000 gives a height of 1300 * 3 / 4 = 975 and bars of 25 / 2 = 12, rounded
  // down. In whole multiples, 1000 x 900 holds 640 x 480 just once, centred at (180, 210). A
  // window of 600 x 400 holds it not even once, so the picture is fitted after all.
  for (const Case& c :
       {Case{640, 480, nullptr, {0, 0, 640, 480}}, Case{1000, 900, nullptr, {0, 75, 1000, 750}},
        Case{1300, 1000, "", {0, 12, 1300, 975}}, Case{1000, 1000, "fit", {0, 125, 1000, 750}},
        Case{2000, 1000, "fit", {333, 0, 1333, 1000}}, Case{640, 480, "integer", {0, 0, 640, 480}},
        Case{1300, 1000, "integer", {10, 20, 1280, 960}},
        Case{1000, 700, "integer", {180, 110, 640, 480}},
        Case{1000, 900, "integer", {180, 210, 640, 480}},
        Case{2000, 1000, "integer", {360, 20, 1280, 960}},
        Case{600, 400, "integer", {33, 0, 533, 400}}}) {
    // Starts as the opposite of the default, so the rows with a null or empty setting show that
    // parseScaling stores fit itself.
    Scaling scaling = Scaling::integer;
    ASSERT_TRUE(parseScaling(c.setting, &scaling)) << c.setting;
    const Viewport v = placePicture(c.width, c.height, scaling);
    EXPECT_EQ(v, c.expected) << c.width << "x" << c.height << " " << (c.setting ? c.setting : "")
                             << " got " << v.x << "," << v.y << " " << v.width << "x" << v.height;
  }
  Scaling scaling = Scaling::fit;
  for (const char* wrong : {"huge", "fits", "2"}) EXPECT_FALSE(parseScaling(wrong, &scaling));
  // The words in any case, as every setting's.
  ASSERT_TRUE(parseScaling("Integer", &scaling));
  EXPECT_EQ(scaling, Scaling::integer);
  ASSERT_TRUE(parseScaling("FIT", &scaling));
  EXPECT_EQ(scaling, Scaling::fit);
}

TEST(WindowFrameTest, PicturesAreEnlargedByWholeFactorsAndSmoothedOnlyBeyondThem) {
  struct Case {
    int width, height;  // the image: VGA, EGA, CGA or the text screen
    Viewport picture;
    Prescale expected;
  };
  // Each axis is enlarged by its own whole factor, rounded up, and smoothed if that overshoots the
  // picture. For 640 x 400 into 1280 x 960 the factors are 2 and 3 (960 / 400 = 2.4), giving 1280
  // x 1200. Into a smaller picture the factor stays 1.
  for (const Case& c : {
           Case{640, 480, {0, 0, 640, 480}, {640, 480, false}},
           Case{640, 480, {0, 0, 1280, 960}, {1280, 960, false}},
           Case{640, 480, {0, 75, 1000, 750}, {1280, 960, true}},
           Case{640, 400, {0, 0, 1280, 960}, {1280, 1200, true}},
           Case{640, 350, {0, 0, 640, 480}, {640, 700, true}},
           Case{640, 200, {0, 0, 1920, 1440}, {1920, 1600, true}},
           Case{640, 200, {0, 0, 1920, 1400}, {1920, 1400, false}},
           Case{640, 480, {33, 0, 533, 400}, {640, 480, true}},
       }) {
    const Prescale p = prescaleFor(c.width, c.height, c.picture);
    EXPECT_EQ(p, c.expected) << c.width << "x" << c.height << " into " << c.picture.width << "x"
                             << c.picture.height << " got " << p.width << "x" << p.height << " "
                             << p.smooth;
  }
}

TEST(WindowFrameTest, ThePointerMovesByTheUnitsItCrossesAndNotOnEntering) {
  const Viewport picture{180, 75, 640, 480};  // 640 x 480 units of one pixel, or 8 x 19.2 cells
  struct Move {
    int x, y;
    int columns, rows;  // units of the picture
    int dx, dy;
  };
  // The change to text cells is no motion in itself: the old y of 305 lies in row 11 (230 / 19.2 =
  // 11.98), as 300 does. Outside the picture units are rounded down, not towards zero: y = 10 is
  // -65 / 19.2 = -3.4, row -4, which is 18 above row 14.
  const Move moves[] = {
      {500, 300, 640, 480, 0, 0},    // the first position: no motion
      {501, 300, 640, 480, 1, 0},    // one pixel, one unit
      {490, 305, 640, 480, -11, 5},  // every pixel counts
      {490, 300, 80, 25, 0, 0},      // the text cells: still row 11
      {491, 300, 80, 25, 0, 0},      // still cell 38 (window pixels 484..491)
      {492, 300, 80, 25, 1, 0},      // into cell 39
      {499, 300, 80, 25, 0, 0},      //
      {500, 320, 80, 25, 1, 1},      // cell 40, and one row of 19.2 pixels down
      {500, 359, 80, 25, 0, 2},      // two more
      {100, 359, 80, 25, -50, 0},    // left of the picture, counted on
      {1000, 10, 80, 25, 112, -18},  // right of and above it
  };
  PointerTracker tracker;
  for (const Move& m : moves) {
    // Neither 7 is an expected result, so a zero below proves that moveTo wrote it.
    int dx = 7, dy = 7;
    tracker.moveTo(m.x, m.y, picture, m.columns, m.rows, dx, dy);
    EXPECT_EQ(dx, m.dx) << m.x << "," << m.y;
    EXPECT_EQ(dy, m.dy) << m.x << "," << m.y;
  }
  // Leaving and coming back elsewhere is no motion; a pixel after that is one again.
  tracker.forget();
  int dx = 7, dy = 7;
  tracker.moveTo(200, 100, picture, 640, 480, dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  tracker.moveTo(199, 101, picture, 640, 480, dx, dy);
  EXPECT_EQ(dx, -1);
  EXPECT_EQ(dy, 1);
  // Back and forth over one cell's edge: one cell each way, nothing lost or gained.
  tracker.moveTo(187, 101, picture, 80, 25, dx, dy);
  // With 8 pixels to a cell from x = 180, 187 is in column 0 and 188 in column 1. The move before
  // the loop only puts the pointer in column 0, so the even passes step right and the odd ones
  // left.
  for (int i = 0; i < 10; ++i) {
    tracker.moveTo(i % 2 ? 187 : 188, 101, picture, 80, 25, dx, dy);
    EXPECT_EQ(dx, i % 2 ? -1 : 1) << i;
  }
}

}  // namespace
}  // namespace platform::window
