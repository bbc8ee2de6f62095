// The information screen, and what every dialog of the main menu leaves behind.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "app/information.h"
#include "dialogs/location_menus.h"
#include "dialogs/printer_dialog.h"
#include "dialogs/search_dialog.h"
#include "dialogs/special_places_editor.h"
#include "tests/app/screen_snapshots.h"
#include "textui/menu.h"

namespace app {
namespace {

using testing::MainScreenTest;
using testing::playScript;
using testing::Snapshot;
using testing::snapshotNow;

// Fixture for dialogs run in-process: the base class supplies `selection_` and `choice_`, which
// the tests pass to the dialogs, and an open main menu lies beneath whatever a test opens.
class Dialogs : public MainScreenTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because it resets the toolkit and repaints the screen;
    // anything opened or drawn before it would be lost.
    MainScreenTest::SetUp();
    select(6, 4, 4);
    // A main menu underneath, as the shell has it.
    static const std::array<const char*, 3> kItems = {"Pick a location for predictions",
                                                      "Set the date for the predictions",
                                                      "Read information about this program"};
    ASSERT_NE(textui::createMenu(7, 18, " Main ", kItems, textui::kDoubleFrame), -1);
  }
};

// The dump is taken when the dialog first waits for input, so it shows the finished window; "x" is
// then played in the same wait and lets the call return.
TEST_F(Dialogs, InformationScreenShowsEachLineWholeOnItsOwnRow) {
  auto& script = playScript("dump shown \"x\"");
  showInformation();
  const Snapshot& shown = script["shown"];

  // The window spans the screen's width, so that the 78 characters of the longest line fit.
  const std::string inner(78, '\xC4');
  EXPECT_EQ(shown.text(1, 0, 79), "\xDA" + inner + "\xBF");
  // The prompt is 42 characters, so 18 line characters on either side make 78, and the two corners
  // fill columns 0 to 79.
  EXPECT_EQ(shown.text(23, 0, 79), "\xC0" + std::string(18, '\xC4') +
                                       "<<< Strike a key when ready to proceed >>>" +
                                       std::string(18, '\xC4') + "\xD9");
  // Pads to the 78 columns between the borders, so a comparison also proves that the rest of the
  // row is blank. A text longer than 78 would make the unsigned subtraction wrap.
  auto row = [](const std::string& text) { return text + std::string(78 - text.size(), ' '); };
  const std::string rows[] = {
      row("                   Welcome to Biteline Prediction"),
      row(" This program finds and graphically displays astronomic data needed to predict"),
      row(" optimum wildlife activity times. Location, month and day can be changed."),
      row("       See the accompanying READ.ME file for more operating details."),
      row(" Areas under the lower curve indicate predicted game activity. Higher is"),
      row(" better. The predictions account for MOONRISE, SUNRISE, TIDEFLOW, MOONSET,"),
      row(" MOONPHASE, MOON_TRANSIT, EARTH-MOON_DISTANCE, SEASON, SUNSET and TIDE_EBB."),
      row(" The prediction curve is then mathematically smoothed. ESC, Enter, Arrows,"),
      row(" Keys, and SpaceBar perform as expected. Typing a 'P', while viewing the"),
      row(" graphics display, will format the display for the printer and send it to"),
      row(" the selected output. A 'T' toggles the display. Each state has a version."),
      row(" 'N' toggles NOAA tides.   Good Luck Fishin' !      Tamsel"),
  };
  // With the borders on rows 1 and 23, the inside is rows 2 to 22: twelve rows of text, then nine
  // that must be blank.
  for (int i = 0; i < 21; ++i) {
    const int screenRow = i + 2;
    EXPECT_EQ(shown.text(screenRow, 1, 78), i < 12 ? rows[i] : row("")) << screenRow;
    EXPECT_EQ(shown.character(screenRow, 0), 0xB3);
    EXPECT_EQ(shown.character(screenRow, 79), 0xB3);
  }
  // Samples of border, text and blank cells. The window's 0x1F differs from the 0x1E of the screen
  // around it.
  for (const auto& [r, c] :
       {std::pair{1, 0}, std::pair{2, 10}, std::pair{3, 78}, std::pair{23, 40}, std::pair{22, 2}})
    EXPECT_EQ(shown.attribute(r, c), 0x1F) << r << "," << c;
  EXPECT_EQ(shown.attribute(0, 0), 0x1E) << "the main frame's top line stays";
  EXPECT_EQ(shown.attribute(24, 79), 0x1E) << "and its bottom line";
}

// For each closing event the screen must survive large mouse movements and a middle click first,
// then close at that one event.
TEST_F(Dialogs, AnyKeyOrButtonClosesTheInformationScreenButMovementDoesNot) {
  for (const char* key :
       {"\"x\"", "\" \"", "Enter", "Esc", "Up", "F1", "click-left", "click-right"}) {
    SCOPED_TRACE(key);
    const Snapshot before = snapshotNow();
    // "waiting" is dumped only if the dialog asks for input again after the movement and the
    // middle click, so a dialog closed by them leaves no such snapshot and the lookup fails the
    // test.
    auto& script = playScript(std::string("mouse 200 0 mouse 0 -200 click-middle dump waiting ") +
                              key + " dump after");
    // The snapshot "after" is never taken if the key did not close the screen: the dialog
    // would then wait for more, and the script would run out.
    showInformation();
    EXPECT_EQ(script["waiting"].windows, before.windows + 1) << "movement closed it";
    EXPECT_EQ(snapshotNow().screen.cells, before.screen.cells);
    // The trailing dump is still unplayed when the closing event worked, hence a script that is
    // not exhausted is the success here.
    EXPECT_FALSE(script.exhausted());
  }
}

// Every dialog closes what it opened: the toolkit's window stack and the screen are as before.
TEST_F(Dialogs, EveryDialogLeavesTheWindowsAndTheScreenAsTheyWere) {
  // The lambdas work on the fixture's own selection, so a change made by one case would carry over
  // into the next.
  const std::function<void()> pickLocation = [this] { dialogs::pickLocation(selection_); };
  struct Case {
    const char* name;
    std::function<void()> dialog;
    const char* script;
  };
  const Case cases[] = {
      {"information", showInformation, "\"x\""},
      {"locations, Esc", pickLocation, "Esc"},
      {"locations, the same place again", pickLocation, "Left Left Right Right Enter"},
      {"locations, Esc from the region menu", pickLocation, "Left Left Down Right Esc"},
      {"name search, Esc", [this] { dialogs::searchPlaceByName(selection_); }, "Esc"},
      {"name search, Esc from the matches", [this] { dialogs::searchPlaceByName(selection_); },
       "\"Gurnet\" Enter Esc"},
      {"own places, none added", [this] { dialogs::editSpecialPlaces(selection_); }, "\"x\""},
      {"printer, Esc", [this] { dialogs::choosePrinter(selection_, choice_); }, "Esc"},
      {"printer and port chosen", [this] { dialogs::choosePrinter(selection_, choice_); },
       "Down Enter Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Snapshot before = snapshotNow();
    const int current = textui::currentWindow();
    auto& script = playScript(c.script);
    c.dialog();
    // Both directions are covered: leftover events mean that the dialog closed too early, while a
    // wait beyond the last event already fails inside the backend.
    EXPECT_TRUE(script.exhausted());
    EXPECT_EQ(textui::openWindowCount(), before.windows);
    // An equal window count does not prove that the same window is current again, so that is
    // compared separately.
    EXPECT_EQ(textui::currentWindow(), current);
    EXPECT_EQ(snapshotNow().screen.cells, before.screen.cells);
    // The place chosen in the set-up must outlast every case, including the one that confirms it
    // again with Enter.
    EXPECT_EQ(selection_.placeIndex, 4);
  }
}

}  // namespace
}  // namespace app
