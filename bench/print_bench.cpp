// Printing: the band starts of one Epson LQ 24-pin printout, and whole printouts of a 640 x 480
// chart (the Boston chart of the chart tests) on the HP LaserJet and the Epson LQ 24-pin into
// memory: all pixel reads, packing, templates and output; likewise a 9-pin, a colour and a 6-bit
// head-pass printer.
#include <benchmark/benchmark.h>

#include "platform/video.h"
#include "print/output_path.h"
#include "print/printer_table.h"
#include "print/printer_template.h"
#include "print/screen_dump.h"
#include "tests/png_picture.h"

namespace {

void BM_EpsonLqLineStarts(benchmark::State& state) {
  const print::PrinterRecord* record = print::findPrinterRecord(51);
  if (record == nullptr) {
    state.SkipWithError("no Epson LQ Series 24-pin record");
    return;
  }
  const auto lineStart = print::templateField(*record, print::TemplateField::lineStart);
  print::ByteVectorOutput out;
  out.values.columns = 1080;
  out.bytes.reserve(60 * lineStart.size());
  for (auto _ : state) {
    out.bytes.clear();
    for (int pass = 0; pass < 60; ++pass) print::expandTemplate(lineStart, out);
    benchmark::DoNotOptimize(out.bytes.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EpsonLqLineStarts)->Unit(benchmark::kMicrosecond);

void printChart(benchmark::State& state, int printerId) {
  platform::Framebuffer screen;
  if (!biteline::testing::framebufferOf(biteline::testing::readPicture(BITELINE_CHART_PICTURE),
                                        &screen)) {
    state.SkipWithError("cannot read the chart picture " BITELINE_CHART_PICTURE);
    return;
  }
  const print::PrinterRecord* record = print::findPrinterRecord(printerId);
  print::ByteVectorOutput out;
  out.bytes.reserve(256 * 1024);
  for (auto _ : state) {
    out.bytes.clear();
    out.status = 0;
    print::dumpScreen(*record, screen, out);
    benchmark::DoNotOptimize(out.bytes.data());
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(out.bytes.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.bytes.size()));
}

void BM_LaserJetChart(benchmark::State& state) { printChart(state, 65); }
void BM_EpsonLq24Chart(benchmark::State& state) { printChart(state, 51); }
BENCHMARK(BM_LaserJetChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EpsonLq24Chart)->Unit(benchmark::kMillisecond);
// A 9-pin printer, a 7-pass colour one, and 8 pins in 6-bit bytes (the dots shifted in one by one).
void BM_EpsonFx80Chart(benchmark::State& state) { printChart(state, 43); }
void BM_EpsonLqColourChart(benchmark::State& state) { printChart(state, 44); }
void BM_Toshiba1351EightPinModeChart(benchmark::State& state) { printChart(state, 134); }
BENCHMARK(BM_EpsonFx80Chart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EpsonLqColourChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Toshiba1351EightPinModeChart)->Unit(benchmark::kMillisecond);

}  // namespace
