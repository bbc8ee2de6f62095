/*
 * Runs the one-line field editor and the one-key message box on scripted input and checks both
 * what they return and what they show. For the field, the fixture opens a window, then edit()
 * installs a backend loaded with the script, makes the call and gathers the return code, text,
 * cells, bells and cursor states into one Outcome. The backend has to be installed before the
 * call, since that is where the keys come from. What is visible only while a call is running is
 * caught by the recording backend or by dump commands inside the script.
 */
#include "textui/text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless_backend.h"
#include "tests/screen_dump.h"
#include "tests/textui/toolkit_fixture.h"

namespace textui {
namespace {

using testing::DumpDirectory;
using testing::rowText;
using testing::ScreenDump;
using testing::ToolkitTest;

platform::TextScreen& screen() { return platform::textScreen(); }

// The dialogs' window: rows 11-13, columns 10-70, one inner line on screen row 12; the field at
// inner column 32 covers screen columns 43-62.
constexpr int kTop = 11, kLeft = 10, kBottom = 13, kRight = 70;
constexpr int kInnerColumn = 32;
// The 1 steps over the window's left frame, giving 10 + 1 + 32 = 43. Row 12 is the window's inner
// row 0, which is what edit() passes.
constexpr int kFieldRow = 12, kFieldColumn = kLeft + 1 + kInnerColumn;
constexpr int kWidth = 20;
const std::string kDots(kWidth, '.');

// What the cursor looked like each time the field waited for a key.
struct CursorState {
  int startLine, endLine, column;
  // Lets whole vectors of states be compared with a single EXPECT_EQ.
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

// Notes the cursor and then leaves the work to the headless backend, so the script plays as usual.
class RecordingBackend : public platform::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void pump(bool wait) override {
    // Calls that don't wait are left out, which keeps the list at one entry for each key the field
    // asks for. The entry is made before the base class runs, so it shows the effect of the
    // previous key and not of the next one.
    if (wait) {
      const platform::TextScreen& s = platform::textScreen();
      seen.push_back({s.cursorStartLine, s.cursorEndLine, s.cursorColumn});
    }
    HeadlessBackend::pump(wait);
  }
  std::vector<CursorState> seen;
};

struct Outcome {
  // No case expects -1, so a code that was never set can't pass for a real one.
  int code = -1;
  std::string result;
  std::string field;  // the 20 cells after the call
  int bells = 0;
  std::vector<CursorState> cursor;  // before each key
  bool allKeysRead = false;
};

class TextField : public ToolkitTest {
 protected:
  // The colours are set before the window is opened because it is drawn with them; the drawing
  // test relies on 0x70 around the field.
  void SetUp() override {
    ToolkitTest::SetUp();
    setWindowColors(0x70, 0x3F);
    window_ = openWindow(kTop, kLeft, kBottom, kRight, 2);
    ASSERT_NE(window_, -1);
  }

  // Can be called repeatedly in one test: each call brings its own backend, so bells, cursor
  // states and unread keys start afresh, while the window stays the same.
  Outcome edit(const std::string& proposed, const std::string& keys) {
    std::vector<platform::ScriptEvent> events;
    std::string error;
    // This can't be an ASSERT, which returns without a value and so doesn't compile in a function
    // that returns an Outcome.
    EXPECT_TRUE(platform::parseScript(keys, &events, &error)) << error;
    auto backend = std::make_unique<RecordingBackend>(std::move(events));
    // Taken before the move, which leaves the unique_ptr empty. The installed object has to stay
    // alive until the counters below have been read.
    RecordingBackend* recorder = backend.get();
    platform::installBackend(std::move(backend));
    Outcome out;
    // Differs from every expected result, so a call that never writes its output is noticed, even
    // when the field is left with Esc.
    out.result = "(untouched)";
    out.code = editTextField(window_, 0, kInnerColumn, kWidth, proposed, out.result);
    out.field = rowText(kFieldRow, kFieldColumn, kFieldColumn + kWidth - 1);
    out.bells = recorder->bells();
    out.cursor = recorder->seen;
    out.allKeysRead = recorder->exhausted();
    return out;
  }

  int window_ = -1;
};

// The code is 0 for Enter, 27 for Esc and otherwise the scan code of the key that ended the edit,
// such as 72 for Up or 16 for Alt-Q. The result is the bare text, while field shows the same text
// filled up with dots to 20 cells.
struct KeyCase {
  const char* name;
  const char* proposed;
  const char* keys;
  int code;
  const char* result;
  const char* field;
  int bells;
};

TEST_F(TextField, EveryKey) {
  // Exactly as long as the field is wide, so one more character is the first that doesn't fit.
  const char* full = "abcdefghijklmnopqrst";
  // Only the very first key can blank the proposal, and only if it is a character or Backspace;
  // after any other key, or after Alt-D, typing overwrites in place. Backspace works only at the
  // end of the text and beeps elsewhere. As an example of inserting, three Lefts from the end of
  // the full field put the cursor on 'r' at position 17; Z goes in there, r and s move right and t
  // is lost.
  const KeyCase cases[] = {
      // The proposal.
      {"Enter at once keeps the dots", "....................", "Enter", 0, "....................",
       "....................", 0},
      {"Enter at once keeps a word", "Chatham", "Enter", 0, "Chatham", "Chatham.............", 0},
      {"the first key replaces the proposal", "Chatham", "\"Bos\" Enter", 0, "Bos",
       "Bos.................", 0},
      {"Backspace first blanks it too, then beeps", "Chatham", "Backspace Enter", 0, "",
       "....................", 1},
      {"Right first keeps it and types over it", "....................", "Right \"ab\" Enter", 0,
       ".ab.................", ".ab.................", 0},
      {"Left first keeps it", "Chatham", "Left \"Z\" Enter", 0, "Zhatham", "Zhatham.............",
       0},
      {"Insert first keeps it", "Chatham", "Ins \"Z\" Enter", 0, "ZChatham", "ZChatham............",
       0},
      {"an ignored extended key first keeps it", "Chatham", "F1 \"x\" Enter", 0, "xhatham",
       "xhatham.............", 0},
      {"a beeping key first keeps it", "Chatham", "Tab \"Bos\" Enter", 0, "Bostham",
       "Bostham.............", 1},
      // Alt-X and Alt-D.
      {"Alt-X empties the field", "Chatham", "Alt-X Enter", 0, "", "....................", 0},
      {"Alt-X, then typing", "Chatham", "Alt-X \"ab\" Enter", 0, "ab", "ab..................", 0},
      {"Alt-D brings the proposal back", "Chatham", "\"xyz\" Alt-D Enter", 0, "Chatham",
       "Chatham.............", 0},
      {"after Alt-D a key types over the proposal", "Chatham", "\"xy\" Alt-D \"Q\" Enter", 0,
       "Qhatham", "Qhatham.............", 0},
      // Typing and the full field.
      {"20 characters fill the field", "Chatham", "\"abcdefghijklmnopqrst\" Enter", 0, full, full,
       0},
      {"the 21st beeps and is dropped", "Chatham", "\"abcdefghijklmnopqrstu\" Enter", 0, full, full,
       1},
      {"overwriting inside a full field", "Chatham",
       "\"abcdefghijklmnopqrst\" Left Left \"XY\" Enter", 0, "abcdefghijklmnopqrXY",
       "abcdefghijklmnopqrXY", 0},
      {"a high character beeps", "Chatham", "\"ab\" \"\x82\" Enter", 0, "ab",
       "ab..................", 1},
      // Insert mode.
      {"Insert puts characters in before the cursor", "Chatham", "Right Right Ins \"XY\" Enter", 0,
       "ChXYatham", "ChXYatham...........", 0},
      {"inserting into a full field drops the last character", "Chatham",
       "\"abcdefghijklmnopqrst\" Left Left Left Ins \"Z\" Enter", 0, "abcdefghijklmnopqZrs",
       "abcdefghijklmnopqZrs", 0},
      {"insert at the end appends", "Chatham", "\"ab\" Ins \"c\" Enter", 0, "abc",
       "abc.................", 0},
      {"Insert twice is overwrite again", "Chatham", "Right Ins Ins \"Z\" Enter", 0, "CZatham",
       "CZatham.............", 0},
      // Moving, Delete and Backspace.
      {"Right stops at the end of the text", "Chatham",
       "Right Right Right Right Right Right Right Right Right \"x\" Enter", 0, "Chathamx",
       "Chathamx............", 0},
      {"Left stops at the start", "Chatham", "\"ab\" Left Left Left \"Z\" Enter", 0, "Zb",
       "Zb..................", 0},
      {"Delete removes the character under the cursor", "Chatham", "Right Del Enter", 0, "Catham",
       "Catham..............", 0},
      {"the cursor stays after Delete", "Chatham", "Right Del Del \"Z\" Enter", 0, "CZham",
       "CZham...............", 0},
      {"Delete at the end does nothing", "Chatham", "\"ab\" Del Enter", 0, "ab",
       "ab..................", 0},
      {"Delete in a full field", "Chatham", "\"abcdefghijklmnopqrst\" Left Left Del Enter", 0,
       "abcdefghijklmnopqrt", "abcdefghijklmnopqrt.", 0},
      {"Backspace at the end deletes the last character", "Chatham", "\"Bosx\" Backspace Enter", 0,
       "Bos", "Bos.................", 0},
      {"Backspace empties the text and then beeps", "Chatham",
       "\"ab\" Backspace Backspace Backspace Enter", 0, "", "....................", 1},
      {"Backspace away from the end beeps", "Chatham", "\"abc\" Left Backspace Enter", 0, "abc",
       "abc.................", 1},
      {"Backspace on the untouched proposal's inside beeps", "Chatham", "Right Backspace Enter", 0,
       "Chatham", "Chatham.............", 1},
      // Other keys.
      {"Tab beeps and changes nothing", "Chatham", "\"ab\" Tab Enter", 0, "ab",
       "ab..................", 1},
      {"extended keys without a use are ignored", "Chatham", "\"ab\" F1 F10 Alt-B Ctrl-Left Enter",
       0, "ab", "ab..................", 0},
      {"the mouse does nothing", "Chatham", "mouse 60 0 click-left click-right \"ab\" Enter", 0,
       "ab", "ab..................", 0},
      // Endings.
      {"Esc at once", "Chatham", "Esc", 27, "Chatham", "Chatham.............", 0},
      {"Esc after typing gives what was typed", "Chatham", "\"Bos\" Esc", 27, "Bos",
       "Bos.................", 0},
      {"Bos, then Up", "....................", "\"Bos\" Up", 72, "Bos", "Bos.................", 0},
      {"Bosx, Backspace, then Up", "....................", "\"Bosx\" Backspace Up", 72, "Bos",
       "Bos.................", 0},
      {"Home", "Chatham", "Home", 71, "Chatham", "Chatham.............", 0},
      {"PgUp", "Chatham", "\"a\" PgUp", 73, "a", "a...................", 0},
      {"End", "Chatham", "\"a\" End", 79, "a", "a...................", 0},
      {"Down", "Chatham", "\"a\" Down", 80, "a", "a...................", 0},
      {"PgDn", "Chatham", "\"a\" PgDn", 81, "a", "a...................", 0},
      {"Alt-Q", "Chatham", "\"a\" Alt-Q", 16, "a", "a...................", 0},
      {"Alt-E", "Chatham", "\"a\" Alt-E", 18, "a", "a...................", 0},
      {"Alt-H", "Chatham", "\"a\" Alt-H", 35, "a", "a...................", 0},
      {"a proposal longer than the field is cut", "abcdefghijklmnopqrstuvwxyz", "Enter", 0, full,
       full, 0},
  };
  // All cases share one window and one field, so each call must redraw all 20 cells or remains of
  // the previous case would show up in the field column.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome out = edit(c.proposed, c.keys);
    EXPECT_EQ(out.code, c.code);
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.field, c.field);
    EXPECT_EQ(out.bells, c.bells);
    // Catches an edit that stopped early although its code and text happen to match.
    EXPECT_TRUE(out.allKeysRead) << "ended before its last key";
  }
}

TEST_F(TextField, DrawsTheFieldYellowOnRedInsideTheWindow) {
  DumpDirectory dumps;
  // The dumps are steps of the script, so the first is taken before any key is handled and the
  // second after the three letters. After the call it would be too late to see the open field.
  const std::string keys =
      "dump " + (dumps / "start") + " \"Bos\" dump " + (dumps / "typed") + " Enter";
  const Outcome out = edit("....................", keys);
  EXPECT_EQ(out.result, "Bos");

  const ScreenDump start = ScreenDump::load(dumps / "start");
  // The checks below make sense only on a fully read dump, so the test stops here otherwise.
  ASSERT_TRUE(start.complete());
  EXPECT_EQ(start.text(kFieldRow, kFieldColumn, kFieldColumn + kWidth - 1), kDots);
  // The field has its own colour, which is neither of the window's two, 0x70 and 0x3F.
  for (int column = kFieldColumn; column < kFieldColumn + kWidth; ++column)
    EXPECT_EQ(start.attribute(kFieldRow, column), 0x4E) << column;
  // The cells on both sides, columns 42 and 63, must keep the window's colour; together they pin
  // down the field's start and width.
  EXPECT_EQ(start.attribute(kFieldRow, kFieldColumn - 1), 0x70) << "the field starts at 32";
  EXPECT_EQ(start.attribute(kFieldRow, kFieldColumn + kWidth), 0x70) << "and is 20 wide";
  EXPECT_EQ(start.cursorRow, kFieldRow);
  EXPECT_EQ(start.cursorColumn, kFieldColumn);
  EXPECT_TRUE(start.cursorVisible);

  const ScreenDump typed = ScreenDump::load(dumps / "typed");
  ASSERT_TRUE(typed.complete());
  EXPECT_EQ(typed.text(kFieldRow, kFieldColumn, kFieldColumn + kWidth - 1),
            "Bos" + std::string(17, '.'));
  EXPECT_EQ(typed.attribute(kFieldRow, kFieldColumn + 1), 0x4E);
  // Three letters move the cursor from column 43 to 46.
  EXPECT_EQ(typed.cursorColumn, kFieldColumn + 3);
}

// The cursor's place and shape before each key.
TEST_F(TextField, CursorFollowsTheEditsAndShowsInsertMode) {
  // Only the shapes matter here; the zero columns are filled in by at().
  const CursorState underline{6, 7, 0}, halfBlock{3, 7, 0};
  // Takes the shape by value, so the two shared constants stay unchanged.
  auto at = [](CursorState shape, int position) {
    shape.column = kFieldColumn + position;
    return shape;
  };
  struct CursorCase {
    const char* name;
    const char* keys;
    // Holds one state for each key, the final Enter included, and starts with the state before the
    // first key. An empty list means that only the last state is checked.
    std::vector<CursorState> seen;
  };
  // In the first case seven keys give seven states: two letters lead to 2, two Lefts back to 0,
  // the third Left stays at 0 and Right goes to 1. In the second, the half block appears only
  // after Ins has been handled and lasts through the typed X until the next Ins.
  const CursorCase cases[] = {
      {"typing advances, Left and Right move",
       "\"ab\" Left Left Left Right Enter",
       {at(underline, 0), at(underline, 1), at(underline, 2), at(underline, 1), at(underline, 0),
        at(underline, 0), at(underline, 1)}},
      {"Insert shows the half block, again the underline",
       "Right Ins \"X\" Ins Enter",
       {at(underline, 0), at(underline, 1), at(halfBlock, 1), at(halfBlock, 2), at(underline, 2)}},
      {"Backspace and Delete",
       "\"abc\" Backspace Left Del Enter",
       {at(underline, 0), at(underline, 1), at(underline, 2), at(underline, 3), at(underline, 2),
        at(underline, 1), at(underline, 1)}},
      {"Alt-X and Alt-D go back to the start",
       "\"ab\" Alt-X \"c\" Alt-D Enter",
       {at(underline, 0), at(underline, 1), at(underline, 2), at(underline, 0), at(underline, 1),
        at(underline, 0)}},
      {"a full field leaves the cursor after it", "\"abcdefghijklmnopqrst\" Enter", {}},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome out = edit("Chatham", c.keys);
    if (!c.seen.empty()) {
      EXPECT_EQ(out.cursor, c.seen);
    } else {
      // Calling back() on an empty vector is undefined, so this has to stop the test first.
      ASSERT_FALSE(out.cursor.empty());
      // With 20 characters the cursor stands at position 20, one cell beyond the last one of the
      // field.
      EXPECT_EQ(out.cursor.back(), at(underline, kWidth));
    }
  }
  // The field gives back the normal cursor even when it ends in insert mode.
  edit("Chatham", "Ins Enter");
  EXPECT_EQ(screen().cursorStartLine, 6);
  EXPECT_EQ(screen().cursorEndLine, 7);
}

TEST_F(TextField, InsertModeOnAMonochromeScreenUsesItsScanLines) {
  // The reset comes after SetUp has already opened a window, so the colours and the window are set
  // up again, and window_ takes the new handle that edit() passes on.
  testing::resetToolkit(platform::kMonochromeTextMode);
  setWindowColors(0x70, 0x3F);
  window_ = openWindow(kTop, kLeft, kBottom, kRight, 2);
  const Outcome out = edit("Chatham", "Ins Ins Enter");
  // Three keys make three states; the size is checked before they are indexed.
  ASSERT_EQ(out.cursor.size(), 3u);
  EXPECT_EQ(out.cursor[0].startLine, 12) << "the monochrome underline";
  EXPECT_EQ(out.cursor[1].startLine, 5);
  EXPECT_EQ(out.cursor[1].endLine, 13);
  EXPECT_EQ(out.cursor[2].startLine, 12);
  EXPECT_EQ(out.cursor[2].endLine, 13);
}

// Needs no window of its own, since showMessageBox opens and closes one. Tests call feed() before
// each box, because a script is used up by the box it was written for.
class MessageBox : public ToolkitTest {
 protected:
  // Installs the script and keeps the backend.
  void feed(const std::string& keys) {
    auto backend = platform::makeScriptedBackend(keys);
    ASSERT_NE(backend, nullptr) << keys;
    // The plain pointer is kept so that a test can still ask the installed backend whether its
    // script has run out.
    backend_ = backend.get();
    platform::installBackend(std::move(backend));
  }
  platform::HeadlessBackend* backend_ = nullptr;
  DumpDirectory dumps_;
};

TEST_F(MessageBox, CentredOnRowsElevenToThirteenAndClosedAfterTheKey) {
  struct Placement {
    std::string message;
    int left, right;
  };
  // The box is three columns wider than its message, two for the frame and one blank after the
  // text. Its left column is (76 - length) / 2, rounded down: the 25 characters of the second
  // message give 25, and the right side is 25 + 25 + 2 = 52.
  const Placement placements[] = {
      {"Hi", 37, 41},
      {"Care to add another? Y/n:", 25, 52},
      {" Sorry, none of the databased selections are similar. ", 11, 67},
      {"Will input be in miles from Barlows Landing, Pocasset [Y/n]?", 8, 70},
  };
  setWindowColors(0x70, 0x3F);
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.message);
    // A varied background makes sure that a cell the box fails to put back is noticed.
    testing::paintPattern();
    const auto before = screen().cells;
    // The dump is taken while the box waits, because nothing of it is left once the call returns.
    feed("dump " + (dumps_ / "box") + " \"y\"");
    EXPECT_EQ(showMessageBox(p.message), 'y');
    EXPECT_TRUE(screen().cells == before) << "the screen comes back";
    // No window may remain current, so the box has to close its own before returning.
    EXPECT_EQ(currentWindow(), -1);

    const ScreenDump box = ScreenDump::load(dumps_ / "box");
    ASSERT_TRUE(box.complete());
    EXPECT_EQ(box.text(11, p.left, p.left), "\xDA");
    EXPECT_EQ(box.text(11, p.right, p.right), "\xBF");
    EXPECT_EQ(box.text(13, p.left, p.left), "\xC0");
    EXPECT_EQ(box.text(13, p.right, p.right), "\xD9");
    EXPECT_EQ(box.text(12, p.left + 1, p.left + static_cast<int>(p.message.size())), p.message);
    EXPECT_EQ(box.attribute(12, p.left + 1), 0x70);
    EXPECT_EQ(box.attribute(12, p.right + 1), 0x07) << "the shadow on the right";
    // The lower shadow is checked two columns in from the left frame, on the row just under the
    // box.
    EXPECT_EQ(box.attribute(14, p.left + 2), 0x07) << "and below";
  }
}

TEST_F(MessageBox, ReturnsTheKeyAndNoScanCodeAsALetter) {
  struct Answer {
    const char* keys;
    int key;
  };
  // Mouse buttons answer like keys, left as Enter and right as Esc. Extended keys have
  // kExtendedAnswer added because their bare scan codes overlap with letters: without it F10, code
  // 68, would read as 'D' and could choose the delete answer of the question below.
  const Answer answers[] = {
      {"\"A\"", 'A'},
      {"\"q\"", 'q'},
      {"Enter", 13},
      {"Esc", 27},
      {"click-left", 13},
      {"click-right", 27},
      {"mouse 100 0 mouse 0 100 \"n\"", 'n'},  // motion is no key here
      {"F7", kExtendedAnswer + 65},            // 65 is 'A'
      {"F10", kExtendedAnswer + 68},           // 'D'
      {"PgDn", kExtendedAnswer + 81},          // 'Q'
      {"Del", kExtendedAnswer + 83},           // 'S'
      {"Alt-Y", kExtendedAnswer + 21},
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.keys);
    feed(a.keys);
    EXPECT_EQ(showMessageBox("Do you wish to 'A'dd, 'D'elete or 'Q'uit?"), a.key);
    // Also shows that the mouse movements were read and passed over on the way to the 'n'.
    EXPECT_TRUE(backend_->exhausted());
  }
}

}  // namespace
}  // namespace textui
