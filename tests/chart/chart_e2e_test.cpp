// The chart screen in the real program, run on the headless display with scripts: the menu is
// back as it was after the chart, whether it was left by a key or by Ctrl-Break.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

class ChartProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "biteline-chart-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  RunResult run(const std::string& script, const char* adapter = "vga") {
    std::ofstream(dir_ / "script.txt") << script << '\n';
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(120);
      const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
      const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(121);
      setenv("BITELINE_DISPLAY", "headless", 1);
      setenv("BITELINE_SCRIPT", (dir_ / "script.txt").c_str(), 1);
      setenv("BITELINE_TODAY", "06-21", 1);
      setenv("BITELINE_GRAPHICS", adapter, 1);
      unsetenv("BITELINE_EXIT_DUMP");
      unsetenv("BITELINE_MONO");
      unsetenv("TZ");
      execl(BITELINE_BINARY, "biteline", static_cast<char*>(nullptr));
      _exit(127);
    }
    RunResult result;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
      result.status = WEXITSTATUS(status);
    result.out = readFile(dir_ / "stdout.txt");
    result.err = readFile(dir_ / "stderr.txt");
    return result;
  }

  std::string file(const std::string& name) const { return readFile(dir_ / name); }

  // The menu screen after the chart is the one before it, but for the highlight, which has
  // moved from item C to item A.
  void expectMenuRestored(const std::string& before, const std::string& after) {
    EXPECT_EQ(file(after + ".txt"), file(before + ".txt"));
    const std::vector<std::string> a = lines(file(before + ".attr"));
    const std::vector<std::string> b = lines(file(after + ".attr"));
    ASSERT_EQ(a.size(), 25u);
    ASSERT_EQ(b.size(), 25u);
    for (int row = 0; row < 25; ++row) {
      if (row == 8 || row == 10) continue;  // items A and C
      EXPECT_EQ(b[row], a[row]) << "row " << row;
    }
    EXPECT_EQ(b[8], a[10]);
    EXPECT_EQ(b[10], a[8]);
    EXPECT_NE(a[8], a[10]);
  }

  fs::path dir_;
};

TEST_F(ChartProgram, CursorAndTwoPanelSwitchesThenEscBackToTheMenu) {
  const RunResult r = run(
      "dump before \"C\" dump chart Left Left Left dump moved \"T\" dump other \"T\" dump again "
      "Esc dump after Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  expectMenuRestored("before", "after");
  const std::string chart = file("chart.png");
  ASSERT_FALSE(chart.empty());
  EXPECT_NE(file("moved.png"), chart);  // the cursor moved and shows its time
  EXPECT_NE(file("other.png"), chart);  // the other panel
  EXPECT_EQ(file("again.png"), chart);  // the first panel again, cursor back at 638
}

TEST_F(ChartProgram, CtrlBreakReturnsToTheMenu) {
  // The headless display hands a break to the first keyboard check that does not wait once the
  // keys before it are read: right after C that is the chart pass at work; a dump holds it back
  // until the chart's key loop waits.
  for (const char* keys :
       {"\"C\" break", "\"C\" dump x break", "\"C\" Left \"T\" dump x Right break"}) {
    SCOPED_TRACE(keys);
    const RunResult r = run(std::string("dump before ") + keys + " dump after Esc");
    ASSERT_EQ(r.status, 0) << r.err;
    expectMenuRestored("before", "after");
  }
}

TEST_F(ChartProgram, MouseFarPastBothEdgesAndAButtonLeave) {
  const RunResult r =
      run("dump before \"C\" mouse -100000 0 mouse -100000 0 Left mouse 100000 0 mouse 100000 0 "
          "mouse 100000 0 mouse 100000 0 Right dump far mouse -100000 0 click-left dump after Esc",
          "ega");
  ASSERT_EQ(r.status, 0) << r.err;
  expectMenuRestored("before", "after");
  EXPECT_FALSE(file("far.png").empty());
}

TEST_F(ChartProgram, GraphicsThatCannotStartEndTheProgram) {
  const RunResult r = run("\"C\" Esc", "hercules");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" Graphics System Error: Graphics hardware not detected\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
