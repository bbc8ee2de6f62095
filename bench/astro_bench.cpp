/*
 * Times the astronomy computation for one fixed place and date, and reports how many Moon series
 * and Sun positions each call evaluates on average.
 */
#include <benchmark/benchmark.h>

#include "astro/astronomy_days.h"
#include "astro/counters.h"

namespace {

// One chart's astronomy: Boston area, June 21 of the prediction year, daylight time in effect.
void BM_ComputeAstronomyDays(benchmark::State& state) {
  const astro::Observer boston{4221, 7104, 5};
  // 1994 January 1, 0h UTC, plus 170 days is June 20; 21h UTC is 16:00 five hours west.
  const std::int64_t june20At1600Est = 757382400 + 170 * 86400 + 21 * 3600;
  // The counters are running totals, so the start values are subtracted after the loop.
  const astro::EvaluationCounts before = astro::evaluationCounts();
  for (auto _ : state) {
    const astro::AstronomyDays days =
        astro::computeAstronomyDays(boston, {1994, 5, 21}, june20At1600Est);
    benchmark::DoNotOptimize(days.data());
  }
  const double calls = static_cast<double>(state.iterations());
  state.counters["moon_series_per_call"] =
      static_cast<double>(astro::evaluationCounts().moonSeries - before.moonSeries) / calls;
  state.counters["sun_positions_per_call"] =
      static_cast<double>(astro::evaluationCounts().sunPosition - before.sunPosition) / calls;
}
BENCHMARK(BM_ComputeAstronomyDays);

}  // namespace
