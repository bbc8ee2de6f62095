/*
 * Checks the pieces a chart is drawn from: the height scale with its level lines, the moon text,
 * the working indicator and the message line. Where pixels matter, a test starts a graphics mode,
 * derives a frame from a place and date, draws straight to the framebuffer and reads it back, so
 * the mode must be running before the frame is made. Computed rows and texts are compared
 * directly. The working indicator's shown state outlives a single call, which is why tests reset
 * it before comparing runs.
 */
#include "chart/drawing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "chart_fixture.h"
#include "tides/tide_prediction.h"

namespace chart {

// Sits outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup; a
// failed comparison then prints a mark as row and text instead of raw bytes.
void PrintTo(const ScaleMark& m, std::ostream* out) {
  *out << "{" << m.row << ", " << m.text << "}";
}

namespace {

using namespace chart::testing;
namespace gfx = platform::graphics;

class DrawingTest : public ChartTest {};

TEST_F(DrawingTest, BostonTideScaleOnTheEgaScreen) {
  ChartPass pass;
  pass.content = ChartContent::tidePanel;
  pass.frame = chartFrameFor(chartOf(kBoston, 5, 21, startMode("ega"), pass.content));
  const ChartFrame& frame = pass.frame;
  EXPECT_EQ(frame.title, "Chart of Boston Predictions { 1994 }");
  EXPECT_EQ(frame.layoutIndex, 1);
  // The marks are a quarter of this top apart: 14.6 / 4 = 3.65 feet and 122 / 4 = 30.5 rows.
  // Counting up from the zero row 194, the second quarter gives 194 - 61 = 133 for +7.3 and the
  // third 194 - 91.5, cut to 102, for +11.0.
  EXPECT_FLOAT_EQ(frame.heightScaleTop, 14.6f);  // (9.5 + 5.1) x 100%
  EXPECT_FLOAT_EQ(frame.meanLevel, 5.1f);
  // The zero row carries "Ocean MSL" instead of a number.
  EXPECT_EQ(heightScaleMarks(frame), (std::vector<ScaleMark>{{72, "+14.6"},
                                                             {102, "+11.0"},
                                                             {133, "+7.3"},
                                                             {163, "+3.6"},
                                                             {224, "-3.6"},
                                                             {255, "-7.3"},
                                                             {285, "-11.0"}}));
  EXPECT_EQ(oceanLevelRow(frame), 194);
  EXPECT_EQ(localLevelRow(frame), 152);  // 194 + trunc(5.1 x (-122 / 14.6))

  // Copy mode makes the lines replace what is under them, so the colours read back below are the
  // ones drawn.
  gfx::setWriteMode(gfx::kCopyPut);
  drawHeightScale(pass);
  EXPECT_EQ(pixel(300, 194), 11);  // the Ocean MSL line
  int dotted = 0;
  for (int x = 2; x < 639; ++x) dotted += pixel(x, 152) == 11;
  EXPECT_GT(dotted, 200);  // the dotted Local MSL line: half of its pixels
  EXPECT_LT(dotted, 440);
}

TEST_F(DrawingTest, ScaleTopFollowsThePlacesHeightRatio) {
  const ChartFrame frame =
      chartFrameFor(chartOf(kChathamInside, 5, 21, startMode("ega"), ChartContent::tidePanel));
  // The database entry starts with a dot and blanks, which must not reach the title.
  EXPECT_EQ(frame.title, "Chart of Chatham (inside) Predictions { 1994 }");
  // Boston's 14.6 feet x 0.38. The ratio shrinks the scale and the mean level alike, so it cancels
  // out in the row of the local level: 42 rows above zero, as for Boston.
  EXPECT_NEAR(frame.heightScaleTop, 5.548f, 1e-5);
  ASSERT_FALSE(heightScaleMarks(frame).empty());
  EXPECT_EQ(heightScaleMarks(frame).front(), (ScaleMark{72, "+5.5"}));
  // 38% of the station's 5.1 feet: 194 + trunc(5.1 x (-122 / 5.548) x 0.38)
  EXPECT_EQ(localLevelRow(frame), 194 - 42);
}

TEST_F(DrawingTest, PercentageScaleOfTheSpeciesPanel) {
  for (const char* adapter : {"vga", "ega", "cga"}) {
    ChartPass pass;
    pass.content = ChartContent::inlandSpecies;
    pass.frame = chartFrameFor(chartOf(kAmherst, 5, 21, startMode(adapter), pass.content));
    // 172 is June 21 as a day of the year (151 days to the end of May, plus 21), matching the
    // frame's date. The list has to be filled in before drawHeightScale, which draws it on this
    // panel.
    pass.species = speciesRanking(pass.content, 172);
    const ChartFrame& frame = pass.frame;
    const std::vector<ScaleMark> marks = heightScaleMarks(frame);
    std::vector<std::string> texts;
    for (const ScaleMark& m : marks) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"100.0", "87.5", "75.0", "62.5", "50.0", "37.5",
                                               "25.0", "12.5"}));
    // Eight marks fall by 12.5 from 100, so the fifth, 50.0, lies on the panel's zero row and the
    // first a full half height away from it.
    EXPECT_EQ(marks[4].row, frame.layout.panelZeroY) << adapter;
    EXPECT_EQ(marks[0].row, frame.layout.panelZeroY + frame.layout.panelHalfHeight);

    gfx::clearDevice();
    gfx::setWriteMode(gfx::kCopyPut);
    drawHeightScale(pass);
    // No mean-level lines: the species lines start at column 80.
    for (int x = 2; x < 80; x += 7) {
      EXPECT_NE(pixel(x, oceanLevelRow(frame)), 11) << adapter << " " << x;
    }
    // The pass's species list: its lines from column 80 on.
    bool speciesLines = false;
    for (int y = 0; y < 480 && !speciesLines; ++y) speciesLines = pixel(200, y) != 0;
    EXPECT_TRUE(speciesLines) << adapter;
    // Each adapter gets a mode of its own, so this one is closed before the next starts.
    gfx::closeGraph();
  }
}

TEST_F(DrawingTest, MoonLineNamesTheExtremesOfTheFourDays) {
  struct Case {
    float illumination[4];
    float nearness[4];
    const char* line;
  };
  // Only the two middle days are described, and an extreme shows against the days beside it: in
  // the second case 0.3 is "nearest" between 0.1 and 0.2, although the first day has 0.5. In the
  // third case the values climb steadily, so neither middle day is an extreme. Percentages are
  // cut, not rounded (99.9 gives 99), and padded to two places.
  const Case cases[] = {
      {{80, 99.9f, 95, 90},
       {0.2f, 0.5f, 0.4f, 0.3f},
       "Moon is FULL and nearest and 99% illuminated   \xB3   Moon is 95% illuminated"},
      {{10, 2, 5, 20},
       {0.5f, 0.1f, 0.3f, 0.2f},
       "Moon is NEW and farthest and  2% illuminated   \xB3   Moon is nearest and  5% illuminated"},
      {{10, 20, 30, 40},
       {0.1f, 0.2f, 0.3f, 0.4f},
       "Moon is 20% illuminated   \xB3   Moon is 30% illuminated"},
  };
  for (const Case& c : cases) {
    astro::AstronomyDays days{};
    for (int i = 0; i < 4; ++i) {
      days[i].illuminationPercent = c.illumination[i];
      days[i].moonNearness = c.nearness[i];
    }
    EXPECT_EQ(moonTextLine(days), c.line);
  }
}

TEST_F(DrawingTest, WorkingIndicatorTogglesInTheReadoutBox) {
  const ChartFrame frame = chartFrameFor(chartOf(kAmherst, 5, 21, startMode("vga")));
  const auto boxLit = [] {
    int lit = 0;
    for (int y = 18; y <= 25; ++y)
      for (int x = 639 - 66; x <= 639 - 2; ++x) lit += pixel(x, y) != 0;
    return lit;
  };
  toggleWorking(frame);
  EXPECT_TRUE(workingShown());
  EXPECT_GT(boxLit(), 20);
  // The box's middle column, five rows below its last row.
  EXPECT_EQ(pixel(639 - 34, 30), 0);  // within the box only
  toggleWorking(frame);
  EXPECT_FALSE(workingShown());
  EXPECT_EQ(boxLit(), 0);
}

// The chart draws a run of toggles at once: whatever the count and the state it starts from, the
// readout box (with something else in it) ends as the toggles one by one leave it.
TEST_F(DrawingTest, ARunOfWorkingTogglesLeavesWhatTheTogglesOneByOneLeave) {
  for (const char* adapter : {"vga", "cga"}) {
    const ChartFrame frame = chartFrameFor(chartOf(kAmherst, 5, 21, startMode(adapter)));
    platform::Framebuffer& fb = platform::video::framebuffer();
    for (const bool shownFirst : {false, true}) {
      for (int times = 0; times <= 5; ++times) {
        SCOPED_TRACE(::testing::Message() << adapter << (shownFirst ? ", shown" : ", not shown")
                                          << ", " << times << " toggles");
        std::vector<std::uint8_t> pictures[2];
        bool shownAfter[2] = {};
        // Index 1 of both arrays holds the result of single toggles, index 0 that of the one call
        // with a count.
        for (const bool oneByOne : {true, false}) {
          // An uneven background, laid afresh for both ways, reveals a difference that a blank box
          // could hide.
          for (std::size_t i = 0; i < fb.pixels.size(); ++i)
            fb.pixels[i] = static_cast<std::uint8_t>(i * 5 % fb.colours);
          resetWorkingIndicator();
          if (shownFirst) toggleWorking(frame);
          // A marker colour: with no toggles it must survive, while one or more leave 15.
          gfx::setColor(3);
          if (oneByOne) {
            for (int i = 0; i < times; ++i) toggleWorking(frame);
          } else {
            toggleWorking(frame, times);
          }
          pictures[oneByOne] = fb.pixels;
          shownAfter[oneByOne] = workingShown();
          // The colour the toggles leave for what is drawn next.
          EXPECT_EQ(gfx::getColor(), times > 0 ? 15 : 3);
        }
        EXPECT_EQ(pictures[0], pictures[1]);
        EXPECT_EQ(shownAfter[0], shownAfter[1]);
        // An odd count flips the state, an even one keeps it: shown at first and toggled 3 times
        // ends not shown.
        EXPECT_EQ(shownAfter[1], shownFirst != (times % 2 == 1));
      }
    }
    // The chart pass's drawing shows the run when the pass moves on.
    ChartPass pass;
    pass.frame = frame;
    gfx::clearDevice();
    resetWorkingIndicator();
    toggleWorking(frame);
    const std::vector<std::uint8_t> shown = fb.pixels;
    gfx::clearDevice();
    resetWorkingIndicator();
    ScreenChartDrawing drawing;
    // Three toggles amount to one, so the box must match the single toggle saved above. The
    // comparison follows scale(), the step at which the collected run has to be on the screen, and
    // covers the box alone because scale() draws elsewhere too.
    for (int i = 0; i < 3; ++i) drawing.working(pass);
    drawing.scale(pass);
    EXPECT_TRUE(workingShown()) << adapter;
    for (int y = 18; y <= 25; ++y)  // the readout box
      for (int x = frame.screen.maxX - 66; x <= frame.screen.maxX - 2; ++x)
        EXPECT_EQ(pixel(x, y), shown[static_cast<std::size_t>(y * 640 + x)]) << x << "," << y;
    gfx::closeGraph();
  }
}

TEST_F(DrawingTest, MessageLineIsClearedBeforeEachText) {
  const ChartFrame frame = chartFrameFor(chartOf(kAmherst, 5, 21, startMode("vga")));
  const ChartLayout& layout = frame.layout;
  // A negative colour counts every lit pixel, any other value just the pixels of that colour.
  const auto lineLit = [&](int colour) {
    int lit = 0;
    for (int y = layout.messageTop; y <= layout.messageBottom; ++y)
      for (int x = 1; x < 639; ++x) lit += colour < 0 ? pixel(x, y) != 0 : pixel(x, y) == colour;
    return lit;
  };
  // The line starts out solid white, so if all lit pixels are of colour 12 afterwards, the old
  // content was wiped before the text was drawn.
  gfx::setColor(15);
  gfx::bar(0, layout.messageTop, 639, layout.messageBottom);
  gfx::setTextJustify(gfx::kCentreText, gfx::kTopText);
  showMessage(frame, "Calculating Predictions ...");
  EXPECT_GT(lineLit(12), 50);
  EXPECT_EQ(lineLit(-1), lineLit(12));
  EXPECT_EQ(pixel(0, layout.messageTop), 15);  // the line spans columns 1 to 638
  showMessage(frame, "");
  EXPECT_EQ(lineLit(-1), 0);
}

// Graphics started with the driver alone, no stroked font registered; then the heading style.
void headingWithoutFonts() {
  // EXPECT_EXIT matches its pattern against stderr only, so stdout is pointed there.
  dup2(2, 1);  // the message goes to stdout
  gfx::registerBuiltinDriver(gfx::kVga);
  int driver = gfx::kVga;
  int mode = gfx::kVgaHi;
  gfx::initGraph(driver, mode);
  applyTextStyle(TextStyle::heading, layoutIndex(takeScreenValues().maxY));
}

// Uses no fixture, and so needs a suite name apart from DrawingTest: GoogleTest does not allow
// TEST and TEST_F in one suite. The threadsafe style runs the binary anew for the child, where a
// plain fork would inherit fonts registered earlier.
TEST(DrawingDeathTest, RefusedTextStyleEndsTheProgram) {
  // A fresh process, in which no test has registered the fonts yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(headingWithoutFonts(), ::testing::ExitedWithCode(1),
              " Graphics System Error: Font file not found");
}

}  // namespace
}  // namespace chart
