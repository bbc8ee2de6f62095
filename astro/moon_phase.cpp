#include "astro/moon_phase.h"

#include <cmath>

#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/time_base.h"

namespace astro {

double moonIllumination(double dayNumber) {
  const MoonPosition moon = moonPosition(dayNumber);
  const double moonLongitude = wrapToRange(moon.longitude + nutation(dayNumber).longitude, kTwoPi);
  // The Sun's geometric longitude: a few arc seconds do not matter to a percentage.
  const double sunLongitude = wrapToRange(sunPosition(dayNumber).longitude, kTwoPi);
  const double elongation =
      std::acos(std::cos(moon.latitude) * std::cos(moonLongitude - sunLongitude));
  return elongation / kPi * 100.0;
}

double nearnessIndex(double parallax) { return (parallax - 0.0156) / 0.0023; }

}  // namespace astro
