// biteline printers [--json]
#include <algorithm>
#include <string>
#include <string_view>

#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/text_format.h"
#include "platform/cp437.h"
#include "print/printer_table.h"

namespace cli {

namespace {

// The model's name without its padding blanks.
std::string trimmedName(int index) {
  std::string_view name = print::printerName(index);
  const std::size_t last = name.find_last_not_of(' ');
  // For a name of blanks alone find_last_not_of gives npos, and the name becomes empty.
  name = last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
  // An empty name makes find_first_not_of give npos, which substr would answer with an exception;
  // std::min turns it into 0, the size.
  return std::string(name.substr(std::min(name.find_first_not_of(' '), name.size())));
}

}  // namespace

int runPrinters(std::span<char* const> words) {
  Options options;
  OutputFormat output = OutputFormat::text;
  if (!readCommandOptions("printers", words, &options) || !readOutputFormat(options, &output))
    return kUsageError;
  if (output == OutputFormat::json) {
    JsonWriter json;
    json.beginArray();
    for (int i = 0; i < print::kPrinterCount; ++i) {
      json.beginObject();
      json.member("index", i);
      json.member("id", print::printerIdAt(i));
      // The table's names are in code page 437 and JSON text has to be UTF-8, so the conversion
      // comes before the writer sees the name.
      json.member("name", platform::cp437ToUtf8(trimmedName(i)));
      json.endObject();
    }
    json.endArray();
    return printJson(json);
  }
  // The widths 5 and 4 are those of the rows below, which keeps the headings over their columns.
  printText(format("%5s %4s  %s\n", "index", "id", "name"));
  for (int i = 0; i < print::kPrinterCount; ++i)
    printText(format("%5d %4d  %s\n", i, print::printerIdAt(i), trimmedName(i).c_str()));
  return finishOutput();
}

}  // namespace cli
