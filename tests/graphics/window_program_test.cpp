// The program in its window, on an X virtual frame buffer, used as a user would: the pointer
// moved over the menu and the chart, keys typed, the window resized and closed. What the
// window shows is read back from the X server. With BITELINE_TEST_SCREENSHOTS naming a
// directory, the screenshots the tests look at are also written there as PNG files.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <set>
#include <string>

#include "platform/video.h"
#include "tests/graphics/virtual_display.h"
#include "tests/program_run.h"

namespace {

using biteline::testing::ProgramRun;
using biteline::testing::runProgram;
using biteline::testing::RunResult;
using biteline::testing::TempDirectory;
using xtest::Screenshot;
using xtest::waitFor;

constexpr int kWaitMs = 10000;
constexpr int kSettleMs = 300;  // long enough for the program to show what it would show
constexpr const char* kTitle = "Biteline Prediction";

void keep(const Screenshot& shot, const std::string& name) {
  if (const char* directory = std::getenv("BITELINE_TEST_SCREENSHOTS"); directory && *directory)
    shot.writePng(std::string(directory) + "/" + name + ".png");
}

class WindowProgramTest : public ::testing::Test {
 protected:
  // Starts the program on a new virtual display and waits for its window; nothing chooses
  // the window for it but the display.
  void startProgram(const biteline::testing::Environment& extra = {}) {
    std::string error;
    ASSERT_TRUE(display_.start(1280, 1024, &error)) << error;
    ASSERT_TRUE(directory_.created());
    ProgramRun run{.directory = directory_.path(),
                   .set = {{"DISPLAY", display_.name()},
                           {"BITELINE_TODAY", "06-04"},
                           {"SDL_AUDIODRIVER", "dummy"}},
                   .unset = {"BITELINE_DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                             "BITELINE_WINDOW_SCALE"},
                   .inChild = [] { alarm(300); }};
    run.set.insert(run.set.end(), extra.begin(), extra.end());
    program_ = std::async(std::launch::async, runProgram, run);
    ASSERT_TRUE(waitFor([&] { return window() != 0; }, kWaitMs)) << "no window";
    // The window drawn in is the program's for good: a window SDL replaces is never drawn in.
    ASSERT_TRUE(waitFor(
        [&] {
          const Screenshot now = shot();
          const auto blue = std::count(now.pixels.begin(), now.pixels.end(), platform::kPalette[1]);
          return !now.pixels.empty() && blue > static_cast<long>(now.pixels.size() / 4);
        },
        kWaitMs))
        << "the main screen was never shown";
  }

  void TearDown() override {
    if (!program_.valid()) return;
    if (window()) display_.closeWindow(window());
    if (program_.wait_for(std::chrono::milliseconds(kWaitMs)) != std::future_status::ready)
      ADD_FAILURE() << "the program did not end when its window was closed";
    const RunResult result = program_.get();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
  }

  // The program's window. SDL may replace the first window it shows by one made for its
  // renderer, so a window that is no longer on the screen is looked up again.
  Window window() const {
    if (window_ == 0 || !display_.isViewable(window_)) window_ = display_.findWindow(kTitle);
    return window_;
  }

  Screenshot shot() const { return display_.screenshot(window()); }

  // A screenshot of the window at `width` x `height`, asked for again while the window has
  // another size: without a window manager the program's own set-up of its window may still
  // give it its first size after the test's request.
  Screenshot shotAtSize(int width, int height) const {
    Screenshot now = shot();
    if (now.width != width || now.height != height)
      display_.moveResize(window(), 0, 0, width, height);
    return now;
  }

  // The next screenshot that differs from `before`.
  Screenshot changedFrom(const Screenshot& before) const {
    Screenshot now;
    waitFor([&] { return (now = shot()) != before; }, kWaitMs);
    return now;
  }

  // A screenshot once the window has shown the same picture for kSettleMs.
  Screenshot settled() const {
    return xtest::settled([&] { return shot(); }, kSettleMs);
  }

  // Types C in the main menu and waits until the chart is drawn (the main screen's blue gone, the
  // chart's yellow rows and boxes shown) and stands still.
  Screenshot openChart() const {
    display_.pressKey(window(), XK_c);
    waitFor(
        [&] {
          const Screenshot now = shot();
          const auto count = [&](int colour) {
            return std::count(now.pixels.begin(), now.pixels.end(), platform::kPalette[colour]);
          };
          return count(1) < 10000 && count(14) > 5000;
        },
        kWaitMs * 3);
    return settled();
  }

  xtest::VirtualDisplay display_;
  TempDirectory directory_{"window-program"};
  std::future<RunResult> program_;
  mutable Window window_ = 0;
};

// The text row of the picture (1000 x 750 from row 75 in a 1000 x 900 window: rows of 30
// pixels) whose middle line is mostly the menus' highlight background (red); -1 if none.
int highlightRow(const Screenshot& shot) {
  for (int row = 0; row < 25; ++row) {
    const int y = 75 + row * 30 + 15;
    int red = 0;
    for (int x = 0; x < shot.width; ++x) red += shot.at(x, y) == platform::kPalette[4];
    if (red > 200) return row;
  }
  return -1;
}

TEST_F(WindowProgramTest, ThePictureFillsTheWindowAndTheHighlightFollowsThePointerRowByRow) {
  startProgram();
  display_.moveResize(window(), 0, 0, 1000, 900);
  display_.movePointer(1200, 1000);  // outside the window
  Screenshot menu;
  ASSERT_TRUE(waitFor(
      [&] {
        menu = shotAtSize(1000, 900);
        keep(menu, "menu-start");
        return menu.width == 1000 && menu.height == 900 && highlightRow(menu) == 10;
      },
      kWaitMs))
      << "the main menu, C highlighted, never filled the window";
  keep(menu, "menu-start");
  menu = settled();
  keep(menu, "menu-1000x900");
  // The 4:3 picture fills the width, with black bands of 75 rows above and below; the main
  // screen's blue reaches the picture's corners.
  EXPECT_EQ(menu.at(500, 74), 0x000000u);
  EXPECT_EQ(menu.at(500, 825), 0x000000u);
  EXPECT_EQ(menu.at(1, 76), platform::kPalette[1]);
  EXPECT_EQ(menu.at(998, 823), platform::kPalette[1]);

  struct Move {
    int x, y;
    int row;  // the highlight's row then
  };
  const Move moves[] = {
      {500, 390, 10},  // into the window (row 10 of the picture): no motion
      {500, 450, 12},  // two rows down
      {520, 451, 12},  // within row 12, along it
      {500, 480, 13},  // one more
      {500, 330, 8},   // five up, to A
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(::testing::Message() << "pointer at " << m.x << "," << m.y);
    display_.movePointer(m.x, m.y);
    const Screenshot now = settled();
    EXPECT_EQ(highlightRow(now), m.row);
  }
  // One pixel at a time, down over two row edges (rows 8 to 10): one row for each.
  for (int y = 331; y <= 390; ++y) display_.movePointer(500, y);
  EXPECT_EQ(highlightRow(settled()), 10);
}

// The chart columns (the window's columns halved) in which at least 50 rows differ.
std::set<int> changedColumns(const Screenshot& a, const Screenshot& b) {
  std::set<int> columns;
  if (a.width != b.width || a.height != b.height) return columns;
  for (int x = 0; x < a.width; ++x) {
    int rows = 0;
    for (int y = 0; y < a.height; ++y) rows += a.at(x, y) != b.at(x, y);
    if (rows >= 50) columns.insert(x / 2);
  }
  return columns;
}

// In a window of 1280 x 960 each chart pixel is 2 x 2 window pixels, exactly.
TEST_F(WindowProgramTest, TheChartCursorMovesOneColumnPerChartPixelAndNotOnEntering) {
  startProgram();
  display_.moveResize(window(), 0, 0, 1280, 960);
  display_.movePointer(1279, 1000);  // outside the window
  Screenshot menu;
  ASSERT_TRUE(waitFor(
      [&] {
        menu = shotAtSize(1280, 960);
        return menu.width == 1280 && menu.height == 960;
      },
      kWaitMs));
  const Screenshot chart = openChart();
  keep(chart, "chart-1280x960");
  ASSERT_NE(chart.at(2, 2), platform::kPalette[1]) << "no chart";

  struct Move {
    int x, y;
    std::set<int> changed;  // the columns the cursor left and reached
  };
  const Move moves[] = {
      {700, 500, {}},          // into the window: no motion
      {680, 500, {638, 628}},  // ten chart pixels left
      {681, 500, {}},          // the same chart pixel
      {679, 500, {628, 627}},  // one to the left
      {679, 300, {}},          // up and down: the cursor stays
      {703, 300, {627, 639}},  // twelve to the right: beyond the last column of the chart
  };
  Screenshot before = chart;
  for (const Move& m : moves) {
    SCOPED_TRACE(::testing::Message() << "pointer at " << m.x << "," << m.y);
    display_.movePointer(m.x, m.y);
    if (!m.changed.empty()) changedFrom(before);
    const Screenshot after = settled();
    keep(after, "chart-at-" + std::to_string(m.x) + "-" + std::to_string(m.y));
    EXPECT_EQ(changedColumns(before, after), m.changed);
    before = after;
  }
}

TEST_F(WindowProgramTest, AtNineHundredRowsTheChartIsSmoothedIntoTheWholeWidth) {
  startProgram();
  display_.moveResize(window(), 0, 0, 1000, 900);
  Screenshot menu;
  ASSERT_TRUE(waitFor(
      [&] {
        menu = shotAtSize(1000, 900);
        return menu.width == 1000 && highlightRow(menu) == 10;
      },
      kWaitMs));
  const Screenshot chart = openChart();
  keep(chart, "chart-1000x900");
  // Black bands above and below, the chart's title (white on black) across the top of the
  // picture, and colours in between that are none of the palette's where pixels were blended.
  EXPECT_EQ(chart.at(500, 70), 0x000000u);
  EXPECT_EQ(chart.at(500, 830), 0x000000u);
  int white = 0, blended = 0;
  for (int y = 75; y < 825; ++y) {
    for (int x = 0; x < 1000; ++x) {
      const std::uint32_t p = chart.at(x, y);
      white += p == platform::kPalette[15];
      bool inPalette = false;
      for (std::uint32_t c : platform::kPalette) inPalette |= p == c;
      blended += !inPalette;
    }
  }
  EXPECT_GT(white, 1000);
  EXPECT_GT(blended, 1000);
}

// F11 makes the window fill the screen and F11 again gives it back, also where no window manager
// handles the requests: each time the picture fills the window as it is then, nothing of the
// picture before stays shifted in it.
TEST_F(WindowProgramTest, FullScreenAndBackShowThePictureFittedEachTime) {
  startProgram();
  display_.moveResize(window(), 0, 0, 800, 600);
  Screenshot before;
  ASSERT_TRUE(waitFor(
      [&] {
        before = shotAtSize(800, 600);
        return before.width == 800 && before.height == 600;
      },
      kWaitMs));
  before = settled();
  keep(before, "f11-before");
  for (const char* step : {"full screen", "back"}) {
    SCOPED_TRACE(step);
    display_.pressKey(window(), XK_F11);
    const bool full = std::string(step) == "full screen";
    Screenshot now;
    waitFor(
        [&] {
          now = shot();
          return full ? now.width == 1280 && now.height == 1024 : now.width == 800;
        },
        kWaitMs);
    now = settled();
    keep(now, full ? "f11-full" : "f11-back");
    if (full) {
      ASSERT_EQ(now.width, 1280);
      ASSERT_EQ(now.height, 1024);
      // 4:3 over the whole width: black bands of 32 rows above and below, blue corners.
      EXPECT_EQ(now.at(640, 31), 0x000000u);
      EXPECT_EQ(now.at(640, 992), 0x000000u);
      EXPECT_EQ(now.at(1, 33), platform::kPalette[1]);
      EXPECT_EQ(now.at(1278, 990), platform::kPalette[1]);
    } else {
      EXPECT_TRUE(now == before) << now.width << " x " << now.height;
    }
  }
}

}  // namespace
