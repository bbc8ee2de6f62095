// The date dialog reached from the main menu of the real program, on the headless display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/textui/screen_dump.h"

namespace {

namespace fs = std::filesystem;
using textui::testing::DumpDirectory;
using textui::testing::ScreenDump;

constexpr int kHighlight = 0x4E;

class DateE2e : public ::testing::Test {
 protected:
  // Runs the program in the dump directory with today fixed; returns its exit status.
  int run(const std::string& script, const char* today) {
    const std::string scriptPath = dir_ / "script.txt";
    std::ofstream(scriptPath) << script << '\n';
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(fs::path(scriptPath).parent_path().c_str()) != 0) _exit(120);
      const int out = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(121);
      setenv("BITELINE_DISPLAY", "headless", 1);
      setenv("BITELINE_SCRIPT", scriptPath.c_str(), 1);
      setenv("BITELINE_TODAY", today, 1);
      execl(BITELINE_BINARY, "biteline", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  ScreenDump dump(const std::string& name) {
    ScreenDump screen = ScreenDump::load(dir_ / name);
    EXPECT_TRUE(screen.complete()) << name;
    return screen;
  }
  static bool rowHas(const ScreenDump& screen, int row, const std::string& text) {
    return screen.rows.at(row).find(text) != std::string::npos;
  }

  DumpDirectory dir_;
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
