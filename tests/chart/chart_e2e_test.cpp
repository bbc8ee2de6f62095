// The chart screen in the real program, run on the headless display with scripts: the menu is
// back as it was after the chart, whether it was left by a key or by Ctrl-Break.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/program_run.h"

namespace {

using biteline::testing::lines;
using biteline::testing::readFile;
using biteline::testing::RunResult;
using biteline::testing::TempDirectory;

class ChartProgram : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.created()); }

  RunResult run(const std::string& script, const char* adapter = "vga") {
    std::ofstream(dir_ / "script.txt") << script << '\n';
    return biteline::testing::runProgram(
        {.directory = dir_.path(),
         .set = {{"BITELINE_DISPLAY", "headless"},
                 {"BITELINE_SCRIPT", (dir_ / "script.txt").string()},
                 {"BITELINE_TODAY", "06-21"},
                 {"BITELINE_GRAPHICS", adapter}},
         .unset = {"BITELINE_EXIT_DUMP", "BITELINE_MONO", "TZ"}});
  }

  std::string file(const std::string& name) const { return readFile(dir_ / name); }

  // The menu screen after the chart is the one before it, but for the highlight, which has
  // moved from item C to item A.
  void expectMenuRestored(const std::string& before, const std::string& after) {
    EXPECT_EQ(file(after + ".txt"), file(before + ".txt"));
    const std::vector<std::string> a = lines(file(before + ".attr"));
    const std::vector<std::string> b = lines(file(after + ".attr"));
    ASSERT_EQ(a.size(), 25u);
    ASSERT_EQ(b.size(), 25u);
    for (int row = 0; row < 25; ++row) {
      if (row == 8 || row == 10) continue;  // items A and C
      EXPECT_EQ(b[row], a[row]) << "row " << row;
    }
    EXPECT_EQ(b[8], a[10]);
    EXPECT_EQ(b[10], a[8]);
    EXPECT_NE(a[8], a[10]);
  }

  TempDirectory dir_{"biteline-chart"};
};

TEST_F(ChartProgram, CursorAndTwoPanelSwitchesThenEscBackToTheMenu) {
  const RunResult r = run(
      "dump before \"C\" dump chart Left Left Left dump moved \"T\" dump other \"T\" dump again "
      "Esc dump after Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  expectMenuRestored("before", "after");
  const std::string chart = file("chart.png");
  ASSERT_FALSE(chart.empty());
  EXPECT_NE(file("moved.png"), chart);  // the cursor moved and shows its time
  EXPECT_NE(file("other.png"), chart);  // the other panel
  EXPECT_EQ(file("again.png"), chart);  // the first panel again, cursor back at 638
}

TEST_F(ChartProgram, CtrlBreakReturnsToTheMenu) {
  // The headless display hands a break to the first keyboard check that does not wait once the
  // keys before it are read: right after C that is the chart pass at work; a dump holds it back
  // until the chart's key loop waits.
  for (const char* keys :
       {"\"C\" break", "\"C\" dump x break", "\"C\" Left \"T\" dump x Right break"}) {
    SCOPED_TRACE(keys);
    const RunResult r = run(std::string("dump before ") + keys + " dump after Esc");
    ASSERT_EQ(r.status, 0) << r.err;
    expectMenuRestored("before", "after");
  }
}

TEST_F(ChartProgram, MouseFarPastBothEdgesAndAButtonLeave) {
  const RunResult r =
      run("dump before \"C\" mouse -100000 0 mouse -100000 0 Left mouse 100000 0 mouse 100000 0 "
          "mouse 100000 0 mouse 100000 0 Right dump far mouse -100000 0 click-left dump after Esc",
          "ega");
  ASSERT_EQ(r.status, 0) << r.err;
  expectMenuRestored("before", "after");
  EXPECT_FALSE(file("far.png").empty());
}

TEST_F(ChartProgram, GraphicsThatCannotStartEndTheProgram) {
  const RunResult r = run("\"C\" Esc", "hercules");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" Graphics System Error: Graphics hardware not detected\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
