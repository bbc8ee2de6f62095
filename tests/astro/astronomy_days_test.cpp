#include "astro/astronomy_days.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "astro/moon_phase.h"
#include "astro/rise_set.h"
#include "astro/time_base.h"
#include "calendar/calendar.h"
#include "platform/clock.h"

namespace astro {
namespace {

constexpr std::int64_t k1994 = 757382400;  // 1994-01-01 00:00 UTC
constexpr std::int64_t kDay = 86400;

// The chart's time stamp: 16:00 local standard time (5 hours west) on the day before the date.
std::int64_t chartStart(int month, int day) {
  // January 1 gives 0 here, not 1, so subtracting one more below reaches the day before the date.
  // June 21 has day number 34504.5, which gives 171; 170 days after January 1 is June 20, and
  // 21:00 UTC is 16:00 five hours west.
  const double dayOfYear = dayNumberFromDate(month + 1, day, 1994) - 34333.5;
  return k1994 + static_cast<std::int64_t>(dayOfYear - 1.0) * kDay + 21 * 3600;
}

class AstronomyDaysTest : public testing::Test {
 protected:
  // Takes effect at the next compute(); a table already computed keeps the old place.
  void place(std::int16_t latitude, std::int16_t longitude, std::int16_t timeZone) {
    observer_ = {latitude, longitude, timeZone};
  }
  // Computes the table for `day` of `month` (0 = January) of 1994 at the place.
  void compute(int month, int day) {
    astronomyDays = computeAstronomyDays(observer_, {1994, month, day}, chartStart(month, day));
  }

  AstronomyDays astronomyDays{};

 private:
  // Degrees times 100 plus minutes, with west longitude positive: 7104 is 71 deg 4' W. The rise
  // and set search wants radians with east positive, so the tests negate the longitude for it.
  Observer observer_{4221, 7104, 5};  // Boston
};

TEST(PlaceDegreesTest, ConvertsDegreesAndMinutes) {
  EXPECT_NEAR(units::DegreesMinutes{4221}.classicDegrees() * kRadiansPerDegree, 0.7391469, 5e-8);
  EXPECT_NEAR(-units::DegreesMinutes{7104}.classicDegrees() * kRadiansPerDegree, -1.2403473, 5e-8);
  struct Case {
    std::int16_t field;
    double degrees;
  };
  for (const Case& c : {Case{0, 0.0}, Case{30, 0.5}, Case{-4230, -42.5}, Case{9000, 90.0},
                        Case{-9000, -90.0}, Case{7159, 71.0 + 59.0 / 60.0}}) {
    EXPECT_NEAR(units::DegreesMinutes{c.field}.classicDegrees(), c.degrees, 1e-12) << c.field;
  }
}

TEST_F(AstronomyDaysTest, BostonOnTheJuneSolstice) {
  compute(5, 21);
  const AstronomyDay& day = astronomyDays[1];
  // Hours on the local clock, here daylight time, 4 hours behind UT: 5.128 is about 05:08.
  EXPECT_NEAR(day.sunrise, 5.128, 5e-4);
  EXPECT_NEAR(day.sunset, 20.406, 5e-4);
  EXPECT_NEAR(day.moonrise, 18.576, 5e-4);
  EXPECT_NEAR(day.moonset, 3.394, 5e-4);
  // Two days before the full moon, at 14:24 UT, and as near as the Moon was that evening.
  EXPECT_EQ(day.illuminationPercent,
            static_cast<float>(moonIllumination(dayNumberFromDate(6, 21, 1994) + 0.6)));
  EXPECT_NEAR(day.illuminationPercent, 85.67, 0.01);
  EvaluationState moonset;
  // The table's nearness belongs to the Moon at its set, so the parallax is taken at that instant:
  // 3.394 h on the local clock plus 4 h is 7.394 h UT.
  evaluateBody(moonset, Body::moon, dayNumberFromDate(6, 21.0 + (3.394 + 4.0) / 24.0, 1994),
               0.7391469);
  EXPECT_NEAR(day.moonNearness, nearnessIndex(moonset.moonParallax), 1e-3);
}

// A missing moonrise is stored as 0.0 and a missing moonset as 24.0, so the fields stay within the
// day and need no separate flag.
TEST_F(AstronomyDaysTest, DaysWithoutAMoonriseOrAMoonset) {
  compute(5, 30);
  EXPECT_EQ(astronomyDays[1].moonrise, 0.0);
  EXPECT_NEAR(astronomyDays[1].moonset, 12.933, 5e-4);
  compute(5, 15);
  EXPECT_NEAR(astronomyDays[1].moonrise, 11.525, 5e-4);
  EXPECT_EQ(astronomyDays[1].moonset, 24.0);
}

TEST_F(AstronomyDaysTest, OverlappingWindowsAgree) {
  compute(5, 21);
  // A copy, because the next compute() overwrites the table.
  const auto june21 = astronomyDays;
  compute(5, 22);
  for (int i = 0; i < 3; ++i) {
    // The first window runs from June 20 to 23 and the second from June 21 to 24, so entry i of
    // the second is entry i + 1 of the first. Exact equality holds only if a day's values do not
    // depend on its position in the window.
    EXPECT_EQ(astronomyDays[i].sunrise, june21[i + 1].sunrise) << i;
    EXPECT_EQ(astronomyDays[i].sunset, june21[i + 1].sunset) << i;
    EXPECT_EQ(astronomyDays[i].moonrise, june21[i + 1].moonrise) << i;
    EXPECT_EQ(astronomyDays[i].moonset, june21[i + 1].moonset) << i;
    EXPECT_EQ(astronomyDays[i].illuminationPercent, june21[i + 1].illuminationPercent) << i;
    EXPECT_EQ(astronomyDays[i].moonNearness, june21[i + 1].moonNearness) << i;
  }
}

// The chart's start as the chart computes it: 16:00 local standard time, of the platform's zone,
// on the day before the date.
std::int64_t chartStartOf(const calendar::Date& date) {
  return kDay * calendar::daysSince1970(date) - 8 * 3600 + platform::clock::standardOffsetSeconds();
}

bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool sameBits(const AstronomyDay& a, const AstronomyDay& b) {
  return sameBits(a.sunrise, b.sunrise) && sameBits(a.sunset, b.sunset) &&
         sameBits(a.moonrise, b.moonrise) && sameBits(a.moonset, b.moonset) &&
         sameBits(a.illuminationPercent, b.illuminationPercent) &&
         sameBits(a.moonNearness, b.moonNearness);
}

// Day k of a date's table is day k - 1 of the next date's, to the bit and from the same inputs,
// and each day is that of its inputs alone: across the clock's changes of 1994 and 2026, the
// year's end, and the day numbers 16384, 32768 and 65536 (where counting on from the table's
// first day crosses a power of two), at the coast and inland.
TEST(AstronomyDayInputs, ConsecutiveTablesShareTheirDaysToTheBit) {
  const Observer places[] = {{4221, 7104, 5} /* Boston */, {4222, 7317, 5} /* Lenox, inland */};
  const calendar::Date firsts[] = {{1994, 3, 1},  {1994, 9, 28},  {2026, 2, 5},
                                   {2026, 9, 29}, {1993, 11, 28}, {2098, 11, 29},
                                   {1944, 10, 6}, {1989, 8, 15},  {2079, 5, 2}};
  for (const Observer& place : places) {
    for (const calendar::Date& first : firsts) {
      for (int n = 0; n < 6; ++n) {
        const calendar::Date date =
            calendar::dateFromDaysSince1970(calendar::daysSince1970(first) + n);
        const calendar::Date next =
            calendar::dateFromDaysSince1970(calendar::daysSince1970(date) + 1);
        SCOPED_TRACE(testing::Message() << place.latitude.packed << " " << date.year << "-"
                                        << date.month + 1 << "-" << date.day);
        const AstronomyDayInputs inputs = astronomyDayInputs(place, date, chartStartOf(date));
        const AstronomyDayInputs nextInputs = astronomyDayInputs(place, next, chartStartOf(next));
        const AstronomyDays table = computeAstronomyDays(place, date, chartStartOf(date));
        const AstronomyDays nextTable = computeAstronomyDays(place, next, chartStartOf(next));
        for (std::size_t k = 0; k < 4; ++k) {
          EXPECT_TRUE(sameBits(computeAstronomyDay(place, inputs[k]), table[k])) << k;
          if (k == 0) continue;
          EXPECT_TRUE(inputs[k].sameAs(nextInputs[k - 1])) << k;
          EXPECT_TRUE(sameBits(table[k], nextTable[k - 1])) << k;
        }
      }
    }
  }
}

// Inputs are the same only to the bit: a day number one step apart, another offset or another
// date's start make another day.
TEST(AstronomyDayInputs, TheSameInputsAreTheSameBits) {
  const AstronomyDayInput day{86400 * 8934, 32768.1, 4.0};
  EXPECT_TRUE(day.sameAs(day));
  AstronomyDayInput other = day;
  other.dayNumber = std::nextafter(day.dayNumber, 0.0);
  EXPECT_FALSE(day.sameAs(other));
  other = day;
  other.utOffsetHours = 5.0;
  EXPECT_FALSE(day.sameAs(other));
  other = day;
  other.dayStart += 86400;
  EXPECT_FALSE(day.sameAs(other));
  const AstronomyDayInput zero{0, 0.0, 0.0};
  EXPECT_FALSE(zero.sameAs({0, 0.0, -0.0}));
}

// The reading of an event found at `hours` with the day's later offset `offset`, on the day the
// clock changes at 02:00 from `before`: before the change it reads on the earlier clock.
double switchDayReading(double hours, double offset, double before) {
  const double ut = hours + offset;
  return ut < 2.0 + before ? hours + offset - before : hours;
}

// Each entry against the rise and set search for its day and the offset the platform's daylight
// saving time calls for; on the day the clock changes (its offset differs from the day
// before's), an event before 02:00 reads on the clock of its own instant.
void expectDaysWithOffsets(const AstronomyDays& astronomyDays, int month, int day,
                           const double (&offsets)[4]) {
  const double longitude = -units::DegreesMinutes{7104}.classicDegrees() * kRadiansPerDegree;
  const double latitude = units::DegreesMinutes{4221}.classicDegrees() * kRadiansPerDegree;
  const double first = dayNumberFromDate(month + 1, day, 1994) - 0.4;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "entry " << i);
    const double before = i > 0 ? offsets[i - 1] : offsets[i];
    const auto read = [&](double hours) {
      return before == offsets[i] ? hours : switchDayReading(hours, offsets[i], before);
    };
    const RiseSetResult sun = dayRiseSet(Body::sun, first + i, offsets[i], longitude, latitude);
    EXPECT_NEAR(astronomyDays[i].sunrise, read(sun.rise), 1e-12);
    EXPECT_NEAR(astronomyDays[i].sunset, read(sun.set), 1e-12);
    const RiseSetResult moon = dayRiseSet(Body::moon, first + i, offsets[i], longitude, latitude);
    EXPECT_NEAR(astronomyDays[i].moonrise, moon.riseFailed ? 0.0 : read(moon.rise), 1e-12);
    EXPECT_NEAR(astronomyDays[i].moonset, moon.setFailed ? 24.0 : read(moon.set), 1e-12);
  }
}

TEST_F(AstronomyDaysTest, FollowsDaylightSavingTimeInAndOut) {
  // 1994 under the default zone: daylight time from April 3 to October 30.
  struct Case {
    int month, day;
    double offsets[4];
  };
  const Case cases[] = {
      {3, 3, {5, 4, 4, 4}},  {3, 1, {5, 5, 5, 4}},  {2, 31 - 1, {5, 5, 5, 5}},
      {9, 30, {4, 5, 5, 5}}, {9, 28, {4, 4, 4, 5}}, {5, 21, {4, 4, 4, 4}},
      {0, 1, {5, 5, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month + 1 << "/" << c.day);
    compute(c.month, c.day);
    expectDaysWithOffsets(astronomyDays, c.month, c.day, c.offsets);
  }
  // The switch shows as an hour's jump of the Sun's clock times.
  compute(3, 3);
  EXPECT_NEAR(astronomyDays[1].sunrise - astronomyDays[0].sunrise, 1.0 - 0.03, 0.01);
  // The moon rose at 01:12 standard time that morning, before the clocks went forward at 02:00.
  EXPECT_NEAR(astronomyDays[1].moonrise, 1.0 + 12.7 / 60.0, 0.01);
}

TEST_F(AstronomyDaysTest, TheAutumnDaysFirstHourKeepsItsEvents) {
  // 1994-10-30: the clocks went back at 02:00 EDT; the day runs 25 hours from 00:00 EDT. Every
  // event of the day reads within it.
  compute(9, 30);
  for (const AstronomyDay& day : astronomyDays) {
    for (const double t : {day.sunrise, day.sunset, day.moonrise, day.moonset}) {
      EXPECT_GE(t, 0.0);
      EXPECT_LE(t, 24.0);
    }
  }
  // The sun: one hour earlier on the clock after the change, less a minute of the season.
  EXPECT_NEAR(astronomyDays[1].sunrise - astronomyDays[0].sunrise, -1.0 + 0.017, 0.01);
}

TEST_F(AstronomyDaysTest, JanuaryFirstReachesIntoTheYearBefore) {
  compute(0, 1);
  const double longitude = -units::DegreesMinutes{7104}.classicDegrees() * kRadiansPerDegree;
  const double latitude = units::DegreesMinutes{4221}.classicDegrees() * kRadiansPerDegree;
  const double december31 = dayNumberFromDate(12, 31, 1993) + 0.6;
  EXPECT_EQ(astronomyDays[0].sunrise,
            dayRiseSet(Body::sun, december31, 5.0, longitude, latitude).rise);
  // Boston's winter almanac: sunrise 07:13, sunset 16:22.
  EXPECT_NEAR(astronomyDays[0].sunrise, 7.0 + 13.0 / 60.0, 0.02);
  EXPECT_NEAR(astronomyDays[0].sunset, 16.0 + 22.0 / 60.0, 0.02);
  EXPECT_GT(astronomyDays[1].sunset, astronomyDays[0].sunset);
}

TEST_F(AstronomyDaysTest, NoPlaceOrDateYieldsNonsense) {
  // A failed ASSERT leaves only this lambda, so the sweeps go on and can report further places.
  auto expectSane = [&](const char* what) {
    for (const AstronomyDay& day : astronomyDays) {
      for (const double t : {day.sunrise, day.sunset, day.moonrise, day.moonset}) {
        ASSERT_TRUE(t >= 0.0 && t <= 24.0) << what << " " << t;
      }
      ASSERT_TRUE(day.illuminationPercent >= 0.0f && day.illuminationPercent <= 100.0f) << what;
      ASSERT_TRUE(std::isfinite(day.moonNearness)) << what;
      // The nearness index is not clamped: parallaxes of 0.0156 and 0.0179 give 0 and 1, and the
      // Moon can pass a little beyond either.
      ASSERT_GT(day.moonNearness, -0.2f) << what;
      ASSERT_LT(day.moonNearness, 1.2f) << what;
    }
  };
  // The database's region, a few dates of every season.
  for (std::int16_t latitude = 4100; latitude <= 4300; latitude += 37) {
    for (std::int16_t longitude = 6900; longitude <= 7400; longitude += 59) {
      place(latitude, longitude, 5);
      // Modulo 12 the steps 37 and 59 are 1 and 11, so each step shifts the month by one and the
      // sweep reaches all twelve.
      compute((latitude + longitude) % 12, 1 + longitude % 31);
      expectSane("region");
    }
  }
  // Poles, polar circles, both hemispheres, fields no database holds, and odd time zones.
  const std::int16_t latitudes[] = {9000, -9000, 8959, 6633, -6633, 0, 3000, -4500, 32767, -32768};
  const std::int16_t longitudes[] = {0, 18000, -18000, 7104, 32767, -32768};
  const std::int16_t zones[] = {5, 0, -12, 14};
  for (const std::int16_t latitude : latitudes) {
    for (const std::int16_t longitude : longitudes) {
      for (const int month : {0, 5, 11}) {
        // The mask keeps the index in 0 to 3 for negative longitudes as well: for -18000 in June,
        // (5 - 180) & 3 is 1, where % 4 would give -3.
        place(latitude, longitude, zones[(month + longitude / 100) & 3]);
        // December 31 makes the window run into the next year, and January 31 into the next month.
        compute(month, month == 5 ? 21 : 31);
        expectSane("extremes");
      }
    }
  }
}

// Without events the table holds 0.0 and 24.0 whether the body is up or down all day, so these
// values alone do not tell polar day from polar night.
TEST_F(AstronomyDaysTest, AtThePoleNeitherBodyRisesOrSets) {
  place(9000, 0, 0);
  compute(5, 21);
  for (const AstronomyDay& day : astronomyDays) {
    EXPECT_EQ(day.sunrise, 0.0);
    EXPECT_EQ(day.sunset, 24.0);
    EXPECT_EQ(day.moonrise, 0.0);
    EXPECT_EQ(day.moonset, 24.0);
  }
}

}  // namespace
}  // namespace astro
