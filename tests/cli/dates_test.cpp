// The words of --date read against a fixed today: the days counted from it, the next weekday,
// MM-DD of this year or of --year, the months, and the one-line messages for what is refused.
#include "cli/dates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace cli {
namespace {

// Thursday, the last day of 2026: the steps over the year's end are near.
constexpr calendar::Date kToday{2026, 11, 31};

TEST(DayFromWords, CountsFromToday) {
  struct Case {
    const char* text;
    int year;  // --year, 0 for none
    calendar::Date expected;
  };
  const Case cases[] = {
      {"today", 0, kToday},
      {"TODAY", 0, kToday},
      {"tomorrow", 0, {2027, 0, 1}},
      {"+1", 0, {2027, 0, 1}},
      {"+0", 0, kToday},
      {"-1", 0, {2026, 11, 30}},
      {"+60", 0, {2027, 2, 1}},  // 31 of January, 28 of February
      {"-365", 0, {2025, 11, 31}},
      {"thu", 0, kToday},  // today is a Thursday: today counts
      {"fri", 0, {2027, 0, 1}},
      {"sat", 0, {2027, 0, 2}},
      {"Saturday", 0, {2027, 0, 2}},
      {"wed", 0, {2027, 0, 6}},  // yesterday's weekday is six days on
      {"sun", 0, {2027, 0, 3}},
      {"01-09", 0, {2026, 0, 9}},  // MM-DD: the year of today
      {"01-09", 2027, {2027, 0, 9}},
      {"02-29", 2028, {2028, 1, 29}},
      {"2027-06-21", 0, {2027, 5, 21}},
      {"2027-06-21", 2027, {2027, 5, 21}},
  };
  for (const Case& c : cases) {
    calendar::Date date;
    std::string error;
    ASSERT_TRUE(dayFromWords(c.text, {kToday, c.year}, &date, &error)) << c.text << ": " << error;
    EXPECT_EQ(date, c.expected) << c.text << " --year " << c.year;
  }
}

TEST(DayFromWords, RefusesWithTheValueAndTheForms) {
  struct Case {
    const char* text;
    int year;
    std::string message;
  };
  const std::string forms = kDayForms;
  const Case cases[] = {
      {"yesterdays", 0, "the date 'yesterdays' is not one of " + forms},
      {"sa", 0, "the date 'sa' is not one of " + forms},  // too short for a weekday
      {"+", 0, "the date '+' is not one of " + forms},
      {"+1d", 0, "the date '+1d' is not one of " + forms},
      {"2026/06/21", 0, "the date '2026/06/21' is not one of " + forms},
      {"02-29", 0, "the date 02-29 does not exist in 2026"},
      {"2100-01-01", 0, "the date 2100-01-01 lies outside the years 1901-2099"},
      {"+99999", 0, "the date '+99999' is 2300-10-15, outside the years 1901-2099"},
      {"tomorrow", 2027,
       "--year 2027 goes with a date of the form MM-DD; 'tomorrow' counts from "
       "today"},
      {"2026-06-21", 2027, "the date 2026-06-21 is not in the year --year 2027 gives"},
  };
  for (const Case& c : cases) {
    calendar::Date date{1994, 7, 7};
    std::string error;
    EXPECT_FALSE(dayFromWords(c.text, {kToday, c.year}, &date, &error)) << c.text;
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(date, (calendar::Date{1994, 7, 7}));  // untouched
  }
}

// A day that does not depend on today is read the same whatever today is, the context's unset
// today included (a command given one does not read the clock); every other form moves with it.
TEST(DayNeedsToday, OnlyTheFullDateStandsOnItsOwn) {
  const struct {
    const char* text;
    bool needsToday;
  } cases[] = {
      {"2027-06-21", false},
      {"1994-02-30", false},
      {"2100-01-01", false},
      {"1994-ab-cd", false},
      {"1994-06-215", true},
      {"1994/06/21", true},
      {"199a-06-21", true},
      {"06-21", true},
      {"today", true},
      {"tomorrow", true},
      {"+10", true},
      {"wednesday", true},
      {"", true},
  };
  const DateContext unset{};
  for (const auto& c : cases) {
    EXPECT_EQ(dayNeedsToday(c.text), c.needsToday) << c.text;
    if (c.needsToday) continue;
    for (const int year : {0, 1994, 2027}) {
      calendar::Date fromToday{1, 1, 1}, fromUnset{1, 1, 1};
      std::string error, unsetError;
      EXPECT_EQ(dayFromWords(c.text, {kToday, year}, &fromToday, &error),
                dayFromWords(c.text, {unset.today, year}, &fromUnset, &unsetError))
          << c.text;
      EXPECT_EQ(fromToday, fromUnset) << c.text << " --year " << year;
      EXPECT_EQ(error, unsetError) << c.text << " --year " << year;
    }
  }
}

TEST(MonthFromWords, ThisNextAndMonthsOfAYear) {
  struct Case {
    const char* text;
    int year;
    calendar::Date expected;
  };
  const Case cases[] = {
      {"this", 0, {2026, 11, 1}}, {"next", 0, {2027, 0, 1}},    {"04", 0, {2026, 3, 1}},
      {"04", 2027, {2027, 3, 1}}, {"2030-02", 0, {2030, 1, 1}},
  };
  for (const Case& c : cases) {
    calendar::Date first;
    std::string error;
    ASSERT_TRUE(monthFromWords(c.text, {kToday, c.year}, &first, &error)) << c.text << error;
    EXPECT_EQ(first, c.expected) << c.text;
  }
  calendar::Date first;
  std::string error;
  EXPECT_FALSE(monthFromWords("june", {kToday, 0}, &first, &error));
  EXPECT_EQ(error, std::string("the month 'june' is not one of ") + kMonthForms);
  EXPECT_FALSE(monthFromWords("13", {kToday, 0}, &first, &error));
  EXPECT_EQ(error, "there is no month 13");
  // Next month of December 2099 is past the years.
  EXPECT_FALSE(monthFromWords("next", {{2099, 11, 5}, 0}, &first, &error));
  EXPECT_EQ(error, "the month 'next' lies outside the years 1901-2099");
}

TEST(DayWithoutWords, TodayOrTodayInTheYearGiven) {
  EXPECT_EQ(dayWithoutWords({kToday, 0}), kToday);
  EXPECT_EQ(dayWithoutWords({kToday, 2030}), (calendar::Date{2030, 11, 31}));
  EXPECT_EQ(dayWithoutWords({{2028, 1, 29}, 2027}), (calendar::Date{2027, 1, 28}));
}

TEST(TodayInZone, TheFixedTodayStandsInForTheClock) {
  calendar::Date today;
  std::string error;
  setenv("BITELINE_TODAY", "2031-05-04", 1);
  ASSERT_TRUE(todayInZone(5, &today, &error)) << error;
  EXPECT_EQ(today, (calendar::Date{2031, 4, 4}));
  setenv("BITELINE_TODAY", "2031-02-30", 1);
  EXPECT_FALSE(todayInZone(5, &today, &error));
  setenv("BITELINE_TODAY", "tomorrow", 1);
  EXPECT_FALSE(todayInZone(5, &today, &error));
  EXPECT_EQ(error, "BITELINE_TODAY='tomorrow' is not of the form MM-DD or YYYY-MM-DD");
  unsetenv("BITELINE_TODAY");
  // The real clock, in the zone the program runs in without TZ (five hours west) and three
  // hours further west: the dates are today's or the day before, never after.
  calendar::Date east, west;
  ASSERT_TRUE(todayInZone(5, &east, &error));
  ASSERT_TRUE(todayInZone(8, &west, &error));
  const std::int64_t difference = calendar::daysSince1970(east) - calendar::daysSince1970(west);
  EXPECT_TRUE(difference == 0 || difference == 1) << difference;
}

}  // namespace
}  // namespace cli
