#include "platform/terminal_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/cp437.h"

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
  // Without colours, as on a monochrome display: the menus' items reverse, their highlight and
  // the frames normal, bright colours bold.
  CellLook plainHighlight = look(-1, -1);
  plainHighlight.bold = true;
  CellLook plainItem = look(-1, -1);
  plainItem.reverse = true;
  CellLook plainInvisible = look(-1, -1);
  plainInvisible.invisible = true;
  CellLook blinkingBlackOnBrown = look(0, 3);
  blinkingBlackOnBrown.blink = true;
  const Case cases[] = {
      {0x1E, ColourDepth::Sixteen, false, look(11, 4)},
      {0x1E, ColourDepth::Eight, false, eightBold},
      {0x8C, ColourDepth::Palette256, false, blinking},  // blink bit: blink, not background
      {0x70, ColourDepth::Sixteen, true, reverse},
      {0x01, ColourDepth::Sixteen, true, underline},
      {0x00, ColourDepth::Sixteen, true, invisible},
      {0x0F, ColourDepth::Sixteen, true, bright},
      // Light text on brown, cyan or green is black in 8 and 16 colours (and never bold, which
      // would make it grey); in 256 colours it keeps its colours.
      {0x6E, ColourDepth::Eight, false, look(0, 3)},
      {0x6F, ColourDepth::Sixteen, false, look(0, 3)},
      {0xEE, ColourDepth::Eight, false, blinkingBlackOnBrown},
      {0x3F, ColourDepth::Sixteen, false, look(0, 6)},
      {0x27, ColourDepth::Eight, false, look(0, 2)},
      {0x6E, ColourDepth::Palette256, false, look(227, 130)},
      {0x61, ColourDepth::Eight, false, look(4, 3)},  // a dark colour on brown stays
      {0x4E, ColourDepth::None, false, plainHighlight},
      {0x70, ColourDepth::None, false, plainItem},
      {0x1E, ColourDepth::None, false, plainHighlight},
      {0x71, ColourDepth::None, false, plainItem},
      {0x10, ColourDepth::None, false, plainItem},
      {0x07, ColourDepth::None, false, look(-1, -1)},
      {0x00, ColourDepth::None, false, plainInvisible},
  };
  for (const Case& c : cases) {
    const CellLook got = cellLook(c.attribute, c.depth, c.monochrome);
    EXPECT_EQ(got, c.look) << std::hex << int{c.attribute} << " fg " << std::dec << got.foreground
                           << " bg " << got.background;
  }
}

// --- Legibility -----------------------------------------------------------------------------

struct Rgb {
  int r, g, b;
};

Rgb rgb(std::uint32_t value) {
  return {static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 8 & 0xFF),
          static_cast<int>(value & 0xFF)};
}

// WCAG's relative luminance and contrast ratio (1 to 21).
double luminance(Rgb c) {
  auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(Rgb a, Rgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What terminals show for the ANSI colours 0..15, in three common palettes: xterm's defaults,
// the VGA colours of the Linux console, and GNOME's Tango.
struct AnsiPalette {
  const char* name;
  std::array<Rgb, 16> colours;
};
const AnsiPalette kAnsiPalettes[] = {
    {"xterm",
     {{{0, 0, 0},
       {205, 0, 0},
       {0, 205, 0},
       {205, 205, 0},
       {0, 0, 238},
       {205, 0, 205},
       {0, 205, 205},
       {229, 229, 229},
       {127, 127, 127},
       {255, 0, 0},
       {0, 255, 0},
       {255, 255, 0},
       {92, 92, 255},
       {255, 0, 255},
       {0, 255, 255},
       {255, 255, 255}}}},
    {"VGA",
     {{{0, 0, 0},
       {170, 0, 0},
       {0, 170, 0},
       {170, 85, 0},
       {0, 0, 170},
       {170, 0, 170},
       {0, 170, 170},
       {170, 170, 170},
       {85, 85, 85},
       {255, 85, 85},
       {85, 255, 85},
       {255, 255, 85},
       {85, 85, 255},
       {255, 85, 255},
       {85, 255, 255},
       {255, 255, 255}}}},
    {"Tango",
     {{{46, 52, 54},
       {204, 0, 0},
       {78, 154, 6},
       {196, 160, 0},
       {52, 101, 164},
       {117, 80, 123},
       {6, 152, 154},
       {211, 215, 207},
       {85, 87, 83},
       {239, 41, 41},
       {138, 226, 52},
       {252, 233, 79},
       {114, 159, 207},
       {173, 127, 168},
       {52, 226, 226},
       {238, 238, 236}}}},
};

// xterm's colours 16..255: a 6 x 6 x 6 cube and a ramp of 24 greys.
Rgb xterm256(int index) {
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  const int i = index - 16;
  return {kLevels[i / 36], kLevels[i / 6 % 6], kLevels[i % 6]};
}

// Every attribute the program's text screens use.
struct UsedPair {
  std::uint8_t attribute;
  const char* where;
};
constexpr UsedPair kUsedPairs[] = {
    {0x1E, "main screen, yellow on blue"},
    {0x1F, "version block and information page, white on blue"},
    {0x6F, "status boxes and day field, white on brown"},
    {0x6E, "menu frames, titles and footers, yellow on brown"},
    {0xEE, "live arrows of the location menus, blinking yellow on brown"},
    {0x70, "menu items and calendar days, black on light grey"},
    {0x4E, "highlight, yellow on red"},
    {0x07, "shadows, light grey on black"},
    {0x3F, "frames of the name search and the own places, white on cyan"},
};

// Legible: 3:1 (the least for large text and interface parts), or at least 90 % of what the
// PC's own colours give the pair where even they give less (white on cyan, 2.9:1).
double required(std::uint8_t attribute) {
  const double onThePc =
      contrast(rgb(kPalette[attribute & 0x0F]), rgb(kPalette[attribute >> 4 & 7]));
  return std::min(3.0, 0.9 * onThePc);
}

TEST(TerminalRenderTest, EveryPairTheProgramUsesIsLegibleInEveryKindOfTerminal) {
  for (const UsedPair& pair : kUsedPairs) {
    SCOPED_TRACE(pair.where);
    const double least = required(pair.attribute);
    // 8 colours: bold brightens the foreground (colours 8..15), as in xterm and the Linux
    // console; and the two colour numbers differ, so that text stays where bold does not.
    const CellLook eight = cellLook(pair.attribute, ColourDepth::Eight, false);
    EXPECT_NE(eight.foreground, eight.background);
    const CellLook sixteen = cellLook(pair.attribute, ColourDepth::Sixteen, false);
    for (const AnsiPalette& palette : kAnsiPalettes) {
      const double eightRatio = contrast(palette.colours[eight.foreground + (eight.bold ? 8 : 0)],
                                         palette.colours[eight.background]);
      EXPECT_GE(eightRatio, least) << "8 colours, " << palette.name;
      const double sixteenRatio =
          contrast(palette.colours[sixteen.foreground], palette.colours[sixteen.background]);
      EXPECT_GE(sixteenRatio, least) << "16 colours, " << palette.name;
    }
    const CellLook many = cellLook(pair.attribute, ColourDepth::Palette256, false);
    EXPECT_GE(contrast(xterm256(many.foreground), xterm256(many.background)), least)
        << "256 colours";
  }
}

TEST(TerminalRenderTest, TheHighlightDiffersFromTheItemsAndFramesInEveryKindOfTerminal) {
  for (ColourDepth depth : {ColourDepth::None, ColourDepth::Eight, ColourDepth::Sixteen,
                            ColourDepth::Palette256, ColourDepth::Direct}) {
    SCOPED_TRACE(static_cast<int>(depth));
    const CellLook highlight = cellLook(0x4E, depth, false);
    const CellLook item = cellLook(0x70, depth, false);
    // Not by boldness alone, which some terminals hardly show on a reversed cell.
    EXPECT_TRUE(highlight.reverse != item.reverse || highlight.background != item.background);
    if (depth != ColourDepth::None) {
      EXPECT_NE(highlight.background, cellLook(0x6E, depth, false).background);  // the frame
      EXPECT_NE(item.background, cellLook(0x6E, depth, false).background);
    }
  }
}

TEST(TerminalRenderTest, RicherTerminalTypesWhereTheTerminalShowsMoreThanTermSays) {
  struct Case {
    const char* term;
    int colours;
    TerminalHints hints;
    std::vector<std::string> types;
  };
  const TerminalHints none, tmux{true, false, false}, screen{false, true, false},
      trueColour{false, false, true};
  const Case cases[] = {
      {"screen", 8, none, {}},
      {"screen", 8, tmux, {"screen-256color", "tmux-256color"}},
      {"screen-bce", 8, screen, {"screen-bce-256color", "screen-256color"}},
      {"xterm", 8, trueColour, {"xterm-256color"}},
      {"xterm-color", 8, trueColour, {"xterm-color-256color", "xterm-256color"}},
      {"tmux", 8, tmux, {"tmux-256color", "screen-256color"}},
      {"xterm-16color",
       16,
       tmux,
       {"xterm-16color-256color", "xterm-256color", "tmux-256color", "screen-256color"}},
      {"xterm-256color", 256, trueColour, {}},
      {"vt100", -1, tmux, {}},  // no colours at all: TERM says what is wanted
      {"xterm", 8, none, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(richerTerminalTypes(c.term, c.colours, c.hints), c.types) << c.term;
  EXPECT_TRUE(terminalHints("/tmp/tmux-0/default,1,0", nullptr, nullptr).inTmux);
  EXPECT_TRUE(terminalHints(nullptr, "1234.pts-0.host", nullptr).inScreen);
  EXPECT_TRUE(terminalHints(nullptr, nullptr, "truecolor").trueColour);
  EXPECT_TRUE(terminalHints(nullptr, nullptr, "24bit").trueColour);
  const TerminalHints nothing = terminalHints("", "", "yes");
  EXPECT_FALSE(nothing.inTmux || nothing.inScreen || nothing.trueColour);
}

TEST(TerminalRenderTest, TwentyFourRowsLeaveOutTheRowWithoutText) {
  TextScreen screen;
  auto fill = [&](int row, const std::string& text) {
    for (int column = 0; column < kTextColumns; ++column)
      screen.at(row, column).character =
          static_cast<std::uint8_t>(column < static_cast<int>(text.size()) ? text[column] : ' ');
  };
  const std::string frame = "\xC8" + std::string(78, '\xCD') + "\xBC";
  fill(0, "\xC9\xCD\xCD Select a region \xCD\xCD\xBB");
  fill(24, frame);
  EXPECT_EQ(hiddenRow(screen, 25), -1);
  EXPECT_EQ(hiddenRow(screen, 30), -1);
  EXPECT_EQ(hiddenRow(screen, 24), 24);  // the main screen's bottom line
  fill(24, "\xB0\xB1\xB2\xDB\xFF");      // shades, blocks and a shadow's blanks
  EXPECT_EQ(hiddenRow(screen, 24), 24);
  fill(24, " More \x19");
  fill(0, frame);
  EXPECT_EQ(hiddenRow(screen, 24), 0);  // text at the bottom, a bare frame line at the top
  fill(0, " Title ");
  EXPECT_EQ(hiddenRow(screen, 24), 24);  // text on both: the bottom one goes
}

TEST(TerminalRenderTest, ChartFitsAt4To3Centred) {
  struct Case {
    int columns, rows, cellWidth, cellHeight;
    ChartPlacement expected;
    bool wholeFactor = false;
  };
  for (const Case& c : {
           Case{100, 29, 10, 20, {11, 0, 78, 29, 773, 579}},  // limited by the height
           Case{80, 60, 10, 20, {0, 15, 80, 30, 800, 600}},   // limited by the width
           Case{80, 24, 9, 18, {8, 0, 64, 24, 576, 432}},
           Case{100, 29, 10, 20, {18, 2, 64, 24, 640, 480}, true},    // 1x of 773
           Case{200, 60, 10, 20, {36, 6, 128, 48, 1280, 960}, true},  // 2x of 1600
           Case{80, 24, 9, 18, {8, 0, 64, 24, 576, 432}, true},       // below 1x: as it fits
       }) {
    const ChartPlacement p =
        placeChart(c.columns, c.rows, c.cellWidth, c.cellHeight, c.wholeFactor);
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

// A text in the bitmap font's proportions (8 x 8 a character) unless its width is given.
void addText(Framebuffer& fb, int left, int top, const std::string& text, int colour, int width = 0,
             int height = 8) {
  fb.texts.push_back(
      {left, top, width > 0 ? width : 8 * static_cast<int>(text.size()), height, colour, text});
}

void fill(Framebuffer& fb, int left, int top, int right, int bottom, std::uint8_t colour) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) fb.at(x, y) = colour;
}

// A row's characters, and where an ASCII text stands among them (npos: nowhere).
std::u32string rowText(const std::vector<BlockCell>& cells, int columns, int row) {
  std::u32string out;
  for (int column = 0; column < columns; ++column)
    out += cells[static_cast<std::size_t>(row * columns + column)].glyph;
  return out;
}
std::size_t columnOf(const std::vector<BlockCell>& cells, int columns, int row,
                     const std::string& text) {
  return rowText(cells, columns, row).find(std::u32string(text.begin(), text.end()));
}
std::string printable(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) appendUtf8Codepoint(out, c);
  return out;
}

// The row whose text holds `text`, or -1.
int rowHolding(const std::vector<BlockCell>& cells, int columns, const std::string& text) {
  for (int row = 0; row < static_cast<int>(cells.size()) / columns; ++row)
    if (columnOf(cells, columns, row, text) != std::u32string::npos) return row;
  return -1;
}

// A chart-like picture: bands of colour, a curve, texts, and a stroked heading.
Framebuffer chartLikePicture(int height, int colours) {
  Framebuffer fb = makeFramebuffer(640, height, colours, 0);
  const std::uint8_t top = colours == 2 ? 1 : 9;
  fill(fb, 0, height / 4, 640, height / 2, top);
  for (int x = 0; x < 640; ++x) {
    const int y = height / 2 + static_cast<int>(std::lround(20 * std::sin(x / 40.0)));
    fill(fb, x, y, x + 1, height - 30, colours == 2 ? 1 : 2);
  }
  for (int x = 154; x < 484; x += 3) fill(fb, x, 20, x + 1, 36, colours == 2 ? 1 : 15);
  addText(fb, 154, 16, "Biteline Prediction", 15, 330, 24);
  fill(fb, 100, height - 24, 300, height - 14, colours == 2 ? 1 : 14);
  addText(fb, 120, height - 23, "17:26", 0);
  return fb;
}

// XOR a one-pixel column, as the chart's cursor is drawn and taken away.
void xorColumn(Framebuffer& fb, int x, std::uint8_t colour) {
  for (int y = 40; y < fb.height - 30; ++y) fb.at(x, y) ^= colour;
}

// The block picture kept between frames gives the cells of one made afresh, frame after frame:
// cursor moves (a few pixels a row, the colour frequencies moving), a readout's text rewritten,
// a large fill that shifts which colour stands out, a frame unchanged, and a new mode, columns
// or rows that start it afresh; in widths where picture columns share framebuffer columns.
TEST(TerminalRenderTest, KeptBlockPictureMatchesAFreshOneFrameAfterFrame) {
  struct Shape {
    int height, colours, columns, rows;
    bool textRows;
  };
  for (const Shape& shape : {Shape{480, 16, 80, 23, true}, Shape{350, 16, 100, 29, false},
                             Shape{200, 2, 80, 23, true}, Shape{480, 16, 400, 60, false}}) {
    SCOPED_TRACE(std::to_string(shape.height) + " rows, " + std::to_string(shape.columns) +
                 " columns");
    Framebuffer fb = chartLikePicture(shape.height, shape.colours);
    const std::uint8_t cursor = shape.colours == 2 ? 1 : 15;
    BlockPictureCache cache;
    auto frame = [&](const char* what) {
      SCOPED_TRACE(what);
      const std::vector<int> edges = shape.textRows ? textRowEdges(fb, shape.columns, shape.rows)
                                                    : uniformRowEdges(fb.height, shape.rows);
      EXPECT_EQ(blockPicture(fb, shape.columns, edges, cache),
                blockPicture(fb, shape.columns, edges));
    };
    frame("first");
    int at = 320;
    xorColumn(fb, at, cursor);
    frame("cursor shown");
    for (int step = 0; step < 12; ++step) {
      xorColumn(fb, at, cursor);
      at += step % 2 == 0 ? 1 : 7;
      xorColumn(fb, at, cursor);
      frame("cursor moved");
    }
    fb.texts.back().text = "18:02";
    fill(fb, 120, shape.height - 23, 160, shape.height - 15, shape.colours == 2 ? 0 : 4);
    frame("readout rewritten");
    frame("nothing changed");
    fill(fb, 0, 0, 640, shape.height / 3, shape.colours == 2 ? 1 : 9);
    frame("a third of the picture in one colour");
    fill(fb, 0, 0, 640, shape.height / 3, 0);
    frame("and back");
    fb.pixels.back() ^= 1;
    frame("the last pixel");
  }
}

// Given the changes since the frame before, the kept picture compares those pixels alone: a
// change it is told of shows, one it is not told of does not (that is what it saves), and changes
// of a framebuffer of another size say nothing, so that it compares every pixel.
TEST(TerminalRenderTest, AKeptBlockPictureComparesOnlyTheChangesItIsGiven) {
  Framebuffer fb = chartLikePicture(480, 16);
  const std::vector<int> edges = textRowEdges(fb, 80, 23);
  BlockPictureCache cache;
  blockPicture(fb, 80, edges, cache);
  const std::vector<BlockCell> before = blockPicture(fb, 80, edges);
  takeChanges(fb);

  xorColumn(fb, 320, 15);
  markAreaChanged(fb, 320, 40, 321, fb.height - 30);
  const std::vector<BlockCell> moved = blockPicture(fb, 80, edges);
  ASSERT_NE(moved, before);
  EXPECT_EQ(blockPicture(fb, 80, edges, cache, takeChanges(fb)), moved);

  xorColumn(fb, 320, 15);  // the column back, unreported
  EXPECT_EQ(blockPicture(fb, 80, edges, cache, takeChanges(fb)), moved);

  PixelChanges elsewhere = takeChanges(fb);
  elsewhere.left.resize(200);
  elsewhere.right.resize(200);
  EXPECT_EQ(blockPicture(fb, 80, edges, cache, elsewhere), before);
}

TEST(TerminalRenderTest, BlockPictureShowsTheTextsAsCharactersWhereThePictureHasThem) {
  Framebuffer fb = makeFramebuffer(640, 480, 16, 0);
  fill(fb, 100, 448, 300, 458, 14);  // a moon bar with a time on it in black
  addText(fb, 120, 449, "17:26", 0);
  fill(fb, 110, 458, 240, 468, 12);  // a sun bar, its times in black, "Rise" and "Set" beside
  addText(fb, 81, 459, "Rise", 12);
  addText(fb, 119, 459, " 5:08", 0);
  addText(fb, 232, 459, "20:24", 0);
  addText(fb, 280, 459, "Set", 12);
  // A stroked heading: its strokes fill a box much wider than its characters.
  for (int x = 154; x < 484; x += 3) fill(fb, x, 20, x + 1, 36, 15);
  addText(fb, 154, 16, "Biteline Prediction", 15, 330, 24);
  addText(fb, 3, 217, "+3.6", 10);
  // A text whose cells its own colour fills almost wholly (its ink, a line of the same colour)
  // still stands on the colour around it.
  fill(fb, 0, 200, 80, 240, 10);
  fill(fb, 0, 236, 80, 240, 0);

  const std::vector<int> edges = textRowEdges(fb, 80, 23);
  const std::vector<BlockCell> cells = blockPicture(fb, 80, edges);
  ASSERT_EQ(cells.size(), 80u * 23u);
  auto cell = [&](int row, int column) {
    return cells[static_cast<std::size_t>(row * 80 + column)];
  };
  struct Case {
    const char* text;
    int column;                  // where it starts: its middle where the picture has it
    int foreground, background;  // of its first character
  };
  for (const Case& c : {
           Case{"17:26", 15, 0, 14},                // 120..160 of 640: columns 15 to 19
           Case{"Rise 5:08", 11, 12, 0},            // one phrase over 81..159, one blank apart
           Case{"20:24 Set", 29, 0, 12},            // 232..304
           Case{"Biteline Prediction", 30, 15, 0},  // centred on its box, 154..484
           Case{"+3.6", 0, 10, 0},
       }) {
    SCOPED_TRACE(c.text);
    const int row = rowHolding(cells, 80, c.text);
    ASSERT_GE(row, 0);
    EXPECT_EQ(columnOf(cells, 80, row, c.text), static_cast<std::size_t>(c.column))
        << printable(rowText(cells, 80, row));
    EXPECT_EQ(cell(row, c.column).foreground, c.foreground);
    EXPECT_EQ(cell(row, c.column).background, c.background);
  }
  const int sun = rowHolding(cells, 80, "Rise 5:08");
  EXPECT_EQ(cell(sun, 16).foreground, 0);  // "5" in black on the red bar
  EXPECT_EQ(cell(sun, 16).background, 12);
  EXPECT_LT(rowHolding(cells, 80, "17:26"), sun);
  // The heading's strokes beside its characters are blanked; the picture beside it is blocks.
  const int heading = rowHolding(cells, 80, "Biteline");
  EXPECT_EQ(cell(heading, 20), (BlockCell{U' ', 15, 0}));
  EXPECT_EQ(cell(heading, 59), (BlockCell{U' ', 15, 0}));
  EXPECT_EQ(cell(sun, 25), (BlockCell{U'\u2584', 0, 12}));  // the sun bar between its times
}

TEST(TerminalRenderTest, TextLinesGetRowsOfTheirOwnAndKeepThemWhileTheyFit) {
  Framebuffer fb = makeFramebuffer(640, 480, 16, 1);
  const std::vector<BlockCell> plain = blockCells(fb, 80, 23);
  EXPECT_EQ(textRowEdges(fb, 80, 23), uniformRowEdges(480, 23));
  EXPECT_EQ(blockPicture(fb, 80, uniformRowEdges(480, 23)), plain);

  // Four lines within 40 pixel rows, less than two rows of 480 / 23: a row for each, in order.
  addText(fb, 42, 439, "MOON", 14);
  addText(fb, 8, 449, "17:26", 0);
  addText(fb, 81, 459, "Rise", 12);
  addText(fb, 59, 470, "Moon is 85% illuminated", 13);
  addText(fb, 3, 217, "+3.6", 10);
  addText(fb, 3, 308, "-3.6", 10);
  const std::vector<int> edges = textRowEdges(fb, 80, 23);
  ASSERT_EQ(edges.size(), 47u);
  EXPECT_EQ(edges.front(), 0);
  EXPECT_EQ(edges.back(), 480);
  EXPECT_TRUE(std::is_sorted(edges.begin(), edges.end()));
  const std::vector<BlockCell> cells = blockPicture(fb, 80, edges);
  const int moon = rowHolding(cells, 80, "MOON");
  EXPECT_EQ(rowHolding(cells, 80, "17:26"), moon + 1);
  EXPECT_EQ(rowHolding(cells, 80, "Rise"), moon + 2);
  EXPECT_EQ(rowHolding(cells, 80, "Moon is 85% illuminated"), moon + 3);
  EXPECT_EQ(moon + 3, 22);
  // Lines far apart stay on the row their place has.
  EXPECT_EQ(rowHolding(cells, 80, "+3.6"), 221 * 23 / 480);
  EXPECT_EQ(rowHolding(cells, 80, "-3.6"), 312 * 23 / 480);
  EXPECT_TRUE(textsFitRows(fb, 80, edges));

  // A text that comes later beside one of a row, apart from it, keeps the rows; one that would
  // stand over another's characters from other pixel rows does not.
  Framebuffer more = fb;
  addText(more, 400, 460, "Set", 12);
  EXPECT_TRUE(textsFitRows(more, 80, edges));
  addText(more, 85, 454, "3:24", 0);
  EXPECT_FALSE(textsFitRows(more, 80, edges));
  EXPECT_NE(textRowEdges(more, 80, 23), edges);
  EXPECT_TRUE(textsFitRows(more, 80, textRowEdges(more, 80, 23)));
}

}  // namespace
}  // namespace platform::terminal
