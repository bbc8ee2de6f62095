#include "calendar/calendar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/clock.h"

namespace calendar {
namespace {

constexpr std::int64_t kDay = 86400;

// The clock's conversion through the C library in UTC: its calendar, not ours.
const bool kUtc = [] { return setenv("TZ", "UTC0", 1) == 0; }();

// Every day of the year against the clock's own calendar: noon UTC of each day, counted in
// days since 1970, broken down by the platform's local-time conversion.
void expectYearFollowsTheClock(int year, std::int64_t daysToNewYear) {
  SCOPED_TRACE(year);
  const int length = isLeapYear(year) ? 366 : 365;
  int monthStart = 0;
  for (int i = 0; i < length; ++i) {
    const platform::clock::LocalTime clock =
        platform::clock::localTime((daysToNewYear + i) * kDay + 12 * 3600);
    ASSERT_EQ(clock.year, year) << i;
    const Date date{year, clock.month, clock.day};
    ASSERT_TRUE(isValidDate(date)) << clock.month << '/' << clock.day;
    EXPECT_EQ(dayOfYear(date), i) << clock.month << '/' << clock.day;
    EXPECT_EQ(clock.yearDay, i);
    EXPECT_EQ(weekday(date), clock.weekday) << clock.month << '/' << clock.day;
    EXPECT_EQ(daysSince1970(date), daysToNewYear + i);
    EXPECT_EQ(dateFromDaysSince1970(daysToNewYear + i), date);
    if (clock.day == 1) {
      EXPECT_EQ(daysBeforeMonth(year, clock.month), i) << clock.month;
      monthStart = i;
    }
    // The last day of a month is its length.
    const platform::clock::LocalTime next =
        platform::clock::localTime((daysToNewYear + i + 1) * kDay + 12 * 3600);
    if (next.day == 1) {
      EXPECT_EQ(monthLength(year, clock.month), i - monthStart + 1) << clock.month;
      EXPECT_FALSE(isValidDate({year, clock.month, clock.day + 1})) << clock.month;
    }
  }
}

TEST(Calendar, EveryDayOfTheDefaultYearAgreesWithTheClock) {
  ASSERT_EQ(kDefaultYear, 1994);
  expectYearFollowsTheClock(1994, 8766);
}

TEST(Calendar, LeapYearsAgreeWithTheClockToo) {
  expectYearFollowsTheClock(1996, 9496);    // divisible by 4
  expectYearFollowsTheClock(2000, 10957);   // by 400
  expectYearFollowsTheClock(2100, 47482);   // by 100 only: not a leap year
  expectYearFollowsTheClock(1901, -25202);  // the first year of the range, before 1970
  expectYearFollowsTheClock(1969, -365);
}

TEST(Calendar, DayCountsAndDatesGoBothWays) {
  // 1901-01-01 to 2099-12-31, and a stretch before year 0.
  for (const auto& [from, to] : {std::pair{std::int64_t{-25202}, std::int64_t{47481}},
                                 std::pair{std::int64_t{-800000}, std::int64_t{-790000}}}) {
    Date previous = dateFromDaysSince1970(from - 1);
    for (std::int64_t days = from; days <= to; ++days) {
      const Date date = dateFromDaysSince1970(days);
      ASSERT_TRUE(isValidDate(date)) << days;
      ASSERT_EQ(daysSince1970(date), days) << date.year << '-' << date.month << '-' << date.day;
      // The next day of the calendar.
      const bool newMonth = date.day == 1;
      ASSERT_EQ(newMonth, previous.day == monthLength(previous.year, previous.month)) << days;
      if (!newMonth) {
        ASSERT_EQ(date.day, previous.day + 1) << days;
      }
      ASSERT_EQ(weekday(date), (weekday(previous) + 1) % 7) << days;
      previous = date;
    }
  }
  EXPECT_EQ(dateFromDaysSince1970(0), (Date{1970, 0, 1}));
  EXPECT_EQ(dateFromDaysSince1970(8766 + 243), (Date{1994, 8, 1}));
}

TEST(Calendar, ThePredictedYearsAreARange) {
  for (const int year : {1901, 1994, 2026, 2099}) EXPECT_TRUE(isPredictedYear(year)) << year;
  for (const int year : {1900, 2100, 0, -1994}) EXPECT_FALSE(isPredictedYear(year)) << year;
}

TEST(Calendar, LeapRuleAndMonthTables) {
  struct Case {
    int year;
    bool leap;
  };
  for (const Case c : {Case{1994, false}, Case{1996, true}, Case{1900, false}, Case{2000, true},
                       Case{2100, false}, Case{1993, false}}) {
    EXPECT_EQ(isLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(monthLength(c.year, 1), c.leap ? 29 : 28) << c.year;
    EXPECT_EQ(daysBeforeMonth(c.year, 2), c.leap ? 60 : 59) << c.year;
    EXPECT_EQ(daysBeforeMonth(c.year, 12), c.leap ? 366 : 365) << c.year;
  }
  EXPECT_EQ(monthLength(1994, 12), 0);
  EXPECT_EQ(monthLength(1994, -1), 0);
  EXPECT_FALSE(isValidDate({1994, 1, 29}));
  EXPECT_TRUE(isValidDate({1996, 1, 29}));
  EXPECT_FALSE(isValidDate({1994, 12, 1}));
  EXPECT_FALSE(isValidDate({1994, 0, 0}));
  EXPECT_STREQ(monthNames[0], "January");
  EXPECT_STREQ(monthNames[8], "September");
  EXPECT_STREQ(monthNames[11], "December");
  // Before 1970 the count runs negative.
  EXPECT_EQ(daysSince1970({1969, 11, 31}), -1);
  EXPECT_EQ(weekday({1969, 11, 31}), 3);  // a Wednesday
}

}  // namespace
}  // namespace calendar
