// Harmonic tide prediction for the chart: the reference station's constituents, shifted by the
// place's time difference, summed for each 6-minute column from a quarter-wave cosine table.
// Angles are turn units (8192 to the circle) and everything kept is a 32-bit float. The
// prediction is a value: prepareTide builds it from its inputs, nextTideHeight advances it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "calendar/calendar.h"
#include "tides/tide_station.h"
#include "units/packed_units.h"

namespace tides {

// One constituent taking part in the sum (amplitude not 0 at the station), in table order.
struct ActiveConstituent {
  std::int16_t index;  // into `constituents`
  float amplitude;     // feet: station amplitude x node factor
  float phase;         // turn units, 0 <= phase < 8192: the argument at the next sample
  float step;          // turn units per 6-minute column
};

// The prediction of one chart, at the column whose height comes next.
struct TidePrediction {
  int status = -1;         // 0, or -1 for a date that does not exist (no constituent then)
  float meanLevel = 0.0f;  // feet, added to every height: the station's mean level
  std::array<ActiveConstituent, kConstituentCount> terms{};
  int termCount = 0;

  std::span<const ActiveConstituent> active() const {
    return {terms.data(), static_cast<std::size_t>(termCount)};
  }
};

// The reference station's mean sea level in feet (its meanLevel / 10).
float stationMeanLevel(const TideReferenceRecord& station);
// Hours from January 1, 00:00 standard time, of the date's year to the chart's first column
// (16:00 on the day before the date), less the time difference: the reference station's time of
// the place's first sample.
float firstSampleHours(const calendar::Date& date, units::HoursMinutes tideTimeDifference);

// cos(phase) for 0 <= phase < 8192 turn units, read from the quarter-wave table with the phase
// rounded to the nearest entry.
float turnCosine(float phase);

// The prediction for the station's constituents at the chart of `date`, with the node factors and
// equilibrium arguments of the date's year (yearFactors), shifted by the place's time difference.
// The first nextTideHeight gives column 1.
TidePrediction prepareTide(const TideReferenceRecord& station, const calendar::Date& date,
                           units::HoursMinutes timeDifference);
// The height in feet at the current column, then advances to the next one.
float nextTideHeight(TidePrediction& prediction);

}  // namespace tides
