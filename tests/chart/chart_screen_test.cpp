#include "chart/chart_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/shell.h"
#include "chart/activity.h"
#include "chart_fixture.h"

namespace chart {
namespace {

using namespace chart::testing;
namespace gfx = platform::graphics;

std::string repeat(const std::string& token, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += token + " ";
  return text;
}

std::vector<std::uint8_t> screenPixels() { return platform::video::framebuffer().pixels; }

bool inReadoutBox(int x, int y) { return x >= 639 - 66 && x <= 639 - 2 && y >= 18 && y <= 25; }

std::vector<std::uint8_t> readoutBox() {
  std::vector<std::uint8_t> box;
  for (int y = 18; y <= 25; ++y)
    for (int x = 639 - 66; x <= 639 - 2; ++x) box.push_back(static_cast<std::uint8_t>(pixel(x, y)));
  return box;
}

// The readout box as it looks with `text` in it (nothing for an empty text).
std::vector<std::uint8_t> readoutShowing(const std::string& text) {
  const std::vector<std::uint8_t> saved = screenPixels();
  clearReadout();
  if (!text.empty()) {
    gfx::setColor(15);
    showReadout(text);
  }
  std::vector<std::uint8_t> box = readoutBox();
  platform::video::framebuffer().pixels = saved;
  return box;
}

class ChartScreenTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    selectPlace(kAmherst, 0, 15);
    startMode("vga");
    chartContent = firstChartContent();
    drawChart(pass_);
    chart_ = screenPixels();
  }
  void TearDown() override {
    chartPrinting = {};
    ChartTest::TearDown();
  }
  KeyLoopEnd keyLoop(const std::string& keys) {
    platform::video::framebuffer().pixels = chart_;
    script(keys);
    return chartKeyLoop(pass_);
  }
  std::string label(int column) const {
    return pass_.timeLabels[static_cast<std::size_t>(column - 1)].data();
  }

  ChartPass pass_;
  std::vector<std::uint8_t> chart_;  // the chart as drawn, without the cursor
};

TEST_F(ChartScreenTest, CursorMovesAndShowsTheClockReadingOfItsColumn) {
  const struct {
    std::string keys;
    int cursor;
    bool readout;  // the clock reading of the cursor's column is shown
  } cases[] = {
      {"Right Esc", 638, false},       // already at the last column
      {"Left Right Esc", 638, false},  // no reading at the last column
      {"Left Esc", 637, true},
      {"Ctrl-Left Esc", 628, true},
      {repeat("Left", 640) + "Esc", 1, true},  // stops at column 1
      {repeat("Ctrl-Left", 70) + "Esc", 8, true},
      {"Left Ctrl-Right Esc", 637, true},  // Ctrl+Right only below 628
      {"Ctrl-Left Ctrl-Left Ctrl-Right Esc", 628, true},
      {"Left Left Right Esc", 637, true},
      {"mouse -3 0 Esc", 635, true},  // the full horizontal count
      {"mouse -638 0 Esc", 0, false},
      {"mouse -100000 0 Esc", 638 - 100000, false},
      {"mouse -100000 0 mouse 99990 0 Esc", 628, true},
      {"mouse 5000 0 Right Esc", 5638, false},
      {"mouse -100000 0 Left Right Right Esc", 638 - 99998, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(keyLoop(c.keys), KeyLoopEnd::leave);
    EXPECT_EQ(cursorX, c.cursor);
    EXPECT_EQ(readoutBox(), readoutShowing(c.readout ? label(c.cursor) : ""));
    // Nothing else changed but the cursor line of its column.
    const platform::Framebuffer& fb = platform::video::framebuffer();
    int changed = 0;
    for (int y = 0; y < fb.height; ++y) {
      for (int x = 0; x < fb.width; ++x) {
        if (inReadoutBox(x, y)) continue;
        const bool cursorLine = x == c.cursor && y >= 79 && y <= 446;
        const int expected =
            chart_[static_cast<std::size_t>(y) * fb.width + x] ^ (cursorLine ? 15 : 0);
        changed += fb.at(x, y) != expected;
      }
    }
    EXPECT_EQ(changed, 0);
  }
  EXPECT_EQ(label(1), "16:00");
}

TEST_F(ChartScreenTest, AnyOtherKeyOrButtonLeaves) {
  for (const char* keys :
       {"Esc", "\"x\"", "Enter", "Home", "F1", "click-left", "click-right", "click-middle"}) {
    SCOPED_TRACE(keys);
    skipAstronomy = true;
    EXPECT_EQ(keyLoop(std::string(keys) + " Left Esc"), KeyLoopEnd::leave);
    EXPECT_EQ(cursorX, 638);  // the Left after it was never read
    EXPECT_FALSE(skipAstronomy);
  }
}

TEST_F(ChartScreenTest, TSwitchesThePanelAndClearsTheScreen) {
  for (const char* key : {"\"T\"", "\"t\""}) {
    chartContent = ChartContent::inlandSpecies;
    EXPECT_EQ(keyLoop(std::string(key) + " Left Esc"), KeyLoopEnd::redraw);
    EXPECT_EQ(chartContent, ChartContent::inlandPlain);
    EXPECT_TRUE(skipAstronomy);
    EXPECT_EQ(cursorX, 638);
    const std::vector<std::uint8_t> pixels = screenPixels();
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), static_cast<long>(pixels.size()));
  }
  EXPECT_EQ(toggledContent(ChartContent::tidePanel), ChartContent::coastalSpecies);
  EXPECT_EQ(toggledContent(ChartContent::coastalSpecies), ChartContent::tidePanel);
}

TEST_F(ChartScreenTest, RedrawAfterTKeepsTheAstronomy) {
  quietAstronomy();
  astro::astronomyDays[3].illuminationPercent = 42.0f;
  skipAstronomy = true;
  script("\"T\" Esc");
  runChartPass();
  EXPECT_FLOAT_EQ(astro::astronomyDays[3].illuminationPercent, 42.0f);
  EXPECT_EQ(chartContent, ChartContent::inlandPlain);
  EXPECT_FALSE(skipAstronomy);  // the next chart computes its own
}

TEST_F(ChartScreenTest, TwiceTBringsBackTheSameChart) {
  script("Left Left \"TT\" Esc");
  runChartPass();
  EXPECT_EQ(chartContent, ChartContent::inlandSpecies);
  const std::vector<std::uint8_t> afterToggles = screenPixels();

  gfx::clearDevice();
  skipAstronomy = true;
  ChartPass fresh;
  drawChart(fresh);
  drawCursor(kLastColumn);
  EXPECT_TRUE(afterToggles == screenPixels());

  // However often T is pressed, each pass ends before the next begins.
  script(repeat("\"T\"", 41) + "Esc");
  runChartPass();
  EXPECT_EQ(chartContent, ChartContent::inlandPlain);
}

void sentinelBreakHandler() {}

// Hands out keys when the program waits for one, then raises Ctrl-Break at the n-th keyboard
// check that does not wait: a break at a chosen point of a pass.
class BreakAtCheck : public platform::Backend {
 public:
  BreakAtCheck(std::string keys, int check) : keys_(std::move(keys)), check_(check) {}
  const char* name() const override { return "break at a check"; }
  void present() override {}
  void pump(bool wait) override {
    if (wait) {
      if (next_ < keys_.size()) {
        platform::keyboard::pushKey(static_cast<unsigned char>(keys_[next_++]));
      } else {
        platform::keyboard::raiseBreak();  // rather than wait for ever
      }
    } else if (next_ == keys_.size() && --check_ == 0) {
      platform::keyboard::raiseBreak();
    }
  }
  void delay(int) override {}
  void bell() override {}

 private:
  std::string keys_;
  std::size_t next_ = 0;
  int check_;
};

TEST_F(ChartScreenTest, CtrlBreakAbandonsTheChartFromAnywhere) {
  // The pass checks the keyboard once per column, so a break arrives at any point of it: here in
  // the frame, half-way through the columns, during the smoothing, and the same in redraws.
  const struct {
    const char* keys;
    int check;
    ChartContent content;  // after the break: a T was read
  } cases[] = {
      {"", 1, ChartContent::inlandSpecies},   {"", 300, ChartContent::inlandSpecies},
      {"", 645, ChartContent::inlandSpecies}, {"T", 300, ChartContent::inlandPlain},
      {"T", 645, ChartContent::inlandPlain},  {"TT", 2, ChartContent::inlandSpecies},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.keys << " " << c.check);
    gfx::closeGraph();
    platform::keyboard::setBreakHandler(sentinelBreakHandler);
    workingShown = true;
    platform::installBackend(std::make_unique<BreakAtCheck>(c.keys, c.check));
    EXPECT_THROW(showChart(), app::ChartAbandoned);
    EXPECT_FALSE(platform::video::inGraphics());
    EXPECT_EQ(platform::keyboard::setBreakHandler(nullptr), sentinelBreakHandler);
    EXPECT_FALSE(skipAstronomy);
    EXPECT_FALSE(workingShown);
    EXPECT_EQ(chartContent, c.content);
  }

  // In the key loop, also with the cursor far off the chart.
  for (const char* keys : {"Left break", "mouse -100000 0 break", "\"T\" Left break"}) {
    SCOPED_TRACE(keys);
    platform::keyboard::setBreakHandler(sentinelBreakHandler);
    script(keys);
    EXPECT_THROW(showChart(), app::ChartAbandoned);
    EXPECT_FALSE(platform::video::inGraphics());
    EXPECT_EQ(platform::keyboard::setBreakHandler(nullptr), sentinelBreakHandler);
    EXPECT_FALSE(skipAstronomy);
  }
}

TEST_F(ChartScreenTest, LeavingNormallyClosesTheScreen) {
  gfx::closeGraph();
  platform::keyboard::setBreakHandler(sentinelBreakHandler);
  script("\"T\" Left Esc");
  showChart();
  EXPECT_FALSE(platform::video::inGraphics());
  EXPECT_EQ(platform::keyboard::setBreakHandler(nullptr), sentinelBreakHandler);
  EXPECT_FALSE(skipAstronomy);
  EXPECT_EQ(cursorX, 637);
}

// A printer that is not on line until it has been asked `failures` times.
int failures = 0;
bool printed = false;
std::string printerProblem() { return failures-- > 0 ? "Printer is not on line." : ""; }
void printChartScreen() { printed = true; }

TEST_F(ChartScreenTest, PrintWaitsForAReadyPrinter) {
  const struct {
    int failures;
    std::string keys;
    bool printed;
    int cursor;  // 637: the loop went on and read the Left after P
  } cases[] = {
      {0, "\"P\" Left Esc", true, 637},
      {1, "\"PP\" Left Esc", true, 637},  // P tries again
      {2, "\"PpP\" Left Esc", true, 637},
      {1, "\"Px\" Left Esc", false, 638},  // another key leaves the chart
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    chartPrinting = {printerProblem, printChartScreen};
    failures = c.failures;
    printed = false;
    skipAstronomy = true;
    EXPECT_EQ(keyLoop(c.keys), KeyLoopEnd::leave);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(cursorX, c.cursor);
    EXPECT_FALSE(skipAstronomy);
    // The message line is left cleared.
    for (int x = 1; x < 639; x += 3) EXPECT_EQ(pixel(x, chartFrame.layout.messageTop + 3), 0) << x;
  }

  chartPrinting = {};
  EXPECT_EQ(keyLoop("\"P\" Left Esc"), KeyLoopEnd::leave);
  EXPECT_EQ(cursorX, 637);
}

TEST(ChartScreenDeathTest, GraphicsStartFailureEndsTheProgram) {
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the message goes to stdout
        setenv("BITELINE_GRAPHICS", "hercules", 1);
        startGraphics();
      },
      ::testing::ExitedWithCode(1), " Graphics System Error: Graphics hardware not detected");
}

}  // namespace
}  // namespace chart
