#include "platform/clock.h"

#include <gtest/gtest.h>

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
