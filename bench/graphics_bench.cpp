// The chart's heaviest drawing: clearing the screen, a screenful of vertical lines (the curve
// and the tide fills are drawn column by column), and the stroked heading; and the PNG export of
// real chart pictures, and the 640 x 480 picture the export makes of each mode.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/graphics.h"
#include "platform/video.h"
#include "tests/png_picture.h"

namespace {

using namespace platform::graphics;

void startVga() {
  setenv("BITELINE_GRAPHICS", "vga", 1);
  registerBuiltinDriver(kVga);
  registerBuiltinFont(kTriplexFont);
  int driver = kDetect, mode = 0;
  initGraph(driver, mode);
}

void BM_ClearAnd640VerticalLines(benchmark::State& state) {
  startVga();
  setWriteMode(state.range(0) ? kXorPut : kCopyPut);
  setColor(9);
  for (auto _ : state) {
    clearDevice();
    for (int x = 0; x < 640; ++x) line(x, 479, x, 80);
    benchmark::DoNotOptimize(platform::video::framebuffer().pixels.data());
  }
  closeGraph();
}
BENCHMARK(BM_ClearAnd640VerticalLines)->Arg(0)->Arg(1)->ArgNames({"xor"});

void BM_StrokedHeading(benchmark::State& state) {
  startVga();
  setTextStyle(kTriplexFont, kHorizontalDirection, static_cast<int>(state.range(0)));
  setTextJustify(kCentreText, kTopText);
  setColor(15);
  const std::string heading = "Biteline Prediction: Chart of Chatham (inside) { 1994 } ABCD";
  static_assert(sizeof "Biteline Prediction: Chart of Chatham (inside) { 1994 } ABCD" == 60 + 1);
  for (auto _ : state) {
    outTextXY(320, 16, heading);
    benchmark::DoNotOptimize(platform::video::framebuffer().pixels.data());
  }
  closeGraph();
}
BENCHMARK(BM_StrokedHeading)->Arg(1)->Arg(4)->ArgNames({"size"});

// Writing the Boston chart of each mode (a picture of the chart tests) as PNG; the counter is the
// file's size.
void BM_ChartPng(benchmark::State& state, const char* name) {
  platform::Framebuffer fb;
  if (!biteline::testing::framebufferOf(
          biteline::testing::readPicture(std::filesystem::path(BITELINE_CHART_GOLDEN_DIR) /
                                         (std::string(name) + ".png")),
          &fb))
    return state.SkipWithError("cannot read the chart picture");
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("biteline_bench_" + std::to_string(getpid()) + ".png"))
                               .string();
  std::string error;
  for (auto _ : state) {
    if (!platform::writePng(fb, path, &error)) return state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(BM_ChartPng, vga, "boston_vga")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartPng, ega, "boston_ega")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartPng, cga, "boston_cga")->Unit(benchmark::kMillisecond);

// The export's 640 x 480 picture of each mode's framebuffer.
void BM_ScreenPicture(benchmark::State& state, const char* name) {
  platform::Framebuffer fb;
  if (!biteline::testing::framebufferOf(
          biteline::testing::readPicture(std::filesystem::path(BITELINE_CHART_GOLDEN_DIR) /
                                         (std::string(name) + ".png")),
          &fb))
    return state.SkipWithError("cannot read the chart picture");
  for (auto _ : state) benchmark::DoNotOptimize(platform::screenPicture(fb).pixels.data());
}
BENCHMARK_CAPTURE(BM_ScreenPicture, vga, "boston_vga")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScreenPicture, ega, "boston_ega")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScreenPicture, cga, "boston_cga")->Unit(benchmark::kMicrosecond);

}  // namespace
