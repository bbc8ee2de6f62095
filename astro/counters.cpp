/*
 * Holds one tally set in static storage and increments it through a pointer to the chosen member.
 */
#include "astro/counters.h"

namespace astro {

namespace {

EvaluationCounts counts;

}  // namespace

const EvaluationCounts& evaluationCounts() { return counts; }

void resetEvaluationCounts() { counts = EvaluationCounts{}; }

void countEvaluation(std::uint64_t EvaluationCounts::*counter) { ++(counts.*counter); }

}  // namespace astro
