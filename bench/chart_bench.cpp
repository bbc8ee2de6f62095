// One whole chart for Boston on June 21 drawn into the 640 x 480 framebuffer, without the key
// loop: astronomy, tide, scores, smoothing and drawing; the redraw after T, which reuses the
// astronomy; the same pass computed without drawing, as the day command runs it; and a month's
// ratings, as the date dialog computes them. The chart and the pass also in the station model
// (Boston's NOAA station, a harmonic one, and Cuttyhunk's, a subordinate one), whose pass should
// stay within 1.5 times the classic one's. And a cursor key on the chart in a terminal's block
// picture.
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
#include "platform/terminal_render.h"
#include "platform/video.h"
#include "selection/selection_state.h"
#include "tides/noaa_stations.h"
#include "tides/station_model.h"

namespace {

namespace gfx = platform::graphics;

// The station model's bench arguments: 0 classic, 1 noaa at a harmonic station, 2 noaa at a
// subordinate one.
constexpr const char* kStations[] = {nullptr, "8443970", "8448376"};

// The chart screen's request for Boston (the coastal list: Boston Harbor, "Boston"), June 21, in
// the tide model of the bench's argument.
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
  if (const char* id = kStations[state.range(0)]) {
    chart::setTideModel(*request, chart::TideModel::noaa, {tides::findNoaaStation(id), 0.0});
  }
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
BENCHMARK(BM_WholeChart)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_RedrawAfterT)->Arg(0)->Unit(benchmark::kMillisecond);

// A cursor key on the chart as a terminal without images shows it: the cursor moved a column and
// the readout written, as the chart screen draws them, then the block picture of a 100 x 30
// terminal brought up to date, with the check of its rows that the terminal makes. Second
// argument 1: from the changes the drawing reported; 0: the whole framebuffer compared with the
// frame before, as every frame was before the graphics library reported its changes.
void BM_BlockPictureCursorMove(benchmark::State& state) {
  chart::ChartRequest request;
  if (!bostonRequest(state, &request, true)) return;
  chart::ScreenChartDrawing drawing;
  const auto pass = std::make_unique<chart::ChartPass>(chart::computeChart(request, drawing));
  chart::moveCursor(*pass, chart::kLastColumn - chart::cursorColumn());
  platform::Framebuffer& fb = platform::video::framebuffer();
  constexpr int kColumns = 80, kRows = 29;
  const std::vector<int> edges = platform::terminal::textRowEdges(fb, kColumns, kRows);
  platform::terminal::BlockPictureCache cache;
  platform::terminal::blockPicture(fb, kColumns, edges, cache);
  platform::takeChanges(fb);
  const bool tracked = state.range(1) == 1;
  int step = 0;
  for (auto _ : state) {
    // Across most of the chart and back.
    chart::moveCursor(*pass, step++ / 600 % 2 == 0 ? -1 : 1);
    const platform::PixelChanges changes = platform::takeChanges(fb);
    benchmark::DoNotOptimize(platform::terminal::textsFitRows(fb, kColumns, edges));
    const std::vector<platform::terminal::BlockCell> cells = platform::terminal::blockPicture(
        fb, kColumns, edges, cache, tracked ? changes : platform::PixelChanges{});
    benchmark::DoNotOptimize(cells.data());
  }
  gfx::closeGraph();
}
BENCHMARK(BM_BlockPictureCursorMove)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);

void BM_ChartNumbersWithoutDrawing(benchmark::State& state) {
  chart::ChartRequest request;
  if (!bostonRequest(state, &request, false)) return;
  chart::ChartDrawing noDrawing;
  for (auto _ : state) {
    const auto pass = std::make_unique<chart::ChartPass>(chart::computeChart(request, noDrawing));
    benchmark::DoNotOptimize(pass->curve.data());
  }
}
BENCHMARK(BM_ChartNumbersWithoutDrawing)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The station model's tide alone: the chart's 638 heights and its turns.
void BM_StationTide(benchmark::State& state) {
  const tides::NoaaStation& station = *tides::findNoaaStation(kStations[state.range(0)]);
  for (auto _ : state) {
    const tides::ChartStationTide tide = tides::stationTideFrom(station, 2026, 4000.0);
    benchmark::DoNotOptimize(tide.heights.data());
  }
}
BENCHMARK(BM_StationTide)->DenseRange(1, 2)->Unit(benchmark::kMicrosecond);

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
