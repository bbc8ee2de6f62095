#include "platform/clock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace platform::clock {
namespace {

// Seconds of 1994-01-01 00:00 UTC.
constexpr std::int64_t k1994 = 757382400;
constexpr std::int64_t kDay = 86400;

TEST(ClockTest, DefaultZoneIsEasternWithThePeriodsDaylightRule) {
  ASSERT_EQ(standardOffsetSeconds(), 18000);
  // 1994: daylight time from April 3 02:00 EST (07:00 UTC) to October 30 02:00 EDT (06:00 UTC).
  const std::int64_t april3 = k1994 + 92 * kDay;
  const std::int64_t october30 = k1994 + 302 * kDay;
  struct Case {
    std::int64_t stamp;
    bool daylight;
    int hour;
  };
  for (const Case& c : {Case{april3 + 7 * 3600 - 1, false, 1}, Case{april3 + 7 * 3600, true, 3},
                        Case{october30 + 6 * 3600 - 1, true, 1},
                        Case{october30 + 6 * 3600, false, 1}, Case{k1994 + 171 * kDay, true, 20}}) {
    const LocalTime t = localTime(c.stamp);
    EXPECT_EQ(t.daylightSaving, c.daylight) << c.stamp;
    EXPECT_EQ(t.hour, c.hour) << c.stamp;
  }
}

TEST(ClockTest, BreaksDownTheFirstChartColumnOfJanuaryFirst) {
  // 16:00 EST on 1993-12-31.
  const LocalTime t = localTime(k1994 + 18000 - 28800);
  EXPECT_EQ(t.year, 1993);
  EXPECT_EQ(t.month, 11);
  EXPECT_EQ(t.day, 31);
  EXPECT_EQ(t.hour, 16);
  EXPECT_EQ(t.yearDay, 364);
  EXPECT_EQ(dateText(localTime(k1994 + 18000 + 12 * 3600)), "Sat Jan 01");
}

// The built-in rules of US Eastern time by year, as New York kept them.
TEST(ClockTest, BuiltInRulesFollowTheHistoryOfEasternTime) {
  struct Case {
    int year;
    bool observed;
    int startMonth, startDay;  // 0, 0: in force from 1 January
    int endMonth, endDay;      // 0, 0: still in force on 31 December
  };
  const Case cases[] = {
      {1901, false, 0, 0, 0, 0},  {1917, false, 0, 0, 0, 0},  {1918, true, 2, 31, 9, 27},
      {1920, true, 2, 28, 9, 31}, {1921, true, 3, 24, 8, 25}, {1941, true, 3, 27, 8, 28},
      {1942, true, 1, 9, 0, 0},   {1943, true, 0, 0, 0, 0},   {1945, true, 0, 0, 8, 30},
      {1954, true, 3, 25, 8, 26}, {1955, true, 3, 24, 9, 30}, {1973, true, 3, 29, 9, 28},
      {1974, true, 0, 6, 9, 27},  {1975, true, 1, 23, 9, 26}, {1986, true, 3, 27, 9, 26},
      {1987, true, 3, 5, 9, 25},  {1994, true, 3, 3, 9, 30},  {2006, true, 3, 2, 9, 29},
      {2007, true, 2, 11, 10, 4}, {2026, true, 2, 8, 10, 1},  {2099, true, 2, 8, 10, 1},
  };
  for (const Case& c : cases) {
    const DaylightSavingRule rule = usEasternRule(c.year);
    EXPECT_EQ(rule.observed, c.observed) << c.year;
    if (!c.observed) continue;
    EXPECT_EQ(rule.fromYearStart, c.startDay == 0) << c.year;
    if (c.startDay != 0) {
      EXPECT_EQ(rule.startMonth, c.startMonth) << c.year;
      EXPECT_EQ(rule.startDay, c.startDay) << c.year;
    }
    EXPECT_EQ(rule.toYearEnd, c.endDay == 0) << c.year;
    if (c.endDay != 0) {
      EXPECT_EQ(rule.endMonth, c.endMonth) << c.year;
      EXPECT_EQ(rule.endDay, c.endDay) << c.year;
    }
  }
}

// Seconds of 00:00 UTC on a date, by the days from a known one.
std::int64_t utcMidnight(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month;
  tm.tm_mday = day;
  return static_cast<std::int64_t>(timegm(&tm));
}

TEST(ClockTest, BuiltInConversionSwitchesAtTwoInTheMorning) {
  struct Case {
    std::int64_t stamp;
    bool daylight;
    int year, month, day, hour, minute, yearDay, weekday;
  };
  const std::int64_t march8of2026 = utcMidnight(2026, 2, 8);
  const std::int64_t november1of2026 = utcMidnight(2026, 10, 1);
  const Case cases[] = {
      // 1994 as the fixed rule has it.
      {k1994 + 92 * kDay + 7 * 3600 - 1, false, 1994, 3, 3, 1, 59, 92, 0},
      {k1994 + 92 * kDay + 7 * 3600, true, 1994, 3, 3, 3, 0, 92, 0},
      {k1994 + 302 * kDay + 6 * 3600 - 1, true, 1994, 9, 30, 1, 59, 302, 0},
      {k1994 + 302 * kDay + 6 * 3600, false, 1994, 9, 30, 1, 0, 302, 0},
      // The 2007 rule: second Sunday of March to first Sunday of November.
      {march8of2026 + 7 * 3600 - 1, false, 2026, 2, 8, 1, 59, 66, 0},
      {march8of2026 + 7 * 3600, true, 2026, 2, 8, 3, 0, 66, 0},
      {november1of2026 + 6 * 3600 - 1, true, 2026, 10, 1, 1, 59, 304, 0},
      {november1of2026 + 6 * 3600, false, 2026, 10, 1, 1, 0, 304, 0},
      // War time across a year end; standard time before any rule; a leap day of 2000.
      {utcMidnight(1943, 0, 1) + 3600, true, 1942, 11, 31, 21, 0, 364, 4},
      {utcMidnight(1901, 0, 1) + 12 * 3600, false, 1901, 0, 1, 7, 0, 0, 2},
      {utcMidnight(2000, 1, 29) + 17 * 3600 + 30 * 60, false, 2000, 1, 29, 12, 30, 59, 2},
      {utcMidnight(2099, 11, 31) + 4 * 3600 + 59 * 60, false, 2099, 11, 30, 23, 59, 363, 3},
      // Before 1970 the count of seconds is negative: local midnight begins its own day.
      {utcMidnight(1950, 0, 15) + 5 * 3600, false, 1950, 0, 15, 0, 0, 14, 0},
      {utcMidnight(1950, 0, 15) + 5 * 3600 - 60, false, 1950, 0, 14, 23, 59, 13, 6},
  };
  for (const Case& c : cases) {
    const LocalTime t = easternTimeByRule(c.stamp);
    EXPECT_EQ(t.daylightSaving, c.daylight) << c.stamp;
    EXPECT_EQ(t.year, c.year) << c.stamp;
    EXPECT_EQ(t.month, c.month) << c.stamp;
    EXPECT_EQ(t.day, c.day) << c.stamp;
    EXPECT_EQ(t.hour, c.hour) << c.stamp;
    EXPECT_EQ(t.minute, c.minute) << c.stamp;
    EXPECT_EQ(t.yearDay, c.yearDay) << c.stamp;
    EXPECT_EQ(t.weekday, c.weekday) << c.stamp;
  }
}

// Where the system's time zone database is installed the default zone is its America/New_York,
// and the built-in table agrees with it on every day of every year.
TEST(ClockTest, BuiltInTableAgreesWithTheTimeZoneDatabase) {
  ensureZone();
  const char* zone = std::getenv("TZ");
  if (zone == nullptr || std::strcmp(zone, kEasternZoneName) != 0) {
    GTEST_SKIP() << "no time zone database, or TZ was set before the first conversion";
  }
  for (int year = 1901; year <= 2099; ++year) {
    const std::int64_t first = utcMidnight(year, 0, 1);
    const std::int64_t next = utcMidnight(year + 1, 0, 1);
    // Every day at 12:00 UTC, and both sides of the built-in rule's switches.
    for (std::int64_t noon = first + 12 * 3600; noon < next; noon += kDay) {
      const LocalTime expected = localTime(noon);
      const LocalTime actual = easternTimeByRule(noon);
      ASSERT_EQ(actual.daylightSaving, expected.daylightSaving)
          << year << " day " << expected.yearDay;
      ASSERT_EQ(actual.hour, expected.hour) << noon;
      ASSERT_EQ(actual.yearDay, expected.yearDay) << noon;
      ASSERT_EQ(actual.weekday, expected.weekday) << noon;
    }
    const DaylightSavingRule rule = usEasternRule(year);
    if (!rule.observed) continue;
    if (!rule.fromYearStart) {
      const std::int64_t start = utcMidnight(year, rule.startMonth, rule.startDay) + 7 * 3600;
      EXPECT_FALSE(localTime(start - 1).daylightSaving) << year;
      EXPECT_TRUE(localTime(start).daylightSaving) << year;
    }
    if (!rule.toYearEnd) {
      const std::int64_t end = utcMidnight(year, rule.endMonth, rule.endDay) + 6 * 3600;
      EXPECT_TRUE(localTime(end - 1).daylightSaving) << year;
      EXPECT_FALSE(localTime(end).daylightSaving) << year;
    }
  }
}

TEST(ClockTest, YearsWithAndWithoutDaylightSavingTime) {
  EXPECT_FALSE(zoneFromEnvironment());  // the test programs run without TZ
  // New York kept no daylight time before 1918, war time all through 1944.
  for (const auto& [year, daylight] : {std::pair{1910, false}, std::pair{1918, true},
                                       std::pair{1944, true}, std::pair{1994, true}})
    EXPECT_EQ(daylightSavingInYear(year), daylight) << year;
}

TEST(ClockTest, MonthDaySettingIsParsedStrictly) {
  MonthDay md;
  ASSERT_TRUE(parseMonthDay("06-21", &md));
  EXPECT_EQ(md.month, 5);
  EXPECT_EQ(md.day, 21);
  for (const char* bad : {"6-21", "13-01", "00-10", "06-32", "06/21", "06-21x", ""})
    EXPECT_FALSE(parseMonthDay(bad, &md)) << bad;
}

TEST(ClockTest, TodayHonoursTheFixedDate) {
  setenv("BITELINE_TODAY", "02-29", 1);
  const MonthDay md = today();
  unsetenv("BITELINE_TODAY");
  EXPECT_EQ(md.month, 1);
  EXPECT_EQ(md.day, 29);
}

}  // namespace
}  // namespace platform::clock
