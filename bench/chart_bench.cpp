// One whole chart for Boston on June 21 drawn into the 640 x 480 framebuffer, without the key
// loop: astronomy, tide, scores, smoothing and drawing; and the redraw after T, which reuses the
// astronomy.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/selection_state.h"
#include "chart/activity.h"
#include "chart/chart_screen.h"
#include "chart/chart_state.h"
#include "places/place_database.h"
#include "platform/graphics.h"

namespace {

bool startBostonChart(benchmark::State& state) {
  app::selection.regionIndex = 6;  // the coastal list: Boston Harbor, "Boston"
  app::selection.areaIndex = 2;
  app::selection.placeIndex = 5;
  app::selection.month = 5;
  app::selection.day = 21;
  setenv("BITELINE_GRAPHICS", "vga", 1);
  if (places::applySelection() != 0 || chart::openChartGraphics() != 0) {
    state.SkipWithError("cannot set up the chart");
    return false;
  }
  return true;
}

void BM_WholeChart(benchmark::State& state) {
  if (!startBostonChart(state)) return;
  for (auto _ : state) {
    chart::chartContent = chart::ChartContent::tidePanel;
    chart::skipAstronomy = false;
    platform::graphics::clearDevice();
    chart::ChartPass pass;
    chart::drawChart(pass);
    benchmark::DoNotOptimize(pass.curve.data());
  }
  platform::graphics::closeGraph();
}
BENCHMARK(BM_WholeChart)->Unit(benchmark::kMillisecond);

void BM_RedrawAfterT(benchmark::State& state) {
  if (!startBostonChart(state)) return;
  chart::chartContent = chart::ChartContent::tidePanel;
  chart::ChartPass first;
  chart::drawChart(first);  // the astronomy the redraws reuse
  chart::skipAstronomy = true;
  for (auto _ : state) {
    chart::chartContent = chart::ChartContent::coastalSpecies;
    platform::graphics::clearDevice();
    chart::ChartPass pass;
    chart::drawChart(pass);
    benchmark::DoNotOptimize(pass.curve.data());
  }
  chart::skipAstronomy = false;
  platform::graphics::closeGraph();
}
BENCHMARK(BM_RedrawAfterT)->Unit(benchmark::kMillisecond);

}  // namespace
