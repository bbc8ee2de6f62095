// The band starts of one full-screen printout on the Epson LQ 24-pin: its lineStart expanded for
// each of the 60 passes of 1080 columns.
#include <benchmark/benchmark.h>

#include "print/output_path.h"
#include "print/printer_table.h"
#include "print/printer_template.h"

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

}  // namespace
