// The printer choice: which printer description a printout uses and where it goes. The profile
// loads it at start-up and saves it at the end; the printer and port dialog changes it; the
// printer status line and the printing engine read it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "print/printer_table.h"

namespace print {

// The longest port text: "LPT1" to "LPT3", "COM1" to "COM4", or a file name such as F0315.DAT.
inline constexpr std::size_t kOutputPortLength = 9;

struct PrinterChoice {
  // Index into the printer list; Epson MX-80 until a profile or the dialog says otherwise.
  std::int16_t printerIndex = kDefaultPrinterIndex;
  // The chosen output, at most kOutputPortLength characters.
  std::string outputPort = "LPT1";
  // Where P's printouts go, as the settings file's `printout` keeps it: "classic" (the printer
  // model through outputPort), "pdf-file" (the chart as a PDF page in the file named like the
  // port file, F0415.PDF), "queue:default" or "queue:NAME" (the PDF page to a CUPS queue).
  std::string printout = "classic";
};

inline constexpr const char* kClassicPrintout = "classic";
inline constexpr const char* kPdfFilePrintout = "pdf-file";
inline constexpr const char* kDefaultQueuePrintout = "queue:default";

// The PDF file of the "pdf-file" printout: the port file's name with .PDF (F0415.PDF), or, when
// the port is no file, the one of the selected month (0 = January) and day.
std::string pdfFileName(const PrinterChoice& choice, int month, int day);
// The queue of a "queue:" printout: its NAME, empty for the default destination.
std::string printoutQueue(const PrinterChoice& choice);

// The choice of the run.
const PrinterChoice& printerChoice();
void setPrinterChoice(const PrinterChoice& choice);

// The file a printout goes to when the port menu's file entry is chosen: "F%02d%02d.DAT" of the
// month (0 = January) and day, such as F0415.DAT for 15 April.
std::string portFileName(int month, int day);

// `port` when it is one of the ports or a file name of the port menu (F, a month and a day that
// month has in some year, ".DAT"); "LPT1" for anything else, so that no stored text chooses a path
// of its own.
std::string checkedOutputPort(std::string_view port);

}  // namespace print
