// The date dialog reached from the main menu of the real program, on the headless display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/program_run.h"
#include "tests/screen_dump.h"

namespace {

using biteline::testing::TempDirectory;
using textui::testing::ScreenDump;

constexpr int kHighlight = 0x4E;

// Each test gets a fresh fixture and so its own directory, but the runs within one test share it,
// with the settings file among what they leave there. A year moved to in one run therefore carries
// into the next unless the test removes that file.
class DateE2e : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works without its directory.
  void SetUp() override { ASSERT_TRUE(dir_.created()); }

  // Runs the program in the dump directory with today fixed, its calendar plain (the days'
  // colours are calendar_e2e_test.cpp's); returns its exit status.
  int run(const std::string& script, const char* today, std::vector<std::string> args = {}) {
    return runWith(script, today, std::move(args)).status;
  }
  // For tests that also need the error text; run() keeps only the status.
  biteline::testing::RunResult runWith(const std::string& script, const char* today,
                                       std::vector<std::string> args) {
    const std::string scriptPath = (dir_ / "script.txt").string();
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the program starts. Each run overwrites the previous script.
    std::ofstream(scriptPath) << script << '\n';
    return biteline::testing::runProgram({.directory = dir_.path(),
                                          .args = std::move(args),
                                          .set = {{"BITELINE_DISPLAY", "headless"},
                                                  {"BITELINE_SCRIPT", scriptPath},
                                                  {"BITELINE_TODAY", today},
                                                  {"BITELINE_CALENDAR", "plain"}}});
  }
  // Loads a screen by the name the script gave to its dump command. The check is an EXPECT because
  // an ASSERT cannot be used in a function that returns a value.
  ScreenDump dump(const std::string& name) {
    ScreenDump screen = ScreenDump::load((dir_ / name).string());
    EXPECT_TRUE(screen.complete()) << name;
    return screen;
  }
  // at() throws on a row the dump lacks, where plain indexing would be undefined.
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
  // February 1, 1994 is a Tuesday, so with Sunday as column 0 the 28th is cell 2 + 27 = 29: week
  // row 14 + 29 / 7 = 18, column 50 + 3 * (29 % 7) = 53.
  EXPECT_EQ(calendar.text(18, 50, 51), "27");
  EXPECT_EQ(calendar.text(18, 53, 54), "28");
  EXPECT_EQ(calendar.attribute(18, 53), kHighlight);
  EXPECT_EQ(calendar.text(12, 41, 42), "28");
  EXPECT_EQ(calendar.attribute(7, 10), kHighlight) << "February in the month menu";

  const ScreenDump march = dump("march");
  // The title is centred in 22 columns, with the odd blank on the right: March leaves 17, split 8
  // and 9.
  EXPECT_EQ(march.text(12, 49, 70), "        March         ");
  EXPECT_EQ(march.text(14, 49, 70), "        1  2  3  4  5 ");
  EXPECT_EQ(march.attribute(14, 56), kHighlight);
  // February has exactly four weeks here, so March 28 now stands in the cell February 28 had, and
  // only the attribute can show that the highlight moved.
  EXPECT_EQ(march.attribute(18, 53), 0x70) << "the old highlight is gone";
  EXPECT_EQ(march.text(12, 41, 42), " 1");

  const ScreenDump after = dump("after");
  EXPECT_TRUE(rowHas(after, 2, " on March 1, 1994 "));
  EXPECT_TRUE(rowHas(after, 19, "Printer output")) << "the printer status line is redrawn";
  EXPECT_EQ(after.attribute(10, 20), kHighlight) << "the main menu goes on with item C";
  EXPECT_EQ(after.text(12, 62, 70), std::string(9, ' ')) << "the calendar is gone";
}

TEST_F(DateE2e, EscapingBothLevelsKeepsTheDate) {
  // Down moves a week: June 15, 22, 29, then July 6, which takes the month menu along to July. The
  // first Esc returns to that menu, the second leaves it and restores June 15.
  ASSERT_EQ(run("\"b\" Down Down Down Esc dump menu Esc dump after Esc", "06-15"), 0);
  EXPECT_EQ(dump("menu").attribute(12, 10), kHighlight) << "July, where the highlight went";
  const ScreenDump after = dump("after");
  EXPECT_TRUE(rowHas(after, 2, " on June 15, 1994 "));
  EXPECT_EQ(after.attribute(10, 20), kHighlight);
}

// The year as a setting of the run: the status line, the calendar and PgUp/PgDn follow it.
TEST_F(DateE2e, TheYearSettingAndThePageKeys) {
  ASSERT_EQ(run("dump start \"b\" dump calendar PgDn dump next Enter dump after Esc", "02-29",
                {"--year", "2028"}),
            0);
  EXPECT_TRUE(rowHas(dump("start"), 2, " on February 29, 2028 ")) << "2028 has February 29";
  const ScreenDump calendar = dump("calendar");
  EXPECT_EQ(calendar.text(12, 49, 70), "    February 2028     ");
  EXPECT_EQ(calendar.text(14, 49, 70), "        1  2  3  4  5 ");
  EXPECT_EQ(calendar.text(18, 49, 70), " 27 28 29             ");
  // February 1, 2028 is again a Tuesday, so the 29th is cell 30, at column 50 + 3 * 2 = 56.
  EXPECT_EQ(calendar.attribute(18, 56), kHighlight);
  const ScreenDump next = dump("next");
  EXPECT_EQ(next.text(12, 49, 70), "    February 2029     ");
  // February 1, 2029 is a Thursday, which puts the 28th in cell 31, one column group further
  // right.
  EXPECT_EQ(next.attribute(18, 59), kHighlight) << "29 February 2028 becomes the 28th";
  EXPECT_EQ(next.text(12, 41, 42), "28");
  EXPECT_TRUE(rowHas(dump("after"), 2, " on February 28, 2029 "));

  // The clock's year; and the first page key of a run without the setting leaves 1994.
  ASSERT_EQ(run("dump start Esc", "2031-05-04", {"--year=now"}), 0);
  EXPECT_TRUE(rowHas(dump("start"), 2, " on May 4, 2031 "));
  // The year moved to above is kept in the settings file for the next start: without it, 1994.
  std::filesystem::remove(dir_ / "config" / "biteline" / "settings");
  // PgUp from 1994 gives 1993. With the settings file still there the run would start from 2029
  // and end in 2028.
  ASSERT_EQ(run("\"b\" PgUp Enter dump after Esc", "06-15"), 0);
  EXPECT_TRUE(rowHas(dump("after"), 2, " on June 15, 1993 "));
}

TEST_F(DateE2e, AYearOutsideTheRangeGetsOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* today;
    const char* message;
  };
  // The range holds for a year from the clock as well as a typed one, while a two-digit year fails
  // on its form before any range matters.
  const Case cases[] = {
      {{"--year", "1900"}, "06-15", "biteline: the year 1900 lies outside 1901-2099\n"},
      {{"--year", "now"}, "2100-01-01", "biteline: the year 2100 lies outside 1901-2099\n"},
      {{"--year", "26"}, "06-15", "biteline: the year '26' is not of the form YYYY or now\n"},
      {{"--year"}, "06-15", "biteline: option --year needs a value (see biteline --help)\n"},
  };
  for (const Case& c : cases) {
    const biteline::testing::RunResult r = runWith("dump start Esc", c.today, c.args);
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the message
    // tells which case failed.
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err, c.message);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "start")) << "the program did not start";
  }
}

}  // namespace
