/*
 * Runs the whole shell in-process from scripted keys and checks what it leaves behind: its return
 * value, the screen, cursor and mouse, the current selection, the printer choice and the saved
 * profile. The fixture gives each test a temporary working directory, a configuration directory
 * inside it and a fixed date, so a run touches no real settings. A test installs its script before
 * calling `runShell`, then inspects the state. Selection, printer choice and backend belong to the
 * process, not to the fixture, so tests that depend on the first two reset them.
 */
#include "app/shell.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/current_selection.h"
#include "calendar/calendar.h"
#include "places/place_database.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/mouse.h"
#include "platform/text_screen.h"
#include "print/printer_choice.h"
#include "selection/selection_state.h"
#include "tests/temp_directory.h"
#include "textui/input.h"
#include "textui/menu.h"
#include "textui/window.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using biteline::testing::readFile;

// A run on `year` without a settings file.
ShellSettings startingOn(int year) {
  ShellSettings settings;
  settings.year = year;
  return settings;
}

// Runs the shell in a directory of its own, which is its configuration directory as well.
class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` replaces the X's in place, so the string must be writable and holds the real path
    // only after the call.
    std::string pattern = (fs::temp_directory_path() / "biteline-shell-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(dir_);
    // Pins today to 15 June, which the start-up test expects to find selected.
    setenv("BITELINE_TODAY", "06-15", 1);
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) previousConfig_ = config;
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    platform::resetTextScreen(platform::kColourTextMode);
    platform::mouse::setPresent(true);
  }
  void TearDown() override {
    // Leaves the directory before deleting it. The `error_code` overload keeps a failed removal
    // from throwing out of the tear-down.
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    unsetenv("BITELINE_TODAY");
    setenv("XDG_CONFIG_HOME", previousConfig_.c_str(), 1);
  }
  // Installs the keys for the next run; this has to precede `runShell`, which takes its input from
  // the installed backend.
  void script(const std::string& text) {
    auto backend = platform::makeScriptedBackend(text);
    ASSERT_NE(backend, nullptr);
    platform::installBackend(std::move(backend));
  }

  fs::path profile() const { return dir_ / "config" / "biteline" / "userpro.fil"; }

  fs::path dir_;
  fs::path previous_;
  std::string previousConfig_;
};

TEST_F(Shell, QuitGivesBackTheScreenCursorAndMouseAsTheyWere) {
  auto& screen = platform::textScreen();
  // The two periods, 43 and 251, share no factor, so the pair of character and attribute repeats
  // only after 10793 cells. No two cells of an 80 by 25 screen are alike, and a shifted or partial
  // restore would show.
  for (std::size_t i = 0; i < screen.cells.size(); ++i)
    screen.cells[i] = {static_cast<std::uint8_t>('0' + i % 43), static_cast<std::uint8_t>(i % 251)};
  const auto before = screen.cells;
  platform::bios::setCursorPosition(5, 7);
  platform::bios::setCursorShape(platform::kCursorOffLine, 0);

  script("Down \"h\"");
  EXPECT_EQ(runShell(startingOn(calendar::kDefaultYear)), 0);

  EXPECT_EQ(screen.cells, before);
  EXPECT_EQ(screen.cursorRow, 5);
  EXPECT_EQ(screen.cursorColumn, 7);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(textui::openWindowCount(), 0);
  EXPECT_EQ(textui::menuRecord(0).itemCount, 0);
  EXPECT_EQ(platform::mouse::horizontalSpeed(), 8);
  EXPECT_EQ(platform::mouse::verticalSpeed(), 16);
  // A release fed after the run must not reach the toolkit; a nonzero mask would mean that its
  // mouse handler was still installed.
  platform::mouse::feedButtonRelease(0);
  EXPECT_EQ(textui::lastMouseEvent().mask, 0) << "no events after the end";
}

TEST_F(Shell, StartUpSelectsTheFirstPlaceAndTodayInTheYearGiven) {
  // Two years show that the year comes from the settings, while month and day come from the pinned
  // date.
  for (const int year : {calendar::kDefaultYear, 2028}) {
    SCOPED_TRACE(year);
    script("Esc");
    // Cleared on each pass, so the values checked below cannot be left over from an earlier run.
    currentSelection() = selection::SelectionState{};
    EXPECT_EQ(runShell(startingOn(year)), 0);
    const selection::SelectionState& chosen = currentSelection();
    EXPECT_EQ(chosen.regionIndex, 0);
    EXPECT_EQ(chosen.areaIndex, 0);
    EXPECT_EQ(chosen.placeIndex, 0);
    EXPECT_EQ(chosen.placeName, places::regions[0].areas[0].places[0].name);
    EXPECT_EQ(chosen.areaName, places::regions[0].areas[0].name);
    EXPECT_EQ(chosen.year, year);
    // Months count from 0, so 5 is June.
    EXPECT_EQ(chosen.month, 5);
    EXPECT_EQ(chosen.day, 15);
    EXPECT_EQ(chosen.firstWeekday, calendar::weekday({year, 5, 1}));
  }
  currentSelection() = selection::SelectionState{};
}

// The printer dialog edits a copy of the run's printer choice: the shell keeps what it chose,
// and the profile saves it; an escape keeps the choice before.
TEST_F(Shell, ThePrinterDialogsChoiceBecomesTheRunsAndIsSaved) {
  print::setPrinterChoice({});
  // The first visit picks a printer, then moves three down from LPT1 to COM1. The second visit is
  // escaped and must leave that choice alone before "h" quits.
  script("\"f\" Right Down Enter Down Down Down Enter \"f\" Esc \"h\"");
  EXPECT_EQ(runShell(startingOn(calendar::kDefaultYear)), 0);
  EXPECT_EQ(print::printerChoice().printerIndex, 23);
  EXPECT_EQ(print::printerChoice().outputPort, "COM1");
  EXPECT_NE(readFile(profile()).find("COM1"), std::string::npos) << readFile(profile());
  // Puts the default back, since the choice would otherwise carry over into later tests in this
  // process.
  print::setPrinterChoice({});
}

TEST_F(Shell, TheProfileIsCreatedWhenMissingAndAnUnwritableOneSkipsTheMenu) {
  script("Esc");
  EXPECT_EQ(runShell(startingOn(calendar::kDefaultYear)), 0);
  ASSERT_TRUE(fs::is_regular_file(profile()));
  EXPECT_FALSE(fs::exists(dir_ / "userpro.fil"));

  // One in the current directory is the one used.
  fs::create_directory(dir_ / "userpro.fil");
  // The script is empty because the run must fail before the menu asks for a key. A directory
  // under the profile's name cannot be opened for writing whatever the user's permissions, which
  // makes the failure dependable.
  script("");
  testing::internal::CaptureStdout();
  EXPECT_EQ(runShell(startingOn(calendar::kDefaultYear)), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Sorry, couldn't create a file named \"USERPRO.FIL\"!\nuserpro.fil: Is a directory\n");
  EXPECT_EQ(textui::openWindowCount(), 0);
}

// A quit request (the window closed) ends the run as Quit does, without waiting for a key, and
// saves the profile. The request cannot be taken back, so it is made in a child process.
TEST_F(Shell, AQuitRequestEndsTheRunAsQuitDoes) {
  // The child's exit code is all that reaches the parent, so the three conditions are joined into
  // one: a return of 0, an unchanged screen and a profile that begins with the first place and the
  // default printer. `rfind` with position 0 matches only at the start of the text.
  EXPECT_EXIT(
      {
        script("");
        const auto before = platform::textScreen().cells;
        platform::requestQuit();
        const bool ended = runShell(startingOn(calendar::kDefaultYear)) == 0 &&
                           platform::textScreen().cells == before &&
                           readFile("config/biteline/userpro.fil").rfind("A A A  46 LPT1", 0) == 0;
        std::exit(ended ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace app
