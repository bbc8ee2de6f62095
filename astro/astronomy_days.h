// The four-day astronomy table the chart reads: for the day before the chosen date, the chosen
// date and the two days after it, the Sun's and the Moon's rise and set times in local clock time,
// the Moon's illumination and its nearness.
#pragma once

#include <array>
#include <cstdint>

namespace astro {

struct AstronomyDay {
  double sunrise = 0.0;  // hours after local midnight, local clock time; 0.0: no rise that day
  double sunset = 0.0;   // 24.0: no set that day
  double moonrise = 0.0;
  double moonset = 0.0;
  float illuminationPercent = 0.0f;  // sampled at 14:24 UT
  float moonNearness = 0.0f;
};

// Index 0 is the day before the chosen date, 1 the chosen date. Kept until the next computation.
extern std::array<AstronomyDay, 4> astronomyDays;

// Fills astronomyDays for the selection state's place and date in the prediction year.
// `timeStamp` (seconds since 1970 UTC) stands for 16:00 local standard time on the day before the
// chosen date; it only serves to ask the platform whether daylight saving time is in effect on
// each of the four days.
//
// A body that neither rises nor sets on a day (never at the place database's latitudes: polar
// day or night, or an observer at a pole) gets a rise of 0.0 and a set of 24.0, the values of
// events that do not occur that day.
void computeAstronomyDays(std::int64_t timeStamp);

// A place field of degrees x 100 + minutes (4221 is 42 deg 21') in degrees.
double placeDegrees(std::int16_t field);

}  // namespace astro
