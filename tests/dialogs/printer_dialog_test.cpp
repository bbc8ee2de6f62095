// The printer and port dialog: the pages of the printer list as they step to the right and back,
// the port menu with the day's file, and what a choice or an escape leaves.
#include "dialogs/printer_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "app/status_lines.h"
#include "print/printer_choice.h"
#include "print/printer_table.h"
#include "tests/app/screen_snapshots.h"
#include "textui/window.h"

namespace dialogs {
namespace {

using app::testing::MainScreenTest;
using app::testing::playScript;
using app::testing::Snapshot;
using app::testing::snapshotNow;

constexpr int kMenuText = 0x70;
constexpr int kHighlight = 0x4E;
constexpr int kLiveArrow = 0xEE;
constexpr int kDeadArrow = 0x6F;

class PrinterDialog : public MainScreenTest {
 protected:
  void SetUp() override {
    MainScreenTest::SetUp();
    select(6, 4, 4);
    selection::setMonth(selection_, 2);  // 3 March
    selection_.day = 3;
  }

  // Page `page` as it shows: its left frame at column 9 x page, the entries' letters and names
  // from `first`, the bottom frame line with the footer and its arrows.
  static void expectPage(const Snapshot& shot, int page, int first, int count, int leftArrow,
                         int rightArrow) {
    SCOPED_TRACE("page " + std::to_string(page));
    const int left = 9 * page;
    EXPECT_EQ(shot.text(0, left, left + 30), "\xDA\xB4 'Enter' Keeps 'ESC' Exits \xC3\xBF");
    for (int i = 0; i < count; ++i) {
      const std::string name(print::printerName(first + i));
      EXPECT_EQ(shot.text(i + 1, left, left + 30),
                std::string("\xB3 ") + static_cast<char>('A' + i) + ". " + name + " \xB3");
    }
    const int bottom = count + 1;
    EXPECT_EQ(shot.text(bottom, left, left + 30), std::string("\xC0") + std::string(9, '\xC4') +
                                                      " \x1B More \x1A " + std::string(10, '\xC4') +
                                                      "\xD9");
    EXPECT_EQ(shot.character(bottom, left + 11), 0x1B);
    EXPECT_EQ(shot.attribute(bottom, left + 11), leftArrow);
    EXPECT_EQ(shot.character(bottom, left + 18), 0x1A);
    EXPECT_EQ(shot.attribute(bottom, left + 18), rightArrow);
  }
};

TEST_F(PrinterDialog, PagesStepRightAndBack) {
  auto& script = playScript(
      "dump page0 Right dump page1 Right Right Right dump page4 Right dump page5 Right dump "
      "stillPage5 Left dump backToPage4 Left Left Left Left dump backToPage0 Left dump "
      "stillPage0 Esc");
  choosePrinter(selection_, choice_);
  EXPECT_TRUE(script.exhausted());
  expectPage(script["page0"], 0, 0, 22, kDeadArrow, kLiveArrow);
  expectPage(script["page1"], 1, 22, 22, kLiveArrow, kLiveArrow);
  EXPECT_EQ(print::printerName(22), "Canon BJ 10-e Bubble Jet");
  EXPECT_EQ(print::printerName(43).substr(0, 12), "Epson FX-80 ");
  expectPage(script["page4"], 4, 88, 22, kLiveArrow, kLiveArrow);
  expectPage(script["page5"], 5, 110, 14, kLiveArrow, kDeadArrow);
  EXPECT_EQ(print::printerName(110).substr(0, 7), "TI 850 ");
  EXPECT_EQ(print::printerName(123).substr(0, 20), "Toshiba PageLaser 12");
  // The pages lie over each other, each open; Right on the last page and Left on the first do
  // nothing.
  EXPECT_EQ(script["page5"].windows, script["page0"].windows + 5);
  EXPECT_EQ(script["stillPage5"].screen.cells, script["page5"].screen.cells);
  EXPECT_EQ(script["backToPage4"].screen.cells, script["page4"].screen.cells);
  EXPECT_EQ(script["backToPage0"].screen.cells, script["page0"].screen.cells);
  EXPECT_EQ(script["stillPage0"].screen.cells, script["page0"].screen.cells);
  // The first entry is highlighted when a page opens; the page it opened from shows its entry
  // plain meanwhile, and highlighted again when it is back.
  EXPECT_EQ(script["page1"].attribute(1, 12), kHighlight);
  EXPECT_EQ(script["page1"].attribute(2, 12), kMenuText);
  EXPECT_EQ(script["page1"].attribute(1, 3), kMenuText);
  EXPECT_EQ(script["page0"].attribute(1, 3), kHighlight);
  EXPECT_EQ(choice_.printerIndex, print::kDefaultPrinterIndex);
}

TEST_F(PrinterDialog, PortMenuOffersThePortsAndTheDaysFile) {
  auto& script = playScript("Right Down Down Enter dump ports Esc Esc");
  choosePrinter(selection_, choice_);
  const Snapshot& ports = script["ports"];
  const int left = 23;
  const std::string bar(20, '\xC4');
  const std::string rows[] = {
      "\xDA\xC4\xC4\xC4\xC4\xB4"
      "Connect to\xC3\xC4\xC4\xC4\xC4\xBF",
      "\xB3 A. LPT1            \xB3",
      "\xB3 B. LPT2            \xB3",
      "\xB3 C. LPT3            \xB3",
      "\xC3" + bar + "\xB4",
      "\xB3 E. COM1            \xB3",
      "\xB3 F. COM2            \xB3",
      "\xB3 G. COM3            \xB3",
      "\xB3 H. COM4            \xB3",
      "\xC3" + bar + "\xB4",
      "\xB3 J. F0303.DAT       \xB3",
      "\xB3 K. System printer  \xB3",
      "\xB3 L. PDF file        \xB3",
      "\xC0\xC4\xC4\xC4\xC4\xB4"
      "ESC Aborts\xC3\xC4\xC4\xC4\xC4\xD9",
  };
  for (int i = 0; i < 14; ++i) EXPECT_EQ(ports.text(4 + i, left, left + 21), rows[i]) << i;
  EXPECT_EQ(ports.attribute(5, left + 2), kHighlight);  // from the first entry
}

// Escape in the port menu comes back to the list on the same page, with the same entry
// highlighted; the choice stays as it was.
TEST_F(PrinterDialog, EscapeFromThePortsReturnsToTheSamePageAndEntry) {
  const struct {
    const char* keys;
    int page;
  } cases[] = {
      {"Down Down", 0},
      {"Right Right Up", 2},
      {"Right Right Right Right Right Up Up", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    const Snapshot before = snapshotNow();
    auto& script =
        playScript(std::string(c.keys) + " dump list Enter dump ports Esc dump back Esc");
    choosePrinter(selection_, choice_);
    EXPECT_TRUE(script.exhausted());
    EXPECT_EQ(script["ports"].windows, script["list"].windows + 1);
    EXPECT_EQ(script["back"].screen.cells, script["list"].screen.cells);
    EXPECT_EQ(script["back"].windows, c.page + 1 + before.windows);
    EXPECT_EQ(choice_.printerIndex, print::kDefaultPrinterIndex);
    EXPECT_EQ(choice_.outputPort, "LPT1");
    EXPECT_EQ(snapshotNow().screen.cells, before.screen.cells);
  }
}

TEST_F(PrinterDialog, AChoiceClosesEveryPageAndShowsOnThePrinterLine) {
  struct Case {
    const char* keys;
    int printer;
    const char* port;
    const char* shown;
  };
  const Case cases[] = {
      {"Right Down Enter Down Down Down Down Enter", 23, "COM2", "Canon LBP-8 A1/A2"},
      {"Right Right Right Right Right \"e\" \"J\"", 114, "F0303.DAT", "Tandy DMP 130"},
      {"Right Right Left Left Right Right Right Right Right \"n\" \"c\"", 123, "LPT3",
       "Toshiba PageLaser 12"},
      {"Right Right Left \"v\" Enter", 43, "LPT1", "Epson FX-80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    choice_ = {};
    const Snapshot before = snapshotNow();
    auto& script = playScript(c.keys);
    choosePrinter(selection_, choice_);
    EXPECT_TRUE(script.exhausted());
    EXPECT_EQ(snapshotNow().screen.cells, before.screen.cells);
    EXPECT_EQ(textui::openWindowCount(), before.windows);
    EXPECT_EQ(choice_.printerIndex, c.printer);
    EXPECT_EQ(choice_.outputPort, c.port);
    EXPECT_EQ(print::checkedOutputPort(choice_.outputPort), c.port);
    app::showPrinterStatus(choice_);
    EXPECT_NE(snapshotNow()
                  .text(app::kPrinterRow, 0, 79)
                  .find(std::string("Printer output styled for ") + c.shown + " \xAF " + c.port),
              std::string::npos);
  }
}

TEST_F(PrinterDialog, PortMenuReturnsThePositionOfTheChoice) {
  // The PDF entries set the printout: the system printer keeps the port, the PDF file takes the
  // day's file; a port entry makes the printout classic again.
  const struct {
    const char* keys;
    int result;
    const char* port;
    const char* printout;
  } cases[] = {
      {"Enter", 1, "LPT1", "classic"},
      {"Down Down Down Enter", 5, "COM1", "classic"},  // the line between is skipped
      {"\"H\"", 8, "COM4", "classic"},
      {"\"J\"", 10, "F0303.DAT", "classic"},
      {"\"K\"", 11, "COM3", "queue:default"},
      {"Up Enter", 12, "F0303.DAT", "pdf-file"},
      {"Esc", 0, "COM3", "pdf-file"},
      {"click-right", 0, "COM3", "pdf-file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    choice_ = {12, "COM3", "pdf-file"};  // an escape leaves it so
    playScript(c.keys);
    EXPECT_EQ(choosePort(7, selection_, choice_), c.result);
    EXPECT_EQ(choice_.outputPort, c.port);
    EXPECT_EQ(choice_.printout, c.printout);
    EXPECT_EQ(choice_.printerIndex, c.result == 0 ? 12 : 7);
  }
}

}  // namespace
}  // namespace dialogs
