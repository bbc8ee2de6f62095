// biteline print (--place PLACE | --at LAT,LON[,TZ]) --date [YYYY-]MM-DD --printer N|NAME
// [--panel ...] [--mode ...] (--port LPT1...COM4 | --output FILE)
#include <algorithm>
#include <string>
#include <string_view>

#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/offscreen_chart.h"
#include "platform/graphics.h"
#include "platform/printable.h"
#include "platform/printer_port.h"
#include "platform/video.h"
#include "print/port_check.h"
#include "print/printer_table.h"
#include "print/screen_dump.h"

namespace cli {

namespace {

// The printer a --printer value names: an index 0 to 123, or a name ignoring case and the
// padding blanks.
bool findPrinter(const std::string& text, int* index, std::string* error) {
  if (!text.empty() && text.size() <= 3 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    *index = std::stoi(text);
    if (*index < print::kPrinterCount) return true;
    *error = "there is no printer " + text + "; the printers are 0 to " +
             std::to_string(print::kPrinterCount - 1) + " (see biteline printers)";
    return false;
  }
  const auto lower = [](std::string_view name) {
    std::string folded;
    for (const char c : name) folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return folded;
  };
  for (int i = 0; i < print::kPrinterCount; ++i) {
    std::string_view name = print::printerName(i);
    name = name.substr(0, name.find_last_not_of(' ') + 1);
    if (lower(name) == lower(text)) {
      *index = i;
      return true;
    }
  }
  *error = "unknown printer '" + platform::printable(text) + "' (see biteline printers)";
  return false;
}

}  // namespace

int runPrint(std::span<char* const> words) {
  Options options;
  if (!readCommandOptions("print", words, &options)) return kUsageError;
  if (!options.has("--printer")) return usageError("give the printer with --printer N|NAME");
  if (options.has("--port") == options.has("--output"))
    return usageError(options.has("--port") ? "give either --port or --output, not both"
                                            : "give the printout's way with --port or --output");
  std::string target;
  if (options.has("--port")) {
    target = options.value("--port");
    for (char& c : target) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (platform::printer::settingName(target).empty())
      return usageError("unknown port '" + platform::printable(options.value("--port")) +
                            "'; choose LPT1 to LPT3 or COM1 to COM4",
                        false);
  } else {
    target = options.value("--output");
    if (target.empty()) return usageError("give the file with --output FILE", false);
    // A file named like a port stays a file.
    if (!platform::printer::settingName(target).empty()) target = "./" + target;
  }
  int printerIndex = 0;
  std::string error;
  if (!findPrinter(options.value("--printer"), &printerIndex, &error))
    return usageError(error, false);
  ChartInput input;
  if (const int status = readChartInput(options, &input)) return status;
  noteStandardTimeAllYear(input.place, input.date.year);

  // As P does: the port is checked before anything is sent.
  if (options.has("--port")) {
    const std::string problem = print::printerProblem(target);
    if (!problem.empty()) return usageError(target + ": " + problem, false);
  }
  const auto pass =
      drawOffscreenChart(selectionFor(input.place, input.date), input.mode, input.panel, &error);
  if (!pass) return internalError(error);
  const print::PrintResult printed =
      print::printChartScreen(platform::video::framebuffer(), printerIndex, target);
  platform::graphics::closeGraph();
  if (!printed.ok()) return usageError("printing failed: " + printed.reason, false);
  return 0;
}

}  // namespace cli
