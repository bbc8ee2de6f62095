/*
 * Draws status boxes through the app's display calls and compares snapshots of the 80-column
 * screen, text and attributes, with expected rows. The selection test applies a place, sets its
 * date and draws before it takes the snapshot. The printer test redraws one box with names of
 * different lengths, and the last test draws a text wider than the screen. expectBox holds the
 * layout arithmetic that they share.
 */
#include "app/status_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "places/place_database.h"
#include "print/printer_choice.h"
#include "print/printer_table.h"
#include "selection/selection_state.h"
#include "tests/app/screen_snapshots.h"
#include "textui/screen.h"

namespace app {
namespace {

using testing::MainScreenTest;
using testing::Snapshot;
using testing::snapshotNow;

// Expected on the box's side bars and top edge as well as on the blank cells around it; kBoxText
// applies to the cells of the text alone.
constexpr int kBackground = 0x1E;
constexpr int kBoxText = 0x6F;

class StatusLines : public MainScreenTest {
 protected:
  // Rows row - 1 to row + 1 hold exactly one box around `text`, centred, inside the main frame.
  static void expectBox(const Snapshot& shot, int row, const std::string& text) {
    SCOPED_TRACE("box on row " + std::to_string(row));
    // The text may be at most 76 characters: at 77, `first` is 1 and the count first - 2 turns
    // negative, which std::string rejects with an exception.
    const int length = static_cast<int>(text.size());
    const int first = (80 - length) / 2;
    const std::string outside(first - 2, ' ');
    const std::string after(78 - first - length, ' ');
    const std::string line(length, '\xCD');
    // Each expected row adds up to 80 cells. A text of 32 starts at column 24 with its sides at 23
    // and 56, leaving 22 blanks on either side; an odd length puts the extra blank on the right.
    EXPECT_EQ(shot.text(row - 1, 0, 79),
              "\xBA" + outside + "\xD5" + line + "\xB8" + after + "\xBA");
    EXPECT_EQ(shot.text(row, 0, 79), "\xBA" + outside + "\xB3" + text + "\xB3" + after + "\xBA");
    EXPECT_EQ(shot.text(row + 1, 0, 79),
              "\xBA" + outside + "\xD4" + line + "\xBE" + after + "\xBA");
    for (int column = 0; column < 80; ++column) {
      const bool inText = column >= first && column < first + length;
      EXPECT_EQ(shot.attribute(row, column), inText ? kBoxText : kBackground) << column;
      EXPECT_EQ(shot.attribute(row - 1, column), kBackground) << column;
    }
  }
};

TEST_F(StatusLines, SelectionBoxesShowPlaceDateAreaAndPosition) {
  places::SpecialPlaceRecord& lake = *places::specialPlaceSlot(0);
  std::strcpy(lake.name.data(), "Lake Dennison");
  // The braced list is built from the name just copied in, so the name survives the assignment.
  // 4205 and 7301 are packed degrees and minutes, shown as 42 05' N and 73 01' W. The third case
  // selects this record.
  lake = {lake.name, 4205, 7301, 7};
  places::setSpecialPlaceCount(1);
  struct Case {
    int region, area, place, year, month, day;
    std::string predictions, area_, located;
  };
  // Months count from 0 and days from 1, so {2, 15} reads March 15. The literals break after \xF8
  // because a hex escape would otherwise swallow the digits that follow.
  const Case cases[] = {
      {6, 4, 4, 1994, 2, 15, " \x10 Predictions for Gurnet Point on March 15, 1994 \x11 ",
       " Cohasset Harbor, Massachusetts ",
       " Located 42\xF8"
       "00' N, 70\xF8"
       "36' W; Time Zone 5 "},
      {0, 0, 0, 1994, 11, 31, " \x10 Predictions for Acapesket on December 31, 1994 \x11 ",
       " Barnstable A-C, Massachusetts ",
       " Located 41\xF8"
       "33' N, 70\xF8"
       "35' W; Time Zone 5 "},
      {6, 11, 0, 1994, 0, 1, " \x10 Predictions for Lake Dennison on January 1, 1994 \x11 ",
       " 'Special' Places, Massachusetts ",
       " Located 42\xF8"
       "05' N, 73\xF8"
       "01' W; Time Zone 7 "},
      // The year is the record's.
      {0, 0, 0, 2028, 1, 29, " \x10 Predictions for Acapesket on February 29, 2028 \x11 ",
       " Barnstable A-C, Massachusetts ",
       " Located 41\xF8"
       "33' N, 70\xF8"
       "35' W; Time Zone 5 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.predictions);
    selection::SelectionState chosen;
    chosen.regionIndex = static_cast<std::int16_t>(c.region);
    chosen.areaIndex = static_cast<std::int16_t>(c.area);
    chosen.placeIndex = static_cast<std::int16_t>(c.place);
    // A selection that fails to apply ends the whole test here, before anything is drawn for it.
    ASSERT_EQ(places::applySelection(chosen), 0);
    selection::setDate(chosen, {c.year, c.month, c.day});
    showSelectionStatus(chosen);
    const Snapshot shot = snapshotNow();
    expectBox(shot, 2, c.predictions);
    expectBox(shot, 5, c.area_);
    // Row 22 carries the version block on either side of its box.
    const int length = static_cast<int>(c.located.size());
    // With 41 characters the text starts at column 19 and the sides stand at 18 and 60, clear of
    // the version block in columns 0 to 10 and 69 to 79.
    const int first = (80 - length) / 2;
    EXPECT_EQ(shot.text(22, first - 1, first + length), "\xB3" + c.located + "\xB3");
    EXPECT_EQ(shot.text(22, 0, 10), "\xBA Version: ");
    EXPECT_EQ(shot.text(23, 0, 15), "\xBA Massachusetts ");
    EXPECT_EQ(shot.text(22, 69, 79), " Release: \xBA");
    EXPECT_EQ(shot.text(23, 71, 79), " 'H'    \xBA");
    EXPECT_EQ(shot.attribute(22, 2), kBackground);
    EXPECT_EQ(shot.attribute(23, 2), 0x1F);
    EXPECT_EQ(shot.attribute(22, 77), kBackground);
    EXPECT_EQ(shot.attribute(23, 72), 0x1F);
    EXPECT_EQ(shot.attribute(22, first), kBoxText);
  }
}

TEST_F(StatusLines, PrinterBoxFollowsThePrinterAndPortWithoutRemnants) {
  // The longest and the shortest printer names of the list, each in turn.
  int longest = 0;
  int shortest = 0;
  for (int i = 0; i < print::kPrinterCount; ++i) {
    const std::size_t length = textui::trimText(print::printerName(i)).size();
    // Strict comparisons keep the first of several equally long names.
    if (length > textui::trimText(print::printerName(longest)).size()) longest = i;
    if (length < textui::trimText(print::printerName(shortest)).size()) shortest = i;
  }
  // With equal lengths both indexes would stay 0 and no step would shrink the box.
  ASSERT_NE(longest, shortest);
  showSelectionStatus(selection_);
  const Snapshot before = snapshotNow();
  struct Step {
    int printer;
    const char* port;
  };
  // The shortest name follows the longest, so cells left over from the wider box would show up in
  // expectBox's full-row comparison.
  for (const Step step : {Step{print::kDefaultPrinterIndex, "LPT1"}, Step{longest, "F0315.DAT"},
                          Step{shortest, "COM2"}, Step{longest, "LPT3"}}) {
    showPrinterStatus({static_cast<std::int16_t>(step.printer), step.port});
    const Snapshot shot = snapshotNow();
    const std::string name = textui::trimText(print::printerName(step.printer));
    SCOPED_TRACE(name);
    expectBox(shot, 19,
              " \x10 Printer output styled for " + name + " \xAF " + step.port + " \x11 ");
    for (int row = 0; row < 25; ++row) {
      // Rows 18 to 20 are the box itself, already checked; the others must match the screen from
      // before the first printer box.
      if (row >= 18 && row <= 20) continue;
      EXPECT_EQ(shot.text(row, 0, 79), before.text(row, 0, 79)) << row;
    }
  }
  // A default-constructed choice must give the name and port spelled out below.
  showPrinterStatus({});
  expectBox(snapshotNow(), 19, " \x10 Printer output styled for Epson MX-80 \xAF LPT1 \x11 ");
}

// A text too wide for the screen is cut so that its box still ends inside the main frame.
TEST_F(StatusLines, AnOverlongTextKeepsItsBoxInsideTheMainFrame) {
  const std::string text(90, 'x');
  drawStatusBox(text, 12);
  // At 76 characters the sides fall on columns 1 and 78, directly inside the frame at 0 and 79.
  expectBox(snapshotNow(), 12, text.substr(0, 76));
}

}  // namespace
}  // namespace app
