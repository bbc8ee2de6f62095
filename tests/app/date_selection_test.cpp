#include "app/date_selection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/status_lines.h"
#include "calendar/calendar.h"
#include "places/place_database.h"
#include "platform/clock.h"
#include "platform/headless_backend.h"
#include "selection/selection_state.h"
#include "tests/screen_dump.h"
#include "tests/textui/toolkit_fixture.h"

namespace app {
namespace {

using textui::testing::DumpDirectory;
using textui::testing::ScreenDump;

// As ASCII these codes are H, P, M and K, so a typed capital can arrive as an arrow; the dialog
// case that types H expects it to move a week up.
constexpr int kUp = 72, kDown = 80, kRight = 77, kLeft = 75;
constexpr int kHighlight = 0x4E;
const std::string kRekey = " Out of Range, Rekey ";

// Day of 1994 counted from 1 for January 1.
int dayOfYear(int month, int day) { return calendar::dayOfYear({1994, month, day}) + 1; }
int monthLength(int month) { return calendar::monthLength(1994, month); }
int weekdayOfFirst(int month) { return calendar::weekday({1994, month, 1}); }

TEST(Calendar, ChoosingAMonthSetsTheWeekdayOfItsFirst) {
  const int expected[12] = {6, 2, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // 1994 January 1, 12:00 UTC, as a time stamp; the clock's own calendar agrees.
  constexpr std::int64_t kNewYearNoon = 8766LL * 86400 + 12 * 3600;
  for (int month = 0; month < 12; ++month) {
    selection::SelectionState state;
    state.firstWeekday = 9;
    selection::setMonth(state, month);
    EXPECT_EQ(state.month, month);
    EXPECT_EQ(state.firstWeekday, expected[month]) << calendar::monthNames[month];
    const std::int64_t first = kNewYearNoon + (dayOfYear(month, 1) - 1) * 86400LL;
    EXPECT_EQ(platform::clock::localTime(first).weekday, expected[month])
        << calendar::monthNames[month];
  }
}

struct StepCase {
  int arrow;
  CalendarDate from, to;
};

TEST(Calendar, StepsAtTheEdgesOfMonthsAndOfTheYear) {
  const StepCase cases[] = {
      {kRight, {0, 31}, {1, 1}},   {kLeft, {1, 1}, {0, 31}},     {kUp, {2, 3}, {1, 24}},
      {kDown, {11, 28}, {11, 31}}, {kRight, {11, 31}, {11, 31}}, {kDown, {11, 24}, {11, 31}},
      {kUp, {0, 7}, {0, 1}},       {kUp, {0, 8}, {0, 1}},        {kLeft, {0, 1}, {0, 1}},
      {kDown, {0, 25}, {1, 1}},    {kDown, {0, 24}, {0, 31}},    {kDown, {1, 22}, {2, 1}},
      {kUp, {3, 1}, {2, 25}},      {kLeft, {2, 1}, {1, 28}},     {kRight, {1, 28}, {2, 1}},
      {kRight, {5, 14}, {5, 15}},  {0x1C, {5, 14}, {5, 14}},
  };
  for (const StepCase& c : cases) {
    const CalendarDate to = calendarStep(1994, c.from, c.arrow);
    EXPECT_EQ(to.month, c.to.month) << c.arrow << " from " << c.from.month << "/" << c.from.day;
    EXPECT_EQ(to.day, c.to.day) << c.arrow << " from " << c.from.month << "/" << c.from.day;
  }
  // The months' lengths are those of the year given: 1996 has 29 February.
  const StepCase leapCases[] = {
      {kRight, {1, 28}, {1, 29}}, {kRight, {1, 29}, {2, 1}}, {kLeft, {2, 1}, {1, 29}},
      {kDown, {1, 22}, {1, 29}},  {kUp, {2, 7}, {1, 29}},    {kDown, {1, 23}, {2, 1}},
  };
  for (const StepCase& c : leapCases) {
    const CalendarDate to = calendarStep(1996, c.from, c.arrow);
    EXPECT_EQ(to.month, c.to.month) << c.arrow << " from " << c.from.month << "/" << c.from.day;
    EXPECT_EQ(to.day, c.to.day) << c.arrow << " from " << c.from.month << "/" << c.from.day;
  }
}

// Every arrow from every day of the year: a week or a day along the year, held at its ends.
TEST(Calendar, StepsWalkTheWholeYearAndNeverLeaveIt) {
  const int lastDay = dayOfYear(11, 31);
  for (int month = 0; month < 12; ++month) {
    for (int day = 1; day <= monthLength(month); ++day) {
      const int from = dayOfYear(month, day);
      const struct {
        int arrow, expected;
      } moves[] = {{kUp, from > 7 ? from - 7 : 1},
                   {kDown, std::min(from + 7, lastDay)},
                   {kRight, std::min(from + 1, lastDay)},
                   {kLeft, std::max(from - 1, 1)}};
      for (const auto& move : moves) {
        const CalendarDate to = calendarStep(1994, {month, day}, move.arrow);
        ASSERT_GE(to.month, 0);
        ASSERT_LE(to.month, 11);
        ASSERT_GE(to.day, 1);
        ASSERT_LE(to.day, monthLength(to.month));
        EXPECT_EQ(dayOfYear(to.month, to.day), move.expected)
            << move.arrow << " from " << month << "/" << day;
      }
    }
  }
}

struct TodayCase {
  const char* today;
  int year, month, day;
};

TEST(Calendar, TodayIsKeptInsideTheMonthsOfTheRecordsYear) {
  const TodayCase cases[] = {
      {"02-29", 1994, 1, 28},  {"04-31", 1994, 3, 30}, {"02-28", 1994, 1, 28},
      {"12-31", 1994, 11, 31}, {"03-01", 1994, 2, 1},  {"02-29", 2028, 1, 29},
  };
  for (const TodayCase& c : cases) {
    SCOPED_TRACE(std::string(c.today) + " in " + std::to_string(c.year));
    setenv("BITELINE_TODAY", c.today, 1);
    selection::SelectionState chosen;
    ASSERT_TRUE(selection::setYear(chosen, c.year));
    setDateToToday(chosen);
    EXPECT_EQ(chosen.year, c.year);
    EXPECT_EQ(chosen.month, c.month);
    EXPECT_EQ(chosen.day, c.day);
    EXPECT_EQ(chosen.firstWeekday, calendar::weekday({c.year, c.month, 1}));
  }
  unsetenv("BITELINE_TODAY");
}

struct MoveCase {
  const char* name;
  CalendarDate from;
  const char* keys;
  const char* monthLine;  // of the calendar after the keys
  int row, column;        // the highlighted cell
  const char* field;
  CalendarDate chosen;  // after Enter
  int year = 1994;      // after the keys
};

// The five steps of the ratings: below 45, 45-54, 55-64, 65-74, 75 and above (a peak over the
// top of the curve's scale too).
TEST(Calendar, RatingsFallIntoFiveSteps) {
  const std::pair<int, int> cases[] = {{0, 0},  {44, 0}, {45, 1}, {54, 1}, {55, 2},
                                       {64, 2}, {65, 3}, {74, 3}, {75, 4}, {101, 4}};
  for (const auto& [rating, step] : cases) EXPECT_EQ(ratingStep(rating), step) << rating;
}

// The dialog over a screen like the main one: blue background, the menu colours of the shell
// and the selection status lines of the first place.
class DateDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    textui::testing::resetToolkit();
    textui::clearScreen(textui::setTextColor(0x1E));
    textui::setMenuColors(0x70, 0x6E, kHighlight);
    ASSERT_EQ(places::applySelection(chosen_), 0);
  }
  void TearDown() override { textui::testing::resetToolkit(); }

  void start(int month, int day) {
    selection::setMonth(chosen_, month);
    chosen_.day = static_cast<std::int16_t>(day);
  }
  // Runs the dialog on the keys; `dump NAME` in them dumps into the test's directory.
  void run(std::string keys) {
    for (std::size_t at = keys.find("dump "); at != std::string::npos;
         at = keys.find("dump ", at + 1))
      keys.insert(at + 5, dumps_ / "");
    auto backend = platform::makeScriptedBackend(keys);
    ASSERT_NE(backend, nullptr) << keys;
    platform::HeadlessBackend* raw = backend.get();
    platform::installBackend(std::move(backend));
    pickDate(chosen_, look_);
    EXPECT_TRUE(raw->exhausted()) << "the dialog ended before its last key";
  }
  ScreenDump dump(const std::string& name) {
    ScreenDump screen = ScreenDump::load(dumps_ / name);
    EXPECT_TRUE(screen.complete()) << name;
    return screen;
  }
  // The cells of the calendar's days drawn highlighted.
  static std::vector<std::pair<int, int>> highlighted(const ScreenDump& screen) {
    std::vector<std::pair<int, int>> cells;
    for (int row = 14; row <= 19; ++row)
      for (int column = 49; column <= 70; ++column)
        if (screen.attribute(row, column) == kHighlight) cells.emplace_back(row, column);
    return cells;
  }

  // Runs the keys of a case from its date in 1994, dumps the calendar and takes the day.
  void expectMove(const MoveCase& c) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(selection::setYear(chosen_, 1994));
    start(c.from.month, c.from.day);
    run(std::string(c.keys) + " dump moved Enter");
    const ScreenDump screen = dump("moved");
    EXPECT_EQ(chosen_.year, c.year);
    EXPECT_EQ(screen.text(12, 49, 70), c.monthLine);
    EXPECT_EQ(highlighted(screen),
              (std::vector<std::pair<int, int>>{{c.row, c.column}, {c.row, c.column + 1}}));
    EXPECT_EQ(screen.text(12, 41, 42), c.field);
    EXPECT_EQ(screen.cursorColumn, 41);
    EXPECT_EQ(chosen_.month, c.chosen.month);
    EXPECT_EQ(chosen_.day, c.chosen.day);
    EXPECT_EQ(chosen_.firstWeekday, calendar::weekday({c.year, c.chosen.month, 1}));
  }

  // The record the dialog is handed, and the calendar's look.
  selection::SelectionState chosen_;
  CalendarLook look_ = CalendarLook::plain;
  DumpDirectory dumps_;
};

struct CalendarCase {
  int month;
  std::vector<std::string> lines;  // rows 12-19, columns 49-70
};

TEST_F(DateDialog, CalendarsOfJanuaryFebruaryAndMay) {
  const CalendarCase cases[] = {
      {0,
       {"       January        ", " Su Mo Tu We Th Fr Sa ", "                    1 ",
        "  2  3  4  5  6  7  8 ", "  9 10 11 12 13 14 15 ", " 16 17 18 19 20 21 22 ",
        " 23 24 25 26 27 28 29 ", " 30 31                "}},
      {1,
       {"       February       ", " Su Mo Tu We Th Fr Sa ", "        1  2  3  4  5 ",
        "  6  7  8  9 10 11 12 ", " 13 14 15 16 17 18 19 ", " 20 21 22 23 24 25 26 ",
        " 27 28                ", "                      "}},
      {4,
       {"         May          ", " Su Mo Tu We Th Fr Sa ", "  1  2  3  4  5  6  7 ",
        "  8  9 10 11 12 13 14 ", " 15 16 17 18 19 20 21 ", " 22 23 24 25 26 27 28 ",
        " 29 30 31             ", "                      "}},
  };
  for (const CalendarCase& c : cases) {
    SCOPED_TRACE(calendar::monthNames[c.month]);
    start(c.month, 9);
    run("dump calendar Esc Esc");
    const ScreenDump screen = dump("calendar");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(screen.text(12 + i, 49, 70), c.lines[i]) << 12 + i;
    EXPECT_EQ(screen.text(11, 48, 71), "\xDA" + std::string(22, '\xC4') + "\xBF");
    EXPECT_EQ(screen.text(20, 48, 71), "\xC0" + std::string(22, '\xC4') + "\xD9");
    EXPECT_EQ(screen.attribute(20, 60), 0x6E);
    EXPECT_EQ(screen.attribute(21, 60), 0x07) << "shadowed";
    EXPECT_EQ(screen.attribute(15, 72), 0x07) << "shadowed";
    EXPECT_EQ(screen.attribute(13, 49), 0x70);
    EXPECT_EQ(screen.attribute(19, 70), 0x70);

    // The 9th highlighted, the rest in the normal colours.
    const int cell = weekdayOfFirst(c.month) + 8;
    const int row = 14 + cell / 7, column = 50 + cell % 7 * 3;
    EXPECT_EQ(screen.text(row, column, column + 1), " 9");
    EXPECT_EQ(highlighted(screen),
              (std::vector<std::pair<int, int>>{{row, column}, {row, column + 1}}));

    // The prompt and its field, with the cursor at the field's start.
    EXPECT_EQ(screen.text(11, 12, 44), "\xD5" + std::string(31, '\xCD') + "\xB8");
    EXPECT_EQ(screen.text(12, 12, 44), "\xB3  Enter the beginning day:  9  \xB3");
    EXPECT_EQ(screen.attribute(12, 15), 0x70);
    EXPECT_EQ(screen.attribute(12, 41), 0x6F);
    EXPECT_EQ(screen.attribute(12, 42), 0x6F);
    EXPECT_EQ(screen.attribute(12, 43), 0x70);
    EXPECT_EQ(screen.attribute(14, 40), 0x07) << "the prompt is shadowed";
    EXPECT_EQ(screen.cursorRow, 12);
    EXPECT_EQ(screen.cursorColumn, 41);
    EXPECT_TRUE(screen.cursorVisible);

    // The month menu with the shown month highlighted.
    EXPECT_EQ(screen.text(5, 8, 29),
              "\xD6\xC4\xC4\xC4\xC4\xB6 Month ? \xC7\xC4\xC4\xC4\xC4\xC4\xB7");
    EXPECT_EQ(screen.attribute(6 + c.month, 20), kHighlight);
  }
}

// The arrows, the mouse and typed capitals move the highlight; Enter takes its day.
const MoveCase kArrowCases[] = {
    {"Right on January 31", {0, 31}, "Right", "       February       ", 14, 56, " 1", {1, 1}},
    {"Left on February 1", {1, 1}, "Left", "       January        ", 19, 53, "31", {0, 31}},
    {"Up from March 3", {2, 3}, "Up", "       February       ", 17, 62, "24", {1, 24}},
    {"Down from December 28", {11, 28}, "Down", "       December       ", 18, 68, "31", {11, 31}},
    {"Right on December 31",
     {11, 31},
     "Right Right",
     "       December       ",
     18,
     68,
     "31",
     {11, 31}},
    {"Up in the first week of January",
     {0, 5},
     "Up",
     "       January        ",
     14,
     68,
     " 1",
     {0, 1}},
    {"the mouse moves right",
     {0, 10},
     "mouse 31 0",
     "       January        ",
     16,
     56,
     "11",
     {0, 11}},
    {"a typed capital moves up", {0, 17}, "\"H\"", "       January        ", 16, 53, "10", {0, 10}},
    {"Enter without arrows", {5, 15}, "", "         June         ", 16, 59, "15", {5, 15}},
};

TEST_F(DateDialog, ArrowsMoveTheHighlightAndEnterTakesIt) {
  for (const MoveCase& c : kArrowCases) expectMove(c);
}

// PgUp and PgDn step the year with the month and day kept; the calendar names the year when it
// is not 1994 and lays the month out in it.
const MoveCase kPageCases[] = {
    {"PgDn to 1995", {0, 31}, "PgDn", "     January 1995     ", 18, 56, "31", {0, 31}, 1995},
    {"PgUp and PgDn back",
     {0, 31},
     "PgUp PgDn",
     "       January        ",
     19,
     53,
     "31",
     {0, 31},
     1994},
    // 1996 has 29 February: a Thursday, in the fifth week row.
    {"into a leap year",
     {1, 28},
     "PgDn PgDn Right",
     "    February 1996     ",
     18,
     62,
     "29",
     {1, 29},
     1996},
    {"29 February becomes the 28th",
     {1, 28},
     "PgDn PgDn Right PgDn",
     "    February 1997     ",
     18,
     65,
     "28",
     {1, 28},
     1997},
    // Arrows keep their rules within the year: December 31 stays December 31.
    {"the end of another year",
     {11, 31},
     "PgDn Right Down",
     "    December 1995     ",
     19,
     50,
     "31",
     {11, 31},
     1995},
    {"a typed capital I is no PgUp",
     {5, 15},
     "\"I\"",
     "         June         ",
     16,
     59,
     "15",
     {5, 15},
     1994},
};

TEST_F(DateDialog, PageKeysStepTheYear) {
  for (const MoveCase& c : kPageCases) expectMove(c);

  // Held at the ends of the range.
  ASSERT_TRUE(selection::setYear(chosen_, 2099));
  start(11, 31);
  run("PgDn dump last Enter");
  EXPECT_EQ(chosen_.year, 2099);
  EXPECT_EQ(dump("last").text(12, 49, 70), "    December 2099     ");
  ASSERT_TRUE(selection::setYear(chosen_, 1901));
  start(0, 1);
  run("PgUp Enter");
  EXPECT_EQ(chosen_.year, 1901);

  // Esc in the month menu puts the year back too.
  ASSERT_TRUE(selection::setYear(chosen_, 1994));
  start(5, 15);
  run("PgDn PgDn Esc Esc");
  EXPECT_EQ(chosen_.year, 1994);
  EXPECT_EQ(chosen_.month, 5);
  EXPECT_EQ(chosen_.day, 15);
}

// With the days coloured by their ratings the keys do what they do in the plain calendar, the
// texts are the same and the highlight is the only cell in its colours.
TEST_F(DateDialog, RatingsKeepTheKeysTheTextsAndTheHighlight) {
  look_ = CalendarLook::ratings;
  for (const MoveCase& c : kArrowCases) expectMove(c);
  for (const MoveCase& c : kPageCases) expectMove(c);
}

TEST_F(DateDialog, TypedDaysAreCheckedAgainstTheMonthShown) {
  start(3, 12);  // April
  run("\"31\" Enter dump above \"0\" Enter dump below \"30\" Enter");
  for (const char* name : {"above", "below"}) {
    SCOPED_TRACE(name);
    const ScreenDump screen = dump(name);
    // Centred on the prompt's bottom frame line, columns 12-44.
    EXPECT_EQ(screen.text(13, 18, 38), kRekey);
    EXPECT_EQ(screen.text(12, 41, 42), "12") << "the field starts again from the day";
    EXPECT_EQ(screen.text(12, 49, 70), "        April         ");
  }
  EXPECT_EQ(chosen_.month, 3);
  EXPECT_EQ(chosen_.day, 30);

  start(0, 30);
  run("Right Right \"31\" Enter dump february \"28\" Enter");
  EXPECT_EQ(dump("february").text(13, 18, 38), kRekey) << "31 is checked against February";
  EXPECT_EQ(chosen_.month, 1);
  EXPECT_EQ(chosen_.day, 28);
}

TEST_F(DateDialog, AfterARekeyTheFieldShowsTheHighlightedDayAndEnterTakesIt) {
  // June 21; Right, Down, Down highlight July 6; 32 is refused.
  start(5, 21);
  run("Right Down Down \"32\" Enter dump rekeyed Enter");
  const ScreenDump screen = dump("rekeyed");
  EXPECT_EQ(screen.text(13, 18, 38), kRekey);
  EXPECT_EQ(screen.text(12, 49, 70), "         July         ");
  EXPECT_EQ(highlighted(screen), (std::vector<std::pair<int, int>>{{15, 59}, {15, 60}}));
  EXPECT_EQ(screen.text(12, 41, 42), "6 ") << "the field shows the highlighted day";
  EXPECT_EQ(screen.cursorColumn, 41);
  EXPECT_EQ(chosen_.month, 6);
  EXPECT_EQ(chosen_.day, 6) << "Enter takes the day shown";
}

TEST_F(DateDialog, EscInTheDayEntryGoesBackToTheMonthMenu) {
  start(0, 31);
  run("Right Right Esc dump menu Esc");
  const ScreenDump menu = dump("menu");
  EXPECT_EQ(menu.attribute(7, 10), kHighlight) << "February, where the calendar was";
  EXPECT_NE(menu.attribute(6, 10), kHighlight);
  EXPECT_NE(menu.text(13, 49, 70), " Su Mo Tu We Th Fr Sa ") << "the calendar is closed";
  EXPECT_EQ(chosen_.month, 0) << "Esc in the menu puts back the date of the start";
  EXPECT_EQ(chosen_.day, 31);
  EXPECT_EQ(chosen_.firstWeekday, 6);

  // Another month from the menu: the day is cut to its length.
  start(0, 31);
  run("Esc \"d\" dump april Enter");
  const ScreenDump april = dump("april");
  EXPECT_EQ(april.text(12, 49, 70), "        April         ");
  EXPECT_EQ(april.text(12, 41, 42), "30");
  EXPECT_EQ(highlighted(april), (std::vector<std::pair<int, int>>{{18, 68}, {18, 69}}));
  EXPECT_EQ(chosen_.month, 3);
  EXPECT_EQ(chosen_.day, 30);
  EXPECT_EQ(chosen_.firstWeekday, 5);

  // A month menu chosen twice keeps the day the highlight moved to.
  start(4, 20);
  run("Down Esc Enter Enter");
  EXPECT_EQ(chosen_.month, 4);
  EXPECT_EQ(chosen_.day, 27);
}

TEST_F(DateDialog, LeavesTheScreenAndTheWindowsAsItFoundThem) {
  const char* items[] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"};
  const int mainMenu = textui::createMenu(7, 18, "\xB9 Main \xCC", items, textui::kDoubleFrame);
  ASSERT_NE(mainMenu, -1);
  const char* const scripts[] = {
      "Enter",
      "Right Left Enter",
      "Down Down Esc Esc",
      "\"31\" Enter Esc Esc",
      "\"31\" Enter \"30\" Enter",
      "Esc \"b\" Esc Esc",
  };
  for (const char* keys : scripts) {
    SCOPED_TRACE(keys);
    start(3, 30);
    showSelectionStatus(chosen_);
    const auto before = platform::textScreen().cells;
    const int windows = textui::openWindowCount();
    run(keys);
    EXPECT_EQ(chosen_.month, 3);
    EXPECT_EQ(chosen_.day, 30);
    EXPECT_EQ(textui::openWindowCount(), windows);
    EXPECT_EQ(textui::currentWindow(), textui::menuRecord(mainMenu).window);
    EXPECT_EQ(textui::menuRecord(mainMenu + 1).itemCount, 0) << "the month menu is closed";
    EXPECT_TRUE(platform::textScreen().cells == before);
  }
}

TEST_F(DateDialog, EndsByShowingTheNewDateInTheStatusLine) {
  start(5, 15);
  showSelectionStatus(chosen_);
  run("Down Down Enter");
  const platform::TextScreen& screen = platform::textScreen();
  std::string row;
  for (int column = 0; column < 80; ++column)
    row += static_cast<char>(screen.at(2, column).character);
  EXPECT_NE(row.find(" on June 29, 1994 "), std::string::npos) << row;
}

}  // namespace
}  // namespace app
