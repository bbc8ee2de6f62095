// The biteline program run as a process on the headless display, driven by scripts; what it
// shows is read back from its screen dumps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/program_run.h"
#include "tests/screen_dump.h"

namespace {

namespace fs = std::filesystem;
using biteline::testing::readFile;
using biteline::testing::RunResult;
using biteline::testing::TempDirectory;
using textui::testing::ScreenDump;

// A text attribute byte: the background is in the high four bits and the foreground in the low
// four, so 4 is red and E is yellow. This holds for the colour screen only.
constexpr int kHighlight = 0x4E;
// The first line of the message only; the program prints the path and the reason on a second line,
// which the test appends.
constexpr const char* kProfileMessage = "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n";

// The main menu's items drawn in the highlight colour.
std::vector<int> highlightedItems(const ScreenDump& dump) {
  // Item 0 is on screen row 8, so item 2, lettered C, is on row 10. Column 20 lies just inside the
  // menu box. Collecting the matches in a list makes a missing or a doubled highlight fail the
  // comparison too.
  std::vector<int> items;
  for (int item = 0; item < 8; ++item)
    if (dump.attribute(8 + item, 20) == kHighlight) items.push_back(item);
  return items;
}

// The whole screen blank in light grey on black, as the headless display starts.
bool blank(const ScreenDump& dump) {
  // Text and colour are both compared, because a space left in a menu colour would still show on
  // the screen.
  for (int row = 0; row < 25; ++row) {
    if (dump.rows[row] != std::string(80, ' ')) return false;
    for (int column = 0; column < 80; ++column)
      if (dump.attribute(row, column) != 0x07) return false;
  }
  return true;
}

// The cursor as "ROW COLUMN VISIBLE".
std::string cursorOf(const ScreenDump& dump) {
  // One string lets a single comparison cover all three values and print them together on failure.
  // "0 0 1" is a visible cursor in the top left corner.
  return std::to_string(dump.cursorRow) + " " + std::to_string(dump.cursorColumn) + " " +
         (dump.cursorVisible ? "1" : "0");
}

// Each test has its own directory. run() writes the script there and waits for the program to end,
// and dump() then reads back the screens by the names used in the script. The screen at the end is
// always dumped as "exit".
class Biteline : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.created()); }

  // Runs the program in the test's directory; dumps named in the script land there too.
  RunResult run(const std::string& script, bool monochrome = false, bool unprivileged = false) {
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the program starts and reads it.
    std::ofstream(dir_ / "script.txt") << script << '\n';
    biteline::testing::ProgramRun program{.directory = dir_.path()};
    program.set = {{"BITELINE_DISPLAY", "headless"},
                   {"BITELINE_SCRIPT", (dir_ / "script.txt").string()},
                   {"BITELINE_EXIT_DUMP", (dir_ / "exit").string()},
                   {"BITELINE_TODAY", "06-15"}};
    if (monochrome) {
      program.set.emplace_back("BITELINE_MONO", "1");
    } else {
      // Removed explicitly, so that a value in the tester's own environment cannot turn a colour
      // run into a monochrome one.
      program.unset.push_back("BITELINE_MONO");
    }
    program.unprivileged = unprivileged;
    return biteline::testing::runProgram(program);
  }

  ScreenDump dump(const std::string& name) { return ScreenDump::load((dir_ / name).string()); }
  // The profile in the directory the program is started in. It exists only when a test puts it
  // there; otherwise the program uses the one under the configuration directory.
  fs::path profile() const { return dir_ / "userpro.fil"; }

  // Open to everybody: the unwritable-profile run may drop to an unprivileged user.
  TempDirectory dir_{"biteline-e2e", TempDirectory::Access::everybody};
};

std::string utf8(const std::string& cp437) { return platform::cp437ToUtf8(cp437); }
std::string blanks(int count) { return std::string(count, ' '); }
std::string line(int count, char c) { return std::string(count, c); }

TEST_F(Biteline, FirstMenuAndEscGiveTheScreenBack) {
  const RunResult result = run("dump first Esc");
  ASSERT_EQ(result.status, 0) << result.err;

  const ScreenDump first = dump("first");
  ASSERT_TRUE(first.complete());
  // The menu opens on item 2, the chart.
  EXPECT_EQ(highlightedItems(first), std::vector<int>{2});
  EXPECT_EQ(first.rows[0], "\xC9" + line(78, '\xCD') + "\xBB");
  // The menu box runs from column 18 to column 59, with 40 columns inside: 8 of line, 24 of title
  // with its two joints, and 8 of line. Together with the outer frame and the blanks the row comes
  // to 80 characters.
  EXPECT_EQ(first.rows[7], "\xBA" + blanks(17) + "\xC9" + line(8, '\xCD') +
                               "\xB9 Biteline Predictions \xCC" + line(8, '\xCD') + "\xBB" +
                               blanks(19) + "\xBA");
  EXPECT_EQ(first.rows[10], "\xBA" + blanks(17) + "\xBA" +
                                " C. Graphically display the predictions " + "\xBA" + blanks(19) +
                                "\xBA");
  EXPECT_EQ(first.rows[15], "\xBA" + blanks(17) + "\xBA" +
                                " H. \x04 Quit/Exit/End/Abort/Stop/Escape \x04 " + "\xBA" +
                                blanks(19) + "\xBA");
  EXPECT_EQ(first.rows[16],
            "\xBA" + blanks(17) + "\xC8" + line(40, '\xCD') + "\xBC" + blanks(19) + "\xBA");
  EXPECT_EQ(first.rows[24], "\xC8" + line(78, '\xCD') + "\xBC");
  struct Cell {
    int row, column, attribute;
  };
  // Cells on both sides of each edge. The 0x07 cells are the box's shadow, one row down and two
  // columns to the right: columns 60 and 61 from row 8, and row 17 from column 20. Its neighbours
  // at 17,19 and 7,60 and 18,62 must keep the background's 0x1E.
  for (const Cell c :
       {Cell{0, 0, 0x1E}, Cell{12, 5, 0x1E}, Cell{24, 79, 0x1E}, Cell{7, 18, 0x6E},
        Cell{7, 30, 0x6E}, Cell{16, 59, 0x6E}, Cell{8, 19, 0x70}, Cell{9, 58, 0x70},
        Cell{10, 19, kHighlight}, Cell{10, 58, kHighlight}, Cell{8, 60, 0x07}, Cell{17, 61, 0x07},
        Cell{17, 20, 0x07}, Cell{17, 19, 0x1E}, Cell{7, 60, 0x1E}, Cell{18, 62, 0x1E}})
    EXPECT_EQ(first.attribute(c.row, c.column), c.attribute) << c.row << "," << c.column;
  EXPECT_FALSE(first.cursorVisible) << "no cursor while the menu waits";

  const ScreenDump exit = dump("exit");
  ASSERT_TRUE(exit.complete());
  EXPECT_TRUE(blank(exit));
  EXPECT_EQ(cursorOf(exit), "0 0 1");
  EXPECT_TRUE(fs::is_regular_file(dir_ / "config" / "biteline" / "userpro.fil"))
      << "the profile is created in the configuration directory";
  EXPECT_FALSE(fs::exists(profile())) << "and not in the directory the program was started in";
}

TEST_F(Biteline, HighlightFollowsTheLastChoice) {
  struct Step {
    const char* key;
    std::vector<int> highlighted;
  };
  const Step steps[] = {
      // The chart, the location menus, the name search, the own places' editor and the
      // printer list are left with Esc, the date dialog with Enter, the information screen with
      // a blank.
      {"Enter Esc", {0}}, {"\"a\" Esc", {1}},   {"\"b\" Enter", {2}},
      {"\"c\" Esc", {0}}, {"\"d\" Esc", {2}},   {"\"e\" Esc", {0}},
      {"\"f\" Esc", {2}}, {"\"g\" \" \"", {6}}, {"\"g\" \" \"", {6}},
  };
  // All steps share one run, so each starts from the highlight the step before it left. The first
  // Enter therefore opens the chart, item 2, and the second "g" starts with item 6 already
  // highlighted.
  std::string script;
  for (std::size_t i = 0; i < std::size(steps); ++i)
    script += std::string(steps[i].key) + " dump step" + std::to_string(i) + "\n";
  const RunResult result = run(script + "\"h\"");
  ASSERT_EQ(result.status, 0) << result.err;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const ScreenDump after = dump("step" + std::to_string(i));
    ASSERT_TRUE(after.complete()) << i;
    EXPECT_EQ(highlightedItems(after), steps[i].highlighted) << "after " << steps[i].key;
  }
  const ScreenDump exit = dump("exit");
  EXPECT_TRUE(blank(exit)) << "Quit gives the screen back";
  EXPECT_EQ(cursorOf(exit), "0 0 1");
}

// Moving 31 down takes the highlight from item 2 to item 3. Two moves of 20 up, 40 together, take
// it back by one item only.
TEST_F(Biteline, MouseMovesTheHighlightAndTheRightButtonQuits) {
  const RunResult result =
      run("mouse 0 31 dump moved mouse 0 -20 mouse 0 -20 dump back click-right");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(highlightedItems(dump("moved")), std::vector<int>{3});
  EXPECT_EQ(highlightedItems(dump("back")), std::vector<int>{2});
  EXPECT_TRUE(blank(dump("exit")));
}

// The colours are checked directly because highlightedItems() looks for the colour highlight. Here
// an ordinary item, row 8, is inverse and the highlighted one, row 10, is normal like the frame.
TEST_F(Biteline, MonochromeScreenUsesNormalAndInverse) {
  const RunResult result = run("dump mono Esc", true);
  ASSERT_EQ(result.status, 0) << result.err;
  const ScreenDump mono = dump("mono");
  ASSERT_TRUE(mono.complete());
  EXPECT_EQ(mono.attribute(1, 1), 0x0F);
  EXPECT_EQ(mono.attribute(7, 18), 0x0F);
  EXPECT_EQ(mono.attribute(8, 20), 0x70);
  EXPECT_EQ(mono.attribute(10, 20), 0x0F);
  EXPECT_EQ(cursorOf(dump("exit")), "0 0 1");
}

TEST_F(Biteline, UnwritableProfileGivesTheMessageAndNoMenu) {
  struct Case {
    const char* name;
    bool directory;
  };
  for (const Case c : {Case{"read-only file", false}, Case{"directory", true}}) {
    const std::string reason = c.directory ? "Is a directory" : "Permission denied";
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    // The second case needs a directory under the name the first case used for a file.
    fs::remove_all(profile(), ignored);
    const std::string contents = "3\n7\n12\n";
    if (c.directory) {
      fs::create_directory(profile());
    } else {
      std::ofstream(profile()) << contents;
      // Permission bits do not stop root, which is why this case asks for an unprivileged run
      // below.
      fs::permissions(profile(),
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // An empty script: waiting for a key would end the run with status 3.
    const RunResult result = run("", false, !c.directory);
    EXPECT_EQ(result.status, 1) << result.err;
    // The parentheses join the std::string first; without them two character pointers would be
    // added, which does not compile.
    EXPECT_EQ(result.out, kProfileMessage + ("userpro.fil: " + reason + "\n"));
    if (c.directory) {
      EXPECT_TRUE(fs::is_directory(profile()));
    } else {
      EXPECT_EQ(readFile(profile()), contents);
    }
    const ScreenDump exit = dump("exit");
    ASSERT_TRUE(exit.complete());
    EXPECT_TRUE(blank(exit));
    EXPECT_EQ(cursorOf(exit), "0 0 1");
  }
}

// The settings and script words a message repeats are shown escaped: every message is one line
// of valid UTF-8 whatever the user gave.
TEST_F(Biteline, SettingsInMessagesAreShownEscaped) {
  std::ofstream(dir_ / "script.txt") << "Enter \x1b[2J\xff\n";
  struct Case {
    biteline::testing::Environment set;
    const char* message;
  };
  const std::string script = (dir_ / "script.txt").string();
  // Between them the cases put an escape sequence, a newline and bytes that are not valid UTF-8
  // into a setting's value, a path and a script word.
  const Case cases[] = {
      {{{"BITELINE_DISPLAY", "x\x1b[2Jy"}},
       "biteline: BITELINE_DISPLAY=x\\x1b[2Jy is not one of terminal, window or headless\n"},
      {{{"BITELINE_SCRIPT", (dir_ / "no\nsuch").string()}}, "no\\nsuch cannot be read"},
      {{{"BITELINE_SCRIPT", script}}, "line 1: unknown token '\\x1b[2J\\xff'\n"},
      {{{"BITELINE_SCRIPT", (dir_ / "empty\x9b.txt").string()}}, "empty\\x9b.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Built by hand because run() always sets a script, while here each case supplies the setting
    // under test.
    biteline::testing::ProgramRun program{.directory = dir_.path()};
    program.set = {{"BITELINE_DISPLAY", "headless"}, {"BITELINE_TODAY", "06-15"}};
    program.set.insert(program.set.end(), c.set.begin(), c.set.end());
    const RunResult result = biteline::testing::runProgram(program);
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Needed before the next check: on an empty string find() gives npos and size() - 1 wraps
    // round to the same value, so the comparison would pass.
    ASSERT_FALSE(result.err.empty());
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
    // control characters.
    for (const char ch : result.err.substr(0, result.err.size() - 1))
      EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << result.err;
  }
  // A screen dump that cannot be written names its path escaped.
  const RunResult dumped = run("dump missing/\x1b[2Jx");
  EXPECT_NE(dumped.err.find("biteline: cannot write missing/\\x1b[2Jx"), std::string::npos)
      << dumped.err;
}

TEST_F(Biteline, AnAbnormalEndLeavesTheProfileAlone) {
  // Not the layout the program saves, so any rewriting of the file would show.
  const std::string contents = "2\n4\n6\nstays as it was\n";
  std::ofstream(profile()) << contents;
  const RunResult result = run("Down dump waiting");
  EXPECT_EQ(result.status, 3) << "the script ran out while the menu waited";
  EXPECT_EQ(readFile(profile()), contents);
}

// A text inside a status box on the main screen, as a whole screen row.
std::string statusRow(const std::string& text) {
  // Centres the text and rounds to the left. " Barnstable A-C, Massachusetts " has 31 characters,
  // so it starts at column 24 with its borders at 23 and 55, then 23 blanks lead up to the frame
  // at 79. The text may have at most 76 characters; beyond that a blank count goes negative.
  const int first = (80 - static_cast<int>(text.size())) / 2;
  return "\xBA" + blanks(first - 2) + "\xB3" + text + "\xB3" +
         blanks(78 - first - static_cast<int>(text.size())) + "\xBA";
}

TEST_F(Biteline, PickingAPlaceShowsItOnTheStatusLinesAndReopensOnIt) {
  const RunResult result =
      run("dump start \"a\" Left Left \"g\" \"e\" dump cohasset \"e\" dump chosen\n"
          "\"a\" dump reopened Enter dump kept Esc");
  ASSERT_EQ(result.status, 0) << result.err;

  const ScreenDump start = dump("start");
  ASSERT_TRUE(start.complete());
  EXPECT_EQ(start.rows[2], statusRow(" \x10 Predictions for Acapesket on June 15, 1994 \x11 "));
  EXPECT_EQ(start.rows[5], statusRow(" Barnstable A-C, Massachusetts "));
  EXPECT_EQ(start.rows[19],
            statusRow(" \x10 Printer output styled for Epson MX-80 \xAF LPT1 \x11 "));

  // Dumped after the area is chosen but before the place, so the place index is still that of
  // Acapesket.
  const ScreenDump cohasset = dump("cohasset");
  ASSERT_TRUE(cohasset.complete());
  EXPECT_TRUE(cohasset.rows[1].find("A. Cohasset Hrbr, White Head") != std::string::npos);
  EXPECT_EQ(cohasset.attribute(1, 21), kHighlight) << "the kept place index, 0";

  // Enter in the reopened menus confirms the same place, so both dumps must look alike.
  for (const char* name : {"chosen", "kept"}) {
    SCOPED_TRACE(name);
    const ScreenDump shown = dump(name);
    ASSERT_TRUE(shown.complete());
    EXPECT_EQ(highlightedItems(shown), std::vector<int>{1}) << "the date is next";
    EXPECT_EQ(shown.rows[2],
              statusRow(" \x10 Predictions for Gurnet Point on June 15, 1994 \x11 "));
    EXPECT_EQ(shown.rows[5], statusRow(" Cohasset Harbor, Massachusetts "));
    // The literal is split because a hex escape takes in every hex digit after it, and the minutes
    // would become part of \xF8.
    EXPECT_TRUE(shown.rows[22].find("\xB3 Located 42\xF8"
                                    "00' N, 70\xF8"
                                    "36' W; Time Zone 5 \xB3") != std::string::npos)
        << utf8(shown.rows[22]);
    EXPECT_EQ(shown.attribute(2, 40), 0x6F);
  }

  // The three menus stand side by side from columns 5, 13 and 21, and an entry's row is its index
  // plus one: region G, index 6, is on row 7, and area E and place E, index 4, are on row 5.
  const ScreenDump reopened = dump("reopened");
  ASSERT_TRUE(reopened.complete());
  EXPECT_EQ(reopened.attribute(7, 5), kHighlight) << "Coastal Area";
  EXPECT_EQ(reopened.attribute(5, 13), kHighlight) << "Cohasset Harbor";
  EXPECT_EQ(reopened.attribute(5, 21), kHighlight) << "Gurnet Point";
  EXPECT_TRUE(reopened.rows[5].find("E. .   Gurnet Point") != std::string::npos);
}

}  // namespace
