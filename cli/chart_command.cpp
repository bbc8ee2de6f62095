// biteline chart (--place PLACE | --at LAT,LON[,TZ]) --date [YYYY-]MM-DD [--panel ...]
// [--mode ...] [--raw] [--png FILE] [--pdf FILE] [--paper letter|a4]
#include <string>

#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/offscreen_chart.h"
#include "cli/pdf_options.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/video.h"
#include "print/pdf_printout.h"

namespace cli {

// Checks the options, the chart input and the paper before anything is drawn, so a mistake in them
// ends the command with no file begun. The picture is drawn once and serves both the PNG and the
// PDF.
int runChart(std::span<char* const> words) {
  Options options;
  if (!readCommandOptions("chart", words, &options)) return kUsageError;
  if (!options.has("--png") && !options.has("--pdf"))
    return usageError("give the picture's file with --png FILE or --pdf FILE");
  ChartInput input;
  if (const int status = readChartInput(options, &input)) return status;
  platform::pdf::Paper paper = platform::pdf::kLetter;
  if (options.has("--pdf"))
    if (const int status = readPaper(options, &paper)) return status;

  // Comes after the input is accepted, so a refused command prints only its reason.
  noteStandardTimeAllYear(input.place, input.date.year);
  std::string error;
  const auto pass = drawOffscreenChart(selectionFor(input.place, input.date), input.mode,
                                       input.panel, input.tideModel, input.station, &error);
  if (!pass) return internalError(error);
  bool written = true;
  if (options.has("--png"))
    written = writeChartPng(options.value("--png"), options.has("--raw"), &error);
  // A failed PNG skips the PDF, which keeps the PNG's reason in error.
  if (written && options.has("--pdf")) {
    const print::PrintResult pdf = print::writeChartPdf(platform::video::framebuffer(),
                                                        platform::cp437ToUtf8(pass->frame.title),
                                                        paper, options.value("--pdf"));
    written = pdf.ok();
    if (!written) error = pdf.reason;
  }
  // The PDF is made from the framebuffer, so graphics closes only after the writers are done,
  // whether or not they succeeded.
  platform::graphics::closeGraph();
  if (!written) return usageError(error, false);
  return 0;
}

}  // namespace cli
