// The Moon's geocentric position from the abbreviated lunar theory: three trigonometric series
// (longitude, latitude, parallax) over four mean arguments.
#pragma once

namespace astro {

struct MoonPosition {
  double longitude = 0.0;  // ecliptic, mean equinox of date (no nutation), [0, 2pi)
  double latitude = 0.0;   // ecliptic
  double parallax = 0.0;   // equatorial horizontal parallax
};
// Radians. Keeps no state; each call evaluates the full series.
MoonPosition moonPosition(double dayNumber);

}  // namespace astro
