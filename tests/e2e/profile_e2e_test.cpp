// The user profile as the real program keeps it between runs on the headless display: what is
// chosen in one run is there in the next, where the file lives, the repairs at start-up, files
// that cannot be the profile, and a save that fails.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/device_nodes.h"
#include "tests/program_run.h"
#include "tests/screen_dump.h"

namespace {

namespace fs = std::filesystem;
using biteline::testing::Environment;
using biteline::testing::lines;
using biteline::testing::namesIn;
using biteline::testing::readFile;
using biteline::testing::RunResult;
using biteline::testing::TempDirectory;
using textui::testing::ScreenDump;

constexpr const char* kProfileMessage = "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n";
constexpr const char* kCaption = "........NAME........ ##,## ###,## ##";
// Line 1 for a place and the default printer and port.
std::string firstLine(const std::string& letters) {
  return letters + "  46 LPT1        LAT    LON  TimeZone ";
}
// A script that chooses Gurnet Point (coastal area Cohasset Harbor, region 6, area 4, place 4).
constexpr const char* kChooseGurnetPoint = "\"a\" Left Left \"g\" \"e\" \"e\" ";

std::string utf8(const std::string& cp437) {
  std::string text;
  for (const char c : cp437) platform::appendUtf8(text, static_cast<std::uint8_t>(c));
  return text;
}

class Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.created());
    work_ = dir_ / "work";
    fs::create_directory(work_);
    fs::permissions(work_, fs::perms::all);
  }

  // Runs the program in the work directory; its outputs, dumps and configuration directory are
  // in the test's directory beside it.
  RunResult run(const std::string& script, const Environment& extra = {},
                const std::function<void()>& inChild = {}, bool unprivileged = false) {
    std::ofstream(dir_ / "script.txt") << script << '\n';
    biteline::testing::ProgramRun program{.directory = work_, .outputDirectory = dir_.path()};
    program.set = {{"BITELINE_DISPLAY", "headless"},
                   {"BITELINE_SCRIPT", (dir_ / "script.txt").string()},
                   {"BITELINE_EXIT_DUMP", (dir_ / "exit").string()},
                   {"BITELINE_TODAY", "06-15"}};
    program.set.insert(program.set.end(), extra.begin(), extra.end());
    program.unset = {"BITELINE_MONO"};
    program.inChild = [inChild] {
      // A start-up that waits for ever fails the test instead of holding it.
      alarm(30);
      if (inChild) inChild();
    };
    program.unprivileged = unprivileged;
    return biteline::testing::runProgram(program);
  }

  // The script token of a dump into the test's directory, and the dump read back.
  std::string dumpAs(const std::string& name) const { return "dump " + (dir_ / name).string(); }
  ScreenDump dump(const std::string& name) { return ScreenDump::load((dir_ / name).string()); }
  // Where a profile goes when the work directory has none.
  fs::path configProfile() const { return dir_ / "config" / "biteline" / "userpro.fil"; }

  // Open to everybody: some runs drop to an unprivileged user.
  TempDirectory dir_{"biteline-profile", TempDirectory::Access::everybody};
  fs::path work_;
};

TEST_F(Profile, WhatIsChosenInOneRunIsThereInTheNext) {
  RunResult r = run(std::string(kChooseGurnetPoint) + "\"h\"");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(configProfile()), firstLine("G E E") + "\n" + kCaption + "\n");
  EXPECT_EQ(namesIn(work_), std::set<std::string>{}) << "nothing left where it was started";

  r = run(dumpAs("start") + " Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  const ScreenDump start = dump("start");
  ASSERT_TRUE(start.complete());
  EXPECT_NE(start.rows[2].find("Predictions for Gurnet Point on June 15, 1994"), std::string::npos)
      << utf8(start.rows[2]);
  EXPECT_NE(start.rows[5].find("Cohasset Harbor, Massachusetts"), std::string::npos);
}

// A profile written by hand or by the program of old: own places, a printer, a port, CR LF.
TEST_F(Profile, OwnPlacesPrinterAndPortAreReadAndSavedInTheFilesLayout) {
  std::ofstream(work_ / "userpro.fil", std::ios::binary)
      << "A O B  12 COM2        LAT    LON  TimeZone \r\n"
      << kCaption << "\r\n"
      << "Home Pond            42,15  71,10  5\r\n"
      << "Dropped              40,59  71,10  5\r\n"
      << "  Far Lake           42,40  73,05  6\r\n";
  const RunResult r = run(dumpAs("start") + " \"h\"");
  ASSERT_EQ(r.status, 0) << r.err;
  const ScreenDump start = dump("start");
  ASSERT_TRUE(start.complete());
  EXPECT_NE(start.rows[2].find("Predictions for Far Lake"), std::string::npos)
      << utf8(start.rows[2]);
  EXPECT_NE(start.rows[5].find("'Special' Places"), std::string::npos) << utf8(start.rows[5]);
  EXPECT_NE(start.rows[19].find("Brother M-1009"), std::string::npos) << utf8(start.rows[19]);
  EXPECT_NE(start.rows[19].find("COM2"), std::string::npos);
  EXPECT_NE(utf8(start.rows[22]).find("42°40' N, 73°05' W; Time Zone 6"), std::string::npos)
      << utf8(start.rows[22]);

  EXPECT_EQ(readFile(work_ / "userpro.fil"), "A O B  12 COM2        LAT    LON  TimeZone \n" +
                                                 std::string(kCaption) +
                                                 "\n"
                                                 "Home Pond            42,15  71,10  5\n"
                                                 "Far Lake             42,40  73,05  6\n");
  EXPECT_EQ(namesIn(work_), std::set<std::string>{"userpro.fil"});
}

// An own place named like a heading or a separator is a place like any other: the program
// starts on it and keeps it.
TEST_F(Profile, AnOwnPlaceNamedLikeAHeadingStaysChosen) {
  const std::string file = "A O B  46 LPT1        LAT    LON  TimeZone \n" + std::string(kCaption) +
                           "\n"
                           "-Camp                42,15  71,10  5\n"
                           "#Pond                42,40  73,05  6\n";
  std::ofstream(work_ / "userpro.fil") << file;
  const RunResult r = run(dumpAs("start") + " Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  const ScreenDump start = dump("start");
  ASSERT_TRUE(start.complete());
  EXPECT_NE(start.rows[2].find("Predictions for #Pond"), std::string::npos) << utf8(start.rows[2]);
  EXPECT_EQ(readFile(work_ / "userpro.fil"), file);
}

// What the file names is made a place that can be chosen before the program starts on it.
TEST_F(Profile, StoredIndicesAreRepairedAtStartUp) {
  struct Case {
    const char* stored;
    const char* saved;
    const char* shown;
  };
  const Case cases[] = {
      {"G E E", "G E E", "Gurnet Point"},
      {"G B F", "G B G", "Nahant"},     // a heading gives way to the next entry
      {"A O A", "A A A", "Acapesket"},  // the own places, with none in the file
      {"H A A", "A A A", "Acapesket"},  // no region 7
      {"A Z A", "A A A", "Acapesket"},  // no area 25 in region 0
      {"A A z", "A A A", "Acapesket"},  // no place 57
      {"7 A A", "A A A", "Acapesket"},  // a letter before 'A'
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    std::ofstream(work_ / "userpro.fil") << c.stored << "  46 LPT1\n";
    const RunResult r = run(dumpAs("start") + " Esc");
    ASSERT_EQ(r.status, 0) << r.err;
    const ScreenDump start = dump("start");
    ASSERT_TRUE(start.complete());
    EXPECT_NE(start.rows[2].find(std::string("Predictions for ") + c.shown), std::string::npos)
        << utf8(start.rows[2]);
    EXPECT_EQ(lines(readFile(work_ / "userpro.fil")).at(0), firstLine(c.saved));
  }
}

TEST_F(Profile, TheFileIsFoundInTheCurrentDirectoryOrTheConfigurationDirectory) {
  const std::string saved = firstLine("G E E") + "\n" + kCaption + "\n";
  struct Case {
    const char* what;
    std::function<void()> setUp;
    Environment environment;
    fs::path written;            // where the profile is saved
    std::set<std::string> work;  // what the work directory holds afterwards
  };
  const Case cases[] = {
      {"none yet", [] {}, {}, configProfile(), {}},
      {"userpro.fil here",
       [&] { std::ofstream(work_ / "userpro.fil") << "A A A"; },
       {},
       work_ / "userpro.fil",
       {"userpro.fil"}},
      {"a copied USERPRO.FIL",
       [&] { std::ofstream(work_ / "USERPRO.FIL") << "A A A"; },
       {},
       work_ / "USERPRO.FIL",
       {"USERPRO.FIL"}},
      {"a link to the real file",
       [&] {
         fs::create_directory(dir_ / "real");
         std::ofstream(dir_ / "real" / "profile.fil") << "A A A";
         fs::create_symlink(dir_ / "real" / "profile.fil", work_ / "userpro.fil");
       },
       {},
       dir_ / "real" / "profile.fil",
       {"userpro.fil"}},
      {"BITELINE_PROFILE",
       [&] { std::ofstream(work_ / "userpro.fil") << "A A A"; },
       {{"BITELINE_PROFILE", (dir_ / "mine.fil").string()}},
       dir_ / "mine.fil",
       {"userpro.fil"}},
      {"a relative XDG_CONFIG_HOME",
       [&] { fs::create_directory(dir_ / "home"); },
       {{"XDG_CONFIG_HOME", "relative"}, {"HOME", (dir_ / "home").string()}},
       dir_ / "home" / ".config" / "biteline" / "userpro.fil",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    for (const fs::path& path : {work_ / "userpro.fil", work_ / "USERPRO.FIL", dir_ / "config",
                                 dir_ / "real", dir_ / "home", dir_ / "mine.fil"})
      fs::remove_all(path, ignored);
    c.setUp();
    const RunResult r = run(std::string(kChooseGurnetPoint) + "Esc", c.environment);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(readFile(c.written), saved);
    EXPECT_EQ(namesIn(work_), c.work);
    if (c.written.parent_path() == dir_ / "real") {
      EXPECT_TRUE(fs::is_symlink(work_ / "userpro.fil")) << "the link stays a link";
    }
  }
  // The configuration directory it made is the user's alone.
  run("Esc");
  EXPECT_EQ(fs::status(dir_ / "config" / "biteline").permissions() & fs::perms::all,
            fs::perms::owner_all);
}

// The program makes its own configuration directory, and the one it lies in, but never a home or
// anything above XDG_CONFIG_HOME: a home that is not there (root may create anything) ends the
// start with the path the profile could not take.
TEST_F(Profile, TheConfigurationDirectoryIsMadeOnlyUnderAHomeThatExists) {
  const fs::path home = dir_ / "home";
  std::ofstream(dir_ / "file") << "not a directory";
  const auto noConfigHome = [] { unsetenv("XDG_CONFIG_HOME"); };
  struct Case {
    const char* what;
    Environment environment;
    std::function<void()> inChild;
    std::string line;  // the second line of the message; empty: the start goes on
  };
  const Case cases[] = {
      {"a missing home",
       {{"HOME", home.string()}},
       noConfigHome,
       (home / ".config/biteline/userpro.fil").string() + ": the home directory " + home.string() +
           " does not exist"},
      {"a home that is a file",
       {{"HOME", (dir_ / "file").string()}},
       noConfigHome,
       (dir_ / "file/.config/biteline/userpro.fil").string() + ": the home directory " +
           (dir_ / "file").string() + " is not a directory"},
      {"XDG_CONFIG_HOME in a missing directory",
       {{"XDG_CONFIG_HOME", (home / "config").string()}, {"HOME", "/"}},
       {},
       (home / "config/biteline/userpro.fil").string() + ": the directory above XDG_CONFIG_HOME, " +
           home.string() + ", does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = run("Esc", c.environment, c.inChild);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, kProfileMessage + c.line + "\n");
    EXPECT_FALSE(fs::exists(home)) << "no home is made";
  }
  // A home without its .config gets both directories, the user's alone.
  fs::create_directory(home);
  const RunResult made = run("Esc", {{"HOME", home.string()}}, noConfigHome);
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  EXPECT_TRUE(fs::is_regular_file(home / ".config/biteline/userpro.fil"));
  for (const fs::path& directory : {home / ".config", home / ".config/biteline"})
    EXPECT_EQ(fs::status(directory).permissions() & fs::perms::all, fs::perms::owner_all)
        << directory;
}

// A FIFO, a device or a directory cannot be the profile: the program says so at once, without
// waiting for a writer or a reader, and leaves it alone.
TEST_F(Profile, AFileThatCannotBeTheProfileEndsTheStartWithTheReason) {
  ASSERT_EQ(::mkfifo((work_ / "userpro.fil").c_str(), 0666), 0);
  fs::create_directory(dir_ / "dev");
  const std::string null = biteline::testing::nullDevice(dir_ / "dev");
  ASSERT_FALSE(null.empty());
  fs::create_directory(dir_ / "taken.fil");
  std::ofstream(dir_ / "read-only.fil") << "A A A\n";
  fs::permissions(dir_ / "read-only.fil",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  struct Case {
    std::string profile;  // BITELINE_PROFILE; empty: the FIFO in the work directory
    std::string line;     // the second line of the message
    bool unprivileged;
  };
  const Case cases[] = {
      {"", "userpro.fil: not a regular file", false},
      {null, null + ": not a regular file", false},
      {(dir_ / "taken.fil").string(), (dir_ / "taken.fil").string() + ": Is a directory", false},
      {(dir_ / "read-only.fil").string(), (dir_ / "read-only.fil").string() + ": Permission denied",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Environment environment;
    if (!c.profile.empty()) environment.emplace_back("BITELINE_PROFILE", c.profile);
    const RunResult r = run("", environment, {}, c.unprivileged);
    EXPECT_EQ(r.signal, 0) << "it did not wait";
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, kProfileMessage + c.line + "\n");
  }
  struct stat status {};
  EXPECT_TRUE(::lstat((work_ / "userpro.fil").c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
  EXPECT_TRUE(::lstat(null.c_str(), &status) == 0 && S_ISCHR(status.st_mode));
  EXPECT_EQ(readFile(dir_ / "read-only.fil"), "A A A\n");
}

// The disk full when the user quits: the old profile stays whole, and one line says so.
TEST_F(Profile, AFailedSaveLeavesTheOldFileAndSaysSo) {
  const std::string old = "A A A  46 COM2\n";
  std::ofstream(work_ / "userpro.fil") << old;
  // Room for the message on stderr (a file too), not for the profile's 81 bytes. The limit would
  // stop the exit dump as well: none this time.
  const RunResult r =
      run(std::string(kChooseGurnetPoint) + "\"h\"", {{"BITELINE_EXIT_DUMP", ""}}, [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{76, 76};
        setrlimit(RLIMIT_FSIZE, &limit);
      });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "biteline: the profile could not be saved in userpro.fil: File too large\n");
  EXPECT_EQ(readFile(work_ / "userpro.fil"), old);
  EXPECT_EQ(namesIn(work_), std::set<std::string>{"userpro.fil"});
}

// Started with its standard streams closed, the program keeps its messages out of the files it
// opens: the failing exit dump's message goes to /dev/null, not into the profile.
TEST_F(Profile, ClosedStandardStreamsDoNotWriteIntoTheProfile) {
  std::ofstream(work_ / "userpro.fil") << "A A A  46 LPT1\n";
  const RunResult r = run(std::string(kChooseGurnetPoint) + "\"h\"",
                          {{"BITELINE_EXIT_DUMP", (dir_ / "missing" / "exit").string()}}, [] {
                            for (int fd = 0; fd <= 2; ++fd) close(fd);
                          });
  EXPECT_EQ(r.status, 1);  // the exit dump failed
  EXPECT_EQ(readFile(work_ / "userpro.fil"), firstLine("G E E") + "\n" + kCaption + "\n");
}

}  // namespace
