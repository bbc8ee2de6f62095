// The date dialog's calendar coloured by the days' ratings, in the real program on the headless
// display, checked against the ratings `biteline month --json` reports; its settings (the look,
// and the year kept between runs) in the settings file beside the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "calendar/calendar.h"
#include "tests/program_run.h"
#include "tests/screen_dump.h"

namespace {

namespace fs = std::filesystem;
using biteline::testing::Environment;
using biteline::testing::readFile;
using biteline::testing::RunResult;
using biteline::testing::TempDirectory;
using textui::testing::ScreenDump;

constexpr int kHighlight = 0x4E;
constexpr int kPlainDay = 0x70;
constexpr int kFrame = 0x6E;

// The steps as the README gives them: below 45, 45-54, 55-64, 65-74, 75 and above; their colours
// and their monochrome attributes.
int step(int rating) {
  return rating < 45 ? 0 : rating < 55 ? 1 : rating < 65 ? 2 : rating < 75 ? 3 : 4;
}
constexpr std::array<int, 5> kColours = {0x70, 0x30, 0x20, 0x60, 0x5F};
constexpr std::array<int, 5> kMonochrome = {0x70, 0x78, 0x07, 0x01, 0x09};
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The values of every "rating" member of a JSON text, in order.
std::vector<int> ratingsIn(const std::string& json) {
  std::vector<int> ratings;
  const std::string member = "\"rating\":";
  for (std::size_t at = json.find(member); at != std::string::npos; at = json.find(member, at + 1))
    ratings.push_back(std::stoi(json.substr(at + member.size())));
  return ratings;
}

// The screen cells of a day's number in the calendar of a month whose 1st falls on `first`.
std::pair<int, int> dayCell(int first, int day) {
  const int cell = first + day - 1;
  return {14 + cell / 7, 50 + cell % 7 * 3};
}

class CalendarE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.created());
    fs::create_directories(dir_ / "config" / "biteline");
  }

  RunResult run(const std::string& script, std::vector<std::string> args = {},
                Environment extra = {}) {
    const std::string scriptPath = (dir_ / "script.txt").string();
    std::ofstream(scriptPath) << script << '\n';
    Environment set = {{"BITELINE_DISPLAY", "headless"},
                       {"BITELINE_SCRIPT", scriptPath},
                       {"BITELINE_TODAY", "06-21"}};
    set.insert(set.end(), extra.begin(), extra.end());
    return biteline::testing::runProgram(
        {.directory = dir_.path(), .args = std::move(args), .set = std::move(set)});
  }
  // The ratings of a month as the command line reports them.
  std::vector<int> monthRatings(std::vector<std::string> args) {
    args.insert(args.begin(), "month");
    args.push_back("--json");
    const RunResult r = biteline::testing::runProgram({.directory = dir_.path(), .args = args});
    EXPECT_EQ(r.status, 0) << r.err;
    return ratingsIn(r.out);
  }
  ScreenDump dump(const std::string& name) {
    ScreenDump screen = ScreenDump::load((dir_ / name).string());
    EXPECT_TRUE(screen.complete()) << name;
    return screen;
  }
  fs::path profile() const { return dir_ / "config" / "biteline" / "userpro.fil"; }
  fs::path settingsFile() const { return dir_ / "config" / "biteline" / "settings"; }
  void writeSettings(const std::string& text) const {
    std::ofstream(settingsFile(), std::ios::binary) << text;
  }

  TempDirectory dir_{"biteline-calendar"};
};

struct ColourCase {
  const char* name;
  const char* profile;             // the place chosen
  std::vector<std::string> place;  // the same place for `month`
  std::vector<std::string> yearArgs;
  const char* keys;  // from the main menu to the calendar
  int year, month, highlighted;
  bool monochrome;
};

// Every day's two cells in the colours of its rating's step, the highlighted day in its own; the
// legend's labels in the steps' colours; the best day named on the bottom frame line.
TEST_F(CalendarE2e, TheDaysColoursFollowTheMonthsRatings) {
  const ColourCase cases[] = {
      {"the first place in June", "A A A", {"--place", "0/0/0"}, {}, "\"b\"", 1994, 5, 21, false},
      {"Boston Harbor, its tide, December 2027",
       "G C F",
       {"--place", "6/2/5"},
       {"--year", "2027"},
       "\"b\" Esc \"l\"",
       2027,
       11,
       21,
       false},
      {"an own place, February of a leap year after PgDn",
       "A O A",
       {"--at", "42.6667,-73.0833,6"},
       {"--year", "2003"},
       "\"b\" Esc \"b\" PgDn",
       2004,
       1,
       21,
       false},
      {"Gurnet Point on a monochrome display",
       "G E E",
       {"--place", "6/4/4"},
       {},
       "\"b\" Down",
       1994,
       5,
       28,
       true},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The place as three letters, then an own place.
    std::ofstream(profile()) << c.profile << "  46 LPT1        LAT    LON  TimeZone \n"
                             << "........NAME........ ##,## ###,## ##\n"
                             << "Far Lake             42,40  73,05  6\n";
    Environment extra;
    if (c.monochrome) extra.emplace_back("BITELINE_MONO", "1");
    const RunResult r = run(std::string(c.keys) + " dump calendar Esc Esc Esc", c.yearArgs, extra);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> monthArgs = c.place;
    char month[32];  // any two ints
    std::snprintf(month, sizeof month, "%04d-%02d", c.year, c.month + 1);
    monthArgs.insert(monthArgs.end(), {"--date", month});
    const std::vector<int> ratings = monthRatings(monthArgs);
    ASSERT_EQ(static_cast<int>(ratings.size()), calendar::monthLength(c.year, c.month));

    const ScreenDump screen = dump("calendar");
    const std::array<int, 5>& looks = c.monochrome ? kMonochrome : kColours;
    const int first = calendar::weekday({c.year, c.month, 1});
    std::vector<int> steps(5, 0);
    for (int day = 1; day <= static_cast<int>(ratings.size()); ++day) {
      const auto [row, column] = dayCell(first, day);
      const int expected =
          day == c.highlighted ? (c.monochrome ? 0x0F : kHighlight) : looks[step(ratings[day - 1])];
      EXPECT_EQ(screen.attribute(row, column), expected) << "day " << day;
      EXPECT_EQ(screen.attribute(row, column + 1), expected) << "day " << day;
      EXPECT_EQ(screen.attribute(row, column - 1), c.monochrome ? 0x70 : kPlainDay)
          << "the blank before day " << day;
      ++steps[step(ratings[day - 1])];
    }
    EXPECT_GE(std::count_if(steps.begin(), steps.end(), [](int n) { return n > 0; }), 3)
        << "a month that tells the steps apart";

    EXPECT_EQ(screen.text(11, 48, 71),
              "\xDA\xC4<45\xC4"
              "45+\xC4"
              "55+\xC4"
              "65+\xC4"
              "75+\xC4\xC4\xBF");
    for (int label = 0; label < 5; ++label)
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(screen.attribute(11, 50 + 4 * label + i), looks[label]) << "label " << label;
    EXPECT_EQ(screen.attribute(11, 53), c.monochrome ? 0x0F : kFrame);

    const auto best = std::max_element(ratings.begin(), ratings.end());
    const int bestDay = static_cast<int>(best - ratings.begin()) + 1;
    const std::string name =
        " Best: " + std::string(kWeekdays[calendar::weekday({c.year, c.month, bestDay})]) + " " +
        std::to_string(bestDay) + " (" + std::to_string(*best) + ") ";
    const std::string bottom = screen.text(20, 49, 70);
    const std::size_t at = bottom.find(name);
    ASSERT_NE(at, std::string::npos) << bottom;
    EXPECT_EQ(at, (22 - name.size()) / 2) << "centred";
    EXPECT_EQ(bottom.substr(0, at), std::string(at, '\xC4'));
  }
}

// calendar = plain in the file, or BITELINE_CALENDAR=plain, is the calendar as it always was;
// the environment comes before the file. Between the two looks only the calendar's day cells
// and its frame lines differ.
TEST_F(CalendarE2e, PlainIsTheCalendarAsItWasAndOnlyTheColoursDiffer) {
  const std::string keys = "\"b\" dump calendar Right dump moved PgDn dump year Enter Esc";
  struct LookCase {
    const char* file;
    const char* environment;
    bool plain;
  };
  const LookCase cases[] = {
      {"", "", false},
      {"calendar = plain\n", "", true},
      {"", "plain", true},
      {"calendar = Plain\n", "ratings", false},
      {"calendar = ratings\n", "PLAIN", true},
  };
  std::vector<std::string> plainShots, ratingShots;
  for (const LookCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + "/" + c.environment);
    fs::remove(settingsFile());
    if (*c.file) writeSettings(c.file);
    const RunResult r = run(keys, {"--year", "1994"}, {{"BITELINE_CALENDAR", c.environment}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string shots;
    for (const char* name : {"calendar", "moved", "year"})
      shots += readFile(dir_ / (std::string(name) + ".txt")) +
               readFile(dir_ / (std::string(name) + ".attr"));
    (c.plain ? plainShots : ratingShots).push_back(shots);

    const ScreenDump screen = dump("calendar");
    const int first = calendar::weekday({1994, 5, 1});
    int coloured = 0;
    for (int day = 1; day <= 30; ++day) {
      const auto [row, column] = dayCell(first, day);
      if (day != 21 && screen.attribute(row, column) != kPlainDay) ++coloured;
    }
    if (c.plain) {
      EXPECT_EQ(coloured, 0);
      EXPECT_EQ(screen.text(11, 48, 71), "\xDA" + std::string(22, '\xC4') + "\xBF");
      EXPECT_EQ(screen.text(20, 48, 71), "\xC0" + std::string(22, '\xC4') + "\xD9");
    } else {
      EXPECT_GT(coloured, 10);
    }
  }
  for (const std::string& shots : plainShots) EXPECT_TRUE(shots == plainShots[0]);
  for (const std::string& shots : ratingShots) EXPECT_TRUE(shots == ratingShots[0]);

  // The same screens cell by cell: the text differs only on the frame lines, the attributes only
  // there and on the days.
  fs::remove(settingsFile());
  for (const char* look : {"plain", "ratings"}) {
    ASSERT_EQ(
        run("\"b\" dump " + std::string(look) + " Esc Esc Esc", {}, {{"BITELINE_CALENDAR", look}})
            .status,
        0);
  }
  const ScreenDump plain = dump("plain"), ratings = dump("ratings");
  const int first = calendar::weekday({1994, 5, 1});
  std::vector<std::pair<int, int>> dayCells;
  for (int day = 1; day <= 30; ++day) {
    const auto [row, column] = dayCell(first, day);
    dayCells.emplace_back(row, column);
    dayCells.emplace_back(row, column + 1);
  }
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const bool frame = (row == 11 || row == 20) && column >= 49 && column <= 70;
      const bool day =
          std::find(dayCells.begin(), dayCells.end(), std::pair(row, column)) != dayCells.end();
      if (!frame) {
        EXPECT_EQ(plain.rows[row][column], ratings.rows[row][column]) << row << "," << column;
      }
      if (!frame && !day) {
        EXPECT_EQ(plain.attribute(row, column), ratings.attribute(row, column))
            << row << "," << column;
      }
    }
  }
  EXPECT_EQ(plain.cursorRow, ratings.cursorRow);
  EXPECT_EQ(plain.cursorColumn, ratings.cursorColumn);
}

// The year the user moves to is the next run's; --year comes first and is not kept; Esc in the
// month menu, which puts the year back, keeps nothing; the file's other lines stay.
TEST_F(CalendarE2e, TheYearSurvivesARestart) {
  writeSettings("# mine\r\nprintout = classic\r\nshade = dark\r\n");
  RunResult r = run("\"b\" PgDn PgDn Enter Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(settingsFile()),
            "# mine\r\nprintout = classic\r\nshade = dark\r\nyear = 1996\r\n");

  r = run("dump start Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dump("start").rows[2].find(" on June 21, 1996 "), std::string::npos);

  r = run("dump start \"b\" dump calendar Enter Esc", {"--year", "2031"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dump("start").rows[2].find(" on June 21, 2031 "), std::string::npos);
  EXPECT_EQ(dump("calendar").text(12, 49, 70), "      June 2031       ");
  EXPECT_NE(readFile(settingsFile()).find("year = 1996\r\n"), std::string::npos)
      << "--year is the run's alone";

  r = run("\"b\" PgUp PgUp PgUp Esc Esc Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(readFile(settingsFile()).find("year = 1996\r\n"), std::string::npos)
      << "Esc in the month menu put the year back";

  r = run("\"b\" PgUp Enter Esc", {"--year", "2031"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(settingsFile()),
            "# mine\r\nprintout = classic\r\nshade = dark\r\nyear = 2030\r\n");
  r = run("dump start Esc");
  EXPECT_NE(dump("start").rows[2].find(" on June 21, 2030 "), std::string::npos);

  // A run that never moves the year writes no settings file.
  fs::remove(settingsFile());
  ASSERT_EQ(run("\"b\" Right Enter Esc").status, 0);
  EXPECT_FALSE(fs::exists(settingsFile()));
}

// A bad BITELINE_CALENDAR stops the start with one line; a bad line in the file is one note and
// gives way to the default.
TEST_F(CalendarE2e, ABadCalendarValueGetsOneLine) {
  RunResult r = run("dump start Esc", {}, {{"BITELINE_CALENDAR", "rainbow"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "biteline: BITELINE_CALENDAR takes ratings or plain, not 'rainbow'\n");
  EXPECT_FALSE(fs::exists(dir_ / "start.txt")) << "the program did not start";

  struct FileCase {
    const char* text;
    const char* note;
    const char* startsOn;
  };
  const FileCase cases[] = {
      {"calendar = rainbow\n", "line 1 ignored: 'calendar = rainbow'", " on June 21, 1994 "},
      {"year = 2150\n", "line 1 ignored: 'year = 2150'", " on June 21, 1994 "},
      {"year = 2001\ncalendar\n", "line 2 ignored: 'calendar'", " on June 21, 2001 "},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.text);
    writeSettings(c.text);
    r = run("dump start \"b\" dump calendar Esc Esc Esc");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(settingsFile().string() + ", " + c.note), std::string::npos) << r.err;
    EXPECT_NE(dump("start").rows[2].find(c.startsOn), std::string::npos);
    EXPECT_EQ(dump("calendar").text(11, 50, 52), "<45") << "the ratings, by default";
    EXPECT_EQ(readFile(settingsFile()), c.text) << "the file stays as it was";
  }
}

}  // namespace
