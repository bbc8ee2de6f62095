#include "chart/chart_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/activity.h"
#include "chart/drawing.h"
#include "chart_fixture.h"
#include "platform/backend.h"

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
std::vector<std::uint8_t> readoutShowing(const ChartFrame& frame, const std::string& text) {
  const std::vector<std::uint8_t> saved = screenPixels();
  clearReadout(frame);
  if (!text.empty()) {
    gfx::setColor(15);
    showReadout(frame, text);
  }
  std::vector<std::uint8_t> box = readoutBox();
  platform::video::framebuffer().pixels = saved;
  return box;
}

// The chart of Amherst on January 15; the chart screen is handed its record.
class ChartScreenTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    record_ = placeRecord(kAmherst, 0, 15);
    request_ = chartOf(kAmherst, 0, 15, startMode("vga"));
    pass_ = drawChart(request_);
    chart_ = screenPixels();
  }
  KeyLoopEnd keyLoop(const std::string& keys, const ChartPrinting& printing = {}) {
    platform::video::framebuffer().pixels = chart_;
    script(keys);
    return chartKeyLoop(*pass_, printing);
  }
  std::string label(int column) const {
    return pass_->timeLabels[static_cast<std::size_t>(column - 1)].data();
  }

  selection::SelectionState record_;
  ChartRequest request_;
  std::unique_ptr<ChartPass> pass_;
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
    EXPECT_EQ(cursorColumn(), c.cursor);
    EXPECT_EQ(readoutBox(), readoutShowing(pass_->frame, c.readout ? label(c.cursor) : ""));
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
    EXPECT_EQ(keyLoop(std::string(keys) + " Left Esc"), KeyLoopEnd::leave);
    EXPECT_EQ(cursorColumn(), 638);  // the Left after it was never read
  }
}

TEST_F(ChartScreenTest, TEndsTheKeyLoopForARedrawWithTheOtherPanel) {
  for (const char* key : {"\"T\"", "\"t\""}) {
    EXPECT_EQ(keyLoop(std::string(key) + " Left Esc"), KeyLoopEnd::redraw);
    EXPECT_EQ(cursorColumn(), 638);  // the Left after it was never read
    EXPECT_EQ(switchChartContent(pass_->content), ChartContent::inlandPlain);
    const std::vector<std::uint8_t> pixels = screenPixels();
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), static_cast<long>(pixels.size()));
  }
  EXPECT_EQ(toggledContent(ChartContent::tidePanel), ChartContent::coastalSpecies);
  EXPECT_EQ(toggledContent(ChartContent::coastalSpecies), ChartContent::tidePanel);
}

TEST_F(ChartScreenTest, NEndsTheKeyLoopToSwitchTheTideModel) {
  for (const char* key : {"\"N\"", "\"n\""}) {
    EXPECT_EQ(keyLoop(std::string(key) + " Left Esc"), KeyLoopEnd::switchTideModel);
    EXPECT_EQ(cursorColumn(), 638);
  }
}

// The screen after a chart of `request` was drawn afresh, with the cursor where every key loop
// starts.
std::vector<std::uint8_t> freshChart(const ChartRequest& request) {
  gfx::clearDevice();
  gfx::setWriteMode(gfx::kCopyPut);
  const auto pass = drawChart(request);
  drawCursor(pass->frame, kLastColumn);
  return screenPixels();
}

TEST_F(ChartScreenTest, NDrawsTheChartAgainInTheOtherModelAndTheNextChartKeepsIt) {
  const selection::SelectionState boston = placeRecord(kBoston, 5, 21);
  ChartRequest classic = chartOf(kBoston, 5, 21, request_.screen);
  setTideModel(classic, TideModel::classic, stationChoiceFor(boston, TideModel::noaa));
  setChartTideModel(TideModel::classic);
  script("\"N\" Esc");
  runChartPass(classic, {});
  const std::vector<std::uint8_t> switched = screenPixels();
  EXPECT_EQ(chartTideModel(), TideModel::noaa);

  // The station model's chart, its message line naming the station.
  ChartRequest noaa = classic;
  setTideModel(noaa, TideModel::noaa, classic.station);
  ASSERT_TRUE(noaa.stationTide());
  EXPECT_STREQ(noaa.station.station->id, "8443970");
  gfx::clearDevice();
  gfx::setWriteMode(gfx::kCopyPut);
  const auto pass = drawChart(noaa);
  showMessage(pass->frame, stationModelMessage(noaa.station));
  drawCursor(pass->frame, kLastColumn);
  EXPECT_TRUE(switched == screenPixels());
  EXPECT_FALSE(switched == freshChart(classic));
  EXPECT_EQ(stationModelMessage(noaa.station).substr(0, 19), "NOAA tides: Boston ");

  // Back again: the classic chart as ever.
  script("\"N\" Esc");
  runChartPass(noaa, {});
  EXPECT_EQ(chartTideModel(), TideModel::classic);
  EXPECT_TRUE(screenPixels() == freshChart(classic));
}

TEST_F(ChartScreenTest, RedrawAfterTKeepsTheAstronomy) {
  // A made-up table: a redraw that computed its own would look different.
  astro::AstronomyDays days = quietAstronomy();
  days[1].sunrise = 7.0, days[1].sunset = 17.0;
  days[2].illuminationPercent = 42.0f;
  ChartRequest request = request_;
  request.astronomy = days;
  script("\"T\" Esc");
  runChartPass(request, {});
  const std::vector<std::uint8_t> redrawn = screenPixels();

  request.content = ChartContent::inlandPlain;
  EXPECT_TRUE(redrawn == freshChart(request));
  request.astronomy.reset();
  EXPECT_FALSE(redrawn == freshChart(request));
}

TEST_F(ChartScreenTest, TwiceTBringsBackTheSameChart) {
  script("Left Left \"TT\" Esc");
  runChartPass(request_, {});
  const std::vector<std::uint8_t> afterToggles = screenPixels();
  ChartRequest again = request_;
  again.astronomy = pass_->days;
  EXPECT_TRUE(afterToggles == freshChart(again));

  // However often T is pressed, each pass ends before the next begins: 41 end on the plain one.
  script(repeat("\"T\"", 41) + "Esc");
  runChartPass(request_, {});
  const std::vector<std::uint8_t> afterOddToggles = screenPixels();
  again.content = ChartContent::inlandPlain;
  EXPECT_TRUE(afterOddToggles == freshChart(again));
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
    const char* keys;  // T: the break falls in a redraw
    int check;
  } cases[] = {
      {"", 1}, {"", 300}, {"", 645}, {"T", 300}, {"T", 645}, {"TT", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.keys << " " << c.check);
    gfx::closeGraph();
    platform::keyboard::setBreakHandler(sentinelBreakHandler);
    toggleWorking(pass_->frame);
    ASSERT_TRUE(workingShown());
    platform::installBackend(std::make_unique<BreakAtCheck>(c.keys, c.check));
    EXPECT_THROW(showChart(record_), ChartAbandoned);
    EXPECT_FALSE(platform::video::inGraphics());
    EXPECT_EQ(platform::keyboard::setBreakHandler(nullptr), sentinelBreakHandler);
    EXPECT_FALSE(workingShown());
  }

  // In the key loop, also with the cursor far off the chart.
  for (const char* keys : {"Left break", "mouse -100000 0 break", "\"T\" Left break"}) {
    SCOPED_TRACE(keys);
    platform::keyboard::setBreakHandler(sentinelBreakHandler);
    script(keys);
    EXPECT_THROW(showChart(record_), ChartAbandoned);
    EXPECT_FALSE(platform::video::inGraphics());
    EXPECT_EQ(platform::keyboard::setBreakHandler(nullptr), sentinelBreakHandler);
  }
}

TEST_F(ChartScreenTest, LeavingNormallyClosesTheScreen) {
  gfx::closeGraph();
  platform::keyboard::setBreakHandler(sentinelBreakHandler);
  script("\"T\" Left Esc");
  showChart(record_);
  EXPECT_FALSE(platform::video::inGraphics());
  EXPECT_EQ(platform::keyboard::setBreakHandler(nullptr), sentinelBreakHandler);
  EXPECT_EQ(cursorColumn(), 637);
}

// A printer that is not on line until it has been asked `failures` times.
int failures = 0;
bool printed = false;
std::string printerProblem() { return failures-- > 0 ? "Printer is not on line." : ""; }
std::string printChartScreen(const std::string&) {
  printed = true;
  return "";
}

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
    failures = c.failures;
    printed = false;
    EXPECT_EQ(keyLoop(c.keys, {printerProblem, printChartScreen}), KeyLoopEnd::leave);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(cursorColumn(), c.cursor);
    // The message line is left cleared.
    for (int x = 1; x < 639; x += 3) {
      EXPECT_EQ(pixel(x, pass_->frame.layout.messageTop + 3), 0) << x;
    }
  }

  EXPECT_EQ(keyLoop("\"P\" Left Esc"), KeyLoopEnd::leave);
  EXPECT_EQ(cursorColumn(), 637);
}

// The display of a test that notes the message line whenever the program waits a while.
class MessageWatcher final : public platform::Backend {
 public:
  MessageWatcher(std::unique_ptr<platform::Backend> inner, const ChartFrame& frame)
      : inner_(std::move(inner)), frame_(frame) {}
  const char* name() const override { return inner_->name(); }
  void present() override { inner_->present(); }
  void pump(bool wait) override { inner_->pump(wait); }
  void bell() override { inner_->bell(); }
  void delay(int milliseconds) override {
    waits.push_back({milliseconds, messageLine(frame_)});
    inner_->delay(milliseconds);
  }
  static std::vector<std::uint8_t> messageLine(const ChartFrame& frame) {
    std::vector<std::uint8_t> line;
    for (int y = frame.layout.messageTop; y <= frame.layout.messageBottom; ++y)
      for (int x = 0; x < 640; ++x) line.push_back(static_cast<std::uint8_t>(pixel(x, y)));
    return line;
  }
  std::vector<std::pair<int, std::vector<std::uint8_t>>> waits;

 private:
  std::unique_ptr<platform::Backend> inner_;
  const ChartFrame& frame_;
};

// A printout that fails is said on the message line for two seconds; the chart goes on.
TEST_F(ChartScreenTest, FailedPrintoutIsSaid) {
  const std::string reason = "the printer took no data for 30 seconds";
  const std::vector<std::uint8_t> saved = screenPixels();
  showMessage(pass_->frame, "Printing failed: " + reason);
  const std::vector<std::uint8_t> failedLine = MessageWatcher::messageLine(pass_->frame);
  platform::video::framebuffer().pixels = saved;
  const struct {
    std::string failure;
    bool said;
  } cases[] = {{reason, true}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    platform::video::framebuffer().pixels = chart_;
    script("\"P\" Left Esc");
    auto watcher =
        std::make_unique<MessageWatcher>(platform::installBackend(nullptr), pass_->frame);
    MessageWatcher* watching = watcher.get();
    platform::installBackend(std::move(watcher));
    std::string title;  // what the printout is handed: the chart's title
    const ChartPrinting printing = {[] { return std::string(); },
                                    [&](const std::string& shown) {
                                      title = shown;
                                      return c.failure;
                                    }};
    EXPECT_EQ(chartKeyLoop(*pass_, printing), KeyLoopEnd::leave);
    EXPECT_EQ(title, pass_->frame.title);
    EXPECT_EQ(cursorColumn(), 637);
    int shown = 0;
    for (const auto& [milliseconds, line] : watching->waits) {
      if (line != failedLine) continue;
      EXPECT_EQ(milliseconds, 2000);
      ++shown;
    }
    EXPECT_EQ(shown, c.said ? 1 : 0);
    EXPECT_EQ(MessageWatcher::messageLine(pass_->frame), [&] {
      const std::vector<std::uint8_t> now = screenPixels();
      showMessage(pass_->frame, "");
      const auto cleared = MessageWatcher::messageLine(pass_->frame);
      platform::video::framebuffer().pixels = now;
      return cleared;
    }());
  }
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
