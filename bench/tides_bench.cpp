// One chart's tide: prepareTide and a height for each of the 638 columns; a year's factors.
#include <benchmark/benchmark.h>

#include "calendar/calendar.h"
#include "tides/tide_prediction.h"
#include "tides/tide_station.h"
#include "tides/year_factors.h"

namespace {

void BM_ChartTide(benchmark::State& state) {
  const tides::TideReferenceRecord& station = tides::referenceStations[0];  // 30 constituents
  for (auto _ : state) {
    tides::TidePrediction prediction = tides::prepareTide(station, {1994, 6, 4}, {211});
    float sum = 0.0f;
    for (int column = 0; column < 638; ++column) sum += tides::nextTideHeight(prediction);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ChartTide)->Unit(benchmark::kMicrosecond);

// The node factors and equilibrium arguments of one year, computed once per chosen year.
void BM_YearFactors(benchmark::State& state) {
  int year = calendar::kFirstYear;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tides::computeYearFactors(year));
    year = year == calendar::kLastYear ? calendar::kFirstYear : year + 1;
  }
}
BENCHMARK(BM_YearFactors)->Unit(benchmark::kMicrosecond);

}  // namespace
