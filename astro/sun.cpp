/*
 * Computes the Sun's longitude and distance, the nutation and obliquity, and the conversion from
 * ecliptic to equatorial coordinates. sunPosition solves Kepler's equation for the elliptic motion
 * and adds small periodic corrections; sunApparentLongitude then applies nutation and aberration.
 * eclipticFrame gathers the nutation and the sine and cosine of the true obliquity for one
 * instant, so a caller can use one frame for both the apparent longitude and the conversion. The
 * overloads that take only a day number compute these values themselves.
 */
#include "astro/sun.h"

#include <algorithm>
#include <cmath>

#include "astro/time_base.h"

namespace astro {
namespace {

double frac(double x) { return x - std::trunc(x); }

// Newton's method needs four steps at the Sun's eccentricity; the cap only stops a NaN or an
// eccentricity near 1, which no caller passes.
constexpr int kKeplerStepLimit = 100;

// 20.4 seconds of arc.
constexpr double kAberration = 9.890199094634533e-05;

}  // namespace

KeplerSolution solveKepler(double meanAnomaly, double eccentricity) {
  // The remainder keeps the sign of the anomaly, so m lies between -2pi and 2pi, and the solution
  // stays in the same turn as m.
  const double m = meanAnomaly - kTwoPi * std::trunc(meanAnomaly / kTwoPi);
  double e = m;
  for (int step = 0; step < kKeplerStepLimit; ++step) {
    const double d = e - eccentricity * std::sin(e) - m;
    if (std::fabs(d) < 1e-6) break;
    // Newton step: the residual over its derivative, which stays positive for an eccentricity
    // below 1. For m = 1 and eccentricity 0.01675 the first step moves e from 1 to about 1.0142.
    e = e - d / (1.0 - eccentricity * std::cos(e));
  }
  KeplerSolution solution;
  // The arctangent limits the result to -pi to pi, so an eccentric anomaly of 4 gives about -2.30
  // rather than 3.98. sunPosition wraps the final longitude, which removes the difference of a
  // turn.
  solution.trueAnomaly =
      2.0 * std::atan(std::sqrt((1.0 + eccentricity) / (1.0 - eccentricity)) * std::tan(e / 2.0));
  solution.eccentricAnomaly = e;
  return solution;
}

SunPosition sunPosition(double dayNumber) {
  const double t = dayNumber / 36525.0;
  const double t2 = t * t;
  // Whole turns are dropped before the scaling: at t = 0.5 the product is 50.00106795 turns, which
  // adds only about 0.384 degree.
  const double meanLongitude = 279.69668 + 0.0003025 * t2 + 360.0 * frac(100.0021359 * t);
  const double meanAnomaly =
      358.47583 - (0.00015 + 0.0000033 * t) * t2 + 360.0 * frac(99.99736042 * t);
  const double eccentricity = 0.016751 - 0.0000418 * t - 0.000000126 * t2;
  const KeplerSolution kepler = solveKepler(meanAnomaly * kRadiansPerDegree, eccentricity);

  const double a1 = (153.23 + 360.0 * frac(62.55209472 * t)) * kRadiansPerDegree;
  const double b1 = (216.57 + 360.0 * frac(125.1041894 * t)) * kRadiansPerDegree;
  const double c1 = (312.69 + 360.0 * frac(91.56766028 * t)) * kRadiansPerDegree;
  const double d1 = (350.74 - 0.00144 * t2 + 360.0 * frac(1236.853095 * t)) * kRadiansPerDegree;
  const double e1 = (231.19 + 20.2 * t) * kRadiansPerDegree;
  const double h1 = (353.4 + 360.0 * frac(183.1353208 * t)) * kRadiansPerDegree;
  // dl is in degrees, like the mean longitude it joins below, and its five terms total at most
  // 0.00845 degree, about 30 seconds of arc. dr goes straight into the distance.
  const double dl = 0.00134 * std::cos(a1) + 0.00154 * std::cos(b1) + 0.002 * std::cos(c1) +
                    0.00179 * std::sin(d1) + 0.00178 * std::sin(e1);
  const double dr = 0.00000543 * std::sin(a1) + 0.00001575 * std::sin(b1) +
                    0.00001627 * std::sin(c1) + 0.00003076 * std::cos(d1) +
                    0.00000927 * std::sin(h1);

  SunPosition position;
  // Mean longitude minus mean anomaly is the direction of perihelion, which turns the true anomaly
  // into a longitude. At day number 0 it is -78.78 degrees, so the sum needs the wrap.
  position.longitude = wrapToRange(
      kepler.trueAnomaly + (meanLongitude - meanAnomaly + dl) * kRadiansPerDegree, kTwoPi);
  position.distance = 1.0000002 * (1.0 - eccentricity * std::cos(kepler.eccentricAnomaly)) + dr;
  return position;
}

double sunApparentLongitude(double dayNumber) {
  return sunApparentLongitude(dayNumber, nutation(dayNumber));
}

// The result is not wrapped: a longitude just above 0 can come out slightly negative.
// eclipticToEquatorial takes only its sine and cosine, so it accepts such a value.
double sunApparentLongitude(double dayNumber, const Nutation& nutationOfDate) {
  return sunPosition(dayNumber).longitude + nutationOfDate.longitude - kAberration;
}

Nutation nutation(double dayNumber) {
  const double t = dayNumber / 36525.0;
  const double t2 = t * t;
  const double l1 = 279.697 + 0.000303 * t2 + 360.0 * frac(100.0021358 * t);
  const double d1 = 270.434 - 0.001133 * t2 + 360.0 * frac(1336.855231 * t);
  const double m1 = (358.476 - 0.00015 * t2 + 360.0 * frac(99.99736056 * t)) * kRadiansPerDegree;
  const double m2 = (296.105 + 0.009192 * t2 + 360.0 * frac(1325.552359 * t)) * kRadiansPerDegree;
  const double n1 = (259.183 + 0.002078 * t2 - 360.0 * frac(5.372616667 * t)) * kRadiansPerDegree;
  // l1 and d1 were left in degrees, unlike the other angles, and are converted here as they are
  // doubled.
  const double l2 = 2.0 * l1 * kRadiansPerDegree;
  const double d2 = 2.0 * d1 * kRadiansPerDegree;
  const double n2 = 2.0 * n1;

  // Both sums are in seconds of arc until the division by 3600 below. The n1 term dominates: at
  // day number 0 it gives about +16.9 seconds.
  const double longitude =
      (-17.2327 - 0.01737 * t) * std::sin(n1) + (-1.2729 - 0.00013 * t) * std::sin(l2) +
      0.2088 * std::sin(n2) - 0.2037 * std::sin(d2) + (0.1261 - 0.00031 * t) * std::sin(m1) +
      0.0675 * std::sin(m2) - (0.0497 - 0.00012 * t) * std::sin(l2 + m1) -
      0.0342 * std::sin(d2 - n1) - 0.0261 * std::sin(d2 + m2) + 0.0214 * std::sin(l2 - m1) -
      0.0149 * std::sin(l2 - d2 + m2) + 0.0124 * std::sin(l2 - n1) + 0.0114 * std::sin(d2 - m2);
  const double obliquity = (9.21 + 0.00091 * t) * std::cos(n1) +
                           (0.5522 - 0.00029 * t) * std::cos(l2) - 0.0904 * std::cos(n2) +
                           0.0884 * std::cos(d2) + 0.0216 * std::cos(l2 + m1) +
                           0.0183 * std::cos(d2 - n1) + 0.0113 * std::cos(d2 + m2) -
                           0.0093 * std::cos(l2 - m1) - 0.0066 * std::cos(l2 - n1);

  Nutation result;
  result.obliquity = obliquity / 3600.0 * kRadiansPerDegree;
  result.longitude = longitude / 3600.0 * kRadiansPerDegree;
  return result;
}

double meanObliquity(double dayNumber) {
  const double t = dayNumber / 36525.0;
  // The polynomial in t is in seconds of arc, the constant in degrees. At t = 1 it takes off
  // 46.849 seconds, leaving about 23.43928 degrees.
  return (23.45229444 - (46.845 + (0.0059 - 0.00181 * t) * t) * t / 3600.0) * kRadiansPerDegree;
}

EclipticFrame eclipticFrame(double dayNumber) {
  EclipticFrame frame;
  // The same nutation corrects the obliquity and is handed on for the longitude, so the two always
  // belong to one instant.
  frame.nutation = nutation(dayNumber);
  const double obliquity = meanObliquity(dayNumber) + frame.nutation.obliquity;
  frame.sinObliquity = std::sin(obliquity);
  frame.cosObliquity = std::cos(obliquity);
  return frame;
}

EquatorialPosition eclipticToEquatorial(double dayNumber, double longitude, double latitude) {
  return eclipticToEquatorial(eclipticFrame(dayNumber), longitude, latitude);
}

EquatorialPosition eclipticToEquatorial(const EclipticFrame& frame, double longitude,
                                        double latitude) {
  const double sinObliquity = frame.sinObliquity;
  const double cosObliquity = frame.cosObliquity;
  const double sinBeta = std::sin(latitude);
  double cosBeta = std::cos(latitude);
  if (std::fabs(cosBeta) < 1e-20) cosBeta = 1e-20;
  const double tanBeta = sinBeta / cosBeta;
  const double cosLambda = std::cos(longitude);
  const double sinLambda = std::sin(longitude);

  EquatorialPosition position;
  // Rounding may carry the sine a hair past 1 for a latitude near a pole.
  position.declination =
      std::asin(std::clamp(sinBeta * cosObliquity + cosBeta * sinObliquity * sinLambda, -1.0, 1.0));
  // cos lambda is never exactly 0 for a double lambda; the quotient stays finite.
  double alpha = std::atan((sinLambda * cosObliquity - tanBeta * sinObliquity) / cosLambda);
  // The arctangent covers only half the circle, so a negative cosine needs half a turn more.
  // Longitude 3 at latitude 0 gives about -0.130, which becomes 3.012.
  if (cosLambda < 0.0) alpha = alpha + kPi;
  position.rightAscension = wrapToRange(alpha, kTwoPi);
  return position;
}

}  // namespace astro
