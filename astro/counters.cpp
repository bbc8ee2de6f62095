#include "astro/counters.h"

namespace astro {

EvaluationCounts evaluationCounts;

}  // namespace astro
