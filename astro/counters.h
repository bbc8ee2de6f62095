// How often the costly routines of the module really computed (not answered from a cache), for
// tests and benchmarks. Counting costs one increment; nothing depends on the counts.
#pragma once

#include <cstdint>

namespace astro {

struct EvaluationCounts {
  std::uint64_t moonSeries = 0;      // moonPosition
  std::uint64_t sunPosition = 0;     // sunPosition
  std::uint64_t nutation = 0;        // nutation series
  std::uint64_t meanObliquity = 0;   // mean obliquity polynomial
  std::uint64_t trueObliquity = 0;   // sine and cosine of the true obliquity
  std::uint64_t siderealAtZero = 0;  // sidereal time at 0h UT
};

// The counts since the start of the run or the last reset.
const EvaluationCounts& evaluationCounts();
void resetEvaluationCounts();
// Counts one computation of the routine `counter` names.
void countEvaluation(std::uint64_t EvaluationCounts::*counter);

}  // namespace astro
