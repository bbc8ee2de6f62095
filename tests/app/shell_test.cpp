/*
 * Runs the whole shell in-process against a scripted backend and checks what a run leaves behind:
 * the screen, cursor and mouse, the selection, the profile file and the exit code. The fixture
 * gives each test a fresh directory, a fixed date and its own configuration path, and undoes this
 * afterwards. A test installs its script first, then calls runShell(), which takes its keys from
 * that script. The quit request cannot be withdrawn within a process, so that test runs the shell
 * in a child.
 */
#include "app/shell.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "places/place_database.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/mouse.h"
#include "platform/text_screen.h"
#include "selection/selection_state.h"
#include "tests/temp_directory.h"
#include "textui/input.h"
#include "textui/menu.h"
#include "textui/window.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using biteline::testing::readFile;

// Runs the shell in a directory of its own, which is its configuration directory as well.
class Shell : public ::testing::Test {
 protected:
  // The old directory is noted before the change, since TearDown has to go back to it. The date is
  // fixed at 15 June, which StartUpSelectsTheFirstPlaceAndToday relies on.
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so after the call the string holds the real
    // path.
    std::string pattern = (fs::temp_directory_path() / "biteline-shell-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(dir_);
    setenv("BITELINE_TODAY", "06-15", 1);
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) previousConfig_ = config;
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    platform::resetTextScreen(platform::kColourTextMode);
    platform::mouse::setPresent(true);
  }
  void TearDown() override {
    // Leaves the directory before deleting it. The error_code overload keeps a failed removal from
    // throwing out of TearDown.
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    unsetenv("BITELINE_TODAY");
    setenv("XDG_CONFIG_HOME", previousConfig_.c_str(), 1);
  }
  // Must come before runShell(). An ASSERT here returns from this helper only, so the test itself
  // goes on after a script that gave no backend.
  void script(const std::string& text) {
    auto backend = platform::makeScriptedBackend(text);
    ASSERT_NE(backend, nullptr);
    platform::installBackend(std::move(backend));
  }

  // Where the profile goes when the current directory has no userpro.fil.
  fs::path profile() const { return dir_ / "config" / "biteline" / "userpro.fil"; }

  fs::path dir_;
  fs::path previous_;
  std::string previousConfig_;
};

TEST_F(Shell, QuitGivesBackTheScreenCursorAndMouseAsTheyWere) {
  auto& screen = platform::textScreen();
  // The two periods, 43 and 251, have no common factor, so a pair repeats only after 43 * 251 =
  // 10793 cells. A part of the screen put back in the wrong place therefore shows up.
  for (std::size_t i = 0; i < screen.cells.size(); ++i)
    screen.cells[i] = {static_cast<std::uint8_t>('0' + i % 43), static_cast<std::uint8_t>(i % 251)};
  const auto before = screen.cells;
  platform::bios::setCursorPosition(5, 7);
  platform::bios::setCursorShape(platform::kCursorOffLine, 0);

  script("Down \"h\"");
  EXPECT_EQ(runShell(), 0);

  EXPECT_EQ(screen.cells, before);
  EXPECT_EQ(screen.cursorRow, 5);
  EXPECT_EQ(screen.cursorColumn, 7);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(textui::openWindowCount(), 0);
  EXPECT_EQ(textui::menuRecord(0).itemCount, 0);
  EXPECT_EQ(platform::mouse::horizontalSpeed(), 8);
  EXPECT_EQ(platform::mouse::verticalSpeed(), 16);
  // A button release after the run must not reach the toolkit, so its last event must still have
  // an empty mask.
  platform::mouse::feedButtonRelease(0);
  EXPECT_EQ(textui::lastMouseEvent().mask, 0) << "no events after the end";
}

TEST_F(Shell, StartUpSelectsTheFirstPlaceAndToday) {
  script("Esc");
  // Clears what an earlier test may have left, so the values below can only come from the run.
  selection::current() = selection::SelectionState{};
  EXPECT_EQ(runShell(), 0);
  EXPECT_EQ(selection::current().regionIndex, 0);
  EXPECT_EQ(selection::current().areaIndex, 0);
  EXPECT_EQ(selection::current().placeIndex, 0);
  EXPECT_EQ(selection::current().placeName, places::regions[0].areas[0].places[0].name);
  EXPECT_EQ(selection::current().areaName, places::regions[0].areas[0].name);
  // Months count from 0 and days from 1, so 06-15 is month 5, day 15.
  EXPECT_EQ(selection::current().month, 5);
  EXPECT_EQ(selection::current().day, 15);
}

TEST_F(Shell, TheProfileIsCreatedWhenMissingAndAnUnwritableOneSkipsTheMenu) {
  script("Esc");
  EXPECT_EQ(runShell(), 0);
  ASSERT_TRUE(fs::is_regular_file(profile()));
  EXPECT_FALSE(fs::exists(dir_ / "userpro.fil"));

  // One in the current directory is the one used.
  fs::create_directory(dir_ / "userpro.fil");
  // No keys are needed, because the run fails before the menu. A directory in the file's place
  // cannot be opened for writing, whatever rights the test has.
  script("");
  testing::internal::CaptureStdout();
  EXPECT_EQ(runShell(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Sorry, couldn't create a file named \"USERPRO.FIL\"!\nuserpro.fil: Is a directory\n");
  EXPECT_EQ(textui::openWindowCount(), 0);
}

// A quit request (the window closed) ends the run as Quit does, without waiting for a key, and
// saves the profile. The request cannot be taken back, so it is made in a child process.
TEST_F(Shell, AQuitRequestEndsTheRunAsQuitDoes) {
  // Only the exit status comes back from the child, so the three conditions are folded into one
  // flag: the return value, the restored screen and the start of the saved profile. The relative
  // path works because SetUp changed into the test's directory.
  EXPECT_EXIT(
      {
        script("");
        const auto before = platform::textScreen().cells;
        platform::requestQuit();
        const bool ended = runShell() == 0 && platform::textScreen().cells == before &&
                           readFile("config/biteline/userpro.fil").rfind("A A A  46 LPT1", 0) == 0;
        std::exit(ended ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace app
