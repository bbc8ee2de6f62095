// Constant data of the tide prediction: the 37 harmonic constituents with their 1994 node factors
// and equilibrium arguments, the harmonic constants of the three reference stations, and the
// quarter-wave cosine table.
#pragma once

#include <array>
#include <cstdint>

namespace tides {

inline constexpr int kConstituentCount = 37;

// Angles of the prediction are counted in turn units, 8192 to the circle.
inline constexpr int kTurnUnits = 8192;

// The harmonic constants of one reference station: 76 signed 16-bit values.
struct TideReferenceRecord {
  std::int16_t meanRange;  // tenths of a foot; the chart's height scale
  std::int16_t meanLevel;  // tenths of a foot above the zero of the heights
  std::array<std::int16_t, kConstituentCount> amplitude;  // thousandths of a foot; 0 = unused
  std::array<std::int16_t, kConstituentCount> epoch;      // tenths of a degree, 0..3599
};
static_assert(sizeof(TideReferenceRecord) == 76 * sizeof(std::int16_t));

// One harmonic constituent. The node factor and the equilibrium argument are those of 1994; their
// time origin, like that of the station epochs, is 1994-01-01 00:00 standard time.
struct Constituent {
  const char* name;                  // e.g. "M2"
  double degreesPerHour;             // the standard speed
  float speed;                       // turn units per hour: the float nearest degrees x 8192 / 360
  std::int16_t nodeFactor;           // f, thousandths
  std::int16_t equilibriumArgument;  // V0 + u, tenths of a degree, 0..3599
};

// In the order of the National Ocean Service's standard list: M2 first, MS4 last.
extern const std::array<Constituent, kConstituentCount> constituents;

// The three reference stations, numbered 1 to 3 in this order. The place database ties each
// coastal area to one of them.
extern const std::array<TideReferenceRecord, 3> referenceStations;

// Q[k] = cos(k x 360 / 8192 degrees) for k = 0..2048, rounded to six decimals: a quarter of the
// circle, from which the prediction reads every cosine by symmetry. Built on first use.
inline constexpr int kQuarterWaveSize = kTurnUnits / 4 + 1;
const std::array<float, kQuarterWaveSize>& quarterWaveCosine();

}  // namespace tides
