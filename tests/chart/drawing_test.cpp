#include "chart/drawing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "chart_fixture.h"
#include "tides/tide_prediction.h"

namespace chart {

void PrintTo(const ScaleMark& m, std::ostream* out) {
  *out << "{" << m.row << ", " << m.text << "}";
}

namespace {

using namespace chart::testing;
namespace gfx = platform::graphics;

class DrawingTest : public ChartTest {};

TEST_F(DrawingTest, BostonTideScaleOnTheEgaScreen) {
  selectPlace(kBoston, 5, 21);
  ASSERT_EQ(places::displayName(app::selection.placeName), "Boston");
  startMode("ega");
  chartContent = ChartContent::tidePanel;
  fixChartScale();
  EXPECT_EQ(chartFrame.layoutIndex, 1);
  EXPECT_FLOAT_EQ(chartFrame.heightScaleTop, 14.6f);  // (9.5 + 5.1) x 100%
  EXPECT_FLOAT_EQ(tides::localMeanLevel, 5.1f);
  // The zero row carries "Ocean MSL" instead of a number.
  EXPECT_EQ(heightScaleMarks(), (std::vector<ScaleMark>{{72, "+14.6"},
                                                        {102, "+11.0"},
                                                        {133, "+7.3"},
                                                        {163, "+3.6"},
                                                        {224, "-3.6"},
                                                        {255, "-7.3"},
                                                        {285, "-11.0"}}));
  EXPECT_EQ(oceanLevelRow(), 194);
  EXPECT_EQ(localLevelRow(), 152);  // 194 + trunc(5.1 x (-122 / 14.6))

  gfx::setWriteMode(gfx::kCopyPut);
  drawHeightScale(172);
  EXPECT_EQ(pixel(300, 194), 11);  // the Ocean MSL line
  int dotted = 0;
  for (int x = 2; x < 639; ++x) dotted += pixel(x, 152) == 11;
  EXPECT_GT(dotted, 200);  // the dotted Local MSL line: half of its pixels
  EXPECT_LT(dotted, 440);
}

TEST_F(DrawingTest, ScaleTopFollowsThePlacesHeightRatio) {
  selectPlace(kChathamInside, 5, 21);
  ASSERT_EQ(places::displayName(app::selection.placeName), "Chatham (inside)");
  startMode("ega");
  chartContent = ChartContent::tidePanel;
  fixChartScale();
  EXPECT_NEAR(chartFrame.heightScaleTop, 5.548f, 1e-5);
  ASSERT_FALSE(heightScaleMarks().empty());
  EXPECT_EQ(heightScaleMarks().front(), (ScaleMark{72, "+5.5"}));
}

TEST_F(DrawingTest, PercentageScaleOfTheSpeciesPanel) {
  selectPlace(kAmherst, 5, 21);
  for (const char* adapter : {"vga", "ega", "cga"}) {
    startMode(adapter);
    chartContent = ChartContent::inlandSpecies;
    fixChartScale();
    const std::vector<ScaleMark> marks = heightScaleMarks();
    std::vector<std::string> texts;
    for (const ScaleMark& m : marks) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"100.0", "87.5", "75.0", "62.5", "50.0", "37.5",
                                               "25.0", "12.5"}));
    EXPECT_EQ(marks[4].row, chartFrame.layout.panelZeroY) << adapter;
    EXPECT_EQ(marks[0].row, chartFrame.layout.panelZeroY + chartFrame.layout.panelHalfHeight);

    gfx::clearDevice();
    gfx::setWriteMode(gfx::kCopyPut);
    drawHeightScale(172);
    // No mean-level lines: the species lines start at column 80.
    for (int x = 2; x < 80; x += 7) EXPECT_NE(pixel(x, oceanLevelRow()), 11) << adapter << " " << x;
  }
}

TEST_F(DrawingTest, MoonLineNamesTheExtremesOfTheFourDays) {
  struct Case {
    float illumination[4];
    float nearness[4];
    const char* line;
  };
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
    for (int i = 0; i < 4; ++i) {
      astro::astronomyDays[i].illuminationPercent = c.illumination[i];
      astro::astronomyDays[i].moonNearness = c.nearness[i];
    }
    EXPECT_EQ(moonTextLine(), c.line);
  }
}

TEST_F(DrawingTest, WorkingIndicatorTogglesInTheReadoutBox) {
  startMode("vga");
  fixChartScale();
  const auto boxLit = [] {
    int lit = 0;
    for (int y = 18; y <= 25; ++y)
      for (int x = 639 - 66; x <= 639 - 2; ++x) lit += pixel(x, y) != 0;
    return lit;
  };
  toggleWorking();
  EXPECT_TRUE(workingShown);
  EXPECT_GT(boxLit(), 20);
  EXPECT_EQ(pixel(639 - 34, 30), 0);  // within the box only
  toggleWorking();
  EXPECT_FALSE(workingShown);
  EXPECT_EQ(boxLit(), 0);
}

TEST_F(DrawingTest, MessageLineIsClearedBeforeEachText) {
  startMode("vga");
  fixChartScale();
  const ChartLayout& layout = chartFrame.layout;
  const auto lineLit = [&](int colour) {
    int lit = 0;
    for (int y = layout.messageTop; y <= layout.messageBottom; ++y)
      for (int x = 1; x < 639; ++x) lit += colour < 0 ? pixel(x, y) != 0 : pixel(x, y) == colour;
    return lit;
  };
  gfx::setColor(15);
  gfx::bar(0, layout.messageTop, 639, layout.messageBottom);
  gfx::setTextJustify(gfx::kCentreText, gfx::kTopText);
  showMessage("Calculating Predictions ...");
  EXPECT_GT(lineLit(12), 50);
  EXPECT_EQ(lineLit(-1), lineLit(12));
  EXPECT_EQ(pixel(0, layout.messageTop), 15);  // the line spans columns 1 to 638
  showMessage("");
  EXPECT_EQ(lineLit(-1), 0);
}

// Graphics started with the driver alone, no stroked font registered; then the heading style.
void headingWithoutFonts() {
  dup2(2, 1);  // the message goes to stdout
  setenv("BITELINE_GRAPHICS", "vga", 1);
  gfx::registerBuiltinDriver(gfx::kVga);
  int driver = gfx::kDetect;
  int mode = 0;
  gfx::initGraph(driver, mode);
  takeScreenValues();
  fixChartScale();
  applyTextStyle(TextStyle::heading);
}

TEST(DrawingDeathTest, RefusedTextStyleEndsTheProgram) {
  // A fresh process, in which no test has registered the fonts yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(headingWithoutFonts(), ::testing::ExitedWithCode(1),
              " Graphics System Error: Font file not found");
}

}  // namespace
}  // namespace chart
