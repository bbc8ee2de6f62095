#include <benchmark/benchmark.h>

#include "astro/astronomy_days.h"

namespace {

// One chart's astronomy: Boston area, June 21 of the prediction year, daylight time in effect.
void BM_ComputeAstronomyDays(benchmark::State& state) {
  const astro::Observer boston{4221, 7104, 5};
  const std::int64_t june20At1600Est = 757382400 + 170 * 86400 + 21 * 3600;
  // The search reports twice per iteration step, each step one evaluation of a body.
  std::int64_t reports = 0;
  const astro::Progress count = [&] { ++reports; };
  for (auto _ : state) {
    const astro::AstronomyDays days =
        astro::computeAstronomyDays(boston, {1994, 5, 21}, june20At1600Est, count);
    benchmark::DoNotOptimize(days.data());
  }
  state.counters["steps_per_call"] =
      static_cast<double>(reports) / 2.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ComputeAstronomyDays);

}  // namespace
