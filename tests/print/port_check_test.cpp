// The printer choice's checks: the port status before a printout, and the port texts that may be
// kept.
#include "print/port_check.h"

#include <gtest/gtest.h>

#include <string>

#include "print/printer_choice.h"
#include "tests/fake_printer_system.h"

namespace {

using biteline::testing::FakePrinterSystem;

TEST(PortCheck, StatusBitsGiveTheirMessages) {
  // Several bits may be set at once, and the rows fix which one decides: 0x29 holds time-out 0x01,
  // error 0x08 and paper 0x20, and the paper text wins. 0x10 and 0x18 differ in the error bit
  // alone, which changes the answer from off to offline.
  const std::pair<std::optional<std::uint8_t>, std::string_view> cases[] = {
      {0x90, ""},
      {0x92, ""},  // bits 1 and 2 are ignored
      {0x94, ""},
      {0x96, ""},
      {0x10, print::kPrinterOffMessage},  // busy and no error: nothing answers
      {0x00, print::kPrinterOffMessage},
      {0x98, print::kPrinterOffMessage},  // not busy with an error
      {0x08, print::kPrinterOfflineMessage},
      {0x01, print::kPrinterOfflineMessage},  // time-out
      {0x29, print::kPaperOutMessage},
      {0x38, print::kPaperOutMessage},
      {0x48, print::kIoErrorMessage},
      {0x58, print::kIoErrorMessage},
      {0x18, print::kPrinterOfflineMessage},
      {std::nullopt, print::kPrinterOffMessage},  // no device, or one that cannot be opened
  };
  for (const auto& [status, message] : cases)
    EXPECT_EQ(print::problemOfStatus(status), message) << (status ? *status : -1);
}

TEST(PortCheck, OnlyParallelPortsAreAsked) {
  struct Case {
    const char* port;
    std::string problem;
    // The devices the check queried; an empty list means it gave its answer without asking one.
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {"LPT1", "", {"/dev/usb/lp0"}},
      {"LPT2", std::string(print::kPrinterOfflineMessage), {"/dev/lp1"}},
      {"LPT3", std::string(print::kPrinterOffMessage), {}},  // no device at all
      {"COM2", "", {}},
      {"COM1", "", {}},
      {"F0415.DAT", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    // A new system for each case keeps `asked` from carrying over.
    FakePrinterSystem system;
    system.devices = {"/dev/usb/lp0", "/dev/lp1"};
    // The byte 0x18 leaves LPT1 without a problem here, although problemOfStatus(0x18) says
    // offline, so a device's byte is not judged in the form it is read.
    system.statuses["/dev/usb/lp0"] = {true, true, 0x18};
    system.statuses["/dev/lp1"] = {true, true, 0x40};
    EXPECT_EQ(print::printerProblem(c.port, system), c.problem);
    EXPECT_EQ(system.asked, c.asked);
  }
}

TEST(PrinterChoice, OnlyPortsAndDatedFilesAreKept) {
  // Text that does not match in full falls back to LPT1: case, length and extension count, and the
  // day has to exist in its month, with 29 days allowed for February. The rows with a path fall
  // back too, even when they end in a valid file name.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"LPT1", "LPT1"},
      {"LPT3", "LPT3"},
      {"COM1", "COM1"},
      {"COM4", "COM4"},
      {"F0415.DAT", "F0415.DAT"},
      {"F0101.DAT", "F0101.DAT"},
      {"F1231.DAT", "F1231.DAT"},
      {"F0228.DAT", "F0228.DAT"},
      {"F0229.DAT", "F0229.DAT"},  // chosen in a leap year, kept in every year
      {"F0230.DAT", "LPT1"},
      {"F0431.DAT", "LPT1"},
      {"F1301.DAT", "LPT1"},
      {"F0001.DAT", "LPT1"},
      {"F0100.DAT", "LPT1"},
      {"f0415.dat", "LPT1"},
      {"F0415.DAT ", "LPT1"},
      {"F04a5.DAT", "LPT1"},
      {"F0415.TXT", "LPT1"},
      {"LPT4", "LPT1"},
      {"LPT0", "LPT1"},
      {"COM5", "LPT1"},
      {"lpt2", "LPT1"},
      {"PRN", "LPT1"},
      {"", "LPT1"},
      {"/etc/passwd", "LPT1"},
      {"../F0415.DAT", "LPT1"},
      {"/dev/lp0", "LPT1"},
  };
  for (const auto& [port, kept] : cases) EXPECT_EQ(print::checkedOutputPort(port), kept) << port;
}

TEST(PrinterChoice, FileNameCarriesMonthAndDay) {
  // The month counts from 0 and the day from 1: (2, 3) is the third of March, F0303.
  EXPECT_EQ(print::portFileName(2, 3), "F0303.DAT");
  EXPECT_EQ(print::portFileName(3, 15), "F0415.DAT");
  EXPECT_EQ(print::portFileName(11, 31), "F1231.DAT");
  EXPECT_EQ(print::checkedOutputPort(print::portFileName(0, 1)), "F0101.DAT");
}

}  // namespace
