#include "app/status_lines.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "calendar/calendar.h"
#include "places/place_database.h"
#include "platform/text_screen.h"
#include "print/printer_choice.h"
#include "print/printer_table.h"
#include "textui/screen.h"

namespace app {

namespace {

constexpr int kBackground = 0x1E;   // the main screen: yellow on blue
constexpr int kBoxText = 0x6F;      // white on brown
constexpr int kVersionText = 0x1F;  // white on blue
constexpr int kBoxFrameStyle = 2;   // double horizontal, single vertical lines
// Inside the main screen's frame: columns 1 to 78.
constexpr int kFirstInnerColumn = 1;
constexpr int kInnerWidth = platform::kTextColumns - 2;
// The widest text whose box still fits inside the main frame.
constexpr int kLongestBoxText = kInnerWidth - 2;

__attribute__((format(printf, 1, 2))) std::string format(const char* pattern, ...) {
  std::array<char, 160> text{};
  va_list arguments;
  va_start(arguments, pattern);
  std::vsnprintf(text.data(), text.size(), pattern, arguments);
  va_end(arguments);
  return text.data();
}

// Mapped like the window colours, so that the boxes keep their look on a monochrome display.
void writeAt(int row, int column, std::string_view text, int attribute) {
  textui::setCursorPosition(row, column);
  textui::putText(text, textui::monoAttribute(attribute));
}

}  // namespace

void drawStatusBox(std::string_view text, int row) {
  // A longer text would run over the main screen's frame.
  text = text.substr(0, kLongestBoxText);
  const int length = static_cast<int>(text.size());
  for (int r = row - 1; r <= row + 1; ++r) {
    textui::setCursorPosition(r, kFirstInnerColumn);
    textui::putCellRepeated(' ', textui::monoAttribute(kBackground), kInnerWidth);
  }
  const int column = (platform::kTextColumns - length) / 2;
  textui::setTextColor(kBackground);
  textui::drawBox(row - 1, column - 1, row + 1, (length + platform::kTextColumns) / 2,
                  kBoxFrameStyle);
  writeAt(row, column, text, kBoxText);
}

void showSelectionStatus(const selection::SelectionState& chosen) {
  const std::string place = places::displayName(chosen.placeName);
  const int month = std::clamp<int>(chosen.month, 0, 11);
  drawStatusBox(format(" \x10 Predictions for %s on %s %d, %d \x11 ", place.c_str(),
                       calendar::monthNames[month], chosen.day, chosen.year),
                kSelectionRow);
  drawStatusBox(format(" %s, %s ", chosen.areaName ? chosen.areaName : "", places::stateName),
                kAreaRow);
  drawStatusBox(format(" Located %d\xf8%02d' N, %d\xf8%02d' W; Time Zone %d ",
                       chosen.latitude.degrees(), chosen.latitude.minutes(),
                       chosen.longitude.degrees(), chosen.longitude.minutes(), chosen.timeZone),
                kLocatedRow);
  // The version block, in the corners of the row-22 box's rows.
  writeAt(kLocatedRow, 2, "Version:", kBackground);
  writeAt(kLocatedRow + 1, 2, places::stateName, kVersionText);
  writeAt(kLocatedRow, 70, "Release:", kBackground);
  writeAt(kLocatedRow + 1, 72, "'H'", kVersionText);
}

void showPrinterStatus(const print::PrinterChoice& choice) {
  std::string name = textui::trimText(print::printerName(choice.printerIndex));
  std::string port = choice.outputPort;
  // The chart as a PDF page: its file (the port file's name with .PDF), or the queue's name
  // shortened to fit the box.
  constexpr std::size_t kLongestQueueName = 24;
  if (choice.printout == print::kPdfFilePrintout) {
    name = "PDF page";
    port = port.ends_with(".DAT") ? print::pdfFileName(choice, 0, 1) : "PDF file";
  } else if (choice.printout != print::kClassicPrintout) {
    name = "PDF page";
    const std::string queue = print::printoutQueue(choice);
    port = queue.empty() ? "system printer" : queue.substr(0, kLongestQueueName);
  }
  drawStatusBox(
      format(" \x10 Printer output styled for %s \xaf %s \x11 ", name.c_str(), port.c_str()),
      kPrinterRow);
}

}  // namespace app
