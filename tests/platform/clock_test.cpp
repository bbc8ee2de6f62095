#include "platform/clock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

// The conversion by table against the C library's own, zone by zone: the C library is switched
// to the zone for the test and back to the run's zone after it.
struct ZoneCase {
  const char* name;
  const char* zone;     // the TZ setting
  bool databaseZone;    // read from the time zone database (skipped without it)
  int leapSecondsFrom;  // the first year with a leap second counted, which the table leaves to
                        // the C library; 0 for a zone without them
  int switchesIn2024;   // daylight-saving switches within 2024 (UTC)
};

void PrintTo(const ZoneCase& c, std::ostream* out) { *out << "TZ=" << c.zone; }

class ZoneTableTest : public ::testing::TestWithParam<ZoneCase> {
 protected:
  void SetUp() override {
    ensureZone();  // the run's own zone is fixed before the test changes the C library's
    const char* previous = std::getenv("TZ");
    hadZone_ = previous != nullptr;
    if (hadZone_) previousZone_ = previous;
    if (GetParam().databaseZone && access("/usr/share/zoneinfo/UTC", R_OK) != 0)
      GTEST_SKIP() << "no time zone database";
    setenv("TZ", GetParam().zone, 1);
    tzset();
  }
  void TearDown() override {
    if (hadZone_) {
      setenv("TZ", previousZone_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool hadZone_ = false;
  std::string previousZone_;
};

// What the C library says, read here without the clock's code.
LocalTime cLibrary(std::int64_t stamp) {
  const std::time_t t = static_cast<std::time_t>(stamp);
  std::tm tm{};
  EXPECT_NE(localtime_r(&t, &tm), nullptr);
  return {tm.tm_year + 1900, tm.tm_mon,  tm.tm_mday, tm.tm_hour,     tm.tm_min,
          tm.tm_sec,         tm.tm_yday, tm.tm_wday, tm.tm_isdst > 0};
}

::testing::AssertionResult sameLocalTime(const LocalTime& actual, const LocalTime& expected,
                                         std::int64_t stamp) {
  if (actual.year == expected.year && actual.month == expected.month &&
      actual.day == expected.day && actual.hour == expected.hour &&
      actual.minute == expected.minute && actual.second == expected.second &&
      actual.yearDay == expected.yearDay && actual.weekday == expected.weekday &&
      actual.daylightSaving == expected.daylightSaving)
    return ::testing::AssertionSuccess();
  char text[160];
  std::snprintf(text, sizeof text,
                "at %lld: %04d-%02d-%02d %02d:%02d:%02d yday %d wday %d dst %d, the C library "
                "%04d-%02d-%02d %02d:%02d:%02d yday %d wday %d dst %d",
                static_cast<long long>(stamp), actual.year, actual.month + 1, actual.day,
                actual.hour, actual.minute, actual.second, actual.yearDay, actual.weekday,
                actual.daylightSaving, expected.year, expected.month + 1, expected.day,
                expected.hour, expected.minute, expected.second, expected.yearDay, expected.weekday,
                expected.daylightSaving);
  return ::testing::AssertionFailure() << text;
}

// Every hour of years before, around and after 1970, of the switches of 1918, 1945, 1974 and 2007,
// and past the database's explicit transitions (2038, 2099); both sides of every switch, to the
// second; and the instants just outside the table, which go to the C library.
TEST_P(ZoneTableTest, ConvertsAsTheCLibraryDoesHourByHourAndAtEverySwitch) {
  const ZoneCase& c = GetParam();
  for (const int year :
       {1901, 1918, 1945, 1969, 1970, 1971, 1974, 1994, 2007, 2011, 2024, 2038, 2099}) {
    SCOPED_TRACE(year);
    const std::int64_t first = utcMidnight(year, 0, 1);
    const std::int64_t end = utcMidnight(year + 1, 0, 1);
    const ZoneTable table = readZoneTable(first, end);
    ASSERT_EQ(table.exact, c.leapSecondsFrom == 0 || year < c.leapSecondsFrom);
    ASSERT_FALSE(table.offsets.empty());
    EXPECT_EQ(table.offsets.front().from, first);
    for (std::int64_t t = first; t < end; t += 3600)
      ASSERT_TRUE(sameLocalTime(localTimeIn(table, t), cLibrary(t), t));
    for (std::size_t i = 1; i < table.offsets.size(); ++i) {
      const std::int64_t from = table.offsets[i].from;
      EXPECT_GT(from, table.offsets[i - 1].from);
      for (const std::int64_t t : {from - 1, from, from + 1})
        ASSERT_TRUE(sameLocalTime(localTimeIn(table, t), cLibrary(t), t));
      // A switch is a change of the offset or of daylight saving, at exactly that second.
      const ZoneOffset& before = table.offsets[i - 1];
      const ZoneOffset& after = table.offsets[i];
      EXPECT_TRUE(before.offsetSeconds != after.offsetSeconds ||
                  before.daylightSaving != after.daylightSaving)
          << from;
    }
    for (const std::int64_t t : {first - 1, end, end + 86400})
      ASSERT_TRUE(sameLocalTime(localTimeIn(table, t), cLibrary(t), t));
    if (year == 2024) {
      EXPECT_EQ(static_cast<int>(table.offsets.size()) - 1, c.switchesIn2024);
    }
  }
}

// Steps a cursor `count` times by `step` seconds, each reading against `expected` (a function of
// the time stamp): the local time and the time stamp the cursor has come to.
template <typename Expected>
::testing::AssertionResult walkAgrees(ClockCursor cursor, std::int64_t step, int count,
                                      Expected expected) {
  const std::int64_t first = cursor.timeStamp;
  for (int i = 0; i <= count; ++i) {
    if (i > 0) advanceClock(cursor, step);
    const std::int64_t stamp = first + i * step;
    if (cursor.timeStamp != stamp)
      return ::testing::AssertionFailure() << "step " << i << " from " << first << " by " << step
                                           << " came to " << cursor.timeStamp;
    ::testing::AssertionResult same = sameLocalTime(cursor.local, expected(stamp), stamp);
    if (!same) return same << " (step " << i << " from " << first << " by " << step << ")";
  }
  return ::testing::AssertionSuccess();
}

// The steps a cursor is walked by around a switch: to the second, a chart's column, an hour less
// a second, and back.
constexpr std::int64_t kSwitchSteps[] = {1, 360, 3599, -1, -360};

// The cursor over the table as localTimeIn converts: across every switch and both ends of the
// table by every step, a year a day and a week at a time, and whole years of the day-to-day rules
// a chart's column (six minutes) at a time.
TEST_P(ZoneTableTest, ClockCursorConvertsAsTheTableDoesOverTheYearAndAtEverySwitch) {
  for (const int year : {1918, 1945, 1970, 1994, 2007, 2011, 2024, 2026, 2099}) {
    SCOPED_TRACE(year);
    const std::int64_t first = utcMidnight(year, 0, 1);
    const std::int64_t end = utcMidnight(year + 1, 0, 1);
    const ZoneTable table = readZoneTable(first, end);
    const auto byTable = [&](std::int64_t t) { return localTimeIn(table, t); };
    if (year == 1994 || year == 2011 || year == 2024) {
      const int columns = static_cast<int>((end - first) / 360);
      ASSERT_TRUE(walkAgrees(clockCursorIn(table, first), 360, columns, byTable));
    }
    ASSERT_TRUE(walkAgrees(clockCursorIn(table, first + 43207), kDay, 365, byTable));
    ASSERT_TRUE(walkAgrees(clockCursorIn(table, first + 1), 7 * kDay + 1, 52, byTable));
    std::vector<std::int64_t> edges = {first, end};
    for (const ZoneOffset& entry : table.offsets) edges.push_back(entry.from);
    for (const std::int64_t edge : edges) {
      for (const std::int64_t step : kSwitchSteps) {
        // From four steps before the edge (after it, going back) to four steps beyond it.
        ASSERT_TRUE(walkAgrees(clockCursorIn(table, edge - 4 * step), step, 8, byTable)) << edge;
        ASSERT_TRUE(walkAgrees(clockCursorIn(table, edge - 4 * step + 1), step, 8, byTable))
            << edge;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneTableTest,
    ::testing::Values(
        ZoneCase{"NewYork", "America/New_York", true, 0, 2},
        ZoneCase{"Est5Edt", "EST5EDT", true, 0, 2},
        ZoneCase{"DefaultRule", kDefaultZone, false, 0, 2}, ZoneCase{"Utc", "UTC0", false, 0, 0},
        // Offsets of half and three quarters of an hour, with and without daylight saving.
        ZoneCase{"Kolkata", "Asia/Kolkata", true, 0, 0},
        ZoneCase{"Kathmandu", "Asia/Kathmandu", true, 0, 0},
        ZoneCase{"StJohns", "America/St_Johns", true, 0, 2},
        ZoneCase{"NewfoundlandRule", "NST3:30NDT,M3.2.0,M11.1.0", false, 0, 2},
        // Daylight saving of half an hour; across the year end in the south.
        ZoneCase{"LordHowe", "Australia/Lord_Howe", true, 0, 2},
        ZoneCase{"SaoPaulo", "America/Sao_Paulo", true, 0, 0},
        // British Standard Time all year round 1968-1971; a day skipped in 2011.
        ZoneCase{"London", "Europe/London", true, 0, 2},
        ZoneCase{"Apia", "Pacific/Apia", true, 0, 0},
        // Daylight saving switched off and on for Ramadan.
        ZoneCase{"Casablanca", "Africa/Casablanca", true, 0, 2},
        // A setting the C library cannot read is UTC for it.
        ZoneCase{"Unreadable", "Not/A_Zone", false, 0, 0},
        ZoneCase{"LeapSeconds", "right/UTC", true, 1972, 0}),
    [](const ::testing::TestParamInfo<ZoneCase>& zone) { return std::string(zone.param.name); });

// The run's own zone through localTime, which keeps a table per month: the C library's answer at
// every hour of a year of each rule and at both sides of every switch from 1969 to 1972.
TEST(ClockTest, LocalTimeConvertsAsTheCLibraryDoes) {
  ensureZone();
  if (!zoneFromEnvironment() && std::getenv("TZ") == nullptr)
    GTEST_SKIP() << "no time zone database: the built-in table converts";
  for (const int year : {1944, 1970, 1994, 2026}) {
    for (std::int64_t t = utcMidnight(year, 0, 1); t < utcMidnight(year + 1, 0, 1); t += 3600)
      ASSERT_TRUE(sameLocalTime(localTime(t), cLibrary(t), t));
  }
  const ZoneTable table = readZoneTable(utcMidnight(1969, 0, 1), utcMidnight(1973, 0, 1));
  ASSERT_GE(table.offsets.size(), 9u);
  for (const ZoneOffset& entry : table.offsets)
    for (const std::int64_t t : {entry.from - 1, entry.from})
      ASSERT_TRUE(sameLocalTime(localTime(t), cLibrary(t), t));
  // Outside the years the clock keeps tables for, the C library converts.
  for (const std::int64_t t : {utcMidnight(1850, 6, 1), utcMidnight(2150, 6, 1)})
    ASSERT_TRUE(sameLocalTime(localTime(t), cLibrary(t), t));
}

// The cursor in the run's zone as localTime converts: whole years a chart's column at a time,
// and to the second across every switch the walk passes.
TEST(ClockTest, ClockCursorConvertsAsLocalTimeDoesOverWholeYears) {
  const auto byLocalTime = [](std::int64_t t) { return localTime(t); };
  for (const int year : {1901, 1944, 1994, 2007, 2026, 2099}) {
    SCOPED_TRACE(year);
    const std::int64_t first = utcMidnight(year, 0, 1);
    const std::int64_t end = utcMidnight(year + 1, 0, 1);
    ClockCursor cursor = clockCursor(first);
    int switches = 0;
    while (cursor.timeStamp < end) {
      const ClockCursor before = cursor;
      advanceClock(cursor, 360);
      ASSERT_EQ(cursor.timeStamp, before.timeStamp + 360);
      ASSERT_TRUE(sameLocalTime(cursor.local, localTime(cursor.timeStamp), cursor.timeStamp));
      if (cursor.local.daylightSaving != before.local.daylightSaving) {
        ++switches;
        ASSERT_TRUE(walkAgrees(before, 1, 360, byLocalTime));
      }
    }
    EXPECT_EQ(switches, usEasternRule(year).observed && !usEasternRule(year).fromYearStart ? 2 : 0)
        << "the run's zone is New York's or its built-in rule";
  }
  // Outside the years of the tables the C library converts each step.
  ASSERT_TRUE(walkAgrees(clockCursor(utcMidnight(1850, 6, 1) - 720), 360, 8, byLocalTime));
  ASSERT_TRUE(walkAgrees(clockCursor(utcMidnight(1900, 0, 1) - 720), 360, 8, byLocalTime));
}

// The cursor by the built-in rule as easternTimeByRule converts: every year of the rules a day
// and six minutes at a time (so that the walk passes every time of day), whole years of each kind
// of rule a column at a time, and every switch and year end to the second.
TEST(ClockTest, EasternCursorFollowsTheBuiltInRule) {
  const auto byRule = [](std::int64_t t) { return easternTimeByRule(t); };
  const std::int64_t first = utcMidnight(1900, 11, 31);
  ASSERT_TRUE(walkAgrees(easternCursorByRule(first), kDay + 360,
                         static_cast<int>((utcMidnight(2100, 0, 2) - first) / (kDay + 360)),
                         byRule));
  for (const int year : {1918, 1942, 1943, 1945, 1974, 1975, 1994, 2007, 2026}) {
    SCOPED_TRACE(year);
    const std::int64_t start = utcMidnight(year, 0, 1);
    ASSERT_TRUE(walkAgrees(easternCursorByRule(start), 360,
                           static_cast<int>((utcMidnight(year + 1, 0, 1) - start) / 360), byRule));
  }
  for (int year = 1901; year <= 2099; ++year) {
    SCOPED_TRACE(year);
    const DaylightSavingRule rule = usEasternRule(year);
    // The year's end at 05:00 UTC, the switches at 07:00 and 06:00 UTC.
    std::vector<std::int64_t> edges = {utcMidnight(year, 0, 1) + 5 * 3600};
    if (rule.observed && !rule.fromYearStart)
      edges.push_back(utcMidnight(year, rule.startMonth, rule.startDay) + 7 * 3600);
    if (rule.observed && !rule.toYearEnd)
      edges.push_back(utcMidnight(year, rule.endMonth, rule.endDay) + 6 * 3600);
    for (const std::int64_t edge : edges) {
      for (const std::int64_t step : kSwitchSteps)
        ASSERT_TRUE(walkAgrees(easternCursorByRule(edge - 4 * step), step, 8, byRule)) << edge;
    }
  }
}

}  // namespace
}  // namespace platform::clock
