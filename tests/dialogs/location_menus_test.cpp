/*
 * Plays scripted keys into pickLocation and checks what its region, area and place menus draw and
 * which place they leave in selection_. A test stores a starting place with select, hands the keys
 * to playScript and only then calls pickLocation, which reads them. A "dump NAME" step keeps the
 * screen of that moment as a snapshot, which the test looks up by name after the call to compare
 * text, colours and window counts. The expected rows, letters and names follow the place tables,
 * so a change to those tables shifts them.
 */
#include "dialogs/location_menus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "places/place_database.h"
#include "selection/selection_state.h"
#include "tests/app/screen_snapshots.h"
#include "textui/window.h"

namespace dialogs {
namespace {

using app::testing::MainScreenTest;
using app::testing::playScript;
using app::testing::Snapshot;
using app::testing::snapshotNow;
using places::coastalAreaCount;
using places::coastalAreas;
using places::regions;
using places::setSpecialPlaceCount;
using places::specialAreaName;
using places::SpecialPlaceRecord;
using places::specialPlaces;
using places::specialPlaceSlot;

// The menus' left frame columns.
constexpr int kRegionColumn = 4;
// Each menu starts eight columns right of the one before and lies over the rest of it: with the
// area menu open, only columns 4 to 11 of the region menu stay in view.
constexpr int kAreaColumn = 12;
constexpr int kPlaceColumn = 20;

// Colours of the frame with its title and footer text, then of a footer arrow that leads to
// another menu, then of one that does not.
constexpr int kFrame = 0x6E;
constexpr int kLive = 0xEE;
constexpr int kDead = 0x6F;

std::string dashes(int count) { return std::string(count, '\xC4'); }

class LocationMenus : public MainScreenTest {
 protected:
  // The entries of the menu at `column` drawn in the highlight colour. Entry i is on row i + 1,
  // down to the bottom of the menu's left frame; the cell right of that frame is never covered by
  // the menu to the right.
  static std::vector<int> highlighted(const Snapshot& shot, int column) {
    // Every highlighted row is collected, so comparing with a one-element list also proves that no
    // second entry is lit. The list stays empty when row 1 has no frame at `column`.
    std::vector<int> entries;
    for (int row = 1; shot.character(row, column) == 0xB3; ++row)
      if (shot.attribute(row, column + 1) == kHighlight) entries.push_back(row - 1);
    return entries;
  }
};

TEST_F(LocationMenus, OpenOnTheStoredPlaceAndEnterKeepsIt) {
  select(6, 4, 4);
  const Snapshot before = snapshotNow();
  // Stale copied fields show whether Enter applied the place again.
  selection_.placeName = nullptr;
  selection_.latitude = {};

  auto& script = playScript("dump open Enter");
  pickLocation(selection_);
  EXPECT_TRUE(script.exhausted());

  const Snapshot& open = script["open"];
  // All three menus open at once, down to the stored place, before the first key is read.
  EXPECT_EQ(open.windows, before.windows + 3);
  EXPECT_EQ(highlighted(open, kRegionColumn), std::vector<int>{6}) << "Coastal Area";
  EXPECT_EQ(highlighted(open, kAreaColumn), std::vector<int>{4}) << "Cohasset Harbor";
  EXPECT_EQ(highlighted(open, kPlaceColumn), std::vector<int>{4}) << "Gurnet Point";
  EXPECT_EQ(open.text(7, 5, 11), " G. Coa");
  EXPECT_EQ(open.text(5, 13, 19), " E. Coh");
  EXPECT_EQ(open.text(5, 21, 50), " E. .   Gurnet Point          ");

  EXPECT_EQ(selection_.regionIndex, 6);
  EXPECT_EQ(selection_.areaIndex, 4);
  EXPECT_EQ(selection_.placeIndex, 4);
  // Compares addresses and not text: placeName has to point into the place table itself.
  EXPECT_EQ(selection_.placeName, coastalAreas[4].places[4].name);
  EXPECT_EQ(selection_.latitude.packed, 4200);
  EXPECT_EQ(snapshotNow().windows, before.windows);
  // Equal cells show that closing the menus put back everything they had covered.
  EXPECT_EQ(snapshotNow().screen.cells, before.screen.cells);
}

TEST_F(LocationMenus, MenusStandSideBySideWithTitlesFootersAndArrows) {
  select(6, 4, 4);
  // The picker starts with all three menus open, so the place menu is kept first; each Left closes
  // the rightmost menu and uncovers the next one for its snapshot.
  auto& script = playScript("dump place Left dump area Left dump region Esc");
  pickLocation(selection_);

  // The arrow column follows from the bottom string. In the region menu the corner is at 4 and
  // eight dashes fill 5 to 12, so the footer starts at 13 and its left arrow, after a blank, is at
  // 14; the right arrow is seven further, at 21.
  struct Menu {
    const char* snapshot;
    int left, right, entries;
    std::string top, bottom;
    int leftArrowColumn, leftArrow, rightArrow;
  };
  const std::string footer = " \x1B More \x1A ";
  const Menu menus[] = {
      {"region", kRegionColumn, 32, 7,
       "\xDA" + dashes(5) + " Select a Region " + dashes(5) + "\xBF",
       "\xC0" + dashes(8) + footer + dashes(9) + "\xD9", 14, kDead, kLive},
      {"area", kAreaColumn, 39, 12, "\xDA" + dashes(5) + " Select an Area " + dashes(5) + "\xBF",
       "\xC0" + dashes(8) + footer + dashes(8) + "\xD9", 22, kLive, kLive},
      {"place", kPlaceColumn, 51, 21,
       "\xDA" + dashes(5) + "ENT keeps ESC exits" + dashes(6) + "\xBF",
       "\xC0" + dashes(10) + footer + dashes(10) + "\xD9", 32, kLive, kDead},
  };
  for (const Menu& m : menus) {
    SCOPED_TRACE(m.snapshot);
    const Snapshot& shot = script[m.snapshot];
    // Row 0 holds the title, so the 21 entries of the place menu end on row 21 and its bottom
    // frame is row 22.
    const int bottom = m.entries + 1;
    EXPECT_EQ(shot.text(0, m.left, m.right), m.top);
    EXPECT_EQ(shot.text(bottom, m.left, m.right), m.bottom);
    EXPECT_EQ(shot.attribute(0, m.left + 8), kFrame);
    EXPECT_EQ(shot.attribute(bottom, m.leftArrowColumn - 1), kFrame);
    EXPECT_EQ(shot.attribute(bottom, m.leftArrowColumn), m.leftArrow);
    EXPECT_EQ(shot.attribute(bottom, m.leftArrowColumn + 3), kFrame);
    EXPECT_EQ(shot.attribute(bottom, m.leftArrowColumn + 7), m.rightArrow);
    EXPECT_EQ(shot.character(1, m.left), 0xB3);
    EXPECT_EQ(shot.character(m.entries, m.right), 0xB3);
  }
}

TEST_F(LocationMenus, EscInAnyMenuClosesThemAllAndKeepsTheSelection) {
  struct Case {
    const char* script;
    int menusOpen;  // when Esc is pressed
  };
  // The highlight is moved first, so that taking it as a choice would show.
  for (const Case c : {Case{"Down dump last Esc", 3}, Case{"Left Down dump last Esc", 2},
                       Case{"Left Left Up dump last Esc", 1}}) {
    SCOPED_TRACE(c.script);
    select(6, 4, 4);
    const Snapshot before = snapshotNow();
    const selection::SelectionState kept = selection_;

    auto& script = playScript(c.script);
    pickLocation(selection_);

    EXPECT_EQ(script["last"].windows, before.windows + c.menusOpen);
    EXPECT_EQ(selection_.regionIndex, kept.regionIndex);
    EXPECT_EQ(selection_.areaIndex, kept.areaIndex);
    EXPECT_EQ(selection_.placeIndex, kept.placeIndex);
    EXPECT_EQ(selection_.placeName, kept.placeName);
    EXPECT_EQ(snapshotNow().windows, before.windows);
    EXPECT_EQ(snapshotNow().screen.cells, before.screen.cells);
  }
}

// Right in the place menu and Left in the region menu must do nothing: of the three Lefts two
// close a menu, and the third leaves the region menu open.
TEST_F(LocationMenus, RightAndLeftStepBetweenTheMenusButNotPastTheEnds) {
  select(6, 4, 4);
  const int base = snapshotNow().windows;
  auto& script = playScript(
      "Right dump placeRight Left Left Left dump regionLeft Right dump area Right dump place Esc");
  pickLocation(selection_);

  const Snapshot& placeRight = script["placeRight"];
  EXPECT_EQ(placeRight.windows, base + 3);
  EXPECT_EQ(highlighted(placeRight, kPlaceColumn), std::vector<int>{4});
  const Snapshot& regionLeft = script["regionLeft"];
  EXPECT_EQ(regionLeft.windows, base + 1);
  EXPECT_EQ(highlighted(regionLeft, kRegionColumn), std::vector<int>{6});
  // Going forward again reopens the kept highlights and waits for a key.
  const Snapshot& area = script["area"];
  // One Right opens one menu. The kept area must not lead straight on to its places.
  EXPECT_EQ(area.windows, base + 2);
  EXPECT_EQ(highlighted(area, kAreaColumn), std::vector<int>{4});
  const Snapshot& place = script["place"];
  EXPECT_EQ(place.windows, base + 3);
  EXPECT_EQ(highlighted(place, kPlaceColumn), std::vector<int>{4});
  EXPECT_EQ(selection_.placeIndex, 4);
}

TEST_F(LocationMenus, HeadingsAreSteppedOverAndCannotBeChosen) {
  select(6, 4, 4);  // Gurnet Point, under the heading "Cape Cod Bay ..." at entry 3
  // From entry 4, Up passes the heading at 3 and lands on 2, and Down returns to 4. The letter d
  // belongs to the heading and is ignored; the last Up and Enter choose entry 2.
  auto& script = playScript("Up dump up Down dump down \"d\" dump letter Up Enter");
  pickLocation(selection_);

  EXPECT_EQ(highlighted(script["up"], kPlaceColumn), std::vector<int>{2});
  EXPECT_EQ(highlighted(script["down"], kPlaceColumn), std::vector<int>{4});
  const Snapshot& letter = script["letter"];
  EXPECT_EQ(letter.windows, script["down"].windows) << "the heading's letter chose nothing";
  EXPECT_EQ(highlighted(letter, kPlaceColumn), std::vector<int>{4});
  EXPECT_EQ(letter.text(4, 21, 40), " D. Cape Cod Bay ...");
  EXPECT_EQ(selection_.placeIndex, 2);
  EXPECT_STREQ(selection_.placeName, "Damons Point, North River");
}

// After a move in one menu, the next opens on the index it had before, if that entry exists and
// can be chosen. An index past the end becomes 0, and a heading gives way to the entry after it.
TEST_F(LocationMenus, KeptHighlightsCarryOverOrFallBackToTheFirstEntry) {
  struct Highlight {
    int column, entry;
  };
  struct Case {
    const char* name;
    int region, area, place;
    const char* script;
    std::vector<Highlight> expected;  // in the snapshot "last"
  };
  // In the first case the area highlight starts on the kept 8 and six Downs take it to 14, where
  // place 22 does not exist. In the second, 18 lies past the entries 0 to 14.
  const Case cases[] = {
      // Berkshire C-C, last of 23 places; then Franklin - Hampshire: area 8 is kept, and the 10
      // places of Hampshire R-S open on the first.
      {"23 places to 10",
       0,
       8,
       22,
       "Left Left Down Down Right dump area Down Down Down Down Down Down Right dump last Esc",
       {{kRegionColumn, 2}, {kAreaColumn, 14}, {kPlaceColumn, 0}}},
      // Essex T-W is area 18; Barnstable - Berkshire has 15 entries.
      {"19 areas to 15",
       1,
       18,
       0,
       "Left Left Up Right dump last Esc",
       {{kRegionColumn, 0}, {kAreaColumn, 0}}},
      // Entry 7 of Boston Harbor is the heading "Charles River ...": the entry below it.
      {"kept on a heading",
       6,
       4,
       7,
       "Left Up Up Right dump last Esc",
       {{kAreaColumn, 2}, {kPlaceColumn, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select(c.region, c.area, c.place);
    auto& script = playScript(c.script);
    pickLocation(selection_);
    const Snapshot& last = script["last"];
    for (const Highlight h : c.expected)
      EXPECT_EQ(highlighted(last, h.column), std::vector<int>{h.entry}) << "menu at " << h.column;
  }
  // The kept area of the first case, before it moved on.
  select(0, 8, 22);
  auto& script = playScript("Left Left Down Down Right dump area Esc");
  pickLocation(selection_);
  EXPECT_EQ(highlighted(script["area"], kAreaColumn), std::vector<int>{8});
  EXPECT_EQ(script["area"].text(9, 12, 35), "\xB3 I. Hampden L-O       \xB3");
}

TEST_F(LocationMenus, TheOwnPlacesEntryIsChoosableOnlyWhenThereAreOwnPlaces) {
  // No own places: a stored choice of the entry opens the first area instead.
  select(6, 4, 4);
  // The own places' entry comes after the last area, so its index equals the area count.
  selection_.areaIndex = coastalAreaCount;
  selection_.placeIndex = 0;
  {
    auto& script = playScript("dump open Left dump area Up dump up \"l\" dump letter Esc");
    pickLocation(selection_);
    EXPECT_EQ(script["open"].windows, script["area"].windows + 1);
    EXPECT_EQ(highlighted(script["open"], kAreaColumn), std::vector<int>{0});
    EXPECT_EQ(script["open"].text(1, 21, 43), " A. Merrimack River ent");
    EXPECT_EQ(script["area"].text(12, 13, 39), " L. 'Special' Places      \xB3");
    // Up from entry 0 wraps to the end, where entry 11 is the own places' and cannot be chosen, so
    // the highlight stops on 10.
    EXPECT_EQ(highlighted(script["up"], kAreaColumn), std::vector<int>{10}) << "wrapped over it";
    EXPECT_EQ(script["letter"].windows, script["area"].windows) << "its letter chose nothing";
    // Although the menu opened on area 0, Esc leaves the stored index as it was.
    EXPECT_EQ(selection_.areaIndex, coastalAreaCount);
  }

  // Two own places: the entry leads to them.
  std::strcpy(specialPlaceSlot(0)->name.data(), "Home Pond");
  SpecialPlaceRecord& camp = *specialPlaceSlot(1);
  std::strcpy(camp.name.data(), "Camp");
  camp.latitude = {4215};
  camp.longitude = {7130};
  camp.timeZone = 5;
  setSpecialPlaceCount(2);
  select(0, 0, 0);
  // The letter o chooses at once, without Enter, and opens the own places. The entry's letter
  // depends on the number of areas before it: L after 11 in the coastal region, O after 14 here.
  auto& script = playScript("Left dump area \"o\" dump own Down Enter");
  pickLocation(selection_);
  EXPECT_EQ(script["area"].text(15, 13, 35), " O. 'Special' Places  \xB3");
  EXPECT_EQ(script["own"].windows, script["area"].windows + 1);
  EXPECT_EQ(script["own"].text(1, 21, 33), " A. Home Pond");
  EXPECT_EQ(script["own"].text(2, 21, 28), " B. Camp");
  EXPECT_EQ(selection_.regionIndex, 0);
  EXPECT_EQ(selection_.areaIndex, regions[0].areaCount);
  EXPECT_EQ(selection_.placeIndex, 1);
  EXPECT_EQ(selection_.placeName, specialPlaces()[1].name.data());
  EXPECT_STREQ(selection_.areaName, specialAreaName);
  EXPECT_EQ(selection_.latitude.packed, 4215);
}

// A leading # or - is plain text in an own place's name: the entry gets a letter, takes the
// highlight and shows its first character.
TEST_F(LocationMenus, OwnPlacesNamedLikeHeadingsOrSeparatorsCanBeChosen) {
  const char* names[] = {"#1 Hole", "-Pond-", "Lake"};
  for (int i = 0; i < 3; ++i) {
    SpecialPlaceRecord& slot = *specialPlaceSlot(i);
    std::strcpy(slot.name.data(), names[i]);
    // The cast is needed because braces do not allow a run-time int to be narrowed to 16 bits.
    slot.latitude = {static_cast<std::int16_t>(4200 + i)};
    slot.longitude = {7100};
    slot.timeZone = 5;
  }
  setSpecialPlaceCount(3);
  struct Case {
    const char* keys;  // in the own places' list
    int chosen;
  };
  // Chooses by Enter on the opening entry, by letter and by arrows. In the last case the highlight
  // goes 0, 1, 2 and back to 1, so "-Pond-" must stop it in both directions.
  for (const Case c : {Case{"Enter", 0}, Case{"\"b\"", 1}, Case{"Down Down Up Enter", 1}}) {
    SCOPED_TRACE(c.keys);
    // The round before stored an own place, so the start is set again for the Left and "o" that
    // follow.
    select(0, 0, 0);
    auto& script = playScript(std::string("Left \"o\" dump own ") + c.keys);
    pickLocation(selection_);
    EXPECT_EQ(script["own"].text(1, 21, 31), " A. #1 Hole");
    EXPECT_EQ(script["own"].text(2, 21, 30), " B. -Pond-");
    EXPECT_EQ(selection_.areaIndex, regions[0].areaCount);
    EXPECT_EQ(selection_.placeIndex, c.chosen);
    EXPECT_STREQ(selection_.placeName, names[c.chosen]) << "the name as typed";
  }
}

}  // namespace
}  // namespace dialogs
