#include "platform/terminal_render.h"

#include <gtest/gtest.h>

namespace platform::terminal {
namespace {

TEST(TerminalRenderTest, PcColoursInEachKindOfTerminal) {
  struct Case {
    int pc, eight, sixteen, xterm256;
  };
  // The PC counts blue first, ANSI red first; the 256-colour numbers are the nearest entries of
  // xterm's cube and grey ramp.
  for (const Case& c : {Case{0, 0, 0, 16}, Case{1, 4, 4, 19}, Case{4, 1, 1, 124},
                        Case{6, 3, 3, 130}, Case{7, 7, 7, 248}, Case{8, 0, 8, 240},
                        Case{9, 4, 12, 63}, Case{14, 3, 11, 227}, Case{15, 7, 15, 231}}) {
    EXPECT_EQ(terminalColour(c.pc, ColourDepth::Eight), c.eight) << c.pc;
    EXPECT_EQ(terminalColour(c.pc, ColourDepth::Sixteen), c.sixteen) << c.pc;
    EXPECT_EQ(terminalColour(c.pc, ColourDepth::Palette256), c.xterm256) << c.pc;
    EXPECT_EQ(terminalColour(c.pc, ColourDepth::Direct), static_cast<int>(kPalette[c.pc]));
  }
  EXPECT_EQ(colourDepth(8, false), ColourDepth::Eight);
  EXPECT_EQ(colourDepth(16, false), ColourDepth::Sixteen);
  EXPECT_EQ(colourDepth(256, false), ColourDepth::Palette256);
  EXPECT_EQ(colourDepth(0x1000000, true), ColourDepth::Direct);
  EXPECT_EQ(colourDepth(2, false), ColourDepth::None);
}

TEST(TerminalRenderTest, AttributesBecomeColoursAndVideoAttributes) {
  struct Case {
    std::uint8_t attribute;
    ColourDepth depth;
    bool monochrome;
    CellLook look;
  };
  auto look = [](int fg, int bg) {
    CellLook l;
    l.foreground = fg;
    l.background = bg;
    return l;
  };
  CellLook eightBold = look(3, 4);
  eightBold.bold = true;
  CellLook blinking = look(203, 16);
  blinking.blink = true;
  CellLook reverse = look(7, 0);
  reverse.reverse = true;
  CellLook underline = look(7, 0);
  underline.underline = true;
  CellLook invisible = look(7, 0);
  invisible.invisible = true;
  CellLook bright = look(15, 0);
  bright.bold = true;
  CellLook plainHighlight = look(-1, -1);
  plainHighlight.bold = true;
  plainHighlight.reverse = true;
  const Case cases[] = {
      {0x1E, ColourDepth::Sixteen, false, look(11, 4)},
      {0x1E, ColourDepth::Eight, false, eightBold},
      {0x8C, ColourDepth::Palette256, false, blinking},  // blink bit: blink, not background
      {0x70, ColourDepth::Sixteen, true, reverse},
      {0x01, ColourDepth::Sixteen, true, underline},
      {0x00, ColourDepth::Sixteen, true, invisible},
      {0x0F, ColourDepth::Sixteen, true, bright},
      {0x4E, ColourDepth::None, false, plainHighlight},
  };
  for (const Case& c : cases) {
    const CellLook got = cellLook(c.attribute, c.depth, c.monochrome);
    EXPECT_EQ(got, c.look) << std::hex << int{c.attribute} << " fg " << std::dec << got.foreground
                           << " bg " << got.background;
  }
}

TEST(TerminalRenderTest, ChartFitsAt4To3Centred) {
  struct Case {
    int columns, rows, cellWidth, cellHeight;
    ChartPlacement expected;
  };
  for (const Case& c : {
           Case{100, 29, 10, 20, {11, 0, 78, 29, 773, 579}},  // limited by the height
           Case{80, 60, 10, 20, {0, 15, 80, 30, 800, 600}},   // limited by the width
           Case{80, 24, 9, 18, {8, 0, 64, 24, 576, 432}},
       }) {
    const ChartPlacement p = placeChart(c.columns, c.rows, c.cellWidth, c.cellHeight);
    EXPECT_EQ(p.column, c.expected.column) << c.columns << "x" << c.rows;
    EXPECT_EQ(p.row, c.expected.row) << c.columns << "x" << c.rows;
    EXPECT_EQ(p.columns, c.expected.columns) << c.columns << "x" << c.rows;
    EXPECT_EQ(p.rows, c.expected.rows) << c.columns << "x" << c.rows;
    EXPECT_EQ(p.width, c.expected.width) << c.columns << "x" << c.rows;
    EXPECT_EQ(p.height, c.expected.height) << c.columns << "x" << c.rows;
  }
}

Framebuffer makeFramebuffer(int width, int height, int colours, std::uint8_t fill) {
  Framebuffer fb;
  fb.width = width;
  fb.height = height;
  fb.colours = colours;
  fb.pixels.assign(static_cast<std::size_t>(width) * height, fill);
  return fb;
}

TEST(TerminalRenderTest, ShrinkingKeepsThinLinesAndPiecesMatchTheWhole) {
  Framebuffer fb = makeFramebuffer(640, 480, 16, 1);
  for (int x = 0; x < 640; ++x) fb.at(x, 241) = 14;  // one pixel high
  for (int y = 0; y < 480; ++y) fb.at(333, y) = 12;  // one pixel wide
  const std::vector<std::uint8_t> small = scaleChart(fb, 160, 120, 0, 0, 160, 120);
  ASSERT_EQ(small.size(), 160u * 120u);
  EXPECT_EQ(small[60 * 160 + 10], 14);
  EXPECT_EQ(small[10 * 160 + 83], 12);
  EXPECT_EQ(small[59 * 160 + 10], 1);
  EXPECT_EQ(small[61 * 160 + 10], 1);

  // Enlarging, a piece of the picture is exactly that part of the whole picture.
  const std::vector<std::uint8_t> whole = scaleChart(fb, 1000, 750, 0, 0, 1000, 750);
  const std::vector<std::uint8_t> piece = scaleChart(fb, 1000, 750, 500, 360, 540, 400);
  ASSERT_EQ(piece.size(), 40u * 40u);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(piece[y * 40 + x], whole[(360 + y) * 1000 + 500 + x]) << x << "," << y;

  // The 2-colour mode: everything but 0 is the foreground.
  Framebuffer cga = makeFramebuffer(640, 200, 2, 0);
  cga.at(0, 0) = 1;
  const std::vector<std::uint8_t> mono = scaleChart(cga, 640, 200, 0, 0, 2, 1);
  EXPECT_EQ(mono, (std::vector<std::uint8_t>{15, 0}));
}

TEST(TerminalRenderTest, QuadrantCellsTakeTheTwoCommonestColours) {
  // Two cells of 2 x 2 pixels, given row by row.
  Framebuffer fb = makeFramebuffer(4, 2, 16, 0);
  const std::uint8_t pixels[8] = {1, 1, 2,  2,    // top row of both cells
                                  4, 1, 10, 12};  // bottom row
  fb.pixels.assign(pixels, pixels + 8);
  const std::vector<BlockCell> cells = blockCells(fb, 2, 1);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0], (BlockCell{U'\u2596', 4, 1}));  // lower left quadrant in red on blue
  // Light red is nearer light green than green, so both lower pixels are light green.
  EXPECT_EQ(cells[1], (BlockCell{U'\u2584', 10, 2}));
  Framebuffer flat = makeFramebuffer(2, 2, 16, 5);
  EXPECT_EQ(blockCells(flat, 1, 1), (std::vector<BlockCell>{{U' ', 5, 5}}));
}

}  // namespace
}  // namespace platform::terminal
