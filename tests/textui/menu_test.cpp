/*
 * Drives the text-mode menus with scripted keys and mouse moves and checks both what they return
 * and what they leave on the in-memory screen. A test creates a menu, queues input, mostly with
 * script(), and then calls runMenu(), which takes its keys from that queue. The outcome is read
 * back from the return value, the menu's record and the cell attributes inside its window. Slots,
 * windows, colours and screen are shared by the whole toolkit, so the fixture, and each round of
 * the large table test, starts from a fresh setup.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/textui/toolkit_fixture.h"

namespace textui {
namespace {

using platform::TextCell;
using testing::paintPattern;
using testing::rowText;
using testing::script;
using testing::ToolkitTest;

platform::TextScreen& screen() { return platform::textScreen(); }

// Must differ from the item colour 0x70 and the frame colour 0x6E, because highlightedItems()
// recognises a highlight by this attribute alone.
constexpr int kHighlight = 0x4E;

class Menus : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // Comes after the base setup and before a test draws its first menu, so that the attributes
    // checked below are known.
    setMenuColors(0x70, 0x6E, kHighlight);
  }
  // The items drawn in the highlight attribute, by inner row of the menu's window.
  std::vector<int> highlightedItems(int slot) {
    // hasBorder is the offset past the frame. For the main menu at row 7, column 18, item 0 is
    // sampled at row 8, column 20. Returning a list lets a test notice a second highlight left
    // behind as well as a missing one.
    const WindowRecord& w = windowTable()[menuRecord(slot).window];
    std::vector<int> items;
    for (int item = 0; item < menuRecord(slot).itemCount; ++item)
      if (screen().at(w.top + w.hasBorder + item, w.left + w.hasBorder + 1).attribute == kHighlight)
        items.push_back(item);
    return items;
  }
};

// The longest texts have 35 characters. With the four-character letter prefix and one blank at the
// end they give the 40 inner columns that the geometry test expects.
const std::vector<const char*> kMainItems = {
    "Pick a location for predictions",     "Set the date for the predictions",
    "Graphically display the predictions", "Search DataBase for a Specific name",
    "Add or Remove a Special selection",   "Assign a printer and output port",
    "Read information about this program", "\x04 Quit/Exit/End/Abort/Stop/Escape \x04",
};
const char* const kMainTitle = "\xB9 Biteline Predictions \xCC";

TEST_F(Menus, MainMenuGeometryAndItemLayout) {
  const int slot = createMenu(7, 18, kMainTitle, kMainItems, kDoubleFrame);
  ASSERT_EQ(slot, 0);
  const WindowRecord& w = windowTable()[menuRecord(slot).window];
  // Eight items and two frame lines take rows 7 to 16; 40 inner columns and two frame columns take
  // columns 18 to 59.
  EXPECT_EQ(w.top, 7);
  EXPECT_EQ(w.bottom, 16);
  EXPECT_EQ(w.left, 18);
  EXPECT_EQ(w.right, 59);
  EXPECT_EQ(menuRecord(slot).itemTexts[0], " A. Pick a location for predictions     ");
  EXPECT_EQ(rowText(8, 19, 58), menuRecord(slot).itemTexts[0]);
  EXPECT_EQ(rowText(15, 19, 58), " H. \x04 Quit/Exit/End/Abort/Stop/Escape \x04 ");
  EXPECT_EQ(screen().at(8, 19).attribute, 0x70);
  // The title has 24 characters in a 42-column window, which leaves 9 on either side: a corner and
  // eight line characters. The title therefore covers columns 27 to 50.
  EXPECT_EQ(rowText(7, 18, 27), "\xC9" + std::string(8, '\xCD') + "\xB9");
  EXPECT_EQ(rowText(7, 28, 49), " Biteline Predictions ");
  EXPECT_EQ(rowText(7, 50, 59), "\xCC" + std::string(8, '\xCD') + "\xBB");
  EXPECT_EQ(screen().at(7, 30).attribute, 0x6E);
  EXPECT_EQ(screen().at(16, 18).attribute, 0x6E);
  // Both cells lie outside the window: row 17 is just below its bottom row 16, and column 61 is
  // two past its right edge 59.
  EXPECT_EQ(screen().at(17, 20).attribute, 0x07) << "shadow below";
  EXPECT_EQ(screen().at(8, 61).attribute, 0x07) << "shadow right";
  EXPECT_TRUE(highlightedItems(slot).empty()) << "nothing highlighted before the menu runs";
  for (int item = 0; item < 8; ++item) EXPECT_EQ(menuRecord(slot).hotKeys[item], 'A' + item);
}

TEST_F(Menus, NarrowItemsStillGiveTwentyColumns) {
  const std::vector<const char*> items = {"x", "y", "z"};
  const int framed = createMenu(2, 2, "", items, kSingleFrame);
  // A text of one character would need only 6 columns, so the minimum of 20 applies, plus the
  // right frame column.
  EXPECT_EQ(windowTable()[menuRecord(framed).window].right, 2 + 20 + 1);
  EXPECT_EQ(menuRecord(framed).itemTexts[1], " B. y" + std::string(15, ' '));
  const int bare = createMenu(10, 40, "ignored", items, 0);
  const WindowRecord& w = windowTable()[menuRecord(bare).window];
  // Without a frame the 20 columns start at column 40 itself, the three items fill rows 10 to 12,
  // and the title appears nowhere: row 10 already holds the first item.
  EXPECT_EQ(w.right, 40 + 19);
  EXPECT_EQ(w.bottom, 12);
  EXPECT_EQ(rowText(10, 40, 59), menuRecord(bare).itemTexts[0]);
}

TEST_F(Menus, SeparatorsAndHashItemsCannotBeChosenButKeepTheirLetters) {
  const std::vector<const char*> items = {"One", "-", "#  Heading ", "Four"};
  const int slot = createMenu(3, 10, "", items, kSingleFrame);
  const MenuRecord& menu = menuRecord(slot);
  EXPECT_EQ(menu.hotKeys[0], 'A');
  EXPECT_EQ(menu.hotKeys[1], kUnchoosable);
  EXPECT_EQ(menu.hotKeys[2], kUnchoosable);
  // Letters follow the position in the list, not the count of choosable items, so the fourth entry
  // stays D although two before it have no hot key.
  EXPECT_EQ(menu.hotKeys[3], 'D');
  EXPECT_EQ(menu.itemTexts[1], "-");
  // The # and the blanks after it are dropped, but the heading still shows its letter C.
  EXPECT_EQ(menu.itemTexts[2], " C. Heading" + std::string(9, ' '));
  // The separator is drawn over the frame columns 10 and 31 too, with characters that join it to
  // the single-line frame.
  EXPECT_EQ(rowText(5, 10, 31), "\xC3" + std::string(20, '\xC4') + "\xB4");

  // Without a frame a "-" text is an ordinary item.
  const int bare = createMenu(12, 10, "", items, 0);
  EXPECT_EQ(menuRecord(bare).hotKeys[1], 'B');
  EXPECT_EQ(menuRecord(bare).itemTexts[1], " B. -" + std::string(15, ' '));
}

struct RunCase {
  const char* name;
  std::vector<const char*> items;
  // Not always a plain index: sideArrowStart() and kSelfChoosing put a mode into the same number.
  int start;
  const char* keys;  // the script
  // An item index, -1 when the menu is left without a choice, or one of the side-arrow codes.
  int result;
  std::vector<int> highlighted;  // afterwards
};

TEST_F(Menus, RunMenuChoosesMovesAndLeaves) {
  const std::vector<const char*> three = {"One", "Two", "Three"};
  const std::vector<const char*> hashed = {"One", "#Two", "Three"};
  const std::vector<const char*> separated = {"One", "-", "Three"};
  // As a location menu whose first entry is a heading: Up from the entry under it wraps.
  const std::vector<const char*> headed = {"#Heading", "Two", "Three", "#Heading", "Five"};
  const std::vector<const char*> eight = {"a", "b", "c", "d", "e", "f", "g", "h"};
  // In `headed`, items 0 and 3 cannot be chosen, so Up three times from item 1 goes to 4, 2 and
  // back to 1. A typed capital H has the same code, 72, as the scan code of Up, which is why both
  // are tried on eight items. For the mouse, 30 units are too few for a step and 31 are enough.
  // The self-choosing cases have an empty script, as they must return without a key.
  const RunCase cases[] = {
      {"lower-case letter", three, 0, "\"b\"", 1, {1}},
      {"upper-case letter", three, 2, "\"B\"", 1, {1}},
      {"Enter takes the start item", three, 2, "Enter", 2, {2}},
      {"letter past the items", three, 0, "\"Z\" \"d\" Enter", 0, {0}},
      {"letter of a # item", hashed, 0, "\"b\" Enter", 0, {0}},
      {"control character 1", hashed, 0, "\"\x01\" Enter", 0, {0}},
      {"Down wraps to the first", three, 2, "Down Enter", 0, {0}},
      {"Up wraps to the last", three, 0, "Up Enter", 2, {2}},
      {"Down skips a # item", hashed, 0, "Down Enter", 2, {2}},
      {"Up skips a # item", hashed, 2, "Up Enter", 0, {0}},
      {"Down skips a separator", separated, 0, "Down Enter", 2, {2}},
      {"Up skips a separator and wraps", separated, 2, "Up Up Enter", 2, {2}},
      {"Up over a # first item wraps to the last", headed, 1, "Up Enter", 4, {4}},
      {"Up over the first and a middle # item", headed, 1, "Up Up Up Enter", 1, {1}},
      {"Down over a # last item wraps to the first", {"One", "#Two"}, 0, "Down Enter", 0, {0}},
      {"start on a # item moves down", hashed, 1, "Enter", 2, {2}},
      {"other extended keys ignored", three, 1, "Home End PgUp F1 Right Left Enter", 1, {1}},
      {"typed H is a letter", eight, 3, "\"h\"", 7, {7}},
      {"Up is an arrow", eight, 3, "Up Enter", 2, {2}},
      {"Esc leaves nothing highlighted", three, 1, "Down Esc", -1, {}},
      {"side-arrow Right", three, sideArrowStart(1), "Right", kMenuRightArrow, {1}},
      {"side-arrow Left after a move", three, sideArrowStart(0), "Down Left", kMenuLeftArrow, {1}},
      {"side-arrow letters still choose", three, sideArrowStart(0), "\"c\"", 2, {2}},
      {"mouse down and left button", three, 0, "mouse 0 31 click-left", 1, {1}},
      {"mouse up wraps", three, 0, "mouse 0 -40 click-left", 2, {2}},
      {"mouse too little", three, 0, "mouse 0 30 click-left", 0, {0}},
      {"right button leaves", three, 0, "click-right", -1, {}},
      {"self-choosing", three, kSelfChoosing + 1, "", 1, {1}},
      {"self-choosing passes to the next", {"A", "B", "#C", "D"}, 27, "", 3, {3}},
      {"self-choosing wraps to the first", {"#A", "B", "#C"}, 27, "", 1, {1}},
      {"self-choosing with nothing to choose", {"#A", "#B"}, kSelfChoosing, "", -1, {}},
      {"Enter with nothing to choose", {"#A", "-"}, 0, "Down Enter", -1, {}},
      {"start past the items", three, 5, "Enter", 0, {0}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    // There are more cases than menu slots and no case closes its menu, so without the reset
    // createMenu() would soon return -1.
    testing::resetToolkit();
    setMenuColors(0x70, 0x6E, kHighlight);
    const int slot = createMenu(4, 10, "Test", c.items, kSingleFrame);
    script(c.keys);
    EXPECT_EQ(runMenu(slot, c.start), c.result);
    EXPECT_EQ(highlightedItems(slot), c.highlighted);
    // Results below -1 are side-arrow codes rather than items, so they are not compared with
    // currentItem. After Esc or the right button currentItem is -1 as well.
    if (c.result >= -1) {
      EXPECT_EQ(menuRecord(slot).currentItem, c.result);
    }
  }
}

// Only the Esc and Enter keys themselves: extended keys with the same codes (Alt+] has scan code
// 27, Alt+= on some keyboards 13) are ignored like other extended keys.
TEST_F(Menus, ExtendedCodesOfEscAndEnterAreNotEscAndEnter) {
  const std::vector<const char*> items = {"One", "Two", "Three"};
  const int slot = createMenu(4, 10, "", items, kSingleFrame);
  script("");
  // Each wrong reading would show in the result: the first code taken for Esc gives -1, the second
  // taken for Enter gives 0. Only when both are passed over do the real Down and Enter choose item
  // 1.
  platform::keyboard::pushExtended(platform::keyboard::kEscape);
  platform::keyboard::pushExtended(platform::keyboard::kEnter);
  platform::keyboard::pushExtended(platform::keyboard::scan::kDown);
  platform::keyboard::pushKey(platform::keyboard::kEnter);
  EXPECT_EQ(runMenu(slot, 0), 1);
}

TEST_F(Menus, RunningAgainMovesTheHighlightToTheNewStart) {
  const std::vector<const char*> items = {"One", "Two", "Three"};
  const int slot = createMenu(4, 10, "", items, kSingleFrame);
  // One script serves two runs: the first takes the letter and returns, and Enter stays queued for
  // the second.
  script("\"a\" Enter");
  EXPECT_EQ(runMenu(slot, 2), 0);
  EXPECT_EQ(highlightedItems(slot), std::vector<int>{0});
  EXPECT_EQ(runMenu(slot, 1), 1);
  EXPECT_EQ(highlightedItems(slot), std::vector<int>{1});
  EXPECT_TRUE(screen().cursorVisible());
}

TEST_F(Menus, TheCursorIsHiddenWhileTheMenuWaitsAndShownAfterwards) {
  const std::vector<const char*> items = {"One", "Two"};
  const int slot = createMenu(4, 10, "", items, kSingleFrame);
  const std::string dump = ::testing::TempDir() + "menu_waiting";
  // The dump is taken while runMenu() waits for its next key, the only time the hidden cursor can
  // be observed.
  script("dump " + dump + " Esc");
  runMenu(slot, 0);
  EXPECT_TRUE(screen().cursorVisible());
  std::ifstream cursor(dump + ".cursor");
  // If the file is missing, `visible` stays empty and the check below fails.
  std::string row, column, visible;
  cursor >> row >> column >> visible;
  EXPECT_EQ(visible, "0");
}

TEST_F(Menus, CloseMenuGivesBackTheScreen) {
  paintPattern();
  const auto before = screen().cells;
  const std::vector<const char*> items = {"One", "Two", "Three"};
  const int outer = createMenu(3, 5, "Outer", items, kDoubleFrame);
  const int inner = createMenu(5, 12, "Inner", items, kSingleFrame);
  script("Down Enter");
  runMenu(inner, 0);
  // The inner menu overlaps the outer one, so they are closed in the reverse order of opening.
  closeMenu(inner);
  closeMenu(outer);
  EXPECT_EQ(screen().cells, before);
  EXPECT_EQ(menuRecord(outer).itemCount, 0);
  EXPECT_EQ(createMenu(1, 1, "", items, 1), 0) << "the freed slot is taken again";
}

TEST_F(Menus, TenMenusAtMost) {
  const std::vector<const char*> items = {"One"};
  for (int i = 0; i < kMenuSlots; ++i) ASSERT_EQ(createMenu(i, i, "", items, 1), i);
  const int windows = openWindowCount();
  EXPECT_EQ(createMenu(0, 0, "", items, 1), -1);
  // A refused menu must not leave a window open.
  EXPECT_EQ(openWindowCount(), windows);
  EXPECT_EQ(createMenu(0, 0, "", std::vector<const char*>{}, 1), -1) << "no items";
}

TEST_F(Menus, HighlightStaysVisibleOnAMonochromeDisplay) {
  testing::resetToolkit(platform::kMonochromeTextMode);
  setMenuColors(0x70, 0x6E, kHighlight);
  const std::vector<const char*> items = {"One", "Two"};
  const int slot = createMenu(4, 10, "", items, kSingleFrame);
  script("Enter");
  runMenu(slot, 1);
  // highlightedItems() is no help here, because the highlight attribute itself is mapped: 0x4E
  // becomes 0x0F, while 0x70 stays.
  EXPECT_EQ(screen().at(5, 11).attribute, 0x70);
  EXPECT_EQ(screen().at(6, 11).attribute, 0x0F);
  EXPECT_EQ(screen().at(4, 10).attribute, 0x0F) << "frame mapped too";
}

TEST_F(Menus, MouseIsConfinedToTheItemArea) {
  const std::vector<const char*> items = {"Short", "A longer item text", "Mid"};
  confineMouseToMenu(10, 19, items);
  // Moves far larger than the screen push the pointer against its limits, first top left, then
  // bottom right.
  platform::mouse::feedMickeys(-100000, -100000);
  int x = 0, y = 0;
  platform::mouse::position(x, y);
  EXPECT_EQ(x, 20 * 8);
  EXPECT_EQ(y, 11 * 8);
  platform::mouse::feedMickeys(100000, 100000);
  platform::mouse::position(x, y);
  // Positions count 8 units to a cell. The longest text has 18 characters, which puts the right
  // limit at column 39; the lower limit is the row of the third item.
  EXPECT_EQ(x, (19 + 18 + 2) * 8);
  EXPECT_EQ(y, (10 + 3) * 8);
}

}  // namespace
}  // namespace textui
