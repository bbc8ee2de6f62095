// The two daily numbers behind the chart's Moon texts and the activity curve's Moon weights.
#pragma once

namespace astro {

// The Moon's elongation from the Sun as a percentage of 180 degrees: 0 at new moon, 100 at full
// moon (never quite, as the Moon's latitude keeps it off the ecliptic). Keeps no state.
double moonIllumination(double dayNumber);

// About 0.05 when the Moon is farthest, 1.0 when nearest; not clamped. Parallax in radians.
double nearnessIndex(double parallax);

}  // namespace astro
