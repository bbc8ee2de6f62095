/*
 * Checks the numeric entry field, alone and with a range, by typing scripted keys into a small
 * prompt window. Each test installs its keys with feed() before it calls enterNumber() or
 * enterNumberInRange(), then compares the result, the value written and the cells of the field.
 * What is visible only while the field waits for a key is caught by dump commands inside the
 * script and loaded after the call. The last tests link the field to a fake calendar whose static
 * state has to be reset before each entry.
 */
#include "textui/number_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/headless_backend.h"
#include "tests/screen_dump.h"
#include "tests/textui/toolkit_fixture.h"

namespace textui {
namespace {

using testing::DumpDirectory;
using testing::paintPattern;
using testing::rowText;
using testing::ScreenDump;
using testing::ToolkitTest;

platform::TextScreen& screen() { return platform::textScreen(); }

// A prompt-like window: rows 5-7, columns 10-40, double horizontal lines, one inner row; the
// field sits at inner column 20, screen row 6, columns 31 onwards.
constexpr int kTop = 5, kLeft = 10, kBottom = 7, kRight = 40;
constexpr int kFieldRow = 6, kFieldColumn = 31;
// Inner columns count from 0 just after the left frame column: 31 - 10 - 1 = 20.
constexpr int kInnerColumn = kFieldColumn - kLeft - 1;
// Lies outside every range used here, so finding it afterwards proves that the call did not write
// its result.
constexpr int kUntouched = -12345;
const std::string kRekey = " Out of Range, Rekey ";

class NumberEntry : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    setWindowColors(0x70, 0x6E);
    window_ = openWindow(kTop, kLeft, kBottom, kRight, 2);
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a valid
    // window.
    ASSERT_NE(window_, -1);
  }
  // Installs the script and keeps the backend to count its bells.
  void feed(const std::string& keys) {
    auto backend = platform::makeScriptedBackend(keys);
    ASSERT_NE(backend, nullptr) << keys;
    // The pointer has to be taken before the move, which leaves `backend` empty.
    backend_ = backend.get();
    platform::installBackend(std::move(backend));
  }
  std::string field(int width) const {
    return rowText(kFieldRow, kFieldColumn, kFieldColumn + width - 1);
  }
  std::string bottomLine() const { return rowText(kBottom, kLeft, kRight); }

  int window_ = -1;
  // Not owned; it refers to the backend installed by the latest feed().
  platform::HeadlessBackend* backend_ = nullptr;
  DumpDirectory dumps_;
};

TEST_F(NumberEntry, FieldShowsTheDefaultOnTheBrownStripWithTheCursorAtItsStart) {
  // The dump comes before Enter in the script, so it shows the field as first drawn, before a key
  // has changed it.
  feed("dump " + (dumps_ / "start") + " Enter");
  int value = kUntouched;
  EXPECT_EQ(enterNumber(window_, 0, kInnerColumn, 3, value, 7, nullptr), kEntryDone);
  EXPECT_EQ(value, 7);

  const ScreenDump start = ScreenDump::load(dumps_ / "start");
  ASSERT_TRUE(start.complete());
  EXPECT_EQ(start.text(kFieldRow, kFieldColumn, kFieldColumn + 2), "7  ");
  // The strip must cover all three cells, the two blank ones included; the checks after the loop
  // make sure that it does not spill into its neighbours.
  for (int column = kFieldColumn; column < kFieldColumn + 3; ++column)
    EXPECT_EQ(start.attribute(kFieldRow, column), 0x6F) << column;
  EXPECT_EQ(start.attribute(kFieldRow, kFieldColumn - 1), 0x70) << "the strip starts at the field";
  EXPECT_EQ(start.attribute(kFieldRow, kFieldColumn + 3), 0x70) << "and ends with it";
  EXPECT_EQ(start.cursorRow, kFieldRow);
  EXPECT_EQ(start.cursorColumn, kFieldColumn);
}

struct KeyCase {
  const char* name;
  const char* keys;
  int defaultValue;
  int result;
  // What the variable holds after the call: kUntouched where the entry was left with Esc.
  int value;
  const char* field;  // the two cells after the call
  int bells;
};

TEST_F(NumberEntry, KeysOfATwoDigitFieldWithoutCalendar) {
  // In a two-digit field "123" keeps 12 and sounds one bell, and "1234" sounds two. Typing 3 and
  // erasing it leaves the field blank, yet Enter still gives the default 45. A typed 27 equals the
  // code of the Esc key and must still come back as a number. Without a calendar a capital H is
  // ignored, unlike in the calendar tests below.
  const KeyCase cases[] = {
      {"Enter keeps the default", "Enter", 45, kEntryDone, 45, "45", 0},
      {"a short default is written from the start", "Enter", 7, kEntryDone, 7, "7 ", 0},
      {"Backspace on an untouched field", "Backspace Enter", 45, kEntryDone, 45, "45", 0},
      {"the first digit blanks the field", "\"3\" Enter", 45, kEntryDone, 3, "3 ", 0},
      {"a third digit is refused", "\"123\" Enter", 45, kEntryDone, 12, "12", 1},
      {"each refused digit sounds", "\"1234\" Enter", 45, kEntryDone, 12, "12", 2},
      {"Backspace corrects", "\"19\" Backspace \"4\" Enter", 45, kEntryDone, 14, "14", 0},
      {"no digits left gives the default", "\"3\" Backspace Enter", 45, kEntryDone, 45, "  ", 0},
      {"a full field takes digits again after Backspace", "\"12\" Backspace \"9\" Enter", 45,
       kEntryDone, 19, "19", 0},
      {"Esc", "\"3\" Esc", 45, kEntryEscaped, kUntouched, "3 ", 0},
      {"arrows and other keys are ignored", "Right Up \"x\" \"H\" F1 Tab \"8\" Enter", 45,
       kEntryDone, 8, "8 ", 0},
      {"an Alt key is no digit", "Alt-B Alt-N Enter", 45, kEntryDone, 45, "45", 0},
      {"mouse motion is ignored", "mouse 40 0 mouse 0 -40 \"6\" Enter", 45, kEntryDone, 6, "6 ", 0},
      {"the left button is Enter", "\"5\" click-left", 45, kEntryDone, 5, "5 ", 0},
      {"the right button is Esc", "\"5\" click-right", 45, kEntryEscaped, kUntouched, "5 ", 0},
      {"a typed 27 is a number", "\"27\" Enter", 45, kEntryDone, 27, "27", 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The window stays open through all cases, but each gets a new backend, so the bells are
    // counted per case.
    feed(c.keys);
    int value = kUntouched;
    EXPECT_EQ(enterNumber(window_, 0, kInnerColumn, 2, value, c.defaultValue, nullptr), c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(field(2), c.field);
    EXPECT_EQ(screen().at(kFieldRow, kFieldColumn + 1).attribute, 0x6F);
    EXPECT_EQ(backend_->bells(), c.bells);
    EXPECT_TRUE(backend_->exhausted()) << "left before its last key";
  }
}

TEST_F(NumberEntry, BackspaceLeavesTheCursorOnTheBlankedCell) {
  // Two digits in a field of three: after Backspace the cursor stands on the second cell, where
  // the 2 was, ready for its replacement.
  feed("\"12\" Backspace dump " + (dumps_ / "corrected") + " Esc");
  int value = kUntouched;
  EXPECT_EQ(enterNumber(window_, 0, kInnerColumn, 3, value, 0, nullptr), kEntryEscaped);
  const ScreenDump corrected = ScreenDump::load(dumps_ / "corrected");
  ASSERT_TRUE(corrected.complete());
  EXPECT_EQ(corrected.text(kFieldRow, kFieldColumn, kFieldColumn + 2), "1  ");
  EXPECT_EQ(corrected.attribute(kFieldRow, kFieldColumn + 1), 0x6F);
  EXPECT_EQ(corrected.cursorColumn, kFieldColumn + 1);
}

TEST_F(NumberEntry, MinimumEqualToMaximumAsksNothingAndDrawsNothing) {
  // The pattern and the odd cursor position make even a small stray drawing show up in the
  // comparison.
  paintPattern();
  setCursorPosition(3, 4);
  const auto before = screen().cells;
  feed("");  // a key read would end the test program
  int value = kUntouched;
  EXPECT_EQ(enterNumberInRange(window_, 0, kInnerColumn, 2, value, 5, 5, 5, nullptr), 5);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(screen().cells, before);
  EXPECT_EQ(screen().cursorRow, 3);
  EXPECT_EQ(screen().cursorColumn, 4);
}

struct RangeCase {
  const char* name;
  const char* keys;
  int minimum, maximum, defaultValue;
  // Empty stands for Esc, so that each number, 27 included, remains a possible result.
  std::optional<int> result;
  bool rekeyed;  // the frame was redrawn in single lines
};

TEST_F(NumberEntry, RangeAcceptsRekeysAndReportsEsc) {
  // Both bounds belong to the range. After a refused 31, Enter alone gives the default 5, not the
  // number just refused.
  const RangeCase cases[] = {
      {"in range", "\"127\" Enter", 0, 999, 5, 127, false},
      {"the Esc code typed is a number", "\"27\" Enter", 0, 999, 5, 27, false},
      {"Esc", "Esc", 0, 999, 5, std::nullopt, false},
      {"the lower bound is inside", "\"0\" Enter", 0, 999, 5, 0, false},
      {"the upper bound is inside", "\"999\" Enter", 0, 999, 5, 999, false},
      {"0 is below 1", "\"0\" Enter \"1\" Enter", 1, 30, 5, 1, true},
      {"31 is above 30", "\"31\" Enter \"30\" Enter", 1, 30, 5, 30, true},
      {"Enter after a rekey takes the default again", "\"31\" Enter Enter", 1, 30, 5, 5, true},
      {"Esc after a rekey", "\"31\" Enter Esc", 1, 30, 5, std::nullopt, true},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A rekey leaves the frame in single lines. Without going back to double lines, a later case
    // could not show whether it redrew the frame.
    windowSetBorder(window_, 2);
    feed(c.keys);
    int value = kUntouched;
    EXPECT_EQ(enterNumberInRange(window_, 0, kInnerColumn, 3, value, c.minimum, c.maximum,
                                 c.defaultValue, nullptr),
              c.result);
    // After Esc the variable is unchanged even if a number was refused before, so refused numbers
    // are never stored in it.
    EXPECT_EQ(value, c.result.value_or(kUntouched));
    EXPECT_TRUE(backend_->exhausted());
    const std::string frame = c.rekeyed ? "\xC0" + std::string(29, '\xC4') + "\xD9"
                                        : "\xD4" + std::string(29, '\xCD') + "\xBE";
    EXPECT_EQ(bottomLine(), frame) << "no message is left on the frame";
  }
}

TEST_F(NumberEntry, RekeyMessageStaysOnTheFrameUntilTheNextEntryIsFinished) {
  // 31 is above the maximum and 0 below the minimum, so there are two messages, each dumped before
  // the next entry begins; 12 then ends the call.
  feed("\"31\" Enter dump " + (dumps_ / "rekey") + " \"0\" Enter dump " + (dumps_ / "again") +
       " \"12\" Enter");
  int value = kUntouched;
  EXPECT_EQ(enterNumberInRange(window_, 0, kInnerColumn, 2, value, 1, 30, 9, nullptr), 12);

  struct Attempt {
    const char* dump;
    std::string corner, line, endCorner;  // the frame line around the message
  };
  // The second message is written on the single-line frame that wiped the first.
  for (const Attempt& a :
       {Attempt{"rekey", "\xD4", "\xCD", "\xBE"}, Attempt{"again", "\xC0", "\xC4", "\xD9"}}) {
    SCOPED_TRACE(a.dump);
    const ScreenDump dump = ScreenDump::load(dumps_ / a.dump);
    ASSERT_TRUE(dump.complete());
    // Centred on the bottom frame line of the 31-column window, in the frame's colours.
    std::string sides;
    // The message has 21 characters. Of the 31 columns two are corners, which leaves 8 for the
    // line, 4 on each side.
    for (int i = 0; i < 4; ++i) sides += a.line;
    EXPECT_EQ(dump.text(kBottom, kLeft, kRight), a.corner + sides + kRekey + sides + a.endCorner);
    // Column 20 lies inside the message, which covers columns 15 to 35.
    EXPECT_EQ(dump.attribute(kBottom, 20), 0x6E);
    EXPECT_EQ(dump.text(kFieldRow, kFieldColumn, kFieldColumn + 1), "9 ") << "from the default";
    EXPECT_EQ(dump.cursorRow, kFieldRow);
    EXPECT_EQ(dump.cursorColumn, kFieldColumn);
  }
  EXPECT_EQ(rowText(kTop, kLeft, kRight), "\xDA" + std::string(29, '\xC4') + "\xBF");
  EXPECT_EQ(bottomLine(), "\xC0" + std::string(29, '\xC4') + "\xD9");
}

// A calendar stand-in: months of `length` days; Right past the end starts a 31-day month.
struct FakeCalendar {
  // The state is static because the link at the end holds functions that are given no object. It
  // outlives a test, hence reset().
  static inline int day = 0;
  static inline int length = 30;
  static inline int highlights = 0;
  static inline std::vector<int> moves;

  static void reset(int startDay, int monthLength) {
    day = startDay;
    length = monthLength;
    highlights = 0;
    moves.clear();
  }
  static void showHighlight() {
    ++highlights;
    setCursorPosition(0, 0);  // drawing elsewhere moves the cursor away from the field
    putCell('*', 0x4E);
  }
  static void move(int code) {
    moves.push_back(code);
    // The codes are the scan codes of the arrow keys: 77 is Right, 75 Left, 72 Up and 80 Down; up
    // and down move by a week. Other codes are recorded but move nothing.
    day += code == 77 ? 1 : code == 75 ? -1 : code == 72 ? -7 : code == 80 ? 7 : 0;
    // From day 29 of 30, Right twice gives 30 and then 31, which becomes day 1 of a month of 31
    // days.
    if (day > length) {
      day -= length;
      length = 31;
    }
    // There is no month before: Up from day 3 stops at day 1.
    if (day < 1) day = 1;
    // Like showHighlight(), this leaves the cursor away from the field, so that the field has to
    // put it back itself.
    setCursorPosition(0, 0);
  }
  static int highlightedDay() { return day; }
  static int monthLength() { return length; }
};
// The functions are matched by position, so their order here must follow the members of
// CalendarLink.
const CalendarLink kFake = {FakeCalendar::showHighlight, FakeCalendar::move,
                            FakeCalendar::highlightedDay, FakeCalendar::monthLength};

TEST_F(NumberEntry, CalendarTakesArrowsFromKeysMouseAndCapitals) {
  FakeCalendar::reset(15, 30);
  // The capitals H, P, M and K have the codes 72, 80, 77 and 75, the same as the arrows. The last
  // mouse move, 30 units, is too short and must add no thirteenth move. Each group of four returns
  // to its start: 15, 8, 15, 16, 15.
  feed(
      "Up Down Right Left \"HPMK\" mouse 0 -31 mouse 0 31 mouse 31 0 mouse -31 0 mouse 30 0 "
      "Enter");
  int value = kUntouched;
  EXPECT_EQ(enterNumber(window_, 0, kInnerColumn, 2, value, 15, &kFake), kEntryDone);
  EXPECT_EQ(FakeCalendar::moves,
            (std::vector<int>{72, 80, 77, 75, 72, 80, 77, 75, 72, 80, 77, 75}));
  EXPECT_EQ(FakeCalendar::highlights, 1) << "the highlight is shown once, at the start";
  EXPECT_EQ(value, 15);
}

struct CalendarCase {
  const char* name;
  const char* keys;
  // Chosen apart from the default, which is 10 in each case, to tell a day taken from the calendar
  // from the default.
  int startDay;
  int value;
  const char* field;
};

TEST_F(NumberEntry, CalendarEnterTakesWhatTheFieldShows) {
  // The calendar's day counts only after an arrow: with day 20 highlighted, Enter alone gives 10.
  // Days from the calendar are right-aligned (" 6"), typed digits start at the left ("4 "). The
  // last action wins: a digit after an arrow replaces the day, and an arrow after a digit replaces
  // the digit.
  const CalendarCase cases[] = {
      {"Enter without arrows keeps the default", "Enter", 20, 10, "10"},
      {"two days later", "Right Right Enter", 9, 11, "11"},
      {"a one-digit day is right-aligned", "Left Enter", 7, 6, " 6"},
      {"into the next month", "Right Right Enter", 29, 1, " 1"},
      {"a digit after an arrow starts afresh", "Right \"4\" Enter", 9, 4, "4 "},
      {"an arrow drops the digits typed before it", "\"3\" Right Enter", 9, 10, "10"},
      {"other keys keep the arrow's day", "Right \"x\" Home Enter", 9, 10, "10"},
      {"Backspace after an arrow has nothing to erase", "Right Backspace Enter", 9, 10, "10"},
  };
  for (const CalendarCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeCalendar::reset(c.startDay, 30);
    feed(c.keys);
    int value = kUntouched;
    EXPECT_EQ(enterNumber(window_, 0, kInnerColumn, 2, value, 10, &kFake), kEntryDone);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(field(2), c.field);
    EXPECT_TRUE(backend_->exhausted());
  }
}

TEST_F(NumberEntry, CalendarPutsTheCursorBackOnTheField) {
  FakeCalendar::reset(9, 30);
  // The first dump follows showHighlight(), the second move(); both functions put the cursor at 0,
  // 0.
  feed("dump " + (dumps_ / "start") + " Right dump " + (dumps_ / "moved") + " Esc");
  int value = kUntouched;
  EXPECT_EQ(enterNumber(window_, 0, kInnerColumn, 2, value, 9, &kFake), kEntryEscaped);
  EXPECT_EQ(value, kUntouched);
  for (const char* name : {"start", "moved"}) {
    const ScreenDump dump = ScreenDump::load(dumps_ / name);
    ASSERT_TRUE(dump.complete()) << name;
    EXPECT_EQ(dump.cursorRow, kFieldRow) << name;
    EXPECT_EQ(dump.cursorColumn, kFieldColumn) << name;
    EXPECT_EQ(dump.attribute(kFieldRow, kFieldColumn), 0x6F) << name;
  }
}

struct CalendarRangeCase {
  const char* name;
  const char* keys;
  // `length` is the month the calendar starts with, `maximum` the bound passed to the call, which
  // gives way to the month's length.
  int startDay, length, maximum;
  std::optional<int> result;
};

TEST_F(NumberEntry, CalendarRangeIsTheMonthShownWhenTheEntryEnds) {
  // With a maximum of 28, day 29 is accepted because the month has 30 days. In the third case 31
  // is refused first; Right then leads from day 30 into a month of 31 days, where the same 31 is
  // accepted. The bound is therefore read anew for each entry.
  const CalendarRangeCase cases[] = {
      {"31 in a 30-day month", "\"31\" Enter \"30\" Enter", 30, 30, 31, 30},
      {"the maximum does not count", "\"29\" Enter", 10, 30, 28, 29},
      {"the month changed by an arrow", "\"31\" Enter Right \"31\" Enter", 30, 30, 31, 31},
      {"Enter on the highlighted day", "Right Right Enter", 29, 30, 30, 1},
  };
  for (const CalendarRangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The moves of the case before may have changed the month, so day and length are both set
    // again.
    FakeCalendar::reset(c.startDay, c.length);
    feed(c.keys);
    int value = kUntouched;
    EXPECT_EQ(
        enterNumberInRange(window_, 0, kInnerColumn, 2, value, 1, c.maximum, c.startDay, &kFake),
        c.result);
    EXPECT_TRUE(backend_->exhausted());
  }
}

}  // namespace
}  // namespace textui
