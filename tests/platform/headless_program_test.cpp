// The headless backend of the program itself: what it accepts as a script, and mouse motion
// that nobody reads for a long time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/program_run.h"

namespace {

using biteline::testing::lines;
using biteline::testing::ProgramRun;
using biteline::testing::readFile;
using biteline::testing::runProgram;
using biteline::testing::TempDirectory;

biteline::testing::RunResult runScript(const TempDirectory& directory, const std::string& script) {
  return runProgram({.directory = directory.path(),
                     .set = {{"BITELINE_DISPLAY", "headless"},
                             {"BITELINE_SCRIPT", script},
                             {"BITELINE_TODAY", "06-04"}},
                     .inChild = [] { alarm(60); }});
}

void writeFile(const std::filesystem::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

TEST(HeadlessProgramTest, OnlyARegularFileOfAtMostSixteenMebibytesIsAScript) {
  const TempDirectory directory("headless-script");
  ASSERT_TRUE(directory.created());
  constexpr std::uintmax_t kLimit = 16 * 1024 * 1024;
  const std::filesystem::path fifo = directory / "fifo", large = directory / "large.txt",
                              limit = directory / "limit.txt", marked = directory / "marked.txt",
                              marks = directory / "marks.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  writeFile(large, "Esc\n");
  std::filesystem::resize_file(large, kLimit + 1);  // Esc and a run of zero bytes
  writeFile(limit, "Esc\n" + std::string(kLimit - 4, ' '));
  writeFile(marked, "\xEF\xBB\xBF# a script saved with a byte-order mark\nEsc\n");
  writeFile(marks,
            "\xEF\xBB\xBF\xEF\xBB\xBF"
            "Esc\n");  // only the first is skipped

  struct Case {
    std::string script;
    int status;
    std::string err;
  };
  const std::string dir = directory.path().string();
  const Case cases[] = {
      {dir, 2, "biteline: the script " + dir + " is not a regular file\n"},
      {"/dev/zero", 2, "biteline: the script /dev/zero is not a regular file\n"},
      {fifo.string(), 2, "biteline: the script " + fifo.string() + " is not a regular file\n"},
      {large.string(), 2, "biteline: the script " + large.string() + " is larger than 16 MiB\n"},
      {(directory / "none").string(), 2,
       "biteline: the script " + (directory / "none").string() +
           " cannot be read: No such file or directory\n"},
      {limit.string(), 0, ""},
      {marked.string(), 0, ""},
      {marks.string(), 2,
       "biteline: script " + marks.string() +
           ", line 1: unknown token '\xEF\xBB\xBF"
           "Esc'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const auto result = runScript(directory, c.script);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
  }
}

// An exit dump that cannot be written says so and fails a run that would have ended well; a run
// that fails by itself keeps its own status.
TEST(HeadlessProgramTest, ExitDumpThatCannotBeWrittenFailsTheRun) {
  const TempDirectory directory("headless-exit-dump");
  ASSERT_TRUE(directory.created());
  const std::string missing = (directory / "missing" / "exit").string();
  const std::string reason =
      "biteline: cannot write " + missing + ".txt: No such file or directory\n";
  struct Case {
    std::string script, dump;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"Esc", missing, 1, reason},
      {"\"h\"", missing, 1, reason},
      {"\"C\" Esc Esc", missing, 1, reason},
      {"\"C\"", missing + "-chart", 3,
       "script exhausted while waiting for a key\nbiteline: cannot create " + missing +
           "-chart.png: No such file or directory\n"},
      {"Esc", (directory / "exit").string(), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script + " " + c.dump);
    writeFile(directory / "script.txt", c.script + "\n");
    const auto result = runProgram({.directory = directory.path(),
                                    .set = {{"BITELINE_DISPLAY", "headless"},
                                            {"BITELINE_SCRIPT", "script.txt"},
                                            {"BITELINE_EXIT_DUMP", c.dump},
                                            {"BITELINE_TODAY", "06-04"}},
                                    .inChild = [] { alarm(60); }});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
  }
  EXPECT_TRUE(std::filesystem::exists(directory / "exit.txt"));
}

// The information page reads keys without the mouse's motion, which adds up meanwhile: far
// beyond what the counts hold. They stop at their end, so that the next move in the main
// menu still goes down, from G to H.
TEST(HeadlessProgramTest, MotionThatNobodyReadsStopsAtTheEndOfTheCounts) {
  const TempDirectory directory("headless-motion");
  ASSERT_TRUE(directory.created());
  std::string script = "\"G\"\n";
  for (int i = 0; i < 21500; ++i) script += "mouse 0 100000\n";  // 2,150,000,000 mickeys down
  script += "Esc\nmouse 0 1\ndump " + (directory / "menu").string() + "\nEsc\n";
  writeFile(directory / "script.txt", script);
  const auto result = runScript(directory, (directory / "script.txt").string());
  EXPECT_EQ(result.signal, 0);
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> attributes = lines(readFile(directory / "menu.attr"));
  ASSERT_EQ(attributes.size(), 25u);
  // The highlight (0x4E) on the row of H, the last item.
  EXPECT_EQ(attributes[15].substr(2 * 20, 2), "4E");
  EXPECT_EQ(attributes[14].substr(2 * 20, 2), "70");
}

}  // namespace
