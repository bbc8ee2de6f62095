/*
 * Checks the Sun calculations from the bottom up: Kepler's equation, the Sun's longitude and
 * distance, nutation and obliquity, the turn from ecliptic to equatorial coordinates, and the
 * frame that bundles nutation and obliquity for one instant. The code under test works in radians
 * and day numbers, so the tests convert where a reference is in degrees, arcseconds or calendar
 * dates. Where an angle may come out on either side of a full turn, std::remainder takes the
 * difference, so that 359.99 degrees counts as close to 0. The tests share constants and pure
 * helpers but no state, and can run in any order.
 */
#include "astro/sun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "astro/time_base.h"

namespace astro {
namespace {

constexpr double kSunEccentricity = 0.016751;

double degrees(double radians) { return radians * kDegreesPerRadian; }
// Day number of a UT instant of 1994.
double at1994(int month, int day, int hour, int minute) {
  // The time goes in as a fraction of the day: March 20, 20:28 becomes day 20 + 20.4667 / 24 =
  // 20.8528.
  return dayNumberFromDate(month, day + (hour + minute / 60.0) / 24.0, 1994);
}

TEST(KeplerTest, SolvesTheEquationKeepingTheAnomalysSign) {
  const double e = kSunEccentricity;
  for (const double m : {-1.0, 1.0, 0.3, 3.0, 3.14159, -3.14159, 7.0, -7.0, 20.0}) {
    SCOPED_TRACE(m);
    const KeplerSolution s = solveKepler(m, e);
    // Truncation toward zero keeps the sign: -7.0 reduces to -7.0 + 2 pi = -0.717, and 20.0 to
    // 20.0 - 6 pi = 1.150. With floor, -7.0 would become 5.566 and the sign check below would
    // fail.
    const double reduced = m - kTwoPi * std::trunc(m / kTwoPi);
    EXPECT_NEAR(s.eccentricAnomaly - e * std::sin(s.eccentricAnomaly), reduced, 1e-6);
    EXPECT_EQ(std::signbit(s.eccentricAnomaly), std::signbit(reduced));
    // The equation of the centre to the third power of e.
    const double centre = (2.0 * e - e * e * e / 4.0) * std::sin(reduced) +
                          1.25 * e * e * std::sin(2.0 * reduced) +
                          13.0 / 12.0 * e * e * e * std::sin(3.0 * reduced);
    // The terms the series leaves out are of the order of e to the fourth power, about 8e-8, so
    // the tolerance mainly leaves room for the solver's own convergence error.
    EXPECT_NEAR(std::remainder(s.trueAnomaly - reduced - centre, kTwoPi), 0.0, 3e-6);
  }
  const KeplerSolution zero = solveKepler(0.0, e);
  EXPECT_EQ(zero.trueAnomaly, 0.0);
  EXPECT_EQ(zero.eccentricAnomaly, 0.0);
  // A circle: every anomaly is the same.
  const KeplerSolution circle = solveKepler(-1.0, 0.0);
  EXPECT_DOUBLE_EQ(circle.trueAnomaly, -1.0);
  EXPECT_DOUBLE_EQ(circle.eccentricAnomaly, -1.0);
}

TEST(KeplerTest, ReturnsForAnAnomalyThatIsNotANumber) {
  // That the call returns at all is part of the check: a loop waiting for a NaN correction to
  // become small would never end.
  const KeplerSolution s = solveKepler(std::numeric_limits<double>::quiet_NaN(), kSunEccentricity);
  EXPECT_TRUE(std::isnan(s.eccentricAnomaly));
}

TEST(SunPositionTest, AtTheJuneSolsticeNoon) {
  const SunPosition sun = sunPosition(34505.0);  // 1994 June 21, 12h UT
  EXPECT_NEAR(degrees(sun.longitude), 89.89, 0.005);
  // Noon is 2 h 48 min before the solstice instant used in the next test. At about 0.95 degree a
  // day the Sun is then still 0.11 degree short of 90.
  EXPECT_LT(degrees(sun.longitude), 90.0);
  EXPECT_NEAR(sun.distance, 1.01624, 5e-6);
}

TEST(SunPositionTest, ApparentLongitudeAtTheSeasonsOf1994) {
  struct Case {
    int month, day, hour, minute;
    double longitude;
  };
  for (const Case& c : {Case{3, 20, 20, 28, 0.0}, Case{6, 21, 14, 48, 90.0},
                        Case{9, 23, 6, 19, 180.0}, Case{12, 22, 2, 23, 270.0}}) {
    const double apparent = sunApparentLongitude(at1994(c.month, c.day, c.hour, c.minute));
    // The Sun moves about 0.986 degree a day, so 0.01 degree allows roughly a quarter of an hour
    // of error in the instant. The March case may come out just below 360, which the remainder
    // brings back to near 0.
    EXPECT_NEAR(std::remainder(degrees(apparent) - c.longitude, 360.0), 0.0, 0.01) << c.month;
  }
}

TEST(SunPositionTest, DistanceAtPerihelionAndAphelionOf1994) {
  // The distance is nearly stationary at its extremes, so the exact hour hardly matters here; the
  // test checks the size of the extremes rather than their timing.
  EXPECT_NEAR(sunPosition(at1994(1, 2, 6, 0)).distance, 0.98329, 2e-5);
  EXPECT_NEAR(sunPosition(at1994(7, 5, 19, 0)).distance, 1.01673, 2e-5);
  // The longitude stays in one turn all year.
  for (double n = 34333.5; n < 34700.0; n += 0.77) {
    // Steps of 0.77 day sample changing hours, and the 366.5 days exceed one full turn, so the
    // wrap from just under 2 pi to 0 falls inside the loop.
    const double longitude = sunPosition(n).longitude;
    ASSERT_GE(longitude, 0.0) << n;
    ASSERT_LT(longitude, kTwoPi) << n;
  }
}

TEST(NutationTest, MatchesThePublishedExample) {
  // 1987 April 10, 0h (Meeus, Astronomical Algorithms, example 22.a).
  const double n = 31875.5;
  const Nutation nut = nutation(n);
  EXPECT_NEAR(degrees(nut.longitude) * 3600.0, -3.788, 0.02);
  EXPECT_NEAR(degrees(nut.obliquity) * 3600.0, 9.443, 0.02);
  EXPECT_NEAR(degrees(meanObliquity(n)), 23.0 + 26.0 / 60.0 + 27.407 / 3600.0, 0.1 / 3600.0);
}

TEST(SunPositionTest, MatchesASeparateEvaluationOfTheFormulas) {
  // Computed by another program: catches a wrong small term the almanac comparisons cannot see.
  struct Case {
    // The rows fill these fields by position, nutation in obliquity before nutation in longitude.
    // Both are small angles of similar size, so a swapped pair would still compile.
    double dayNumber, longitude, distance, nutationInObliquity, nutationInLongitude, meanObliquity;
  };
  const Case cases[] = {
      {34506.98, 1.6018278618031205, 1.0163552320912812, -3.0496020540446857e-05,
       6.763143399282188e-05, 0.40910517399173524},
      {34333.5, 4.892802479098106, 0.9833023185152945, -2.380210931493355e-05,
       7.691753501880795e-05, 0.4091062528283587},
      {34504.75, 1.5647068844675887, 1.0162244482979859, -3.028379958545112e-05,
       6.619788013442426e-05, 0.40910518785965005},
      {33704.5, 0.3899234232858284, 1.0025024971739742, 5.878209485937496e-06,
       8.064531851428008e-05, 0.4091101644491553},
      {36525.0, 4.893506501514183, 0.9833182675307962, -2.7945287820813977e-05,
       -6.766511118799787e-05, 0.40909262432736443},
      {18447.25, 1.783320270222962, 1.0167105726756327, 4.222569593177169e-05,
       1.0645695181700844e-07, 0.4092050447067941},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dayNumber);
    const SunPosition sun = sunPosition(c.dayNumber);
    EXPECT_NEAR(sun.longitude, c.longitude, 1e-12);
    EXPECT_NEAR(sun.distance, c.distance, 1e-13);
    const Nutation nut = nutation(c.dayNumber);
    EXPECT_NEAR(nut.obliquity, c.nutationInObliquity, 1e-15);
    EXPECT_NEAR(nut.longitude, c.nutationInLongitude, 1e-15);
    EXPECT_NEAR(meanObliquity(c.dayNumber), c.meanObliquity, 1e-15);
  }
}

TEST(NutationTest, DependsOnTheDayNumberAlone) {
  const Nutation first = nutation(34444.25);
  const Nutation other = nutation(34600.25);  // half a node period later in the 18.6-year cycle
  EXPECT_NE(other.longitude, first.longitude);
  EXPECT_NE(other.obliquity, first.obliquity);
  // Asking for the first instant again after a different one exposes any result kept between
  // calls, hence the exact comparison. The mean obliquity gets the same treatment below.
  const Nutation again = nutation(34444.25);
  EXPECT_EQ(first.longitude, again.longitude);
  EXPECT_EQ(first.obliquity, again.obliquity);

  const double obliquity = meanObliquity(34444.25);
  EXPECT_NE(meanObliquity(70000.25), obliquity);
  EXPECT_EQ(meanObliquity(34444.25), obliquity);
}

// Rotation of the ecliptic unit vector about the equinox direction, a reference independent of
// the formula under test.
EquatorialPosition rotated(double longitude, double latitude, double obliquity) {
  // At longitude 90 degrees and latitude 0 the vector is (0, 1, 0); the rotation gives y2 =
  // cos(obliquity) and z2 = sin(obliquity), so right ascension is 90 degrees and declination
  // equals the obliquity.
  const double x = std::cos(latitude) * std::cos(longitude);
  const double y = std::cos(latitude) * std::sin(longitude);
  const double z = std::sin(latitude);
  const double y2 = y * std::cos(obliquity) - z * std::sin(obliquity);
  const double z2 = y * std::sin(obliquity) + z * std::cos(obliquity);
  EquatorialPosition p;
  p.rightAscension = std::atan2(y2, x);
  // atan2 returns angles from -pi to pi; adding a turn to the negative ones gives the 0 to 2 pi
  // range.
  if (p.rightAscension < 0.0) p.rightAscension += kTwoPi;
  p.declination = std::asin(z2);
  return p;
}

TEST(EclipticToEquatorialTest, AgreesWithARotationOfTheFrame) {
  const double n = 34505.0;
  // The reference needs the true obliquity: nutation shifts it by about 3e-5 radian at this date,
  // far more than the 1e-12 tolerance.
  const double obliquity = meanObliquity(n) + nutation(n).obliquity;
  struct Case {
    double longitude, latitude;  // degrees
  };
  // The last two longitudes lie outside one turn, and 359.9 sits just before the wrap, so the
  // range checks below have something to catch.
  for (const Case& c :
       {Case{0, 0}, Case{180, 0}, Case{90, 0}, Case{270, 0}, Case{45, 5}, Case{135, -5.2},
        Case{200, 3}, Case{315, -1}, Case{359.9, 0.5}, Case{-30, 2}, Case{400, -4}}) {
    SCOPED_TRACE(testing::Message() << c.longitude << " " << c.latitude);
    const double l = c.longitude * kRadiansPerDegree, b = c.latitude * kRadiansPerDegree;
    const EquatorialPosition p = eclipticToEquatorial(n, l, b);
    const EquatorialPosition r = rotated(l, b, obliquity);
    EXPECT_NEAR(std::remainder(p.rightAscension - r.rightAscension, kTwoPi), 0.0, 1e-12);
    EXPECT_NEAR(p.declination, r.declination, 1e-12);
    EXPECT_GE(p.rightAscension, 0.0);
    EXPECT_LT(p.rightAscension, kTwoPi);
  }
  EXPECT_EQ(eclipticToEquatorial(n, 0.0, 0.0).rightAscension, 0.0);
  EXPECT_EQ(eclipticToEquatorial(n, 0.0, 0.0).declination, 0.0);
  EXPECT_NEAR(degrees(eclipticToEquatorial(n, kPi, 0.0).rightAscension), 180.0, 1e-12);
}

TEST(EclipticToEquatorialTest, StaysFiniteAtTheEclipticPoles) {
  const double n = 34505.0;
  const double obliquity = meanObliquity(n) + nutation(n).obliquity;
  for (const double latitude : {kPi / 2.0, -kPi / 2.0}) {
    // At a pole the longitude has no meaning, so all four values must lead to the same point. For
    // the north pole the rotated vector is (0, -sin(obliquity), cos(obliquity)), which puts right
    // ascension at 270 degrees, or 18h.
    for (const double longitude : {0.0, 1.0, kPi / 2.0, 4.0}) {
      const EquatorialPosition p = eclipticToEquatorial(n, longitude, latitude);
      ASSERT_TRUE(std::isfinite(p.rightAscension) && std::isfinite(p.declination));
      // The ecliptic pole lies at 90 - obliquity declination, at 18h (north) or 6h (south).
      EXPECT_NEAR(std::fabs(p.declination), kPi / 2.0 - obliquity, 1e-9);
      EXPECT_NEAR(p.rightAscension, latitude > 0 ? 1.5 * kPi : 0.5 * kPi, 1e-9);
    }
  }
}

// The rise and set search forms the frame of an instant once, for the longitude and for the
// conversion: the frame holds that instant's nutation and true obliquity, to the last bit.
TEST(EclipticFrameTest, HoldsTheNutationAndTheTrueObliquityOfItsInstant) {
  // The instants lie on both sides of the day number epoch, the negative one before 1900.
  for (const double n : {34555.125, 34505.0, -5000.75, 72000.3}) {
    SCOPED_TRACE(n);
    const EclipticFrame frame = eclipticFrame(n);
    const Nutation nut = nutation(n);
    EXPECT_EQ(frame.nutation.longitude, nut.longitude);
    EXPECT_EQ(frame.nutation.obliquity, nut.obliquity);
    // Exact equality holds only while the frame adds the same two terms and takes the sine of that
    // sum; an algebraically equal rearrangement could differ in the last bit and fail here.
    EXPECT_EQ(frame.sinObliquity, std::sin(meanObliquity(n) + nut.obliquity));
    EXPECT_EQ(frame.cosObliquity, std::cos(meanObliquity(n) + nut.obliquity));
  }
}

}  // namespace
}  // namespace astro
