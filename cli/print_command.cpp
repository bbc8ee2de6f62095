// biteline print [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] [--printer N|NAME]
// [--panel ...] [--mode ...] (--port LPT1...COM4 | --output FILE | --pdf FILE | --queue NAME)
// [--copies N] [--paper letter|a4]
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/offscreen_chart.h"
#include "cli/pdf_options.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/printable.h"
#include "platform/printer_port.h"
#include "platform/video.h"
#include "print/pdf_printout.h"
#include "print/port_check.h"
#include "print/printer_table.h"
#include "print/screen_dump.h"

namespace cli {

namespace {

// The printer a --printer value names: an index 0 to 123, or a name ignoring case and the
// padding blanks.
bool findPrinter(const std::string& text, int* index, std::string* error) {
  // One to three digits are taken as an index, so std::stoi sees at most 999 and cannot overflow;
  // "007" gives 7. A longer run of digits, or an empty text, goes on to the comparison of names.
  if (!text.empty() && text.size() <= 3 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    *index = std::stoi(text);
    // No minus sign passes the digit test, so the upper bound is the only one to check. A number
    // too high is refused here and not tried as a name.
    if (*index < print::kPrinterCount) return true;
    *error = "there is no printer " + text + "; the printers are 0 to " +
             std::to_string(print::kPrinterCount - 1) + " (see biteline printers)";
    return false;
  }
  // Folds A to Z alone, by adding 32 ("E", 69, becomes "e", 101), so the comparison does not
  // depend on the locale and other bytes must match exactly.
  const auto lower = [](std::string_view name) {
    std::string folded;
    for (const char c : name) folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return folded;
  };
  for (int i = 0; i < print::kPrinterCount; ++i) {
    std::string_view name = print::printerName(i);
    name = name.substr(0, name.find_last_not_of(' ') + 1);
    // The first match in table order wins, so of two models with the same name only the lower
    // index can be reached by name.
    if (lower(name) == lower(text)) {
      *index = i;
      return true;
    }
  }
  *error = "unknown printer '" + platform::printable(text) + "' (see biteline printers)";
  return false;
}

// --copies N: 1 to 99.
bool readCopies(const std::string& text, int* copies) {
  // Two digits at most keep the number to 99 and within std::stoi's range. The digit test also
  // refuses signs and blanks.
  if (text.empty() || text.size() > 2 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  *copies = std::stoi(text);
  // "0" and "00" pass the digit test and are refused here. *copies has been overwritten by then,
  // so the caller must go by the result.
  return *copies >= 1;
}

// The PDF ways: the page into a file or to a CUPS queue.
int runPdfPrint(const Options& options) {
  if (options.has("--printer"))
    return usageError("--printer is for --port and --output; a PDF page needs no printer model");
  const bool queue = options.has("--queue");
  if (options.has("--copies") && !queue) return usageError("--copies is for --queue");
  int copies = 1;
  if (options.has("--copies") && !readCopies(options.value("--copies"), &copies))
    return usageError(
        "--copies takes 1 to 99, not '" + platform::printable(options.value("--copies")) + "'",
        false);
  std::string queueName;
  if (queue) {
    queueName = options.value("--queue");
    // The word "default" becomes an empty name and skips the name check. An empty value typed by
    // the user goes to validQueueName instead.
    if (queueName == "default")
      queueName.clear();
    else if (!platform::printer::validQueueName(queueName))
      return usageError("'" + platform::printable(options.value("--queue")) +
                            "' is no CUPS queue name (letters, digits, '-', '_' and '.')",
                        false);
  } else if (options.value("--pdf").empty()) {
    return usageError("give the file with --pdf FILE", false);
  }
  platform::pdf::Paper paper;
  // readPaper and readChartInput give 0 when the command may go on; another status is returned as
  // the command's own.
  if (const int status = readPaper(options, &paper)) return status;
  ChartInput input;
  if (const int status = readChartInput(options, &input)) return status;
  noteStandardTimeAllYear(input.place, input.date.year);
  std::string error;
  const auto pass = drawOffscreenChart(selectionFor(input.place, input.date), input.mode,
                                       input.panel, input.tideModel, input.station, &error);
  if (!pass) return internalError(error);
  const std::string title = platform::cp437ToUtf8(pass->frame.title);
  // A reference to the video layer's framebuffer, not a copy, so closeGraph has to wait until the
  // printout is made.
  const platform::Framebuffer& screen = platform::video::framebuffer();
  const print::PrintResult printed =
      queue ? print::printChartPdf(screen, title, paper, queueName, copies)
            : print::writeChartPdf(screen, title, paper, options.value("--pdf"));
  platform::graphics::closeGraph();
  if (!printed.ok()) return usageError("printing failed: " + printed.reason, false);
  return 0;
}

}  // namespace

int runPrint(std::span<char* const> words) {
  Options options;
  if (!readCommandOptions("print", words, &options)) return kUsageError;
  // Each option present adds 1, so --port with --pdf gives 2 and none of them gives 0; only a sum
  // of 1 goes on.
  const int ways = options.has("--port") + options.has("--output") + options.has("--pdf") +
                   options.has("--queue");
  if (ways != 1)
    return usageError(ways > 1 ? "give one of --port, --output, --pdf and --queue"
                               : "give the printout's way with --port, --output, --pdf or --queue");
  // The PDF ways leave here, before --printer is required; what follows deals with --port and
  // --output alone.
  if (options.has("--pdf") || options.has("--queue")) return runPdfPrint(options);
  if (options.has("--copies")) return usageError("--copies is for --queue");
  if (!options.has("--printer")) return usageError("give the printer with --printer N|NAME");
  std::string target;
  bool toStandardOutput = false;  // --output -
  if (options.has("--port")) {
    target = options.value("--port");
    // "lpt1" is looked up as "LPT1", while the message below quotes the word as it was typed.
    for (char& c : target) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (platform::printer::settingName(target).empty())
      return usageError("unknown port '" + platform::printable(options.value("--port")) +
                            "'; choose LPT1 to LPT3 or COM1 to COM4",
                        false);
  } else {
    // printChartScreen takes ports and files through the same target string. A file called LPT1 is
    // therefore passed as "./LPT1", which names the same file in the current directory but is no
    // longer a port's name.
    target = options.value("--output");
    if (target.empty()) return usageError("give the file with --output FILE", false);
    if (target == "-") toStandardOutput = true;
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
  const auto pass = drawOffscreenChart(selectionFor(input.place, input.date), input.mode,
                                       input.panel, input.tideModel, input.station, &error);
  if (!pass) return internalError(error);
  // The standard output takes the printout whole once it is made in a file of its own.
  std::string scratch;
  if (toStandardOutput) {
    // An empty TMPDIR counts as unset; otherwise the scratch file would land in the root
    // directory.
    const char* tmp = std::getenv("TMPDIR");
    scratch = std::string(tmp && *tmp ? tmp : "/tmp") + "/biteline-print-XXXXXX";
    // mkstemp replaces the six X's in place, hence the writable data(), and creates the file, so
    // the name is taken from then on. The descriptor is not needed, as the printout is written by
    // name.
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0)
      return internalError("cannot make a scratch file for the printout: " +
                           std::string(std::strerror(errno)));
    ::close(fd);
    target = scratch;
  }
  const print::PrintResult printed =
      print::printChartScreen(platform::video::framebuffer(), printerIndex, target);
  platform::graphics::closeGraph();
  if (toStandardOutput) {
    // The file is read and removed before the result is looked at, so it goes away on success and
    // failure alike, and a failed printout puts no bytes on the standard output.
    std::ifstream in(scratch, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ::unlink(scratch.c_str());
    if (!printed.ok()) return usageError("printing failed: " + printed.reason, false);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return finishOutput();
  }
  if (!printed.ok()) return usageError("printing failed: " + printed.reason, false);
  return 0;
}

}  // namespace cli
