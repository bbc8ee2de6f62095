/*
 * Plays scripted keys into the search for a place by name, then checks what the screen showed and
 * what the selection holds afterwards. The fixture starts from Acapesket, at index 0 for region,
 * area and place, so an untouched selection can be told from a chosen one. The tests go through
 * search(), which runs the dialog to its end and hands back the snapshots stored under the names
 * after the script's "dump" words. The helpers read menu entries or the failure message out of
 * those snapshots.
 */
#include "dialogs/search_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "places/place_database.h"
#include "tests/app/screen_snapshots.h"

namespace dialogs {
namespace {

using app::testing::MainScreenTest;
using app::testing::playScript;
using app::testing::Snapshot;
using app::testing::snapshotNow;
using places::regionCount;

const std::string kNoneSimilar = " Sorry, none of the databased selections are similar. ";

class SearchDialog : public MainScreenTest {
 protected:
  void SetUp() override {
    MainScreenTest::SetUp();
    select(0, 0, 0);  // Acapesket
  }
  // Runs the search with the script; the screen and the window stack come back afterwards.
  app::testing::SnapshotBackend& search(const std::string& keys) {
    const Snapshot before = snapshotNow();
    auto& script = playScript(keys);
    searchPlaceByName(selection_);
    EXPECT_TRUE(script.exhausted()) << "left before its last key";
    EXPECT_EQ(snapshotNow().windows, before.windows);
    EXPECT_EQ(snapshotNow().screen.cells, before.screen.cells);
    return script;
  }
  // The entries of the menu of matches, without their letters and padding.
  static std::vector<std::string> entries(const Snapshot& shot) {
    std::vector<std::string> list;
    // Row 0 is the top frame line. The first row without an upright bar in column 20 is the bottom
    // line, so the loop fits a menu of any height.
    for (int row = 1; shot.character(row, 20) == 0xB3; ++row) {
      // Columns 21 to 24 hold the letter, as in " A. ", so the text starts at 25. It ends before
      // the next bar, which is the right frame.
      std::string text = shot.text(row, 25, 79);
      text = text.substr(0, text.find('\xB3'));
      // For a text of blanks only the search gives npos, and npos + 1 is 0, so the whole text
      // goes.
      text.erase(text.find_last_not_of(' ') + 1);
      list.push_back(text);
    }
    return list;
  }
  static bool showsNoneSimilar(const Snapshot& shot) {
    // The message is 54 characters long and fills columns 12 to 65. The corner to the upper left
    // shows that it stands in a box.
    return shot.text(12, 12, 65) == kNoneSimilar && shot.character(11, 11) == 0xDA;
  }
  void expectSelection(int region, int area, int place, const char* name) {
    EXPECT_EQ(selection_.regionIndex, region);
    EXPECT_EQ(selection_.areaIndex, area);
    EXPECT_EQ(selection_.placeIndex, place);
    EXPECT_STREQ(selection_.placeName, name);
  }
};

TEST_F(SearchDialog, AsksForANameInTheFieldOfTheWindow) {
  auto& script = search("dump asked \"Bos\" dump typed Esc");
  const Snapshot& asked = script["asked"];
  EXPECT_EQ(asked.text(12, 11, 46), " Please input a name for searching: ");
  // The field proposes twenty dots. Typing overwrites them from the left, so "Bos" leaves "Bos..."
  // in the first six columns.
  EXPECT_EQ(asked.text(12, 47, 66), std::string(20, '.'));
  EXPECT_EQ(asked.attribute(12, 47), 0x4E);
  EXPECT_EQ(asked.character(11, 10), 0xD5);
  EXPECT_EQ(asked.character(13, 70), 0xBE);
  EXPECT_EQ(script["typed"].text(12, 47, 52), "Bos...");
  expectSelection(0, 0, 0, "Acapesket");
}

TEST_F(SearchDialog, BostonOffersThreeAndTheChoiceBecomesTheSelection) {
  // An exit key ends the entry as Enter does.
  for (const char* typed : {"\"Boston\" Enter", "\"boston\" Enter", "\"Bostin\" Enter",
                            "\"Boston\" Home", "\"Boston\" Alt-Q"}) {
    SCOPED_TRACE(typed);
    // The pass before has chosen Boston Light, so the start must be set again.
    select(0, 0, 0);
    auto& script = search(std::string(typed) + " dump list Down Enter");
    const Snapshot& list = script["list"];
    EXPECT_EQ(entries(list),
              (std::vector<std::string>{"Boston, Suffolk", "Boston Light, Boston Harbor",
                                        "Boston, Boston Harbor"}));
    EXPECT_EQ(list.character(0, 20), 0xDA);
    EXPECT_NE(list.text(0, 20, 60).find(" ENT keeps ESC exits "), std::string::npos);
    // Three entries take rows 1 to 3, which puts the bottom line on row 4.
    EXPECT_EQ(list.text(4, 20, 30), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4") << "no footer";
    EXPECT_EQ(list.text(1, 21, 24), " A. ");
    EXPECT_EQ(list.attribute(1, 25), 0x4E) << "the first entry highlighted";
    // A region index equal to regionCount, one past the last region, stands for the coastal list.
    expectSelection(regionCount, 2, 0, "Boston Light");
    EXPECT_EQ(selection_.latitude.packed, 4220);
    EXPECT_EQ(selection_.longitude.packed, 7053);
    EXPECT_EQ(selection_.tideHeightPercent, 94);
  }
}

TEST_F(SearchDialog, ChathamShowsTheCoastalSubItemsWithTheirPrefix) {
  // The letter h picks the eighth entry, list[7], without Enter.
  auto& script = search("\"Chatham\" Enter dump list \"h\"");
  const std::vector<std::string> list = entries(script["list"]);
  ASSERT_EQ(list.size(), 9u);
  EXPECT_EQ(list[0], "Cataumet, Barnstable A-C");
  EXPECT_EQ(list[6], ".   Chatham (outer coast), Cohasset Harbor");
  EXPECT_EQ(list[7], ".   Chatham (inside), Cohasset Harbor");
  EXPECT_EQ(list[8], "Cuttyhunk Pond entrance, Vineyard Sound");
  // The dots and blanks before a sub-item belong to its name and go into the selection with it.
  expectSelection(regionCount, 4, 17, ".   Chatham (inside)");
  EXPECT_EQ(selection_.tideTimeDifference.packed, 211);
}

TEST_F(SearchDialog, WoodIsNarrowedWithItsHeadingShownButNotChoosable) {
  // W is the 23rd letter and so belongs to the heading in shown[22]. The dump after it shows the
  // menu still open.
  auto& script = search("\"Wood\" Enter dump list \"w\" dump letter Up dump up Esc");
  const Snapshot& list = script["list"];
  const std::vector<std::string> shown = entries(list);
  ASSERT_EQ(shown.size(), 23u);
  EXPECT_EQ(shown[0], "Wood End, Barnstable W-Y");
  EXPECT_EQ(shown[9], "Wadsworth, Norfolk U-W");
  EXPECT_EQ(shown[22], "Woods Hole ..., Vineyard Sound") << "without its #";
  EXPECT_EQ(list.text(24, 20, 26), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4") << "no \" More! \"";
  EXPECT_EQ(script["letter"].windows, list.windows) << "its letter chose nothing";
  // Up from the first entry wraps past the heading to the entry before it.
  EXPECT_EQ(script["up"].attribute(22, 25), 0x4E);
  EXPECT_EQ(script["up"].attribute(23, 25), 0x70);
  expectSelection(0, 0, 0, "Acapesket");
}

TEST_F(SearchDialog, OneLetterKeepsTheLastTwentyThreeAndSaysMore) {
  // These keys end on the last entry shown. Its name has a comma of its own, so only ", Buzzards
  // Bay" is the area added for the list.
  auto& script = search("\"B\" Enter dump list End Up Enter");
  const Snapshot& list = script["list"];
  const std::vector<std::string> shown = entries(list);
  ASSERT_EQ(shown.size(), 23u);
  EXPECT_EQ(shown.front(), "Bloomingdale, Worcester B-C");
  EXPECT_EQ(shown.back(), "Belleville, Acushnet R., Buzzards Bay");
  const std::string bottom = list.text(24, 20, 74);
  EXPECT_NE(bottom.find("\xC4 More! \xC4"), std::string::npos) << bottom;
  expectSelection(regionCount, 10, 14, "Belleville, Acushnet R.");
}

TEST_F(SearchDialog, WhatFindsNothingSaysSo) {
  const char* cases[] = {
      "Enter",              // the proposed dots
      "\" boston\" Enter",  // a leading blank
      "\"Xqz\" Enter",      // no place sounds like it
      "Alt-X Enter",        // the empty text
  };
  for (const char* keys : cases) {
    SCOPED_TRACE(keys);
    // The final "x" answers the message. search() fails if the dialog ends before taking it.
    auto& script = search(std::string(keys) + " dump none \"x\"");
    EXPECT_TRUE(showsNoneSimilar(script["none"]));
    expectSelection(0, 0, 0, "Acapesket");
  }
}

TEST_F(SearchDialog, EscChangesNothing) {
  // Covers leaving from the empty field, from a typed name and from the list of matches, there by
  // key and by mouse.
  for (const char* keys :
       {"Esc", "\"Boston\" Esc", "\"Boston\" Enter Esc", "\"Boston\" Enter click-right"}) {
    SCOPED_TRACE(keys);
    search(keys);
    expectSelection(0, 0, 0, "Acapesket");
    EXPECT_EQ(selection_.latitude.packed, 4133);
  }
}

}  // namespace
}  // namespace dialogs
