// One whole chart for Boston on June 21 drawn into the 640 x 480 framebuffer, without the key
// loop: astronomy, tide, scores, smoothing and drawing; the redraw after T, which reuses the
// astronomy; the same pass computed without drawing, as the day command runs it; and a month's
// ratings, as the date dialog computes them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "chart/activity.h"
#include "chart/chart_screen.h"
#include "chart/chart_state.h"
#include "chart/day_ratings.h"
#include "chart/drawing.h"
#include "places/place_database.h"
#include "platform/graphics.h"
#include "selection/selection_state.h"

namespace {

namespace gfx = platform::graphics;

// The chart screen's request for Boston (the coastal list: Boston Harbor, "Boston"), June 21.
bool bostonRequest(benchmark::State& state, chart::ChartRequest* request, bool graphics) {
  selection::SelectionState boston;
  boston.regionIndex = 6;
  boston.areaIndex = 2;
  boston.placeIndex = 5;
  selection::setMonth(boston, 5);
  boston.day = 21;
  chart::ScreenValues screen;
  if (places::applySelection(boston) != 0 ||
      (graphics && chart::openChartGraphics(gfx::kVga, gfx::kVgaHi, &screen) != 0)) {
    state.SkipWithError("cannot set up the chart");
    return false;
  }
  *request = chart::chartRequest(boston, chart::ChartContent::tidePanel, screen);
  return true;
}

void BM_WholeChart(benchmark::State& state) {
  chart::ChartRequest request;
  if (!bostonRequest(state, &request, true)) return;
  chart::ScreenChartDrawing drawing;
  for (auto _ : state) {
    gfx::clearDevice();
    const auto pass = std::make_unique<chart::ChartPass>(chart::computeChart(request, drawing));
    benchmark::DoNotOptimize(pass->curve.data());
  }
  gfx::closeGraph();
}
BENCHMARK(BM_WholeChart)->Unit(benchmark::kMillisecond);

void BM_RedrawAfterT(benchmark::State& state) {
  chart::ChartRequest request;
  if (!bostonRequest(state, &request, true)) return;
  chart::ScreenChartDrawing drawing;
  request.astronomy = chart::computeChart(request, drawing).days;  // what the redraws reuse
  request.content = chart::ChartContent::coastalSpecies;
  for (auto _ : state) {
    gfx::clearDevice();
    const auto pass = std::make_unique<chart::ChartPass>(chart::computeChart(request, drawing));
    benchmark::DoNotOptimize(pass->curve.data());
  }
  gfx::closeGraph();
}
BENCHMARK(BM_RedrawAfterT)->Unit(benchmark::kMillisecond);

void BM_ChartNumbersWithoutDrawing(benchmark::State& state) {
  chart::ChartRequest request;
  if (!bostonRequest(state, &request, false)) return;
  chart::ChartDrawing noDrawing;
  for (auto _ : state) {
    const auto pass = std::make_unique<chart::ChartPass>(chart::computeChart(request, noDrawing));
    benchmark::DoNotOptimize(pass->curve.data());
  }
}
BENCHMARK(BM_ChartNumbersWithoutDrawing)->Unit(benchmark::kMillisecond);

// The date dialog's calendar of a month: the ratings of its 31 days, side by side on the
// machine's threads as the dialog computes them, and on one. The goal: milliseconds.
void BM_MonthRatings(benchmark::State& state) {
  selection::SelectionState boston;
  boston.regionIndex = 6;
  boston.areaIndex = 2;
  boston.placeIndex = 5;
  if (places::applySelection(boston) != 0) {
    state.SkipWithError("cannot set up the place");
    return;
  }
  const int threads = state.range(0) == 0
                          ? static_cast<int>(std::max(1U, std::thread::hardware_concurrency()))
                          : static_cast<int>(state.range(0));
  for (auto _ : state) {
    const std::vector<int> ratings = chart::monthRatings(boston, 1994, 6, threads);
    benchmark::DoNotOptimize(ratings.data());
  }
}
BENCHMARK(BM_MonthRatings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
