// Constant data of the tide prediction: the 37 harmonic constituents with their 1994 node factors
// and equilibrium arguments, the harmonic constants of the three reference stations, and the
// quarter-wave cosine table.
#pragma once

#include <array>
#include <cstdint>

namespace tides {

inline constexpr int kConstituentCount = 37;

// The harmonic constants of one reference station: 76 signed 16-bit values.
struct TideReferenceRecord {
  std::int16_t meanRange;  // tenths of a foot; the chart's height scale
  std::int16_t meanLevel;  // tenths of a foot above the zero of the heights
  std::array<std::int16_t, kConstituentCount> amplitude;  // thousandths of a foot; 0 = unused
  std::array<std::int16_t, kConstituentCount> epoch;      // tenths of a degree, 0..3599
};

}  // namespace tides
