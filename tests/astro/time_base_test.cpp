#include "astro/time_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace astro {
namespace {

struct DateCase {
  int month;
  double day;
  int year;
  double dayNumber;  // Julian Date - 2415020 from the almanacs' Julian Day tables
};

const DateCase kDates[] = {
    {1, 1.0, 1994, 34333.5},      // 0h UT, 1994 January 1
    {6, 21.25, 1994, 34504.75},   // a fraction of a day
    {12, 31.5, 1899, 0.0},        // the epoch, 1900 January 0.5
    {3, 1.0, 1900, 59.5},         // 1900 is no leap year
    {2, 29.0, 2000, 36583.5},     // 2000 is one
    {1, 1.5, 2000, 36525.0},      // J2000.0
    {10, 15.0, 1582, -115859.5},  // first Gregorian day ...
    {10, 4.0, 1582, -115860.5},   // ... follows the last Julian one
    {1, 1.0, 1, -693596.5},       // JD 1721423.5
    {12, 31.0, -1, -693597.5},    // the day before, with no year zero
    {3, 1.0, -1, -693902.5},      // -1 is a Julian leap year
    {2, 29.0, -1, -693903.5},     // its leap day
    {1, 1.5, -4713, -2415020.0},  // Julian Day 0
};

TEST(DayNumberTest, MatchesJulianDaysAndRoundTrips) {
  for (const DateCase& c : kDates) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_DOUBLE_EQ(dayNumberFromDate(c.month, c.day, c.year), c.dayNumber);
    const CalendarDate date = dateFromDayNumber(c.dayNumber);
    EXPECT_EQ(date.month, c.month);
    EXPECT_DOUBLE_EQ(date.day, c.day);
    EXPECT_EQ(date.year, c.year);
  }
  // January 0 is December 31 of the year before.
  EXPECT_DOUBLE_EQ(dayNumberFromDate(1, 0.0, 1994), 34332.5);
  EXPECT_DOUBLE_EQ(dayNumberFromDate(12, 31.0, 1993), 34332.5);
}

TEST(DayNumberTest, EveryDayOfTwoSpansRoundTripsWithoutGaps) {
  // Across the calendar reform and across the years about 1 (no year zero).
  for (const double start : {-116000.5, -694000.5, 33900.5}) {
    for (double n = start; n < start + 800.0; n += 1.0) {
      const CalendarDate date = dateFromDayNumber(n);
      ASSERT_DOUBLE_EQ(dayNumberFromDate(date.month, date.day, date.year), n)
          << date.year << "-" << date.month << "-" << date.day;
      ASSERT_NE(date.year, 0);
      const CalendarDate next = dateFromDayNumber(n + 1.0);
      const bool sameMonth = next.month == date.month && next.year == date.year;
      const bool reform = date.year == 1582 && date.month == 10 && date.day == 4.0;
      ASSERT_TRUE(sameMonth ? next.day == (reform ? 15.0 : date.day + 1.0) : next.day == 1.0) << n;
    }
  }
}

TEST(UniversalTimeTest, SplitsADayNumberAtZeroHours) {
  struct Case {
    double dayNumber, zeroHours, hours;
  };
  for (const Case& c : {Case{34505.0, 34504.5, 12.0}, Case{34504.5, 34504.5, 0.0},
                        Case{34504.25, 34503.5, 18.0}, Case{-0.75, -1.5, 18.0}}) {
    EXPECT_DOUBLE_EQ(zeroHoursUt(c.dayNumber), c.zeroHours) << c.dayNumber;
    EXPECT_DOUBLE_EQ(hoursSinceZeroUt(c.dayNumber), c.hours) << c.dayNumber;
  }
}

// The modern expression of Greenwich mean sidereal time (Aoki et al. 1982), an independent
// reference for the almanac constants.
double referenceSiderealTime(double dayNumber) {
  const double d = dayNumber - 36525.0;  // days from J2000.0
  const double d0 = std::floor(d - 0.5) + 0.5;
  const double t = d / 36525.0;
  const double hours =
      6.697374558 + 0.06570982441908 * d0 + 1.00273790935 * (d - d0) * 24.0 + 0.000026 * t * t;
  return std::fmod(std::fmod(hours, 24.0) + 24.0, 24.0);
}

TEST(SiderealTimeTest, AtZeroHoursOf1994) {
  EXPECT_NEAR(siderealTimeAtZeroUt(34333.5), -17.3057, 5e-5);
  EXPECT_NEAR(greenwichSiderealTime(34333.5, 0.0), 6.6943, 5e-5);
}

TEST(SiderealTimeTest, AgreesWithTheModernExpression) {
  for (const double n : {34333.5, 34332.5, 34504.5, 34504.9, 36525.0, 36583.5, 18447.25, 45350.8}) {
    const double reference = referenceSiderealTime(n);
    double lst = localSiderealTime(n, 0.0);
    EXPECT_NEAR(std::remainder(lst - reference, 24.0), 0.0, 1e-3) << n;
    // A place 71 deg 04' west runs 4h 44m 16s behind Greenwich.
    lst = localSiderealTime(n, -1.2403473);
    EXPECT_NEAR(std::remainder(lst - reference + 4.737778, 24.0), 0.0, 1e-3) << n;
    EXPECT_GE(lst, 0.0);
    EXPECT_LT(lst, 24.0);
  }
}

TEST(SiderealTimeTest, DependsOnlyOnTheZeroHoursAndTheTimeAfterThem) {
  const double first = greenwichSiderealTime(34700.5, 0.0);
  const double later = greenwichSiderealTime(34700.5, 6.0);
  EXPECT_NEAR(std::remainder(later - first - 6.0 * 1.002737908, 24.0), 0.0, 1e-12);
  // The next day is a little more than a sidereal day on, and asking it changes nothing after.
  const double next = greenwichSiderealTime(34701.5, 0.0);
  EXPECT_NEAR(std::remainder(next - first - 0.0657098, 24.0), 0.0, 1e-9);
  EXPECT_EQ(greenwichSiderealTime(34700.5, 0.0), first);
  EXPECT_EQ(greenwichSiderealTime(34700.5, 6.0), later);
}

TEST(WrapToRangeTest, MovesByWholePeriods) {
  struct Case {
    double value, period, expected;
  };
  for (const Case& c :
       {Case{-0.5, 24.0, 23.5}, Case{24.0, 24.0, 0.0}, Case{0.0, 24.0, 0.0},
        Case{23.75, 24.0, 23.75}, Case{-48.25, 24.0, 23.75}, Case{50.0, 24.0, 2.0},
        Case{kTwoPi, kTwoPi, 0.0}, Case{-1e-300, 24.0, 0.0}, Case{7.0, kTwoPi, 7.0 - kTwoPi}}) {
    const double wrapped = wrapToRange(c.value, c.period);
    EXPECT_DOUBLE_EQ(wrapped, c.expected) << c.value;
    EXPECT_GE(wrapped, 0.0);
    EXPECT_LT(wrapped, c.period);
  }
}

TEST(WrapToRangeTest, EndsForValuesNoArgumentReaches) {
  EXPECT_TRUE(std::isnan(wrapToRange(std::numeric_limits<double>::quiet_NaN(), 24.0)));
  EXPECT_TRUE(std::isinf(wrapToRange(std::numeric_limits<double>::infinity(), 24.0)));
  EXPECT_TRUE(std::isinf(wrapToRange(-std::numeric_limits<double>::infinity(), 24.0)));
  for (const double huge : {1e300, -1e300, 2.4e7 + 0.5}) {
    const double wrapped = wrapToRange(huge, 24.0);
    EXPECT_GE(wrapped, 0.0) << huge;
    EXPECT_LT(wrapped, 24.0) << huge;
  }
  EXPECT_DOUBLE_EQ(wrapToRange(2.4e7 + 0.5, 24.0), 0.5);
}

TEST(ClockOffsetTest, DropsOnceAndRisesOnceInThatOrder) {
  struct Case {
    std::vector<bool> daylight;
    std::vector<double> offsets;
  };
  const Case cases[] = {
      {{false, false, false, false}, {5, 5, 5, 5}},
      {{false, true, true, true}, {5, 4, 4, 4}},   // daylight time begins
      {{true, true, false, false}, {4, 4, 5, 5}},  // and ends
      {{true, false, true, true}, {4, 5, 5, 5}},   // never drops after rising
      {{false, true, false, true}, {5, 4, 5, 5}},
      {{true, true, true, true}, {4, 4, 4, 4}},
  };
  for (const Case& c : cases) {
    ClockOffset offset = startClockOffset(5);
    for (std::size_t i = 0; i < c.daylight.size(); ++i) {
      applyDaylightSaving(offset, c.daylight[i]);
      EXPECT_EQ(offset.utOffsetHours, c.offsets[i]) << "case with day " << i;
    }
  }
}

}  // namespace
}  // namespace astro
