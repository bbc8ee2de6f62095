// Harmonic tide prediction for the chart: the reference station's constituents, shifted by the
// place's time difference, summed for each 6-minute column from a quarter-wave cosine table.
// Angles are turn units (8192 to the circle) and everything kept is a 32-bit float.
#pragma once

#include <cstdint>
#include <span>

namespace tides {

// The reference station's mean sea level in feet (its meanLevel / 10), added to every height.
// The chart writes it before prepareTide; the prediction only reads it.
extern float localMeanLevel;

// One constituent taking part in the sum (amplitude not 0 at the station), in table order.
struct ActiveConstituent {
  std::int16_t index;  // into `constituents`
  float amplitude;     // feet: station amplitude x node factor
  float phase;         // turn units, 0 <= phase < 8192: the argument at the next sample
  float step;          // turn units per 6-minute column
};

// Day of the prediction year, 0 for January 1; month 0 = January.
int dayOfYear(int month, int day);
// Hours of a tide time difference stored as sign and hours x 100 + minutes (211 -> 2.1833).
float timeDifferenceHours(std::int16_t tideTimeDifference);
// Hours from 1994-01-01 00:00 standard time to the chart's first column (16:00 on the day before
// the date), less the time difference: the reference station's time of the place's first sample.
float firstSampleHours(int month, int day, std::int16_t tideTimeDifference);

// cos(phase) for 0 <= phase < 8192 turn units, read from the quarter-wave table with the phase
// rounded to the nearest entry.
float turnCosine(float phase);

// Sets up the prediction for app::selection (month, day, tideReference, tideTimeDifference).
// Returns 0, or -1 when the selection names no reference station or no valid date; then no
// constituent takes part and every height is localMeanLevel.
int prepareTide();
// The height in feet at the current column, then advances to the next one. The first call after
// prepareTide gives column 1.
float nextTideHeight();
// The state prepareTide built, as it stands now.
std::span<const ActiveConstituent> activeConstituents();

}  // namespace tides
