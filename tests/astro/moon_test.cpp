#include "astro/moon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/sun.h"
#include "astro/time_base.h"

namespace astro {
namespace {

double degrees(double radians) { return radians * kDegreesPerRadian; }
double at1994(int month, int day, int hour, int minute) {
  return dayNumberFromDate(month, day + (hour + minute / 60.0) / 24.0, 1994);
}

TEST(MoonPositionTest, AtTheFullMoonOfJune1994) {
  const double n = 34506.98;
  const MoonPosition moon = moonPosition(n);
  // The series give 271.75 deg and 179.97 deg from the Sun here; the 271.77 and 179.99 quoted with
  // this full moon do not follow from them and are not what the program computes.
  EXPECT_NEAR(degrees(moon.longitude), 271.7475, 5e-4);
  EXPECT_NEAR(degrees(moon.longitude - sunPosition(n).longitude), 179.9696, 5e-4);
  EXPECT_NEAR(moon.parallax, 0.017405, 5e-7);
  EXPECT_NEAR(degrees(moon.latitude), 3.225, 5e-3);
}

TEST(MoonPositionTest, MatchesASeparateEvaluationOfTheSeries) {
  // Computed by another program that reads the terms from the original table of the series: catches
  // a lost term, factor or sign that the comparisons with observation are too coarse to see.
  struct Case {
    double dayNumber, longitude, latitude, parallax;
  };
  const Case cases[] = {
      {34506.98, 4.742889207018111, 0.05628876373645145, 0.017404832373168033},
      {34333.5, 2.4132443788759765, -0.08753183125850948, 0.01696403950175654},
      {34504.75, 4.172124421438424, 0.00892934994594183, 0.01757375258399107},
      {33704.5, 2.324108165063972, -0.05636218920903483, 0.017313141468218163},
      {36525.0, 3.897632573116173, 0.09025601743942292, 0.015849774692978737},
      {18447.25, 6.024769448177594, -0.02520790163779926, 0.016367618582160993},
  };
  for (const Case& c : cases) {
    const MoonPosition moon = moonPosition(c.dayNumber);
    EXPECT_NEAR(moon.longitude, c.longitude, 1e-12) << c.dayNumber;
    EXPECT_NEAR(moon.latitude, c.latitude, 1e-12) << c.dayNumber;
    EXPECT_NEAR(moon.parallax, c.parallax, 1e-14) << c.dayNumber;
  }
}

TEST(MoonPositionTest, AgreesWithTheFullLunarTheory) {
  // 1992 April 12, 0h (Meeus, Astronomical Algorithms, example 47.a, from the complete theory):
  // the abbreviated series stay within seconds of arc.
  const MoonPosition moon = moonPosition(33704.5);
  EXPECT_NEAR(degrees(moon.longitude), 133.162655, 0.005);
  EXPECT_NEAR(degrees(moon.latitude), -3.229126, 0.002);
  EXPECT_NEAR(degrees(moon.parallax), 0.991990, 2e-4);
}

TEST(MoonPositionTest, PhasesAndEclipsesOf1994) {
  struct Case {
    int month, day, hour, minute;  // UT
    double elongation;             // apparent, degrees
    double maxLatitude;            // degrees; small at an eclipse
  };
  const Case cases[] = {
      {1, 11, 23, 10, 0.0, 5.3},   {6, 9, 8, 26, 0.0, 5.3},  {6, 23, 11, 33, 180.0, 5.3},
      {12, 18, 2, 17, 180.0, 5.3}, {5, 10, 17, 7, 0.0, 1.1},  // annular solar eclipse
      {11, 3, 13, 35, 0.0, 1.1},                              // total solar eclipse
      {5, 25, 3, 39, 180.0, 1.1},                             // partial lunar eclipse
      {11, 18, 6, 57, 180.0, 1.1},                            // penumbral lunar eclipse
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.day);
    const double n = at1994(c.month, c.day, c.hour, c.minute);
    const MoonPosition moon = moonPosition(n);
    const double elongation =
        degrees(moon.longitude + nutation(n).longitude - sunApparentLongitude(n));
    // The Moon gains 0.5 deg an hour on the Sun: 0.03 deg is within four minutes.
    EXPECT_NEAR(std::remainder(elongation - c.elongation, 360.0), 0.0, 0.03);
    EXPECT_LT(std::fabs(degrees(moon.latitude)), c.maxLatitude);
  }
}

TEST(MoonPositionTest, StaysInItsRangesOverTwoYears) {
  double minParallax = 1.0, maxParallax = 0.0, maxLatitude = 0.0;
  for (double n = 34333.5; n < 35063.5; n += 0.37) {
    const MoonPosition moon = moonPosition(n);
    ASSERT_GE(moon.longitude, 0.0) << n;
    ASSERT_LT(moon.longitude, kTwoPi) << n;
    minParallax = std::min(minParallax, moon.parallax);
    maxParallax = std::max(maxParallax, moon.parallax);
    maxLatitude = std::max(maxLatitude, std::fabs(degrees(moon.latitude)));
  }
  // 54' to 61.5' of parallax; the orbit's inclination, 5.1 to 5.3 deg.
  EXPECT_GT(minParallax, 0.01565);
  EXPECT_LT(minParallax, 0.0158);
  EXPECT_GT(maxParallax, 0.0177);
  EXPECT_LT(maxParallax, 0.01795);
  EXPECT_GT(maxLatitude, 5.0);
  EXPECT_LT(maxLatitude, 5.35);
}

TEST(MoonPositionTest, KeepsNoState) {
  const MoonPosition first = moonPosition(34500.1);
  moonPosition(34800.7);
  const MoonPosition again = moonPosition(34500.1);
  EXPECT_EQ(first.longitude, again.longitude);
  EXPECT_EQ(first.latitude, again.latitude);
  EXPECT_EQ(first.parallax, again.parallax);
}

}  // namespace
}  // namespace astro
