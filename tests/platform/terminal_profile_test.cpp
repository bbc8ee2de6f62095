// The program in a terminal saves its profile when SIGTERM or SIGHUP asks it to quit, as Quit
// does.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/pty_session.h"
#include "tests/temp_directory.h"

namespace {

namespace fs = std::filesystem;

using biteline::testing::readFile;
using biteline::testing::TempDirectory;

constexpr int kWaitMs = 5000;
constexpr const char* kNoSixel = "\x1b[?62;22c";

TEST(TerminalProfileTest, TheFirstSigtermOrSighupSavesTheProfile) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const TempDirectory directory("terminal-profile");
    ASSERT_TRUE(directory.created());
    const fs::path profile = directory / "userpro.fil";
    // Written by hand: no caption, CR LF. Saved, it has the file's own layout.
    std::ofstream(profile, std::ios::binary)
        << "G E E 46 COM2\r\nHome Pond           +42,15 71,10 5\r\n";
    ptytest::PtySession session;
    std::string error;
    ASSERT_TRUE(session.start({BITELINE_PROGRAM_PATH}, 100, 30,
                              {"BITELINE_DISPLAY=terminal", "BITELINE_PROFILE=" + profile.string()},
                              kNoSixel, &error))
        << error;
    ASSERT_TRUE(session.waitUntil(
        [&] { return session.screen().text().find("Gurnet Point") != std::string::npos; }, kWaitMs))
        << session.screen().text();
    session.signal(signal);
    const int status = session.waitForExit(kWaitMs);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readFile(profile),
              "G E E  46 COM2        LAT    LON  TimeZone \n"
              "........NAME........ ##,## ###,## ##\n"
              "Home Pond            42,15  71,10  5\n");
  }
}

}  // namespace
