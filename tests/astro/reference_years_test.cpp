// Rise and set times of other years than 1994 against an independent astronomy library: the day
// number, the sidereal time and the series take any year as they are.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/astronomy_days.h"
#include "astro/rise_set.h"
#include "astro/time_base.h"
#include "tests/astro/reference/rise_set.inc"

namespace astro {
namespace {

// 42 deg 21' N, 71 deg 04' W, as the place fields 4221 and 7104 give them.
constexpr double kBostonLatitude = (42.0 + 21.0 / 60.0) * kRadiansPerDegree;
constexpr double kBostonLongitude = -(71.0 + 4.0 / 60.0) * kRadiansPerDegree;
constexpr double kEasternStandardTime = 5.0;  // hours from the local clock to UT

// The model's own error: a minute for the Sun, three for the Moon, whose horizon the model takes
// 16' lower than the library's (it adds the Sun's semidiameter to the Moon's shift).
constexpr double kSunToleranceHours = 1.0 / 60.0;
constexpr double kMoonToleranceHours = 3.0 / 60.0;

void expectEvent(double actual, bool failed, double expected, double tolerance, const char* what) {
  if (expected < 0.0) {
    // No such event that day: the search finds none, or one just outside the day.
    EXPECT_TRUE(failed || actual < 0.05 || actual > 23.95) << what << ' ' << actual;
    return;
  }
  ASSERT_FALSE(failed) << what;
  EXPECT_NEAR(actual, expected, tolerance) << what;
}

TEST(ReferenceYearsTest, RiseAndSetTimesOf1901To2099AgreeWithAnIndependentLibrary) {
  for (const ReferenceRiseSet& r : kReferenceRiseSet) {
    SCOPED_TRACE(testing::Message() << r.year << '-' << r.month << '-' << r.day);
    // 14:24 UT of the day, as the daily table samples it.
    const double dayNumber = dayNumberFromDate(r.month, r.day, r.year) + 0.6;
    const RiseSetResult sun =
        dayRiseSet(Body::sun, dayNumber, kEasternStandardTime, kBostonLongitude, kBostonLatitude);
    ASSERT_FALSE(sun.noEvent);
    expectEvent(sun.rise, sun.riseFailed, r.sunrise, kSunToleranceHours, "sunrise");
    expectEvent(sun.set, sun.setFailed, r.sunset, kSunToleranceHours, "sunset");
    const RiseSetResult moon =
        dayRiseSet(Body::moon, dayNumber, kEasternStandardTime, kBostonLongitude, kBostonLatitude);
    ASSERT_FALSE(moon.noEvent);
    expectEvent(moon.rise, moon.riseFailed, r.moonrise, kMoonToleranceHours, "moonrise");
    expectEvent(moon.set, moon.setFailed, r.moonset, kMoonToleranceHours, "moonset");
  }
}

// The daily table of the chart takes the year of its date: its chosen day is the reference's.
TEST(ReferenceYearsTest, TheDailyTableOfAnotherYearHoldsThatYearsTimes) {
  const Observer boston{4221, 7104, 5};
  // A time stamp of mid-January: the four days are asked about daylight saving time only, and
  // standard time keeps the clock offset of the reference.
  constexpr std::int64_t kJanuary2026 = 1768478400;  // 2026-01-15 12:00 UTC
  for (const ReferenceRiseSet& r : kReferenceRiseSet) {
    SCOPED_TRACE(testing::Message() << r.year << '-' << r.month << '-' << r.day);
    const AstronomyDays days =
        computeAstronomyDays(boston, {r.year, r.month - 1, r.day}, kJanuary2026);
    const AstronomyDay& day = days[1];
    expectEvent(day.sunrise, false, r.sunrise, kSunToleranceHours, "sunrise");
    expectEvent(day.sunset, false, r.sunset, kSunToleranceHours, "sunset");
    expectEvent(day.moonrise, day.moonrise == 0.0, r.moonrise, kMoonToleranceHours, "moonrise");
    expectEvent(day.moonset, day.moonset == 24.0, r.moonset, kMoonToleranceHours, "moonset");
  }
}

}  // namespace
}  // namespace astro
