/*
 * Holds the run's one printer choice and derives from it, or from a date, the names a printout
 * needs: port file, PDF file or queue. setPrinterChoice stores what it is given unchecked;
 * checkedOutputPort is the separate step that reduces a text to a known port or file name.
 */
#include "print/printer_choice.h"

#include <array>
#include <cstdio>

#include "calendar/calendar.h"

namespace print {

namespace {

PrinterChoice theChoice;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isPortFileName(std::string_view name) {
  // The length is tested first, so the indexing and substr below stay in range.
  if (name.size() != 9 || name[0] != 'F' || name.substr(5) != ".DAT") return false;
  for (int i = 1; i <= 4; ++i)
    if (!isDigit(name[i])) return false;
  const int month = (name[1] - '0') * 10 + (name[2] - '0');
  const int day = (name[3] - '0') * 10 + (name[4] - '0');
  // Any day the month has in some year: a file chosen on 29 February of a leap year stays the
  // choice when the program next runs on another year.
  constexpr int kAnyLeapYear = 2000;
  // Months count from 0 here, so F0229.DAT asks for month 1, day 29.
  return calendar::isValidDate({kAnyLeapYear, month - 1, day});
}

}  // namespace

// The reference is to the stored choice itself, so a later setPrinterChoice shows through it.
const PrinterChoice& printerChoice() { return theChoice; }

void setPrinterChoice(const PrinterChoice& choice) { theChoice = choice; }

std::string portFileName(int month, int day) {
  char name[32];
  std::snprintf(name, sizeof name, "F%02d%02d.DAT", month + 1, day);
  return name;
}

std::string pdfFileName(const PrinterChoice& choice, int month, int day) {
  const std::string file =
      isPortFileName(choice.outputPort) ? choice.outputPort : portFileName(month, day);
  return file.substr(0, file.size() - 3) + "PDF";
}

std::string printoutQueue(const PrinterChoice& choice) {
  // Drops the six characters of "queue:" without looking at them, so call this only for a queue
  // printout; "classic" would give "c".
  const std::string_view queue = std::string_view(choice.printout).substr(6);
  return queue == "default" ? std::string() : std::string(queue);
}

std::string checkedOutputPort(std::string_view port) {
  constexpr std::array<std::string_view, 7> kPorts = {"LPT1", "LPT2", "LPT3", "COM1",
                                                      "COM2", "COM3", "COM4"};
  for (const std::string_view known : kPorts)
    if (port == known) return std::string(port);
  if (isPortFileName(port)) return std::string(port);
  return "LPT1";
}

}  // namespace print
