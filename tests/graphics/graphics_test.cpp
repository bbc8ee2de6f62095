/*
 * Draws through the graphics calls and checks the pixels, recorded texts and reported changes that
 * end up in the one framebuffer of the video module. The adapter comes from an environment
 * variable, which has to be set, with the drivers registered, before initGraph runs; startMode
 * does this in that order. Most checks reduce a picture to its set of lit coordinates or to their
 * bounding box and compare it with a second drawing or with computed pixels. Colour, line style,
 * write mode and text style outlast a call, so tests set them again between drawings.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/video.h"

namespace platform::graphics {
namespace {

using Pixel = std::pair<int, int>;

// Coordinates only, without colours, so that drawings in different colours can be compared.
// Anything drawn in colour 0 is missing from the set.
std::set<Pixel> litPixels() {
  std::set<Pixel> lit;
  const Framebuffer& fb = video::framebuffer();
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x)
      if (fb.at(x, y) != 0) lit.insert({x, y});
  return lit;
}

// Inclusive on its four sides. The starting values lie beyond any screen, so the first pixel
// replaces them all, and a box that never took a pixel keeps right at -1, which is what empty()
// looks at.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

// An empty set gives an empty box, with left at 1 << 30 and right at -1.
Box boundingBox(const std::set<Pixel>& pixels) {
  Box box;
  for (const auto& [x, y] : pixels) {
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y);
  }
  return box;
}

// Brings up the adapter named in the environment variable. initGraph takes kDetect and puts the
// driver found, or a negative error code, in its place, which is why the assertion looks at
// driver. An assertion that fails here leaves only this helper; the calling test goes on.
void startMode(const char* adapter) {
  setenv("BITELINE_GRAPHICS", adapter, 1);
  registerBuiltinDriver(kVga);
  registerBuiltinDriver(kCga);
  for (int font : {kTriplexFont, kSmallFont, kSansSerifFont}) registerBuiltinFont(font);
  int driver = kDetect, mode = 0;
  initGraph(driver, mode);
  ASSERT_GE(driver, 0) << graphErrorMessage(driver);
}

// Each of its tests starts in the 640x480 mode with 16 colours. The variable is removed at the
// end, so that a later test does not inherit the adapter.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { startMode("vga"); }
  void TearDown() override {
    closeGraph();
    unsetenv("BITELINE_GRAPHICS");
  }
};

// The mode goes in as -1, so the value compared afterwards must have been written by initGraph.
// The video BIOS numbers are 18 for 640x480, 16 for 640x350 and 6 for 640x200 in two colours;
// closing has to bring back 3, the 80-column text mode. The drawing colour starts at the highest
// one, 15 or 1.
TEST(GraphicsModeTest, EachAdapterStartsItsModeAndCloseGoesBackToText) {
  struct Case {
    const char* adapter;
    int driver, mode, maxY, maxColour, biosMode;
  };
  for (const Case& c :
       {Case{"vga", kVga, kVgaHi, 479, 15, 18}, Case{"ega", kEga, kEgaHi, 349, 15, 16},
        Case{"cga", kCga, kCgaHi, 199, 1, 6}}) {
    SCOPED_TRACE(c.adapter);
    setenv("BITELINE_GRAPHICS", c.adapter, 1);
    EXPECT_EQ(registerBuiltinDriver(c.driver), c.driver);
    int driver = kDetect, mode = -1;
    initGraph(driver, mode);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(graphResult(), kOk);
    EXPECT_TRUE(video::inGraphics());
    EXPECT_EQ(video::currentMode(), c.biosMode);
    EXPECT_EQ(getMaxX(), 639);
    EXPECT_EQ(getMaxY(), c.maxY);
    EXPECT_EQ(getMaxColor(), c.maxColour);
    EXPECT_EQ(getColor(), c.maxColour);
    closeGraph();
    EXPECT_FALSE(video::inGraphics());
    EXPECT_EQ(video::currentMode(), 3);
  }
  unsetenv("BITELINE_GRAPHICS");
}

TEST(GraphicsModeTest, AnUnknownAdapterIsNotDetectedAndTheScreenStaysInText) {
  setenv("BITELINE_GRAPHICS", "hercules", 1);
  registerBuiltinDriver(kVga);
  int driver = kDetect, mode = 0;
  initGraph(driver, mode);
  EXPECT_EQ(driver, kNotDetected);
  // The first read returns the error and clears it, so the second one finds kOk. A test that needs
  // the code twice has to keep it in a variable.
  EXPECT_EQ(graphResult(), kNotDetected);
  EXPECT_EQ(graphResult(), kOk) << "reading the result resets it";
  EXPECT_STREQ(graphErrorMessage(kNotDetected), "Graphics hardware not detected");
  EXPECT_FALSE(video::inGraphics());
  unsetenv("BITELINE_GRAPHICS");
}

// Registering returns the number it was given, or a negative code that graphResult then repeats.
// The default font counts as one that cannot be registered.
TEST(GraphicsModeTest, RegistrationRefusesWhatIsNotBuiltIn) {
  EXPECT_EQ(registerBuiltinDriver(7), kInvalidDriver);
  EXPECT_EQ(graphResult(), kInvalidDriver);
  EXPECT_EQ(registerBuiltinFont(kDefaultFont), kInvalidFont);
  EXPECT_EQ(registerBuiltinFont(4), kInvalidFont);
  EXPECT_EQ(graphResult(), kInvalidFont);
  EXPECT_EQ(registerBuiltinFont(kSmallFont), kSmallFont);
}

// Without registration there is no driver or font to use: each case runs in a fresh process.
void startWithoutRegisteredDriver() {
  setenv("BITELINE_GRAPHICS", "ega", 1);
  int driver = kDetect;
  int mode = 0;
  initGraph(driver, mode);
  // graphResult is read just once, since reading clears it. The driver variable carries the same
  // code.
  const bool refused = driver == kFileNotFound && graphResult() == kFileNotFound;
  // The exit status is the only thing the parent test looks at: 0 when the start was refused and
  // the screen stayed in text mode.
  std::exit(refused && !video::inGraphics() ? 0 : 1);
}

// The same call is made before and after registration, so the only difference between refusal and
// success is the registration itself. No graphics mode is needed for setting a text style.
void useUnregisteredFont() {
  setTextStyle(kTriplexFont, kHorizontalDirection, 4);
  const bool refused = graphResult() == kFontNotFound;
  registerBuiltinFont(kTriplexFont);
  setTextStyle(kTriplexFont, kHorizontalDirection, 4);
  std::exit(refused && graphResult() == kOk ? 0 : 1);
}

TEST(GraphicsModeDeathTest, UnregisteredDriversAndFontsAreNotFound) {
  // The threadsafe style starts the test program anew for each death test instead of only forking
  // it. A plain fork would inherit the drivers and fonts that earlier tests registered in this
  // process, and nothing would be refused.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(startWithoutRegisteredDriver(), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(useUnregisteredFont(), ::testing::ExitedWithCode(0), "");
}

TEST_F(GraphicsTest, RefusedSettingsReportAnErrorAndKeepThePreviousOnes) {
  setTextStyle(kSansSerifFont, kHorizontalDirection, 1);
  // The width under a known style serves as a witness: a refused font, size or scale that still
  // took effect would change it.
  const int width = textWidth("Spanish Mackerel");
  struct Case {
    const char* what;
    void (*call)();
    int code;
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
  for (const Case& c : {
           Case{"font 7", [] { setTextStyle(7, kHorizontalDirection, 1); }, kInvalidFontNumber},
           Case{"font -1", [] { setTextStyle(-1, kHorizontalDirection, 1); }, kInvalidFontNumber},
           Case{"size 11", [] { setTextStyle(kTriplexFont, kHorizontalDirection, 11); }, kError},
           Case{"vertical", [] { setTextStyle(kTriplexFont, 1, 4); }, kError},
           Case{"user size 0", [] { setUserCharSize(1, 0, 1, 1); }, kError},
           Case{"justify 3", [] { setTextJustify(3, kTopText); }, kError},
           Case{"line width 2", [] { setLineStyle(kSolidLine, 0, 2); }, kError},
           Case{"write mode 2", [] { setWriteMode(2); }, kError},
           Case{"fill pattern 5", [] { setFillStyle(5, 1); }, kError},
       }) {
    c.call();
    EXPECT_EQ(graphResult(), c.code) << c.what;
    EXPECT_EQ(textWidth("Spanish Mackerel"), width) << c.what;
  }
  EXPECT_STREQ(graphErrorMessage(kInvalidFontNumber), "Invalid font number");
  EXPECT_STREQ(graphErrorMessage(kFontNotFound), "Font file not found");
}

// A line has one pixel for each step along its longer axis, and the first one: 100,100 to 107,130
// takes max(7, 30) = 30 steps and so 31 pixels. The case 1,1 to 9,5 has slope 1/2 and passes
// exactly between two rows at x = 2 (y = 1.5); there a rounding that depended on the drawing
// direction would give different pixels on the way back.
TEST_F(GraphicsTest, LinesHaveBothEndPointsOnePixelPerStepAndTheSamePixelsBothWays) {
  struct Case {
    int x1, y1, x2, y2;
  };
  for (const Case& c : {Case{10, 10, 10, 10}, Case{5, 20, 300, 20}, Case{40, 400, 40, 3},
                        Case{0, 0, 639, 479}, Case{600, 10, 20, 470}, Case{100, 100, 107, 130},
                        Case{300, 200, 250, 197}, Case{1, 1, 9, 5}}) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    clearDevice();
    line(c.x1, c.y1, c.x2, c.y2);
    const std::set<Pixel> forward = litPixels();
    clearDevice();
    line(c.x2, c.y2, c.x1, c.y1);
    EXPECT_EQ(litPixels(), forward);
    EXPECT_TRUE(forward.count({c.x1, c.y1}));
    EXPECT_TRUE(forward.count({c.x2, c.y2}));
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(static_cast<int>(forward.size()), steps + 1);
    // Each pixel touches the next along the main direction.
    const bool xMajor = std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1);
    // The set is ordered by x first, which suits flat lines only. Steep ones must be sorted by y
    // before neighbours in the list are neighbours on the line.
    std::vector<Pixel> ordered(forward.begin(), forward.end());
    std::sort(ordered.begin(), ordered.end(), [&](const Pixel& a, const Pixel& b) {
      return xMajor ? a.first < b.first : a.second < b.second;
    });
    for (std::size_t i = 1; i < ordered.size(); ++i) {
      EXPECT_LE(std::abs(ordered[i].first - ordered[i - 1].first), 1);
      EXPECT_LE(std::abs(ordered[i].second - ordered[i - 1].second), 1);
    }
  }
}

// The ready-made styles are given pattern 0 and must still show their own; only kUserBitLine takes
// the argument. 0x8001 has its highest and lowest bits set, so the first and the sixteenth pixel
// are lit, whichever end the bits are read from.
TEST_F(GraphicsTest, DottedAndUserPatternsRepeatEverySixteenPixelsFromTheStart) {
  struct Case {
    int style;
    unsigned pattern;
    const char* firstSixteen;
  };
  for (const Case& c :
       {Case{kDottedLine, 0, "XX..XX..XX..XX.."}, Case{kDashedLine, 0, "XXXXX...XXXXX..."},
        Case{kUserBitLine, 0x8001, "X..............X"}}) {
    SCOPED_TRACE(c.firstSixteen);
    setLineStyle(c.style, c.pattern, kNormalWidth);
    for (bool vertical : {false, true}) {
      clearDevice();
      // Drawn from the far end: the pattern starts at the first end point given.
      if (vertical)
        line(50, 131, 50, 100);
      else
        line(131, 50, 100, 50);
      // From 131 down to 100 there are 32 pixels, two full periods. Step 16 is at 115 and must
      // look like step 0.
      for (int step = 0; step < 32; ++step) {
        const int x = vertical ? 50 : 131 - step, y = vertical ? 131 - step : 50;
        EXPECT_EQ(getPixel(x, y) != 0, c.firstSixteen[step % 16] == 'X') << "step " << step;
      }
    }
  }
}

// The expected picture is the thin line copied one pixel to each side across its main direction,
// so thickness adds nothing beyond the two ends. From 20,100 to 220,160 the line runs 200 across
// and 60 down and grows by rows; from 400,50 to 430,250 it is steep and grows by columns.
TEST_F(GraphicsTest, ThickLinesAreThreePixelsAcrossTheirMainDirection) {
  setLineStyle(kSolidLine, 0, kThickWidth);
  struct Case {
    int x1, y1, x2, y2;
    int across;  // 0: rows y-1..y+1 (mostly horizontal), 1: columns x-1..x+1
  };
  for (const Case& c : {Case{10, 40, 200, 40, 0}, Case{300, 10, 300, 300, 1},
                        Case{20, 100, 220, 160, 0}, Case{400, 50, 430, 250, 1}}) {
    clearDevice();
    line(c.x1, c.y1, c.x2, c.y2);
    const std::set<Pixel> thick = litPixels();
    setLineStyle(kSolidLine, 0, kNormalWidth);
    clearDevice();
    line(c.x1, c.y1, c.x2, c.y2);
    std::set<Pixel> expected;
    for (const auto& [x, y] : litPixels())
      for (int o = -1; o <= 1; ++o)
        expected.insert(c.across == 0 ? Pixel{x, y + o} : Pixel{x + o, y});
    EXPECT_EQ(thick, expected) << c.x1 << "," << c.y1;
    // The thin reference line changed the shared setting; the next case expects the thick one
    // again.
    setLineStyle(kSolidLine, 0, kThickWidth);
  }
}

// Exclusive-or flips each pixel of a drawing once: on a blank screen it lights exactly what copy
// mode lights, and drawing it again gives back every pixel of a busy background.
TEST_F(GraphicsTest, ExclusiveOrFlipsEachPixelOnceAndTwiceRestores) {
  struct Case {
    const char* what;
    int style, thickness;
    void (*draw)();
  };
  const auto diagonal = [] { line(30, 400, 610, 20); };
  const auto box = [] { rectangle(100, 100, 300, 250); };
  const auto chain = [] {
    moveTo(5, 5);
    lineRel(200, 0);
    lineTo(205, 300);
  };
  // Both ends lie far outside, yet the line crosses the whole screen, from about row 190 at the
  // left edge to about row 184 at the right.
  const auto offscreen = [] { line(-5000, 240, 9000, 100); };
  for (const Case& c : {Case{"solid diagonal", kSolidLine, kNormalWidth, diagonal},
                        Case{"thick diagonal", kSolidLine, kThickWidth, diagonal},
                        Case{"dotted thick diagonal", kDottedLine, kThickWidth, diagonal},
                        Case{"rectangle", kSolidLine, kNormalWidth, box},
                        Case{"thick rectangle", kSolidLine, kThickWidth, box},
                        Case{"dotted thick rectangle", kDottedLine, kThickWidth, box},
                        Case{"off-screen ends", kDottedLine, kThickWidth, offscreen}}) {
    SCOPED_TRACE(c.what);
    setLineStyle(c.style, 0, c.thickness);
    setColor(15);
    setWriteMode(kCopyPut);
    clearDevice();
    c.draw();
    // The copy-mode picture is the reference. On black, exclusive-or with 15 gives 15, so a pixel
    // touched twice within one drawing, such as at a rectangle's thick corner, would go dark and
    // be missing from the second set.
    const std::set<Pixel> copied = litPixels();
    ASSERT_FALSE(copied.empty());
    clearDevice();
    setWriteMode(kXorPut);
    c.draw();
    EXPECT_EQ(litPixels(), copied);

    // 7 and 16 have no common factor, so any 16 pixels in a row of memory hold all 16 colours: 0,
    // 7, 14, 5, 12 and so on. The flip is thus tried on each colour value.
    Framebuffer& fb = video::framebuffer();
    for (std::size_t i = 0; i < fb.pixels.size(); ++i)
      fb.pixels[i] = static_cast<std::uint8_t>(i * 7 % 16);
    const std::vector<std::uint8_t> background = fb.pixels;
    setColor(13);
    c.draw();
    // Flipping with 13 changes any value it meets, so an unchanged picture would mean that nothing
    // was drawn and the restoring check below would prove nothing.
    EXPECT_NE(fb.pixels, background);
    c.draw();
    EXPECT_EQ(fb.pixels, background);
  }
  // The joint of two lines is flipped by each of them, as lines are drawn one by one.
  setLineStyle(kSolidLine, 0, kNormalWidth);
  // The write mode is still exclusive-or from the loop. lineRel ends at 205,5 and lineTo starts
  // there, so that pixel goes 0, 15, 0, while 204,5 belongs to the first line alone and stays 15.
  clearDevice();
  setColor(15);
  chain();
  EXPECT_EQ(getPixel(205, 5), 0);
  EXPECT_EQ(getPixel(204, 5), 15);
}

TEST_F(GraphicsTest, BarsFillTheirCornersInclusiveTheEmptyFillWithTheBackground) {
  setFillStyle(kSolidFill, 12);
  setWriteMode(kXorPut);  // bars do not use the write mode
  bar(10, 20, 40, 30);
  // The same bar with its corners swapped. If bars followed the write mode, this second one would
  // flip 12 with 12 and erase the first. Inclusive corners give 40 - 10 + 1 = 31 columns and 30 -
  // 20 + 1 = 11 rows.
  bar(40, 30, 10, 20);
  Box box = boundingBox(litPixels());
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 20);
  EXPECT_EQ(box.right, 40);
  EXPECT_EQ(box.bottom, 30);
  EXPECT_EQ(litPixels().size(), 31u * 11u);
  EXPECT_EQ(getPixel(25, 25), 12);

  setFillStyle(kSolidFill, 9);
  bar(0, 0, getMaxX(), getMaxY());
  // The empty fill writes colour 0 and ignores the 14 given here. Over the screen filled with 9,
  // its edge shows: 630,470 is cleared, and the pixels just left of it and above it keep their 9.
  setFillStyle(kEmptyFill, 14);
  bar(630, 470, 700, 900);  // partly off the screen
  for (const auto& [x, y] : std::vector<Pixel>{{630, 470}, {639, 479}, {635, 475}})
    EXPECT_EQ(getPixel(x, y), 0);
  EXPECT_EQ(getPixel(629, 470), 9);
  EXPECT_EQ(getPixel(630, 469), 9);
}

TEST_F(GraphicsTest, ClippingKeepsTheLineItWouldHaveBeenAndIgnoresWhatIsOutside) {
  // A long line from far outside lights the same pixels as its rounding on the screen.
  line(-640, -480, 1280, 960);  // y = 3/4 x
  std::set<Pixel> expected;
  for (int x = 0; x < 640; ++x) {
    // Integer form of the rounding: x = 2 gives 16 / 8 = 2 for the exact 1.5, and x = 3 gives 22 /
    // 8 = 2 for 2.25. Clipping must not restart the line at a rounded border point, since that
    // would shift later steps.
    const int y = (3 * x * 2 + 4) / 8;  // 3x/4 rounded half up
    if (y < 480) expected.insert({x, y});
  }
  EXPECT_EQ(litPixels(), expected);

  clearDevice();
  // The ends are 4,000,000,000 apart, more than a 32-bit int holds, so the line code has to take
  // the difference in a wider type.
  line(-2000000000, 7, 2000000000, 7);
  EXPECT_EQ(litPixels().size(), 640u);
  EXPECT_TRUE(litPixels().count({0, 7}) && litPixels().count({639, 7}));

  clearDevice();
  setLineStyle(kSolidLine, 0, kThickWidth);
  line(5000, 446, 5000, 79);  // a cursor far right of the screen
  // A thick column at -1 covers -2 to 0, so column 0 is lit from row 79 to 446. Dropping the line
  // because its centre is outside would lose that edge.
  line(-1, 446, -1, 79);      // one just left of it: only its thick edge shows
  rectangle(-50, -50, 700, 600);
  putPixel(-1, 3, 15);
  putPixel(640, 3, 15);
  setTextStyle(kTriplexFont, kHorizontalDirection, 4);
  outTextXY(-30, 470, "Clipped");
  setTextStyle(kDefaultFont, kHorizontalDirection, 3);
  outTextXY(620, -10, "Clipped");
  const std::set<Pixel> lit = litPixels();
  // Three regions may hold lit pixels: column 0 from the thick edge, the rows from 400 down from
  // the triplex text and the columns from 620 on from the bitmap text. The rectangle has its four
  // sides outside the screen and adds nothing.
  EXPECT_TRUE(std::all_of(lit.begin(), lit.end(), [](const Pixel& p) {
    return p.first == 0 || p.second >= 400 || p.first >= 620;
  }));
  for (int y = 79; y <= 446; ++y) EXPECT_EQ(getPixel(0, y), 15) << y;
  // Reading outside the screen gives 0 rather than a neighbouring row's pixel.
  EXPECT_EQ(getPixel(-1, 100), 0);
  EXPECT_EQ(getPixel(700, 100), 0);
}

// Solid lines along a row or a column have a quicker path than the general walk, which a user
// pattern of all ones still takes: both must give the same pixels, clipped, in both write modes
// and in the 2-colour mode.
TEST(GraphicsStraightLineTest, RowsAndColumnsLightWhatTheGeneralWalkLights) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // The list holds both directions, a single point, lines on the screen's border and just one
  // pixel outside it, and lengths beyond the range of int.
  const Case cases[] = {{40, 400, 40, 3},
                        {40, 3, 40, 400},
                        {5, 20, 300, 20},
                        {300, 20, 5, 20},
                        {10, 10, 10, 10},
                        {0, -50, 0, 9000},
                        {639, 479, 639, -1},
                        {-1, 5, -1, 300},
                        {640, 5, 640, 300},
                        {-30, 479, 700, 479},
                        {-30, 480, 700, 480},
                        {200, -9, 200, -1},
                        {-2000000000, 7, 2000000000, 7},
                        {7, 2000000000, 7, -2000000000}};
  for (const char* adapter : {"vga", "cga"}) {
    startMode(adapter);
    Framebuffer& fb = video::framebuffer();
    for (const int mode : {kCopyPut, kXorPut}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << adapter << " mode " << mode << ": " << c.x1 << ","
                                          << c.y1 << " - " << c.x2 << "," << c.y2);
        setWriteMode(mode);
        setColor(13);
        std::vector<std::uint8_t> pictures[2];
        for (const int style : {kSolidLine, kUserBitLine}) {
          // Both styles start from the same background, so whole pictures can be compared,
          // including pixels that should have stayed as they were. Taking the remainder by the
          // mode's number of colours keeps the values valid: 0 to 15, or alternating 0 and 1.
          for (std::size_t i = 0; i < fb.pixels.size(); ++i)
            fb.pixels[i] = static_cast<std::uint8_t>(i * 7 % fb.colours);
          setLineStyle(style, 0xFFFF, kNormalWidth);
          line(c.x1, c.y1, c.x2, c.y2);
          pictures[style == kSolidLine ? 0 : 1] = fb.pixels;
        }
        EXPECT_EQ(pictures[0], pictures[1]);
      }
    }
    closeGraph();
  }
  unsetenv("BITELINE_GRAPHICS");
}

// The colour has to be reduced to 1 before the exclusive-or. A lit pixel under colour 14 then
// gives 1 ^ 1 = 0; with the raw value it would be 1 ^ 14 = 15 and remain lit. Drawing the line a
// second time brings back the first state.
TEST(GraphicsTwoColourTest, EveryColourButZeroIsStoredAsTheForeground) {
  startMode("cga");
  for (int colour : {1, 9, 12, 14, 15}) {
    putPixel(3, 3, colour);
    EXPECT_EQ(getPixel(3, 3), 1) << colour;
  }
  setColor(14);
  setWriteMode(kXorPut);
  line(0, 3, 10, 3);  // over the lit pixel at 3,3
  EXPECT_EQ(getPixel(3, 3), 0);
  EXPECT_EQ(getPixel(4, 3), 1);
  line(0, 3, 10, 3);
  EXPECT_EQ(getPixel(3, 3), 1);
  EXPECT_EQ(getPixel(4, 3), 0);
  setFillStyle(kSolidFill, 11);
  bar(20, 20, 21, 21);
  EXPECT_EQ(getPixel(21, 21), 1);
  closeGraph();
  unsetenv("BITELINE_GRAPHICS");
}

// The four scale factors count only when size is kUserCharSize; otherwise applyStyle leaves them
// unused.
struct TextStyle {
  int font, size;
  int multX = 1, divX = 1, multY = 1, divY = 1;
};

// Selects the font before its user scale and checks the result of the whole sequence. Like
// startMode, it returns to the test even if its assertion fails.
void applyStyle(const TextStyle& style) {
  setTextStyle(style.font, kHorizontalDirection, style.size);
  if (style.size == kUserCharSize)
    setUserCharSize(style.multX, style.divX, style.multY, style.divY);
  ASSERT_EQ(graphResult(), kOk);
}

// The heights and the width of "H" of every style the chart uses, and the drawn capitals fill
// exactly the text box's height.
TEST_F(GraphicsTest, TextMetricsOfTheChartsStyles) {
  struct Case {
    const char* what;
    TextStyle style;
    int height, widthOfH;
    int capitalsTop;  // rows between the top of the box and the capitals
  };
  // "H" advances 24 units in triplex and 22 in sans-serif and small; one unit is one pixel at
  // the design size, a third of one in the small font. Stroked capitals start below the top.
  for (const Case& c : {
           Case{"plain", {kDefaultFont, 1}, 8, 8, 0},
           Case{"default size 2", {kDefaultFont, 2}, 16, 16, 0},
           Case{"heading 640x480", {kTriplexFont, 4}, 24, 24, 2},
           Case{"heading 640x350", {kTriplexFont, 3}, 18, 18, 1},
           Case{"heading 640x200", {kTriplexFont, kUserCharSize, 1, 1, 1, 4}, 6, 24, 0},
           Case{"day label", {kSansSerifFont, 1}, 15, 13, 1},
           Case{"plain 640x200", {kSmallFont, kUserCharSize, 1, 1, 3, 4}, 6, 7, 0},
           Case{"day label 640x200", {kSmallFont, kUserCharSize, 2, 1, 3, 4}, 6, 15, 0},
           Case{"moon line 640x200", {kSmallFont, kUserCharSize, 3, 2, 3, 4}, 6, 11, 0},
           Case{"small at its design size", {kSmallFont, 4}, 8, 7, 0},
       }) {
    SCOPED_TRACE(c.what);
    applyStyle(c.style);
    EXPECT_EQ(textHeight("H"), c.height);
    EXPECT_EQ(textHeight("Spanish Mackerel"), c.height);
    EXPECT_EQ(textWidth("H"), c.widthOfH);
    // The tolerance allows for rounding the sum instead of each letter: four small letters of 7.33
    // pixels make 29, not 4 * 7 = 28.
    EXPECT_NEAR(textWidth("HHHH"), 4 * c.widthOfH, 2);
    const int width = textWidth("Spanish Mackerel");
    EXPECT_GT(width, 10 * c.widthOfH / 2);
    EXPECT_LE(width, 16 * c.widthOfH);

    // The bitmap font's capitals leave the cell's last row free; its full block fills the cell.
    const char* filler = c.style.font == kDefaultFont ? "\xDB" : "H";
    setTextJustify(kLeftText, kTopText);
    clearDevice();
    outTextXY(100, 100, filler);
    const Box h = boundingBox(litPixels());
    // For the large heading, with height 24 and 2 free rows, "H" has to cover rows 102 to 123
    // exactly. Sideways it only has to stay within its advance.
    EXPECT_EQ(h.top, 100 + c.capitalsTop);
    EXPECT_EQ(h.bottom, 100 + c.height - 1);
    EXPECT_GE(h.left, 100);
    EXPECT_LE(h.right, 100 + c.widthOfH - 1);
    clearDevice();
    outTextXY(100, 100, "Spanish Mackerel");
    const Box s = boundingBox(litPixels());
    EXPECT_GE(s.left, 100);
    EXPECT_LE(s.right, 100 + width - 1);
    // The last letter has to reach the final tenth of the reported width, so a width that is much
    // too large fails as well.
    EXPECT_GE(s.right, 100 + width * 9 / 10);
  }
}

// Each justification moves the whole text by the same offsets from its box.
TEST_F(GraphicsTest, JustificationPlacesTheTextBoxOnThePoint) {
  for (const TextStyle& style : {TextStyle{kDefaultFont, 2}, TextStyle{kTriplexFont, 4},
                                 TextStyle{kSmallFont, kUserCharSize, 3, 2, 3, 4}}) {
    SCOPED_TRACE(style.font);
    applyStyle(style);
    // The letter g and the full block bring in pixels below the baseline and, in the bitmap font,
    // at the box's borders, so a shift of one pixel in either direction shows up.
    const std::string text = "Hg\xDB";
    const int w = textWidth(text), h = textHeight(text);
    setTextJustify(kLeftText, kTopText);
    clearDevice();
    outTextXY(300, 200, text);
    const std::set<Pixel> reference = litPixels();
    for (int horizontal : {kLeftText, kCentreText, kRightText}) {
      for (int vertical : {kBottomText, kCentreText, kTopText}) {
        // With right justification the given point is the box's last column, hence the + 1: a
        // width of 32 at x = 300 covers 269 to 300. Centring moves by half the width, rounded
        // down, so a width of 33 moves by 16. The vertical offsets work alike.
        const int dx = horizontal == kLeftText ? 0 : horizontal == kCentreText ? -w / 2 : -w + 1;
        const int dy = vertical == kTopText ? 0 : vertical == kCentreText ? -h / 2 : -h + 1;
        std::set<Pixel> expected;
        for (const auto& [x, y] : reference) expected.insert({x + dx, y + dy});
        setTextJustify(horizontal, vertical);
        clearDevice();
        outTextXY(300, 200, text);
        EXPECT_EQ(litPixels(), expected) << horizontal << "/" << vertical;
      }
    }
  }
  // The bitmap font's full block fills its cell: the box itself.
  setTextStyle(kDefaultFont, kHorizontalDirection, 1);
  setTextJustify(kRightText, kBottomText);
  clearDevice();
  // Two cells of 8 pixels end at column 50 and row 60, so they begin at 50 - 15 = 35 and 60 - 7 =
  // 53.
  outTextXY(50, 60, "\xDB\xDB");
  const Box box = boundingBox(litPixels());
  EXPECT_EQ(box.left, 35);
  EXPECT_EQ(box.right, 50);
  EXPECT_EQ(box.top, 53);
  EXPECT_EQ(box.bottom, 60);
}

TEST_F(GraphicsTest, TextsAreRecordedWithTheirBoxesUntilABarCoversThemOrTheScreenIsCleared) {
  // A reference to the live list, not a copy. The test goes on reading it after closing and
  // starting a mode, so it relies on the framebuffer object staying the same one.
  const std::vector<PictureText>& texts = video::framebuffer().texts;
  setTextStyle(kDefaultFont, kHorizontalDirection, 1);
  setTextJustify(kCentreText, kTopText);
  setColor(14);
  // Recorded boxes hold the left top corner after justification: four letters of 8 pixels centred
  // on 100 begin at 100 - 16 = 84.
  outTextXY(100, 50, "Rise");
  setTextJustify(kLeftText, kTopText);
  setColor(0);
  // Text in colour 0 lights no pixel on the black screen but must be recorded all the same.
  outTextXY(200, 50, " 5:08");
  outTextXY(-100, 50, "off");  // wholly outside the screen
  applyStyle(TextStyle{kTriplexFont, 4});
  setColor(15);
  outTextXY(300, 100, "Biteline");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], (PictureText{84, 50, 32, 8, 14, "Rise"}));
  EXPECT_EQ(texts[1], (PictureText{200, 50, 40, 8, 0, " 5:08"}));
  EXPECT_EQ(texts[2],
            (PictureText{300, 100, textWidth("Biteline"), textHeight("Biteline"), 15, "Biteline"}));

  // A bar over half of a box takes the text away; one over less leaves it.
  setFillStyle(kEmptyFill, 0);
  // 96 of the box's 256 pixels are covered, less than half, so "Rise" stays. The next bar covers
  // 160 of 320, exactly half, and that is already enough to remove the text.
  bar(84, 50, 99, 55);  // 16 x 6 of 32 x 8
  EXPECT_EQ(texts.size(), 3u);
  bar(200, 50, 219, 57);  // 20 x 8 of 40 x 8
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Rise");
  EXPECT_EQ(texts[1].text, "Biteline");
  clearDevice();
  EXPECT_TRUE(texts.empty());

  // The 2-colour mode records the colours it shows.
  closeGraph();
  startMode("cga");
  setColor(9);
  outTextXY(10, 10, "a");
  setColor(0);
  outTextXY(30, 10, "b");
  ASSERT_EQ(texts.size(), 2u);
  // In the 2-colour mode a lit text is recorded as 15, whatever non-zero colour was set; colour 0
  // stays 0.
  EXPECT_EQ(texts[0].colour, 15);
  EXPECT_EQ(texts[1].colour, 0);
}

// The second picture is drawn twice in exclusive-or with dotted thick lines set. If text followed
// the write mode, the second pass would erase the first; if it followed the line settings, its
// strokes would be broken or wider than in the copy-mode picture.
TEST_F(GraphicsTest, TextIsSetDirectlyWithSolidStrokesWhateverTheLineSettings) {
  for (int font : {kDefaultFont, kSmallFont}) {
    setTextStyle(font, kHorizontalDirection, font == kDefaultFont ? 1 : 4);
    setColor(10);
    setWriteMode(kCopyPut);
    setLineStyle(kSolidLine, 0, kNormalWidth);
    clearDevice();
    outTextXY(20, 20, "Local MSL \xB3");
    const std::vector<std::uint8_t> copied = video::framebuffer().pixels;
    setWriteMode(kXorPut);
    setLineStyle(kDottedLine, 0, kThickWidth);
    clearDevice();
    outTextXY(20, 20, "Local MSL \xB3");
    outTextXY(20, 20, "Local MSL \xB3");
    EXPECT_EQ(video::framebuffer().pixels, copied) << font;
  }
}

TEST_F(GraphicsTest, CodePage437LinesShowInEveryFont) {
  // The moon line's separator: a vertical line through the text's rows, as wide as '|'.
  for (int font : {kDefaultFont, kTriplexFont, kSmallFont, kSansSerifFont}) {
    SCOPED_TRACE(font);
    setTextStyle(font, kHorizontalDirection, font == kDefaultFont ? 1 : 4);
    clearDevice();
    outTextXY(10, 100, "\xB3");
    // The line must fill the text's height from first to last row, be at most two columns wide and
    // stay inside its own advance.
    const Box bar = boundingBox(litPixels());
    EXPECT_EQ(bar.top, 100);
    EXPECT_EQ(bar.bottom, 100 + textHeight("\xB3") - 1);
    EXPECT_LE(bar.right - bar.left, 1);
    EXPECT_GE(bar.left, 10);
    EXPECT_LT(bar.right, 10 + textWidth("\xB3"));
    // Only the stroked fonts borrow shapes for these codes: 0xB3 takes the advance of '|', and
    // 0xC4 draws the same pixels as '-'.
    if (font != kDefaultFont) {
      EXPECT_EQ(textWidth("\xB3"), textWidth("|"));
      clearDevice();
      outTextXY(10, 100, "\xC4");
      const std::set<Pixel> dash = litPixels();
      clearDevice();
      outTextXY(10, 100, "-");
      EXPECT_EQ(litPixels(), dash);
    }
  }
}

// Where the chart puts its texts, in each mode: the box each must stay in so as not to touch
// the neighbouring elements (frame, message line, ticks, rules, readout box, species column).
TEST(ChartTextPlacesTest, TextsStayWithinTheirPlaces) {
  struct Style {
    TextStyle plain, heading, dayLabel, moonLine;
  };
  // One mode's rows as the chart uses them. The places below are computed from these, so a moved
  // element changes the limits of its neighbours too.
  struct Layout {
    const char* adapter;
    Style style;
    int frameTop, headingY, messageTop, messageBottom, turnTickTop, hourTickTop, ruleY, moonTextY;
  };
  const TextStyle defaultFont{kDefaultFont, 1};
  const Layout layouts[] = {
      {"cga",
       {{kSmallFont, kUserCharSize, 1, 1, 3, 4},
        {kTriplexFont, kUserCharSize, 1, 1, 1, 4},
        {kSmallFont, kUserCharSize, 2, 1, 3, 4},
        {kSmallFont, kUserCharSize, 3, 2, 3, 4}},
       8,
       9,
       18,
       25,
       31,
       34,
       192,
       192},
      {"ega",
       {defaultFont, {kTriplexFont, 3}, {kSansSerifFont, 1}, defaultFont},
       10,
       16,
       41,
       48,
       67,
       72,
       338,
       340},
      {"vga",
       {defaultFont, {kTriplexFont, 4}, {kSansSerifFont, 1}, defaultFont},
       10,
       16,
       49,
       56,
       75,
       80,
       468,
       470},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.adapter);
    startMode(l.adapter);
    const int maxX = getMaxX(), maxY = getMaxY();
    // allowed limits the left, right and top of the drawn pixels and the bottom of the text box;
    // lowestRow limits the lowest drawn pixel, which may hang below that box.
    struct Place {
      const char* what;
      TextStyle style;
      int horizontal, x, y;
      const char* text;
      Box allowed;    // of the capitals' rows
      int lowestRow;  // of descenders
    };
    const Place places[] = {
        {"title",
         l.style.plain,
         kCentreText,
         maxX / 2,
         0,
         "Chart of Chatham (inside) Predictions { 1994 }",
         {0, 0, maxX, l.frameTop - 1},
         l.frameTop - 1},
        {"heading",
         l.style.heading,
         kCentreText,
         maxX / 2,
         l.headingY,
         "Biteline Prediction",
         {1, l.frameTop + 1, maxX - 1, l.messageTop - 1},
         l.messageTop - 1},
        {"message",
         l.style.plain,
         kCentreText,
         maxX / 2,
         l.messageTop,
         "Computing and Smoothing Fishing Prediction Curve ...",
         {1, l.messageTop, maxX - 1, l.messageBottom},
         l.messageBottom},
        {"day label",
         l.style.dayLabel,
         kLeftText,
         80 + 35,
         l.messageBottom,
         "am Sat Jan 01 pm",
         {81, l.messageBottom, 319, l.turnTickTop - 1},
         l.hourTickTop - 1},
        {"readout",
         l.style.plain,
         kCentreText,
         maxX - 34,
         18,
         "Working",
         {maxX - 66, 18, maxX - 2, 25},
         25},
        {"species",
         l.style.plain,
         kLeftText,
         0,
         100,
         "Spanish Mackerel",
         {450, 100, 636, 120},
         120},
        {"moon line",
         l.style.moonLine,
         kCentreText,
         maxX / 2,
         l.moonTextY,
         "Moon is FULL and nearest and 99% illuminated   \xB3   Moon is 98% illuminated",
         {1, l.ruleY, maxX - 1, maxY - 1},
         maxY - 1},
    };
    for (const Place& p : places) {
      SCOPED_TRACE(p.what);
      applyStyle(p.style);
      setTextJustify(p.horizontal, kTopText);
      // The species column ends at a fixed place, so its start follows from the text's width in
      // the current font, and the x in the table is not used for it.
      const int x = std::string(p.what) == "species" ? 636 - textWidth(p.text) : p.x;
      clearDevice();
      setColor(15);
      outTextXY(x, p.y, p.text);
      const Box drawn = boundingBox(litPixels());
      // An empty box would pass the comparisons below, with left and top at 1 << 30 and right and
      // bottom at -1, so a text that was not drawn has to fail here.
      ASSERT_FALSE(drawn.empty());
      EXPECT_GE(drawn.left, p.allowed.left);
      EXPECT_LE(drawn.right, p.allowed.right);
      EXPECT_GE(drawn.top, p.allowed.top);
      // The box's bottom comes from the text height, because drawn.bottom may include descenders.
      // The day label in 640x200 starts at row 25 and is 6 high, so it ends at row 30, the last
      // one above the ticks at 31.
      EXPECT_LE(p.y + textHeight(p.text) - 1, p.allowed.bottom);
      EXPECT_LE(drawn.bottom, p.lowestRow);
    }
    closeGraph();
  }
  unsetenv("BITELINE_GRAPHICS");
}

// The changes the drawing reports since they were last taken.
class GraphicsChangesTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { startMode(GetParam()); }
  void TearDown() override {
    closeGraph();
    unsetenv("BITELINE_GRAPHICS");
  }
};

// Taking the changes also clears them, so a second call with no drawing between reports none, yet
// still holds one column range for each row.
TEST_P(GraphicsChangesTest, AModeSetChangesEverythingAndTakingTheChangesStartsAfresh) {
  Framebuffer& fb = video::framebuffer();
  EXPECT_TRUE(takeChanges(fb).everything);
  const PixelChanges none = takeChanges(fb);
  EXPECT_TRUE(none.none());
  ASSERT_EQ(none.left.size(), static_cast<std::size_t>(fb.height));
  // Marks are clipped to the screen.
  markAreaChanged(fb, -5, fb.height - 2, 3, fb.height + 9);
  const PixelChanges clipped = takeChanges(fb);
  // Top is inclusive and bottom exclusive, and the columns follow the same rule. In the 480-row
  // mode the mark is cut to rows 478 and 479 and to columns 0 to 2, reported as 478, 480, 0 and 3.
  EXPECT_EQ(clipped.top, fb.height - 2);
  EXPECT_EQ(clipped.bottom, fb.height);
  EXPECT_EQ(clipped.left[static_cast<std::size_t>(fb.height - 1)], 0);
  EXPECT_EQ(clipped.right[static_cast<std::size_t>(fb.height - 1)], 3);
  EXPECT_TRUE(takeChanges(fb).none());
  // A new mode is all new.
  int driver = kDetect, mode = 0;
  initGraph(driver, mode);
  EXPECT_TRUE(takeChanges(fb).everything);
}

// Every pixel a drawing operation changes lies in a row and the columns it reported, and what it
// reported lies within the operation's own box: on stripes of black and of every colour, so that
// each operation changes some of what it draws over.
TEST_P(GraphicsChangesTest, EveryDrawingReportsThePixelsItChanged) {
  // The box in within is the most that may be reported, for both modes at once; the rows of most
  // cases stay below 200 so that they fit the 2-colour screen as well.
  struct Case {
    const char* what;
    void (*draw)();
    Box within;  // inclusive; empty where nothing may change or be reported
  };
  const Case cases[] = {
      {"a pixel", [] { putPixel(100, 50, 2); }, {100, 50, 100, 50}},
      {"pixels off the screen",
       [] {
         putPixel(-1, 50, 2);
         putPixel(640, 10, 2);
         putPixel(5, getMaxY() + 1, 2);
       },
       {}},
      {"a row", [] { line(200, 20, 10, 20); }, {10, 20, 200, 20}},
      {"a column in exclusive-or",
       [] {
         setWriteMode(kXorPut);
         line(300, 10, 300, 180);
       },
       {300, 10, 300, 180}},
      {"a diagonal", [] { line(5, 5, 400, 190); }, {5, 5, 400, 190}},
      {"a dotted steep line in exclusive-or",
       [] {
         setLineStyle(kDottedLine, 0, kNormalWidth);
         setWriteMode(kXorPut);
         line(50, 190, 80, 3);
       },
       {50, 3, 80, 190}},
      {"a thick line",
       [] {
         setLineStyle(kSolidLine, 0, kThickWidth);
         line(50, 100, 300, 140);
       },
       {50, 99, 300, 141}},
      {"a thick steep line",
       [] {
         // A steep line grows by a column on each side, so 400 to 420 becomes 399 to 421, while
         // the rows stay those of its ends.
         setLineStyle(kSolidLine, 0, kThickWidth);
         line(420, 190, 400, 10);
       },
       {399, 10, 421, 190}},
      {"a thick column",
       [] {
         setLineStyle(kSolidLine, 0, kThickWidth);
         line(200, 30, 200, 150);
       },
       {199, 30, 201, 150}},
      {"a user pattern",
       [] {
         setLineStyle(kUserBitLine, 0xF0F0, kNormalWidth);
         line(0, 0, 639, 100);
       },
       {0, 0, 639, 100}},
      {"ends far off the screen", [] { line(-100000, -75000, 100000, 75000); }, {0, 0, 639, 479}},
      {"a row reaching off the screen", [] { line(-20, 150, 900, 150); }, {0, 150, 639, 150}},
      {"a line along the bottom edge",
       [] { line(630, getMaxY(), 700, getMaxY() + 30); },
       {630, 150, 639, 479}},
      {"moveTo, lineRel and lineTo",
       [] {
         moveTo(10, 10);
         // lineRel goes from 10,10 to 110,60 and lineTo from there back to 10,150; the box
         // encloses both lines.
         lineRel(100, 50);
         lineTo(10, 150);
       },
       {10, 10, 110, 150}},
      {"a rectangle", [] { rectangle(100, 40, 300, 160); }, {100, 40, 300, 160}},
      {"a thick dashed rectangle in exclusive-or",
       [] {
         setLineStyle(kDashedLine, 0, kThickWidth);
         setWriteMode(kXorPut);
         rectangle(300, 160, 100, 40);
       },
       {99, 39, 301, 161}},
      {"a bar", [] { bar(120, 90, 20, 30); }, {20, 30, 120, 90}},
      {"an empty bar reaching off the screen",
       [] {
         setFillStyle(kEmptyFill, 0);
         bar(600, -10, 700, 50);
       },
       {600, 0, 639, 50}},
      {"text", [] { outTextXY(30, 40, "Rise 5:08"); }, {30, 40, 101, 47}},
      {"large text centred",
       [] {
         setTextStyle(kDefaultFont, kHorizontalDirection, 3);
         setTextJustify(kCentreText, kCentreText);
         // Two letters at size 3 are 48 by 24 pixels. Centred on 320,100 they start at 320 - 24 =
         // 296 and 100 - 12 = 88, and end at 343 and 111.
         outTextXY(320, 100, "Hg");
       },
       {296, 88, 343, 111}},
      {"text past the left edge",
       [] {
         setTextJustify(kRightText, kTopText);
         // Eight letters are 64 pixels wide and end at column 10, so they start at -53; only
         // columns 0 to 10 may be reported.
         outTextXY(10, 60, "Biteline");
       },
       {0, 60, 10, 67}},
      // The stroked fonts' descenders hang below the box.
      {"triplex descenders",
       [] {
         setTextStyle(kTriplexFont, kHorizontalDirection, 4);
         outTextXY(100, 60, "gjpqy");
       },
       {90, 60, 220, 120}},
      {"the small font at a user size with a box line",
       [] {
         setTextStyle(kSmallFont, kHorizontalDirection, kUserCharSize);
         setUserCharSize(3, 2, 3, 4);
         // The string is written in two pieces because b is a hexadecimal digit and would
         // otherwise be read as part of the \xB3 escape.
         outTextXY(400, 150,
                   "a\xB3"
                   "b");
       },
       {395, 148, 440, 175}},
      {"sans-serif centred on the bottom edge",
       [] {
         setTextStyle(kSansSerifFont, kHorizontalDirection, 2);
         setTextJustify(kCentreText, kBottomText);
         outTextXY(320, getMaxY(), "Moon");
       },
       {280, 150, 360, 479}},
      {"the screen cleared", [] { clearDevice(); }, {0, 0, 639, 479}},
  };
  Framebuffer& fb = video::framebuffer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setWriteMode(kCopyPut);
    // 80 stripes of 8 pixels fill the 640 columns: even ones black, odd ones in colours 1, 3, 5 up
    // to 15. Drawing in black changes the coloured stripes and drawing in a colour changes the
    // black ones, so neither passes unnoticed.
    for (int stripe = 0; stripe < 80; ++stripe) {
      setFillStyle(kSolidFill, stripe % 2 == 0 ? 0 : stripe % 16);
      bar(stripe * 8, 0, stripe * 8 + 7, getMaxY());
    }
    // Cases leave their line, fill and text settings behind, so the common ones are put back
    // before each case.
    setLineStyle(kSolidLine, 0, kNormalWidth);
    setFillStyle(kSolidFill, 14);
    setTextStyle(kDefaultFont, kHorizontalDirection, 1);
    setTextJustify(kLeftText, kTopText);
    setColor(13);
    // Throws away what the stripes reported; otherwise their marks would cover the screen and hide
    // anything the case itself fails to report.
    takeChanges(fb);
    const std::vector<std::uint8_t> before = fb.pixels;
    c.draw();
    const PixelChanges changes = takeChanges(fb);
    // Even clearing the screen has to report rows and columns; everything is expected after a mode
    // set and not after a drawing.
    ASSERT_FALSE(changes.everything);
    int changed = 0, missed = 0;
    Pixel firstMissed{-1, -1};
    for (int y = 0; y < fb.height; ++y)
      for (int x = 0; x < fb.width; ++x) {
        if (fb.at(x, y) == before[static_cast<std::size_t>(y) * fb.width + x]) continue;
        ++changed;
        const auto row = static_cast<std::size_t>(y);
        // Columns run from left up to but not including right, as rows do from top to bottom.
        // Pixels reported without having changed are accepted here; the loop further down limits
        // them by the case's box.
        if (y >= changes.top && y < changes.bottom && x >= changes.left[row] &&
            x < changes.right[row])
          continue;
        if (missed++ == 0) firstMissed = {x, y};
      }
    EXPECT_EQ(missed, 0) << "first at " << firstMissed.first << ", " << firstMissed.second;
    // A case with a box must change at least one pixel, and one without a box none.
    EXPECT_EQ(changed > 0, !c.within.empty());
    for (int y = 0; y < fb.height; ++y) {
      const auto row = static_cast<std::size_t>(y);
      // A row with left not below right has no reported pixels and needs no check.
      if (changes.left[row] >= changes.right[row]) continue;
      EXPECT_TRUE(y >= changes.top && y < changes.bottom) << y;
      // within is inclusive and the reported right end exclusive, hence the + 1: a bar ending at
      // column 120 may report 121.
      EXPECT_TRUE(!c.within.empty() && y >= c.within.top && y <= c.within.bottom &&
                  changes.left[row] >= c.within.left && changes.right[row] <= c.within.right + 1)
          << "row " << y << ": " << changes.left[row] << " to " << changes.right[row];
    }
  }
}

// Runs the suite on 640x480 with 16 colours and on 640x200 with two.
INSTANTIATE_TEST_SUITE_P(Modes, GraphicsChangesTest, ::testing::Values("vga", "cga"));

}  // namespace
}  // namespace platform::graphics
