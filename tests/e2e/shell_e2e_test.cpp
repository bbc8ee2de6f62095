// The biteline program run as a process on the headless display, driven by scripts; what it
// shows is read back from its screen dumps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

namespace fs = std::filesystem;

constexpr int kHighlight = 0x4E;
constexpr const char* kProfileMessage = "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A screen dump: the text rows as UTF-8, the attributes and the cursor line.
struct Dump {
  std::vector<std::string> rows;
  std::vector<std::string> attributes;
  std::string cursor;

  static Dump load(const fs::path& base) {
    Dump dump;
    std::istringstream text(readFile(base.string() + ".txt"));
    for (std::string line; std::getline(text, line);) dump.rows.push_back(line);
    std::istringstream attributes(readFile(base.string() + ".attr"));
    for (std::string line; std::getline(attributes, line);) dump.attributes.push_back(line);
    dump.cursor = readFile(base.string() + ".cursor");
    return dump;
  }
  bool complete() const {
    return rows.size() == 25 && attributes.size() == 25 && attributes[0].size() == 160;
  }
  int attribute(int row, int column) const {
    return std::stoi(attributes[row].substr(column * 2, 2), nullptr, 16);
  }
  // The main menu's items drawn in the highlight colour.
  std::vector<int> highlightedItems() const {
    std::vector<int> items;
    for (int item = 0; item < 8; ++item)
      if (attribute(8 + item, 20) == kHighlight) items.push_back(item);
    return items;
  }
  // The whole screen blank in light grey on black, as the headless display starts.
  bool blank() const {
    for (int row = 0; row < 25; ++row) {
      if (rows[row] != std::string(80, ' ')) return false;
      for (int column = 0; column < 80; ++column)
        if (attribute(row, column) != 0x07) return false;
    }
    return true;
  }
};

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

class Biteline : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "biteline-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Open to everybody: the unwritable-profile run may drop to an unprivileged user.
    fs::permissions(dir_, fs::perms::all);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Runs the program in the test's directory; dumps named in the script land there too.
  RunResult run(const std::string& script, bool monochrome = false, bool unprivileged = false) {
    std::ofstream(dir_ / "script.txt") << script << '\n';
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(120);
      const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
      const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(121);
      setenv("BITELINE_DISPLAY", "headless", 1);
      setenv("BITELINE_SCRIPT", (dir_ / "script.txt").c_str(), 1);
      setenv("BITELINE_EXIT_DUMP", (dir_ / "exit").c_str(), 1);
      setenv("BITELINE_TODAY", "06-15", 1);
      if (monochrome) {
        setenv("BITELINE_MONO", "1", 1);
      } else {
        unsetenv("BITELINE_MONO");
      }
      if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(122);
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

  Dump dump(const std::string& name) { return Dump::load(dir_ / name); }
  fs::path profile() const { return dir_ / "userpro.fil"; }

  fs::path dir_;
};

std::string utf8(const std::string& cp437) { return platform::cp437ToUtf8(cp437); }
std::string blanks(int count) { return std::string(count, ' '); }
std::string line(int count, char c) { return std::string(count, c); }

TEST_F(Biteline, FirstMenuAndEscGiveTheScreenBack) {
  const RunResult result = run("dump first Esc");
  ASSERT_EQ(result.status, 0) << result.err;

  const Dump first = dump("first");
  ASSERT_TRUE(first.complete());
  EXPECT_EQ(first.highlightedItems(), std::vector<int>{2});
  EXPECT_EQ(first.rows[0], utf8("\xC9" + line(78, '\xCD') + "\xBB"));
  EXPECT_EQ(first.rows[7],
            utf8("\xBA" + blanks(17) + "\xC9" + line(8, '\xCD') + "\xB9 Biteline Predictions \xCC" +
                 line(8, '\xCD') + "\xBB" + blanks(19) + "\xBA"));
  EXPECT_EQ(first.rows[10],
            utf8("\xBA" + blanks(17) + "\xBA" + " C. Graphically display the predictions " +
                 "\xBA" + blanks(19) + "\xBA"));
  EXPECT_EQ(first.rows[15],
            utf8("\xBA" + blanks(17) + "\xBA" + " H. \x04 Quit/Exit/End/Abort/Stop/Escape \x04 " +
                 "\xBA" + blanks(19) + "\xBA"));
  EXPECT_EQ(first.rows[16],
            utf8("\xBA" + blanks(17) + "\xC8" + line(40, '\xCD') + "\xBC" + blanks(19) + "\xBA"));
  EXPECT_EQ(first.rows[24], utf8("\xC8" + line(78, '\xCD') + "\xBC"));
  struct Cell {
    int row, column, attribute;
  };
  for (const Cell c :
       {Cell{0, 0, 0x1E}, Cell{12, 5, 0x1E}, Cell{24, 79, 0x1E}, Cell{7, 18, 0x6E},
        Cell{7, 30, 0x6E}, Cell{16, 59, 0x6E}, Cell{8, 19, 0x70}, Cell{9, 58, 0x70},
        Cell{10, 19, kHighlight}, Cell{10, 58, kHighlight}, Cell{8, 60, 0x07}, Cell{17, 61, 0x07},
        Cell{17, 20, 0x07}, Cell{17, 19, 0x1E}, Cell{7, 60, 0x1E}, Cell{18, 62, 0x1E}})
    EXPECT_EQ(first.attribute(c.row, c.column), c.attribute) << c.row << "," << c.column;
  EXPECT_TRUE(first.cursor.ends_with(" 0\n")) << "no cursor while the menu waits";

  const Dump exit = dump("exit");
  ASSERT_TRUE(exit.complete());
  EXPECT_TRUE(exit.blank());
  EXPECT_EQ(exit.cursor, "0 0 1\n");
  EXPECT_TRUE(fs::is_regular_file(profile())) << "the profile is created";
}

TEST_F(Biteline, HighlightFollowsTheLastChoice) {
  struct Step {
    const char* key;
    std::vector<int> highlighted;
  };
  const Step steps[] = {
      // The chart and the location menus are left with Esc, the date dialog with Enter, the
      // information screen with a blank.
      {"Enter Esc", {0}}, {"\"a\" Esc", {1}},   {"\"b\" Enter", {2}},
      {"\"c\" Esc", {0}}, {"\"d\"", {2}},   {"\"e\"", {0}},
      {"\"f\"", {2}}, {"\"g\" \" \"", {6}}, {"\"g\" \" \"", {6}},
  };
  std::string script;
  for (std::size_t i = 0; i < std::size(steps); ++i)
    script += std::string(steps[i].key) + " dump step" + std::to_string(i) + "\n";
  const RunResult result = run(script + "\"h\"");
  ASSERT_EQ(result.status, 0) << result.err;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Dump after = dump("step" + std::to_string(i));
    ASSERT_TRUE(after.complete()) << i;
    EXPECT_EQ(after.highlightedItems(), steps[i].highlighted) << "after " << steps[i].key;
  }
  const Dump exit = dump("exit");
  EXPECT_TRUE(exit.blank()) << "Quit gives the screen back";
  EXPECT_EQ(exit.cursor, "0 0 1\n");
}

TEST_F(Biteline, MouseMovesTheHighlightAndTheRightButtonQuits) {
  const RunResult result =
      run("mouse 0 31 dump moved mouse 0 -20 mouse 0 -20 dump back click-right");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(dump("moved").highlightedItems(), std::vector<int>{3});
  EXPECT_EQ(dump("back").highlightedItems(), std::vector<int>{2});
  EXPECT_TRUE(dump("exit").blank());
}

TEST_F(Biteline, MonochromeScreenUsesNormalAndInverse) {
  const RunResult result = run("dump mono Esc", true);
  ASSERT_EQ(result.status, 0) << result.err;
  const Dump mono = dump("mono");
  ASSERT_TRUE(mono.complete());
  EXPECT_EQ(mono.attribute(1, 1), 0x0F);
  EXPECT_EQ(mono.attribute(7, 18), 0x0F);
  EXPECT_EQ(mono.attribute(8, 20), 0x70);
  EXPECT_EQ(mono.attribute(10, 20), 0x0F);
  EXPECT_EQ(dump("exit").cursor, "0 0 1\n");
}

TEST_F(Biteline, UnwritableProfileGivesTheMessageAndNoMenu) {
  struct Case {
    const char* name;
    bool directory;
  };
  for (const Case c : {Case{"read-only file", false}, Case{"directory", true}}) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove_all(profile(), ignored);
    const std::string contents = "3\n7\n12\n";
    if (c.directory) {
      fs::create_directory(profile());
    } else {
      std::ofstream(profile()) << contents;
      fs::permissions(profile(),
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // An empty script: waiting for a key would end the run with status 3.
    const RunResult result = run("", false, !c.directory);
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.out, kProfileMessage);
    if (c.directory) {
      EXPECT_TRUE(fs::is_directory(profile()));
    } else {
      EXPECT_EQ(readFile(profile()), contents);
    }
    const Dump exit = dump("exit");
    ASSERT_TRUE(exit.complete());
    EXPECT_TRUE(exit.blank());
    EXPECT_EQ(exit.cursor, "0 0 1\n");
  }
}

TEST_F(Biteline, AnAbnormalEndLeavesTheProfileAlone) {
  const std::string contents = "2\n4\n6\nstays as it was\n";
  std::ofstream(profile()) << contents;
  const RunResult result = run("Down dump waiting");
  EXPECT_EQ(result.status, 3) << "the script ran out while the menu waited";
  EXPECT_EQ(readFile(profile()), contents);
}

// A text inside a status box on the main screen, as a whole screen row.
std::string statusRow(const std::string& text) {
  const int first = (80 - static_cast<int>(text.size())) / 2;
  return utf8("\xBA" + blanks(first - 2) + "\xB3" + text + "\xB3" +
              blanks(78 - first - static_cast<int>(text.size())) + "\xBA");
}

TEST_F(Biteline, PickingAPlaceShowsItOnTheStatusLinesAndReopensOnIt) {
  const RunResult result =
      run("dump start \"a\" Left Left \"g\" \"e\" dump cohasset \"e\" dump chosen\n"
          "\"a\" dump reopened Enter dump kept Esc");
  ASSERT_EQ(result.status, 0) << result.err;

  const Dump start = dump("start");
  ASSERT_TRUE(start.complete());
  EXPECT_EQ(start.rows[2], statusRow(" \x10 Predictions for Acapesket on June 15, 1994 \x11 "));
  EXPECT_EQ(start.rows[5], statusRow(" Barnstable A-C, Massachusetts "));
  EXPECT_EQ(start.rows[19],
            statusRow(" \x10 Printer output styled for Epson MX-80 \xAF LPT1 \x11 "));

  const Dump cohasset = dump("cohasset");
  ASSERT_TRUE(cohasset.complete());
  EXPECT_TRUE(cohasset.rows[1].find("A. Cohasset Hrbr, White Head") != std::string::npos);
  EXPECT_EQ(cohasset.attribute(1, 21), kHighlight) << "the kept place index, 0";

  for (const char* name : {"chosen", "kept"}) {
    SCOPED_TRACE(name);
    const Dump shown = dump(name);
    ASSERT_TRUE(shown.complete());
    EXPECT_EQ(shown.highlightedItems(), std::vector<int>{1}) << "the date is next";
    EXPECT_EQ(shown.rows[2],
              statusRow(" \x10 Predictions for Gurnet Point on June 15, 1994 \x11 "));
    EXPECT_EQ(shown.rows[5], statusRow(" Cohasset Harbor, Massachusetts "));
    EXPECT_TRUE(shown.rows[22].find(utf8("\xB3 Located 42\xF8"
                                         "00' N, 70\xF8"
                                         "36' W; Time Zone 5 \xB3")) != std::string::npos)
        << shown.rows[22];
    EXPECT_EQ(shown.attribute(2, 40), 0x6F);
  }

  const Dump reopened = dump("reopened");
  ASSERT_TRUE(reopened.complete());
  EXPECT_EQ(reopened.attribute(7, 5), kHighlight) << "Coastal Area";
  EXPECT_EQ(reopened.attribute(5, 13), kHighlight) << "Cohasset Harbor";
  EXPECT_EQ(reopened.attribute(5, 21), kHighlight) << "Gurnet Point";
  EXPECT_TRUE(reopened.rows[5].find("E. .   Gurnet Point") != std::string::npos);
}

}  // namespace
