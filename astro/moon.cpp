/*
 * Computes the Moon's ecliptic longitude, latitude and horizontal parallax at one instant by
 * summing three tables of periodic terms. The day number first gives mean angles in degrees, which
 * small additive corrections adjust before they are converted to radians for the sums. The sums
 * come back in degrees: longitude is added to the mean longitude, latitude is scaled slightly, and
 * parallax is added to a constant. Row counts and eccentricity powers are checked while compiling,
 * so a table that breaks them stops the build.
 */
#include "astro/moon.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "astro/time_base.h"

namespace astro {
namespace {

struct LunarTerm {
  double amplitude;  // degrees
  std::int8_t d;     // multiplier of the mean elongation
  std::int8_t m;     // of the Sun's mean anomaly
  std::int8_t mp;    // of the Moon's mean anomaly
  std::int8_t f;     // of the argument of latitude
  std::int8_t ePower;
};

#include "astro/lunar_series.inc"

static_assert(std::size(kLongitudeTerms) == 50);
static_assert(std::size(kLatitudeTerms) == 45);
static_assert(std::size(kParallaxTerms) == 30);

// The eccentricity factor goes with the Sun's anomaly: E for |M| = 1, E squared for |M| = 2.
template <std::size_t n>
constexpr bool ePowersFollowM(const LunarTerm (&terms)[n]) {
  for (const LunarTerm& term : terms)
    if (term.ePower != (term.m < 0 ? -term.m : term.m)) return false;
  return true;
}
static_assert(ePowersFollowM(kLongitudeTerms) && ePowersFollowM(kLatitudeTerms) &&
              ePowersFollowM(kParallaxTerms));

double frac(double x) { return x - std::trunc(x); }

struct Arguments {
  double d, m, mp, f;  // radians
  double e, e2;
};

template <bool cosineTerms, std::size_t n>
double sumSeries(const LunarTerm (&terms)[n], const Arguments& a) {
  double sum = 0.0;
  for (const LunarTerm& term : terms) {
    const double argument = term.d * a.d + term.m * a.m + term.mp * a.mp + term.f * a.f;
    double value = term.amplitude * (cosineTerms ? std::cos(argument) : std::sin(argument));
    // Only powers 1 and 2 are scaled; power 0 leaves the amplitude unchanged, and a term with m =
    // -2 takes e2.
    if (term.ePower == 1) value *= a.e;
    if (term.ePower == 2) value *= a.e2;
    sum += value;
  }
  return sum;
}

}  // namespace

MoonPosition moonPosition(double dayNumber) {
  const double n = dayNumber;
  const double t = n / 36525.0;
  const double t2 = t * t;

  // Mean arguments in degrees.
  double ml = 270.434164 + 360.0 * frac(n / 27.32158213) - (0.001133 - 0.0000019 * t) * t2;
  double m = 358.475833 + 360.0 * frac(n / 365.2596407) - (0.00015 + 0.0000033 * t) * t2;
  double mp = 296.104608 + 360.0 * frac(n / 27.55455094) + (0.009192 + 0.0000144 * t) * t2;
  double d = 350.737486 + 360.0 * frac(n / 29.53058868) - (0.001436 - 0.0000019 * t) * t2;
  double f = 11.250889 + 360.0 * frac(n / 27.21222039) - (0.003211 + 0.0000003 * t) * t2;
  const double node = 259.183275 - 360.0 * frac(n / 6798.363307) + (0.002078 + 0.000022 * t) * t2;

  // Additive corrections.
  const double s1 = std::sin((51.2 + 20.2 * t) * kRadiansPerDegree);
  const double s2 = std::sin(node * kRadiansPerDegree);
  const double s3 =
      0.003964 * std::sin((346.56 + (132.87 - 0.0091731 * t) * t) * kRadiansPerDegree);
  const double w = (node + 275.05 - 2.3 * t) * kRadiansPerDegree;
  const double s4 = std::sin(w);
  // s3 enters every argument except the Sun's anomaly m. node itself stays uncorrected, so s2, s4
  // and the latitude factor below all rest on the same value.
  ml = ml + 0.000233 * s1 + s3 + 0.001964 * s2;
  m = m - 0.001778 * s1;
  mp = mp + 0.000817 * s1 + s3 + 0.002541 * s2;
  f = f + s3 - 0.024691 * s2 - 0.004328 * s4;
  d = d + 0.002011 * s1 + s3 + 0.001964 * s2;

  Arguments a;
  a.e = 1.0 - (0.002495 + 0.00000752 * t) * t;
  a.e2 = a.e * a.e;
  a.d = d * kRadiansPerDegree;
  a.m = m * kRadiansPerDegree;
  a.mp = mp * kRadiansPerDegree;
  a.f = f * kRadiansPerDegree;
  const double nodeRadians = node * kRadiansPerDegree;

  const double longitude = sumSeries<false>(kLongitudeTerms, a);
  const double latitude = sumSeries<false>(kLatitudeTerms, a);
  const double parallax = kParallaxConstant + sumSeries<true>(kParallaxTerms, a);

  MoonPosition position;
  position.longitude = wrapToRange(ml * kRadiansPerDegree + longitude * kRadiansPerDegree, kTwoPi);
  // The factor stays within about 0.00054 of 1, so a latitude of 5 degrees shifts by less than
  // 0.003 degree.
  position.latitude = latitude * kRadiansPerDegree *
                      (1.0 - 0.0004664 * std::cos(nodeRadians) - 0.0000754 * std::cos(w));
  position.parallax = parallax * kRadiansPerDegree;
  return position;
}

}  // namespace astro
