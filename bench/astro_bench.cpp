#include <benchmark/benchmark.h>

#include "app/selection_state.h"
#include "astro/astronomy_days.h"
#include "astro/counters.h"

namespace {

// One chart's astronomy: Boston area, June 21 of the prediction year, daylight time in effect.
void BM_ComputeAstronomyDays(benchmark::State& state) {
  app::selection.latitude = 4221;
  app::selection.longitude = 7104;
  app::selection.timeZone = 5;
  app::selection.month = 5;
  app::selection.day = 21;
  const std::int64_t june20At1600Est = 757382400 + 170 * 86400 + 21 * 3600;
  const astro::EvaluationCounts before = astro::evaluationCounts;
  for (auto _ : state) {
    astro::computeAstronomyDays(june20At1600Est);
    benchmark::DoNotOptimize(astro::astronomyDays);
  }
  const double calls = static_cast<double>(state.iterations());
  state.counters["moon_series_per_call"] =
      static_cast<double>(astro::evaluationCounts.moonSeries - before.moonSeries) / calls;
  state.counters["sun_positions_per_call"] =
      static_cast<double>(astro::evaluationCounts.sunPosition - before.sunPosition) / calls;
}
BENCHMARK(BM_ComputeAstronomyDays);

}  // namespace
