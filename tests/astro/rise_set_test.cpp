#include "astro/rise_set.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/moon.h"
#include "astro/time_base.h"

namespace astro {
namespace {

constexpr double kDegree = kRadiansPerDegree;
// 42 deg 21' N, 71 deg 04' W.
constexpr double kBostonLatitude = 0.7391469;
constexpr double kBostonLongitude = -1.2403473;

TEST(RiseSetSiderealTimesTest, StatusAtThePolesAndInPolarDayAndNight) {
  struct Case {
    double declination, latitude;  // degrees
    std::int16_t status;
  };
  const Case cases[] = {
      {90.0, 42.35, kDegenerate},    {-90.0, 42.35, kDegenerate},   {20.0, 90.0, kDegenerate},
      {20.0, -90.0, kDegenerate},    {90.0, 90.0, kDegenerate},     {23.44, 66.0, kNeverSets},
      {23.44, -67.0, kRisesAndSets},  // 50' of shift still shows the Sun's upper edge
      {23.44, -68.0, kNeverRises},   {-23.44, 66.0, kRisesAndSets}, {-23.44, 68.0, kNeverRises},
      {23.44, 42.35, kRisesAndSets},
  };
  for (const Case& c : cases) {
    const SiderealRiseSet times =
        riseSetSiderealTimes(1.0, c.declination * kDegree, c.latitude * kDegree, kSunHorizonShift);
    EXPECT_EQ(times.status, c.status) << c.declination << " " << c.latitude;
  }
}

// Altitude of a body at hour angle `hourAngle` (radians).
double altitude(double hourAngle, double declination, double latitude) {
  return std::asin(std::sin(latitude) * std::sin(declination) +
                   std::cos(latitude) * std::cos(declination) * std::cos(hourAngle));
}

TEST(RiseSetSiderealTimesTest, PutsTheBodyOnTheShiftedHorizon) {
  const double moonShift = kSunHorizonShift + 0.27249 * std::sin(0.0165) - 0.0165;
  for (const double shift : {0.0, kSunHorizonShift, moonShift}) {
    for (const double latitude : {0.0, 30.0, 42.35, 60.0, -45.0}) {
      for (const double declination : {-23.0, -5.0, 0.0, 10.0, 23.0, 28.5}) {
        SCOPED_TRACE(testing::Message() << shift << " " << latitude << " " << declination);
        const double phi = latitude * kDegree, delta = declination * kDegree;
        const double alpha = 5.5;
        const SiderealRiseSet times = riseSetSiderealTimes(alpha, delta, phi, shift);
        ASSERT_EQ(times.status, kRisesAndSets);
        for (const double t : {times.rise, times.set}) {
          EXPECT_GE(t, 0.0);
          EXPECT_LT(t, 24.0);
        }
        const double riseAngle = times.rise * 15.0 * kDegree - alpha;
        const double setAngle = times.set * 15.0 * kDegree - alpha;
        // Symmetric about the meridian, on the horizon lowered by the shift: the closed formula
        // takes the shift's effect on the hour angle to within 15 % (at the equator, where it
        // misses the factor 1 / cos(declination)).
        EXPECT_NEAR(std::remainder(riseAngle + setAngle, kTwoPi), 0.0, 1e-12);
        EXPECT_NEAR(altitude(setAngle, delta, phi), -shift, 0.15 * std::fabs(shift) + 1e-12);
        if (shift == 0.0) {
          const double h = std::acos(-std::tan(phi) * std::tan(delta));
          EXPECT_NEAR(std::remainder(setAngle - h, kTwoPi), 0.0, 1e-12);
        }
      }
    }
  }
}

TEST(EvaluateBodyTest, KeepsTheSiderealTimesOfTheLastEventfulEvaluation) {
  EvaluationState state;
  evaluateBody(state, Body::sun, 34505.0, kBostonLatitude);
  ASSERT_EQ(state.status, kRisesAndSets);
  const EvaluationState boston = state;
  evaluateBody(state, Body::sun, 34505.0, 80.0 * kDegree);
  EXPECT_EQ(state.status, kNeverSets);
  evaluateBody(state, Body::sun, 34505.0, -80.0 * kDegree);
  EXPECT_EQ(state.status, kNeverRises);
  EXPECT_EQ(state.riseSiderealTime, boston.riseSiderealTime);
  EXPECT_EQ(state.setSiderealTime, boston.setSiderealTime);
}

TEST(EvaluateBodyTest, RecordsTheMoonsParallaxAsAFloat) {
  EvaluationState state;
  evaluateBody(state, Body::moon, 34506.98, kBostonLatitude);
  EXPECT_EQ(state.moonParallax, static_cast<float>(moonPosition(34506.98).parallax));
  EXPECT_NEAR(state.moonParallax, 0.017405, 5e-7);
  const float moon = state.moonParallax;
  evaluateBody(state, Body::sun, 34507.5, kBostonLatitude);
  EXPECT_EQ(state.moonParallax, moon);
}

TEST(DayRiseSetTest, FindsTheEventsOfJune1994NearBoston) {
  struct Case {
    Body body;
    int day;  // of June 1994
    double rise, set;
    bool riseFailed, setFailed;
  };
  const Case cases[] = {
      {Body::sun, 21, 5.128, 20.406, false, false},
      {Body::moon, 21, 18.576, 3.394, false, false},  // the set precedes the rise
      {Body::moon, 15, 11.525, 0.0, false, true},     // the Moon sets just after midnight
      {Body::moon, 30, 0.0, 12.933, true, false},     // and rises just before the next one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.body == Body::sun ? "sun" : "moon") << " " << c.day);
    // As the daily table asks: 14:24 UT of the day before, plus one day.
    const double n = dayNumberFromDate(6, c.day, 1994) - 0.4 + 1.0;
    const RiseSetResult r = dayRiseSet(c.body, n, 4.0, kBostonLongitude, kBostonLatitude);
    EXPECT_FALSE(r.noEvent);
    EXPECT_EQ(r.riseFailed, c.riseFailed);
    EXPECT_EQ(r.setFailed, c.setFailed);
    if (!c.riseFailed) {
      EXPECT_NEAR(r.rise, c.rise, 5e-4);
    }
    if (!c.setFailed) {
      EXPECT_NEAR(r.set, c.set, 5e-4);
    }
  }
}

TEST(RefineEventTest, GivesUpAfterFiveEvaluations) {
  // 1994 June 15 near Boston, daylight time: the Moon sets only after the next midnight.
  const double noon = dayNumberFromDate(6, 15, 1994) + 16.0 / 24.0;
  const double noonSidereal = localSiderealTime(noon, kBostonLongitude);
  EvaluationState state;
  evaluateBody(state, Body::moon, noon, kBostonLatitude);
  EXPECT_EQ(state.evaluations, 1);
  int before = state.evaluations;
  const EventEstimate rise =
      refineEvent(state, Body::moon, Event::rise, noonSidereal, noon, kBostonLatitude);
  EXPECT_FALSE(rise.failed);
  EXPECT_NEAR(12.0 + rise.offsetHours, 11.525, 5e-4);
  EXPECT_LT(state.evaluations - before, 5);
  before = state.evaluations;
  const EventEstimate set =
      refineEvent(state, Body::moon, Event::set, noonSidereal, noon, kBostonLatitude);
  EXPECT_TRUE(set.failed);
  EXPECT_EQ(state.evaluations - before, 5);
  EXPECT_LE(std::fabs(set.offsetHours), 12.0);
}

TEST(DayRiseSetTest, AnyDayNumberWithinTheLocalDaySelectsIt) {
  const double midnight = dayNumberFromDate(6, 21, 1994) + 4.0 / 24.0;  // 00:00 EDT
  const RiseSetResult reference =
      dayRiseSet(Body::sun, midnight + 0.5, 4.0, kBostonLongitude, kBostonLatitude);
  for (const double n : {midnight + 1e-6, midnight + 0.25, midnight + 0.999}) {
    const RiseSetResult r = dayRiseSet(Body::sun, n, 4.0, kBostonLongitude, kBostonLatitude);
    EXPECT_EQ(r.rise, reference.rise) << n;
    EXPECT_EQ(r.set, reference.set) << n;
  }
  // An hour more of offset moves the clock times by an hour (and a little for the earlier noon).
  const RiseSetResult standard =
      dayRiseSet(Body::sun, midnight + 0.5, 5.0, kBostonLongitude, kBostonLatitude);
  EXPECT_NEAR(reference.rise - standard.rise, 1.0, 0.002);
  EXPECT_NEAR(reference.set - standard.set, 1.0, 0.002);
}

TEST(DayRiseSetTest, ReportsProgressTwicePerStepAndGivesTheMoonsLatestParallax) {
  int progressCalls = 0;
  const Progress countProgress = [&] { ++progressCalls; };
  for (const int day : {21, 15, 30}) {
    progressCalls = 0;
    const double n = dayNumberFromDate(6, day, 1994) + 0.6;
    const RiseSetResult moon =
        dayRiseSet(Body::moon, n, 4.0, kBostonLongitude, kBostonLatitude, countProgress);
    // Every evaluation after the one at noon is one step.
    const int steps = moon.evaluations - 1;
    EXPECT_EQ(progressCalls, 2 * steps) << day;
    EXPECT_GE(steps, 6) << day;  // a failed event alone takes five
    // The parallax of the Moon's last evaluation: within its range of 54' to 61.5'.
    EXPECT_GT(moon.moonParallax, 0.0156f) << day;
    EXPECT_LT(moon.moonParallax, 0.0180f) << day;
  }
  progressCalls = 0;
  dayRiseSet(Body::sun, 34505.0, 4.0, kBostonLongitude, kBostonLatitude);
  EXPECT_EQ(progressCalls, 0);
}

TEST(DayRiseSetTest, PolarDaysHaveNoEvents) {
  struct Case {
    Body body;
    double latitude;  // degrees
  };
  for (const Case& c : {Case{Body::sun, 90.0}, Case{Body::sun, -90.0}, Case{Body::moon, 90.0},
                        Case{Body::moon, -90.0}, Case{Body::sun, 80.0}, Case{Body::sun, -80.0}}) {
    const RiseSetResult r = dayRiseSet(c.body, 34504.6, 0.0, 0.0, c.latitude * kDegree);
    EXPECT_TRUE(r.noEvent) << c.latitude;
    EXPECT_FALSE(r.riseFailed || r.setFailed) << c.latitude;
  }
}

}  // namespace
}  // namespace astro
