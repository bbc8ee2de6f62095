#include "dialogs/printer_dialog.h"

#include <array>
#include <string>
#include <vector>

#include "print/printer_table.h"
#include "textui/cascade_menu.h"
#include "textui/menu.h"
#include "textui/window.h"

namespace dialogs {

namespace {

constexpr int kPageSize = 22;
constexpr int kLastPage = (print::kPrinterCount - 1) / kPageSize;  // page 5 holds the last 14
constexpr int kPageStep = 9;                                       // columns between the pages

constexpr const char* kListTitle = "\xB4 'Enter' Keeps 'ESC' Exits \xC3";
constexpr const char* kPortTitle =
    "\xB4"
    "Connect to\xC3";
constexpr const char* kPortFooter =
    "\xB4"
    "ESC Aborts\xC3";
constexpr int kPortRow = 4;
constexpr const char* kSystemPrinterEntry = "System printer";
constexpr const char* kPdfFileEntry = "PDF file";
constexpr int kPortColumn = 23;

// The printer names of page `page`, as the menu shows them (padded to 24 characters).
std::vector<std::string> pageNames(int page) {
  std::vector<std::string> names;
  for (int i = page * kPageSize; i < print::kPrinterCount && i < (page + 1) * kPageSize; ++i)
    names.emplace_back(print::printerName(i));
  return names;
}

int levelOf(int page) {
  if (page == 0) return textui::kFirstMenuLevel;
  return page == kLastPage ? textui::kLastMenuLevel : textui::kMiddleMenuLevel;
}

// Page `page` of the list, with the pages opened from it; true when the dialog is done (a port
// was chosen, or the user escaped), false when the user went back to the page before.
bool runPage(int page, const selection::SelectionState& selection, print::PrinterChoice& choice) {
  const std::vector<std::string> names = pageNames(page);
  textui::CascadeMenu menu({kPageStep * page, kListTitle, levelOf(page)},
                           textui::itemPointers(names));
  if (!menu.isOpen()) return true;
  int highlight = 0;
  for (;;) {
    const int result = menu.run(textui::sideArrowStart(highlight), highlight);
    if (result == textui::kMenuLeft) return true;
    if (result == textui::kMenuRightArrow) {
      if (page == kLastPage) continue;
      textui::drawHighlightPlain(menu.slot());
      if (runPage(page + 1, selection, choice)) return true;
      continue;
    }
    if (result == textui::kMenuLeftArrow) {
      if (page == 0) continue;
      return false;
    }
    // A port choice closes every page; an escape from the port menu comes back to this one.
    if (choosePort(page * kPageSize + result, selection, choice) != 0) return true;
  }
}

}  // namespace

void choosePrinter(const selection::SelectionState& selection, print::PrinterChoice& choice) {
  runPage(0, selection, choice);
}

int choosePort(int printerIndex, const selection::SelectionState& selection,
               print::PrinterChoice& choice) {
  const std::string file = print::portFileName(selection.month, selection.day);
  // After the printer models' ports, the chart as a PDF page: to the system's default CUPS queue,
  // or into the file of the date named like the port file (F0415.PDF).
  const std::array<const char*, 12> entries = {"LPT1",
                                               "LPT2",
                                               "LPT3",
                                               "-",
                                               "COM1",
                                               "COM2",
                                               "COM3",
                                               "COM4",
                                               "-",
                                               file.c_str(),
                                               kSystemPrinterEntry,
                                               kPdfFileEntry};
  const int slot =
      textui::createMenu(kPortRow, kPortColumn, kPortTitle, entries, textui::kSingleFrame);
  if (slot == -1) return 0;
  textui::windowFooter(textui::menuRecord(slot).window, kPortFooter, textui::kTitleCentred);
  const int result = textui::runMenu(slot, 0);
  textui::closeMenu(slot);
  if (result < 0) return 0;
  choice.printerIndex = static_cast<std::int16_t>(printerIndex);
  if (entries[result] == kSystemPrinterEntry) {
    choice.printout = print::kDefaultQueuePrintout;
  } else if (entries[result] == kPdfFileEntry) {
    choice.outputPort = file;
    choice.printout = print::kPdfFilePrintout;
  } else {
    choice.outputPort = entries[result];
    choice.printout = print::kClassicPrintout;
  }
  return result + 1;
}

}  // namespace dialogs
