// One chart's tide: prepareTide and a height for each of the 638 columns.
#include <benchmark/benchmark.h>

#include "app/selection_state.h"
#include "tides/tide_prediction.h"
#include "tides/tide_station.h"

namespace {

void BM_ChartTide(benchmark::State& state) {
  app::selection.tideReference = &tides::referenceStations[0];  // 30 constituents
  app::selection.month = 6;
  app::selection.day = 4;
  app::selection.tideTimeDifference = 211;
  tides::localMeanLevel = tides::referenceStations[0].meanLevel / 10.0f;
  for (auto _ : state) {
    tides::prepareTide();
    float sum = 0.0f;
    for (int column = 0; column < 638; ++column) sum += tides::nextTideHeight();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ChartTide)->Unit(benchmark::kMicrosecond);

}  // namespace
