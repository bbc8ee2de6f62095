// biteline chart (--place PLACE | --at LAT,LON[,TZ]) --date [YYYY-]MM-DD [--panel ...]
// [--mode ...] [--raw] --png FILE
#include <string>

#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/offscreen_chart.h"
#include "platform/graphics.h"

namespace cli {

int runChart(std::span<char* const> words) {
  Options options;
  if (!readCommandOptions("chart", words, &options)) return kUsageError;
  if (!options.has("--png")) return usageError("give the picture's file with --png FILE");
  ChartInput input;
  if (const int status = readChartInput(options, &input)) return status;

  noteStandardTimeAllYear(input.place, input.date.year);
  std::string error;
  const auto pass =
      drawOffscreenChart(selectionFor(input.place, input.date), input.mode, input.panel, &error);
  if (!pass) return internalError(error);
  const bool written = writeChartPng(options.value("--png"), options.has("--raw"), &error);
  platform::graphics::closeGraph();
  if (!written) return usageError(error, false);
  return 0;
}

}  // namespace cli
