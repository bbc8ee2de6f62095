// The four-day astronomy table the chart reads: for the day before the chosen date, the chosen
// date and the two days after it, the Sun's and the Moon's rise and set times in local clock time,
// the Moon's illumination and its nearness.
#pragma once

#include <array>
#include <cstdint>

#include "astro/rise_set.h"
#include "calendar/calendar.h"
#include "units/packed_units.h"

namespace astro {

struct AstronomyDay {
  double sunrise = 0.0;  // hours after local midnight, local clock time; 0.0: no rise that day
  double sunset = 0.0;   // 24.0: no set that day
  double moonrise = 0.0;
  double moonset = 0.0;
  float illuminationPercent = 0.0f;  // sampled at 14:24 UT
  float moonNearness = 0.0f;
};

// Index 0 is the day before the chosen date, 1 the chosen date, 2 and 3 the two days after it.
using AstronomyDays = std::array<AstronomyDay, 4>;

// The place as the selection holds it: latitude north and longitude west, and the standard time
// zone in whole hours west of Greenwich.
struct Observer {
  units::DegreesMinutes latitude;
  units::DegreesMinutes longitude;
  std::int16_t timeZone = 0;
};

// What one day of the table is computed from besides the place. Consecutive tables share three
// of their days; a day of one table is that of another wherever their inputs are the same.
struct AstronomyDayInput {
  std::int64_t dayStart = 0;   // 00:00 UT of the day's date, seconds since 1970
  double dayNumber = 0.0;      // 14:24 UT of the day, as the table counts it on from its first
  double utOffsetHours = 0.0;  // the clock's offset the table carried to the day
  // The same bits (not only the same values): the day's numbers are those of these bits.
  bool sameAs(const AstronomyDayInput& other) const;
};
using AstronomyDayInputs = std::array<AstronomyDayInput, 4>;

// The inputs of the four days of the table for the place and the chosen date; `chartStart` as
// for computeAstronomyDays.
AstronomyDayInputs astronomyDayInputs(const Observer& place, const calendar::Date& date,
                                      std::int64_t chartStart);
// One day of the table from its inputs: a function of the place, `input` and the zone's clock
// alone.
AstronomyDay computeAstronomyDay(const Observer& place, const AstronomyDayInput& input,
                                 const Progress& progress = {});

// The table for the place and the chosen date. `chartStart` (seconds since 1970 UTC) stands for
// 16:00 local standard time on the day before the date; it only serves to ask the platform
// whether daylight saving time is in effect on each of the four days. `progress` is called as the
// rise and set search runs.
//
// A body that neither rises nor sets on a day (never at the place database's latitudes: polar
// day or night, or an observer at a pole) gets a rise of 0.0 and a set of 24.0, the values of
// events that do not occur that day.
AstronomyDays computeAstronomyDays(const Observer& place, const calendar::Date& date,
                                   std::int64_t chartStart, const Progress& progress = {});

}  // namespace astro
