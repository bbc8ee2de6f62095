// Which face the program takes when nothing chooses one: the window only where a window can be
// shown, else the terminal, else a message. The program is run for real, with a DISPLAY that
// names no X server (a stale variable from an ended session or a closed ssh link).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/pty_session.h"
#include "tests/program_run.h"

namespace {

using biteline::testing::ProgramRun;
using biteline::testing::runProgram;
using biteline::testing::TempDirectory;

constexpr int kWaitMs = 10000;

// A display number with no server behind it.
std::string deadDisplay() {
  for (int n = 517;; ++n) {
    const std::string number = std::to_string(n);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
        !std::filesystem::exists("/tmp/.X" + number + "-lock"))
      return ":" + number;
  }
}

// Without a terminal either: one line and status 2, at once instead of a program that hangs
// showing nothing. Asked for by name, the window says why it cannot be shown.
TEST(DisplayChoiceTest, AStaleDisplayWithoutATerminalEndsWithAMessage) {
  const TempDirectory directory("display-choice");
  ASSERT_TRUE(directory.created());
  const std::string display = deadDisplay();
  struct Case {
    const char* choice;  // BITELINE_DISPLAY; nullptr: none
    std::string message;
  };
  const Case cases[] = {
      {nullptr,
       "biteline: no display and no terminal: run it in a terminal or a desktop session, or set "
       "BITELINE_DISPLAY=headless with a BITELINE_SCRIPT\n"},
      {"window", "biteline: cannot open a window on DISPLAY=" + display + ": x11 not available\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice ? c.choice : "no choice");
    ProgramRun run{.directory = directory.path(),
                   .set = {{"DISPLAY", display}},
                   .unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
                   .inChild = [] {
                     const int none = open("/dev/null", O_RDONLY);
                     dup2(none, 0);
                     alarm(20);  // a program that hangs ends by SIGALRM
                   }};
    if (c.choice)
      run.set.push_back({"BITELINE_DISPLAY", c.choice});
    else
      run.unset.push_back("BITELINE_DISPLAY");
    const auto result = runProgram(run);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(result.out, "");
  }
}

// The window's libraries (SDL and what it brings) are loaded only on the way to a window: not for
// the command line, a headless run, or where no display is named. The dynamic linker says what
// it loads (LD_DEBUG).
TEST(DisplayChoiceTest, OnlyTheWayToAWindowLoadsTheWindowLibraries) {
  const TempDirectory directory("display-choice");
  ASSERT_TRUE(directory.created());
  std::ofstream(directory / "script.txt") << "Esc\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    biteline::testing::Environment set;
    int status;
    bool loaded;
  };
  const Case cases[] = {
      {"--version", {"--version"}, {}, 0, false},
      {"a chart",
       {"chart", "--place", "6/2/5", "--date", "1994-06-21", "--png", "chart.png"},
       {},
       0,
       false},
      {"headless",
       {},
       {{"BITELINE_DISPLAY", "headless"}, {"BITELINE_SCRIPT", (directory / "script.txt").string()}},
       0,
       false},
      {"no display", {}, {{"BITELINE_DISPLAY", "window"}}, 2, false},
      {"a stale display",
       {},
       {{"BITELINE_DISPLAY", "window"}, {"DISPLAY", deadDisplay()}},
       2,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run{.directory = directory.path(),
                   .args = c.args,
                   .set = c.set,
                   .unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}};
    run.set.push_back({"LD_DEBUG", "files"});
    if (std::none_of(c.set.begin(), c.set.end(),
                     [](const auto& v) { return v.first == "DISPLAY"; }))
      run.unset.push_back("DISPLAY");
    const auto result = runProgram(run);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err.find("biteline-window.so") != std::string::npos, c.loaded);
    EXPECT_EQ(result.err.find("libSDL2") != std::string::npos, c.loaded);
  }
}

// Installed with cmake --install, the program finds its window module where the installation
// put it (and SDL tries the display named).
TEST(DisplayChoiceTest, TheInstalledProgramLoadsTheInstalledWindowModule) {
  const TempDirectory prefix("display-choice-install");
  ASSERT_TRUE(prefix.created());
  const biteline::testing::RunResult installed =
      runProgram({.directory = prefix.path(), .inChild = [&] {
                    execl(CMAKE_COMMAND, CMAKE_COMMAND, "--install", BUILD_DIRECTORY, "--prefix",
                          prefix.path().c_str(), static_cast<char*>(nullptr));
                  }});
  ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
  const std::filesystem::path program = prefix / "bin" / "biteline";
  ASSERT_TRUE(std::filesystem::exists(program));
  const std::string display = deadDisplay();
  const biteline::testing::RunResult run = runProgram(
      {.directory = prefix.path(),
       .set = {{"BITELINE_DISPLAY", "window"}, {"DISPLAY", display}, {"LD_DEBUG", "files"}},
       .unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
       .inChild = [&] { execl(program.c_str(), "biteline", static_cast<char*>(nullptr)); }});
  EXPECT_EQ(run.status, 2);
  const std::string module =
      (prefix / "bin" / ".." / "lib" / "biteline" / "biteline-window.so").string();
  EXPECT_NE(run.err.find("file=" + module + " [0];  generating link map"), std::string::npos)
      << run.err.substr(0, 2000);
  EXPECT_NE(run.err.find("biteline: cannot open a window on DISPLAY=" + display),
            std::string::npos);
}

// In a terminal the program falls back to it: the main menu, and Esc ends it with status 0.
TEST(DisplayChoiceTest, AStaleDisplayInATerminalGivesTheTerminal) {
  const TempDirectory directory("display-choice");
  ASSERT_TRUE(directory.created());
  ptytest::PtySession session;
  std::string error;
  ASSERT_TRUE(session.start(
      {"/bin/sh", "-c",
       "cd '" + directory.path().string() + "' && unset WAYLAND_DISPLAY SDL_VIDEODRIVER && exec " +
           BITELINE_BINARY},
      100, 30, {"DISPLAY=" + deadDisplay(), "BITELINE_TODAY=06-04"}, "\x1b[?62;22c", &error))
      << error;
  ASSERT_TRUE(session.waitUntil(
      [&] { return session.screen().text().find(" Biteline Predictions ") != std::string::npos; },
      kWaitMs))
      << session.output();
  EXPECT_TRUE(session.screen().alternateScreen());
  EXPECT_EQ(session.output().find("XDG_RUNTIME_DIR"), std::string::npos);
  session.send("\x1b");
  const int status = session.waitForExit(kWaitMs);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A setting with a bad value is named in one line, whichever face would have been taken, and the
// program does not start (status 2); each bad one has its line.
TEST(DisplayChoiceTest, EveryBadDisplaySettingIsNamedWhateverTheFace) {
  const TempDirectory directory("display-choice");
  ASSERT_TRUE(directory.created());
  std::ofstream(directory / "script.txt") << "Esc\n";
  const std::string scale = "biteline: BITELINE_WINDOW_SCALE=Zoom is not one of fit or integer\n";
  struct Case {
    const char* what;
    biteline::testing::Environment set;
    std::string err;
  };
  const Case cases[] = {
      {"no face chosen, none to be had", {{"BITELINE_WINDOW_SCALE", "Zoom"}}, scale},
      {"a stale display", {{"BITELINE_WINDOW_SCALE", "Zoom"}, {"DISPLAY", deadDisplay()}}, scale},
      {"headless", {{"BITELINE_WINDOW_SCALE", "Zoom"}, {"BITELINE_DISPLAY", "headless"}}, scale},
      {"two at once",
       {{"BITELINE_WINDOW_SCALE", "Zoom"}, {"BITELINE_DISPLAY", "tv"}},
       "biteline: BITELINE_DISPLAY=tv is not one of terminal, window or headless\n" + scale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run{.directory = directory.path(),
                   .set = c.set,
                   .unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
                   .inChild = [] {
                     const int none = open("/dev/null", O_RDONLY);
                     dup2(none, 0);
                     alarm(20);
                   }};
    run.set.push_back({"BITELINE_SCRIPT", (directory / "script.txt").string()});
    if (std::none_of(c.set.begin(), c.set.end(),
                     [](const auto& v) { return v.first == "DISPLAY"; }))
      run.unset.push_back("DISPLAY");
    if (std::none_of(c.set.begin(), c.set.end(),
                     [](const auto& v) { return v.first == "BITELINE_DISPLAY"; }))
      run.unset.push_back("BITELINE_DISPLAY");
    const auto result = runProgram(run);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
}

// The settings' words are taken in any mix of cases, alike for every setting: a headless run
// with Integer scaling and the EGA mode draws the chart 640 x 350.
TEST(DisplayChoiceTest, SettingsWordsAreTakenInAnyCase) {
  const TempDirectory directory("display-choice");
  ASSERT_TRUE(directory.created());
  std::ofstream(directory / "script.txt") << "\"C\" dump chart Esc Esc\n";
  const auto result = runProgram({.directory = directory.path(),
                                  .set = {{"BITELINE_DISPLAY", "Headless"},
                                          {"BITELINE_WINDOW_SCALE", "Integer"},
                                          {"BITELINE_GRAPHICS", "EGA"},
                                          {"BITELINE_SCRIPT", "script.txt"},
                                          {"BITELINE_TODAY", "06-04"}},
                                  .inChild = [] { alarm(20); }});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  std::ifstream png(directory / "chart.png", std::ios::binary);
  std::string header(24, '\0');
  png.read(header.data(), 24);
  ASSERT_TRUE(png) << "no chart dumped";
  const auto word = [&](int at) {
    return (static_cast<unsigned char>(header[at]) << 24) |
           (static_cast<unsigned char>(header[at + 1]) << 16) |
           (static_cast<unsigned char>(header[at + 2]) << 8) |
           static_cast<unsigned char>(header[at + 3]);
  };
  EXPECT_EQ(word(16), 640);  // the framebuffer's own size
  EXPECT_EQ(word(20), 350);
}

}  // namespace
