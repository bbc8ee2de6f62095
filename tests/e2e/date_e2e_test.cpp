// The date dialog reached from the main menu of the real program, on the headless display.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/program_run.h"
#include "tests/screen_dump.h"

namespace {

using biteline::testing::TempDirectory;
using textui::testing::ScreenDump;

constexpr int kHighlight = 0x4E;

class DateE2e : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.created()); }

  // Runs the program in the dump directory with today fixed; returns its exit status.
  int run(const std::string& script, const char* today) {
    const std::string scriptPath = (dir_ / "script.txt").string();
    std::ofstream(scriptPath) << script << '\n';
    return biteline::testing::runProgram({.directory = dir_.path(),
                                          .set = {{"BITELINE_DISPLAY", "headless"},
                                                  {"BITELINE_SCRIPT", scriptPath},
                                                  {"BITELINE_TODAY", today}}})
        .status;
  }
  ScreenDump dump(const std::string& name) {
    ScreenDump screen = ScreenDump::load((dir_ / name).string());
    EXPECT_TRUE(screen.complete()) << name;
    return screen;
  }
  static bool rowHas(const ScreenDump& screen, int row, const std::string& text) {
    return screen.rows.at(row).find(text) != std::string::npos;
  }

  TempDirectory dir_{"biteline-date"};
};

TEST_F(DateE2e, LeapDayTodayThenTheCalendarIntoMarch) {
  ASSERT_EQ(run("dump start \"b\" dump calendar Right dump march Enter dump after Esc", "02-29"),
            0);

  EXPECT_TRUE(rowHas(dump("start"), 2, " on February 28, 1994 ")) << "1994 has no February 29";

  const ScreenDump calendar = dump("calendar");
  EXPECT_EQ(calendar.text(12, 49, 70), "       February       ");
  EXPECT_EQ(calendar.text(18, 50, 51), "27");
  EXPECT_EQ(calendar.text(18, 53, 54), "28");
  EXPECT_EQ(calendar.attribute(18, 53), kHighlight);
  EXPECT_EQ(calendar.text(12, 41, 42), "28");
  EXPECT_EQ(calendar.attribute(7, 10), kHighlight) << "February in the month menu";

  const ScreenDump march = dump("march");
  EXPECT_EQ(march.text(12, 49, 70), "        March         ");
  EXPECT_EQ(march.text(14, 49, 70), "        1  2  3  4  5 ");
  EXPECT_EQ(march.attribute(14, 56), kHighlight);
  EXPECT_EQ(march.attribute(18, 53), 0x70) << "the old highlight is gone";
  EXPECT_EQ(march.text(12, 41, 42), " 1");

  const ScreenDump after = dump("after");
  EXPECT_TRUE(rowHas(after, 2, " on March 1, 1994 "));
  EXPECT_TRUE(rowHas(after, 19, "Printer output")) << "the printer status line is redrawn";
  EXPECT_EQ(after.attribute(10, 20), kHighlight) << "the main menu goes on with item C";
  EXPECT_EQ(after.text(12, 62, 70), std::string(9, ' ')) << "the calendar is gone";
}

TEST_F(DateE2e, EscapingBothLevelsKeepsTheDate) {
  ASSERT_EQ(run("\"b\" Down Down Down Esc dump menu Esc dump after Esc", "06-15"), 0);
  EXPECT_EQ(dump("menu").attribute(12, 10), kHighlight) << "July, where the highlight went";
  const ScreenDump after = dump("after");
  EXPECT_TRUE(rowHas(after, 2, " on June 15, 1994 "));
  EXPECT_EQ(after.attribute(10, 20), kHighlight);
}

}  // namespace
