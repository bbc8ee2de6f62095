/*
 * Drives the window calls on an in-memory text screen and checks the resulting cells, cursor and
 * window records. Tests with fixed layouts compare rows, attributes and return values with
 * literals. Tests that overlap windows also keep a StackModel beside the real stack: the test
 * makes a call, reports it to the model through opened, raised, drawn or closed, and check then
 * compares the two. The model reads its pictures from the screen itself, so a picture has to be
 * taken while its window is on top. Screen and window table are shared by the whole program, so
 * loops that need a fresh window for each case reset the toolkit first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "tests/textui/toolkit_fixture.h"

namespace textui {
namespace {

using platform::TextCell;
using testing::paintPattern;
using testing::rowText;
using testing::ToolkitTest;

using Cells = std::array<TextCell, platform::kTextCells>;

platform::TextScreen& screen() { return platform::textScreen(); }

// What the windows should look like: the background before any opened, each window's own
// picture (taken while it was on top) and their order from the bottom up. The screen must
// always be the background with the pictures painted over it in order.
class StackModel {
 public:
  // Copies the screen as it stands, so a model has to be built after the pattern is painted and
  // before the first window opens.
  StackModel() : background_(screen().cells) {}

  // Call it after the window's first text is written, because the picture is taken here and not
  // updated by later writes.
  void opened(int w) {
    order_.push_back(w);
    drawn(w);
  }
  // The window is on top and was drawn in: its picture is what the screen shows now.
  void drawn(int w) {
    // The rectangle comes from the window's record and includes its frame; both corners are
    // inclusive. A window at 3,5 to 12,40 gives 10 rows of 36 cells.
    const WindowRecord& r = windowTable()[w];
    pictures_[w] = saveRegion(r.top, r.left, r.bottom, r.right);
  }
  // Only the order changes: raising a window repaints the same contents, so its picture stays
  // valid. The handle must be in order_, since erasing the end iterator is undefined.
  void raised(int w) {
    order_.erase(std::find(order_.begin(), order_.end(), w));
    order_.push_back(w);
  }
  // The picture goes too, because the handle can be given to a later window with another
  // rectangle.
  void closed(int w) {
    order_.erase(std::find(order_.begin(), order_.end(), w));
    pictures_.erase(w);
  }
  const std::vector<int>& order() const { return order_; }
  const Cells& background() const { return background_; }

  // The screen with the windows of order_[0, count) painted.
  Cells composite(std::size_t count) const {
    // Paints from the bottom up, so where windows overlap the later one in order_ wins. A count of
    // 0 gives the bare background, and count must not exceed the number of open windows.
    Cells cells = background_;
    for (std::size_t i = 0; i < count; ++i) {
      const WindowRecord& r = windowTable()[order_[i]];
      const std::vector<TextCell>& picture = pictures_.at(order_[i]);
      // Pictures are stored row by row at the window's own width, while the screen has 80 cells a
      // row. For a window at 3,5 to 12,40, screen cell 4,7 comes from picture index 1 * 36 + 2 =
      // 38.
      const int width = r.right - r.left + 1;
      for (int row = r.top; row <= r.bottom; ++row)
        for (int column = r.left; column <= r.right; ++column)
          cells[row * 80 + column] = picture[(row - r.top) * width + (column - r.left)];
    }
    return cells;
  }

  // The screen, the chain of links and every window's saved cells agree with the model.
  void check() const {
    // A failed ASSERT leaves only this method, not the test that called it, so a caller that loops
    // has to look for a fatal failure itself.
    ASSERT_EQ(openWindowCount(), static_cast<int>(order_.size()));
    ASSERT_EQ(currentWindow(), order_.empty() ? -1 : order_.back());
    for (std::size_t i = 0; i < order_.size(); ++i) {
      const WindowRecord& r = windowTable()[order_[i]];
      ASSERT_TRUE(r.inUse);
      // The links run both ways and end in -1. With the order 0, 2, 1 from the bottom, window 2
      // has 0 below it and 1 above it.
      ASSERT_EQ(r.below, i == 0 ? -1 : order_[i - 1]) << "window " << order_[i];
      ASSERT_EQ(r.above, i + 1 == order_.size() ? -1 : order_[i + 1]) << "window " << order_[i];
      // Its saved cells: the screen without it and the windows above it.
      const Cells under = composite(i);
      // Saved cells must follow changes lower in the stack. Once the middle of three windows is
      // closed, the third one's saved cells have to show the first window and the background, with
      // no trace of the second, or closing the third would bring the second back.
      const int width = r.right - r.left + 1;
      for (int row = r.top; row <= r.bottom; ++row)
        for (int column = r.left; column <= r.right; ++column)
          ASSERT_EQ(r.savedUnder[(row - r.top) * width + (column - r.left)],
                    under[row * 80 + column])
              << "under window " << order_[i] << " at " << row << "," << column;
    }
    // Compared last and over the whole screen, so that damage outside the windows shows as well.
    const Cells expected = composite(order_.size());
    for (int i = 0; i < platform::kTextCells; ++i)
      ASSERT_EQ(screen().cells[i], expected[i]) << "screen at " << i / 80 << "," << i % 80;
  }

 private:
  Cells background_;
  std::vector<int> order_;
  std::map<int, std::vector<TextCell>> pictures_;
};

// Puts the pattern behind the windows, so that a wrongly restored cell differs from what belongs
// there.
class Windows : public ToolkitTest {
 protected:
  void SetUp() override {
    // The base resets the screen, so the pattern has to be painted after it.
    ToolkitTest::SetUp();
    paintPattern();
  }
  // A window in its own colours with a line of text in it, so that each picture differs.
  int openFilled(StackModel& model, int top, int left, int bottom, int right, int style,
                 int colour) {
    // The first colour is for the text and the second for the frame, one apart so that a mix-up of
    // the two shows in the pictures.
    setWindowColors(colour, colour + 1);
    const int w = openWindow(top, left, bottom, right, style);
    // An ASSERT cannot be used in a function that returns a value, so a failed open is only
    // recorded here.
    EXPECT_NE(w, -1);
    // Handle 0 writes "window A", handle 1 "window B". In a narrow window the text wraps or
    // scrolls, which does no harm because the picture is taken afterwards.
    windowWrite(w, std::string("window ") + static_cast<char>('A' + w));
    model.opened(w);
    return w;
  }
};

TEST_F(Windows, OpenFillsClearsAndFramesTheRectangle) {
  setWindowColors(0x17, 0x1B);
  const int w = openWindow(4, 10, 8, 30, kSingleFrame);
  ASSERT_EQ(w, 0);
  // The frame takes one cell on each side: rows 4 to 8 leave inner rows 5 to 7, numbered 0 to 2,
  // and columns 10 to 30 leave 19 inner columns, numbered 0 to 18.
  const WindowRecord& r = windowTable()[w];
  EXPECT_EQ(r.textAttribute, 0x17);
  EXPECT_EQ(r.borderAttribute, 0x1B);
  EXPECT_EQ(r.hasBorder, 1);
  EXPECT_EQ(r.scrollBottom, 2);
  EXPECT_EQ(windowLastRow(w), 2);
  EXPECT_EQ(windowLastColumn(w), 18);
  // The codes are the PC character set's line-drawing characters: corner, 19 horizontal pieces,
  // corner, 21 cells in all.
  EXPECT_EQ(rowText(4, 10, 30), "\xDA" + std::string(19, '\xC4') + "\xBF");
  EXPECT_EQ(rowText(6, 10, 30), "\xB3" + std::string(19, ' ') + "\xB3");
  EXPECT_EQ(screen().at(6, 11).attribute, 0x17);
  EXPECT_EQ(screen().at(6, 10).attribute, 0x1B);
  EXPECT_EQ(screen().cursorRow, 5);  // inner 0,0
  EXPECT_EQ(screen().cursorColumn, 11);

  // Without a frame the inner area is the whole rectangle, so columns 0 to 9 give a last column of
  // 9.
  const int bare = openWindow(10, 0, 12, 9, 0);
  EXPECT_EQ(windowTable()[bare].hasBorder, 0);
  EXPECT_EQ(windowLastRow(bare), 2);
  EXPECT_EQ(windowLastColumn(bare), 9);
  EXPECT_EQ(rowText(10, 0, 9), std::string(10, ' '));
}

// The three rectangles share rows 9 to 12 of columns 35 to 40, so closing the second has to
// correct cells that the third has saved.
TEST_F(Windows, ClosingTheMiddleOfThreeKeepsTheOthersAndRestoresTheRest) {
  StackModel model;
  const int first = openFilled(model, 3, 5, 12, 40, kSingleFrame, 0x17);
  const int second = openFilled(model, 6, 20, 16, 60, kDoubleFrame, 0x27);
  const int third = openFilled(model, 9, 35, 20, 75, 2, 0x37);
  model.check();
  ASSERT_EQ(closeWindow(second), 0);
  model.closed(second);
  model.check();
  EXPECT_EQ(closeWindow(third), 0);
  model.closed(third);
  EXPECT_EQ(closeWindow(first), 0);
  model.closed(first);
  model.check();
  EXPECT_EQ(screen().cells, model.background());
  EXPECT_EQ(screen().cursorRow, 0);
  EXPECT_EQ(screen().cursorColumn, 0);
}

TEST_F(Windows, RaisingTheBottomOfThreeRepaintsItOnTop) {
  StackModel model;
  const int first = openFilled(model, 3, 5, 12, 40, kSingleFrame, 0x17);
  const int second = openFilled(model, 6, 20, 16, 60, kDoubleFrame, 0x27);
  const int third = openFilled(model, 9, 35, 20, 75, 0, 0x37);
  // Moving the cursor raises the window but writes no cell, so the model hears of the raise and
  // keeps the old picture.
  windowSetCursor(first, 1, 2);
  EXPECT_EQ(bringWindowToFront(first), 1);  // already on top after windowSetCursor
  model.raised(first);
  model.check();
  // Top row, plus one for the frame, plus the inner row; the column is built the same way.
  EXPECT_EQ(screen().cursorRow, 3 + 1 + 1);
  EXPECT_EQ(screen().cursorColumn, 5 + 1 + 2);
  EXPECT_EQ(windowTable()[first].below, third);
  EXPECT_EQ(windowTable()[second].below, -1);

  // The order is now second, third, first, so this closes the middle window, then the top one,
  // then the last one left.
  for (const int w : {third, first, second}) {
    EXPECT_EQ(closeWindow(w), 0);
    model.closed(w);
    model.check();
  }
  EXPECT_EQ(screen().cells, model.background());
}

// Random steps reach overlaps and orders the fixed layouts don't. The trace names the seed, so a
// failing sequence can be run again.
TEST_F(Windows, RandomOpensClosesRaisesAndWritesKeepTheStack) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // SetUp runs once for the whole test, so each seed has to clear the screen and the table
    // itself, before the model copies the background.
    testing::resetToolkit();
    paintPattern();
    std::mt19937 random(seed);
    auto pick = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    StackModel model;
    for (int step = 0; step < 60; ++step) {
      // With windows open, 0 to 3 opens, 4 and 5 close, 6 and 7 raise, and 8 and 9 write. An empty
      // stack always opens. When the table is full, 0 to 3 fall through to the close branch, so an
      // open is never tried without a free slot.
      const int action = pick(0, 9);
      const auto& order = model.order();
      if (order.empty() || (action < 4 && order.size() < kWindowCount)) {
        // Rectangles are at least 3 by 3, which leaves one inner cell inside a frame, and they end
        // on the last row and column at the latest.
        const int top = pick(0, 20), left = pick(0, 70);
        const int bottom = pick(top + 2, 24), right = pick(left + 2, 79);
        openFilled(model, top, left, bottom, right, pick(0, 5), pick(1, 0x7E));
      } else if (action < 6) {
        // The handle is copied out of the order before the model erases its entry.
        const int w = order[pick(0, static_cast<int>(order.size()) - 1)];
        ASSERT_EQ(closeWindow(w), 0);
        model.closed(w);
      } else if (action < 8) {
        const int w = order[pick(0, static_cast<int>(order.size()) - 1)];
        ASSERT_EQ(bringWindowToFront(w), 1);
        model.raised(w);
      } else {
        const int w = order[pick(0, static_cast<int>(order.size()) - 1)];
        // The position can lie outside a small window and the line feed can scroll it. The model
        // needs no rule for either, as it takes a new picture from the screen.
        windowWriteAt(w, pick(0, 3), pick(0, 5), "written\nagain");
        model.raised(w);
        model.drawn(w);
      }
      model.check();
      // Stops at the first mismatch; later steps would only repeat it.
      if (::testing::Test::HasFatalFailure()) return;
    }
    // Closes the rest in random order, so windows also leave from the bottom and the middle of the
    // stack.
    while (!model.order().empty()) {
      const int w = model.order()[pick(0, static_cast<int>(model.order().size()) - 1)];
      ASSERT_EQ(closeWindow(w), 0);
      model.closed(w);
      model.check();
      if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_EQ(screen().cells, model.background());
  }
}

// Handles are given out from 0 upwards, so the newest window's handle is kWindowCount - 1. Both
// ways of opening must then return -1 and leave the top window and the cells alone.
TEST_F(Windows, TwentyFiveAtMostAndAFailedOpenChangesNothing) {
  for (int i = 0; i < kWindowCount; ++i) ASSERT_EQ(openWindow(i, i, i + 3, i + 20, 1), i);
  const Cells before = screen().cells;
  EXPECT_EQ(openWindow(0, 0, 5, 5, 1), -1);
  EXPECT_EQ(openShadowedWindow(0, 0, 5, 5, 1), -1);
  EXPECT_EQ(currentWindow(), kWindowCount - 1);
  EXPECT_EQ(openWindowCount(), kWindowCount);
  EXPECT_EQ(screen().cells, before);

  // The lowest free handle is taken again.
  EXPECT_EQ(closeWindow(7), 0);
  EXPECT_EQ(openWindow(0, 0, 5, 5, 1), 7);
}

TEST_F(Windows, OperationsOnAHandleThatIsNotOpenAreRefused) {
  // Handle 0 is a valid slot number here, but no window is open yet.
  EXPECT_EQ(closeWindow(0), -1);
  EXPECT_EQ(bringWindowToFront(0), -1);
  const int w = openWindow(2, 2, 6, 20, 1);
  const Cells before = screen().cells;
  // One below the range, a free slot within it, the first number past the table, and one far
  // beyond.
  for (const int bad : {-1, w + 1, kWindowCount, 99}) {
    EXPECT_EQ(closeWindow(bad), -1) << bad;
    EXPECT_EQ(bringWindowToFront(bad), -1) << bad;
    EXPECT_EQ(windowWrite(bad, "x"), -1) << bad;
    EXPECT_EQ(windowSetBorder(bad, 2), -1) << bad;
  }
  EXPECT_EQ(screen().cells, before);
  EXPECT_EQ(openWindowCount(), 1);
}

TEST_F(Windows, ShadowGreysTheStripsRightAndBelowAndGoesAway) {
  const Cells before = screen().cells;
  setWindowColors(0x70, 0x6E);
  const int w = openShadowedWindow(5, 10, 9, 30, kDoubleFrame);
  ASSERT_NE(w, -1);
  // A shaded cell keeps the character that was there and changes only its colour, to 0x07.
  auto shaded = [&](int row, int column) {
    return screen().at(row, column) == TextCell{before[row * 80 + column].character, 0x07};
  };
  // The shadow lies one row down and two columns to the right: columns 31 and 32 beside the
  // window, and row 10 from column 12 below it.
  for (int row = 6; row <= 10; ++row)
    for (const int column : {31, 32}) EXPECT_TRUE(shaded(row, column)) << row << "," << column;
  for (int column = 12; column <= 30; ++column) EXPECT_TRUE(shaded(10, column)) << column;
  // Corners the shadow leaves out.
  for (const auto& [row, column] : {std::pair{5, 31}, {5, 32}, {10, 10}, {10, 11}, {11, 31}})
    EXPECT_EQ(screen().at(row, column), before[row * 80 + column]) << row << "," << column;

  closeShadowedWindow(w);
  EXPECT_EQ(screen().cells, before);
  EXPECT_EQ(openWindowCount(), 0);
}

// The window ends at column 78, so only column 79 is left for the shadow. Cells lie in one
// row-by-row array: a second shadow column in row 21 would be cell 21 * 80 + 80 = 1760, which is
// column 0 of row 22. Row 24 is the last one, so nothing is shaded below.
TEST_F(Windows, ShadowAtTheScreenEdgeStaysOnTheScreen) {
  const Cells before = screen().cells;
  const int w = openShadowedWindow(20, 60, 24, 78, kSingleFrame);
  for (int row = 21; row <= 24; ++row) EXPECT_EQ(screen().at(row, 79).attribute, 0x07);
  for (int row = 21; row <= 24; ++row)
    EXPECT_EQ(screen().at(row, 0), before[row * 80]) << "spilled into row " << row;
  closeShadowedWindow(w);
  EXPECT_EQ(screen().cells, before);
}

// The second window lies over part of the first one's shadow, columns 41 and 42 of rows 6 to 11.
// Closing it first has to bring that shadow back before the first window's own close removes it.
TEST_F(Windows, ShadowsComeOffInReverseOrder) {
  const Cells before = screen().cells;
  const int first = openShadowedWindow(3, 3, 10, 40, kDoubleFrame);
  const int second = openShadowedWindow(6, 20, 14, 60, kSingleFrame);
  closeShadowedWindow(second);
  closeShadowedWindow(first);
  EXPECT_EQ(screen().cells, before);
}

// One write into an empty region of 2 rows by 10 columns.
struct WriteCase {
  int length;        // characters of "ABC..." written
  const char* row0;  // the inner rows afterwards
  const char* row1;
  int cursorRow, cursorColumn;
};

TEST_F(Windows, WritingWrapsAndScrollsTheRegion) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Filling a row moves the cursor on at once, without waiting for another character: 10 letters
  // leave it at 1,0. In the same way the 20th letter scrolls the region, so K to T move to the
  // upper row and the lower one is blank.
  const WriteCase cases[] = {
      {9, "ABCDEFGHI ", "          ", 0, 9},  {10, "ABCDEFGHIJ", "          ", 1, 0},
      {15, "ABCDEFGHIJ", "KLMNO     ", 1, 5}, {20, "KLMNOPQRST", "          ", 1, 0},
      {30, "UVWXYZ0123", "          ", 1, 0},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.length);
    testing::resetToolkit();
    setWindowColors(0x1F, 0x1E);
    const int w = openWindow(5, 5, 8, 16, kSingleFrame);  // inner 2 rows of 10 columns
    EXPECT_EQ(windowWrite(w, alphabet.substr(0, c.length)), 0);
    EXPECT_EQ(rowText(6, 6, 15), c.row0);
    EXPECT_EQ(rowText(7, 6, 15), c.row1);
    // The last inner cell must have the text colour even when scrolling has just blanked its row.
    EXPECT_EQ(screen().at(7, 15).attribute, 0x1F);
    EXPECT_EQ(rowText(5, 5, 16), "\xDA" + std::string(10, '\xC4') + "\xBF") << "frame kept";
    EXPECT_EQ(rowText(8, 5, 5), "\xC0");
    EXPECT_EQ(windowTable()[w].cursorRow, c.cursorRow);
    EXPECT_EQ(windowTable()[w].cursorColumn, c.cursorColumn);
    // The record holds the inner position; the screen cursor adds the window's corner, 5, and the
    // frame, 1.
    EXPECT_EQ(screen().cursorRow, 6 + c.cursorRow);
    EXPECT_EQ(screen().cursorColumn, 6 + c.cursorColumn);
  }
}

// Inner columns before and after a single tab.
struct TabCase {
  int from, to;
};

// A tab adds eight to the column and does not look for a multiple of eight: 2 goes to 10. From 3
// it would reach 11, past the last column, so the cursor returns to column 0 of the same row.
TEST_F(Windows, TabsMoveEightColumnsOrBackToTheRowStart) {
  const int w = openWindow(2, 0, 6, 12, kSingleFrame);  // last inner column 10
  ASSERT_EQ(windowLastColumn(w), 10);
  for (const TabCase c : {TabCase{0, 8}, TabCase{2, 10}, TabCase{3, 0}, TabCase{10, 0}}) {
    windowSetCursor(w, 1, c.from);
    windowWrite(w, "\t");
    EXPECT_EQ(windowTable()[w].cursorColumn, c.to) << c.from;
    EXPECT_EQ(windowTable()[w].cursorRow, 1);
    EXPECT_EQ(screen().cursorColumn, 1 + c.to);
  }
  EXPECT_EQ(rowText(4, 1, 11), std::string(11, ' ')) << "tabs write nothing";
}

TEST_F(Windows, ControlCharacters) {
  const int w = openWindow(2, 0, 6, 12, kSingleFrame);
  windowWrite(w, "ab\rc\ndef\x0Bg");
  // The carriage return goes back to column 0 without clearing, so c replaces a and b stays.
  EXPECT_EQ(rowText(3, 1, 3), "cb ");
  EXPECT_EQ(rowText(4, 1, 5), "def\x0Bg");  // a vertical tab is shown like any character
  // A form feed blanks the region and puts the cursor at 0,0.
  windowWrite(w, "\f");
  EXPECT_EQ(rowText(3, 1, 11), std::string(11, ' '));
  EXPECT_EQ(rowText(4, 1, 11), std::string(11, ' '));
  EXPECT_EQ(windowTable()[w].cursorRow, 0);
  EXPECT_EQ(windowTable()[w].cursorColumn, 0);

  // A line feed on the last row scrolls the region up.
  windowWriteAt(w, 0, 0, "top\n\n\nbottom\n");
  // There are three inner rows. The third line feed finds the cursor on the last one and scrolls
  // "top" away, "bottom" is written on the last row, and its own line feed moves it up to the
  // middle.
  EXPECT_EQ(rowText(3, 1, 3), "   ");
  EXPECT_EQ(rowText(4, 1, 6), "bottom");
  EXPECT_EQ(rowText(5, 1, 6), "      ");
  EXPECT_EQ(windowTable()[w].cursorRow, 2);
}

TEST_F(Windows, ScrollingUpAndDownStaysInsideTheFrame) {
  setWindowColors(0x1F, 0x1E);
  const int w = openWindow(2, 0, 6, 12, kSingleFrame);
  windowWrite(w, "one\ntwo\nthree");
  // Down by one gives blank, "one", "two", and "three" is lost. Up by two then leaves "two" on the
  // first row with two blank rows under it.
  windowScroll(w, kScrollDown, 1);
  EXPECT_EQ(rowText(3, 0, 6), "\xB3      ");
  EXPECT_EQ(rowText(4, 1, 3), "one");
  EXPECT_EQ(rowText(5, 1, 3), "two");
  windowScroll(w, kScrollUp, 2);
  EXPECT_EQ(rowText(3, 1, 3), "two");
  EXPECT_EQ(rowText(4, 1, 3), "   ");
  EXPECT_EQ(screen().at(4, 1).attribute, 0x1F);
  EXPECT_EQ(rowText(2, 0, 12), "\xDA" + std::string(11, '\xC4') + "\xBF");
  EXPECT_EQ(rowText(6, 0, 0), "\xC0");
  // A count of 0 blanks the whole region.
  windowScroll(w, kScrollUp, 0);
  EXPECT_EQ(rowText(3, 1, 11), std::string(11, ' '));
}

// The position asked for and the inner position expected.
struct CursorCase {
  int style;
  int row, column;
  int innerRow, innerColumn;
};

// The window is 6 rows by 22 columns, so the last inner position is 3,19 with a frame and 5,21
// without. Row and column are limited separately: 6,3 becomes 5,3.
TEST_F(Windows, SetCursorStopsAtTheLastInnerRowAndColumn) {
  const CursorCase cases[] = {
      {kSingleFrame, 99, 99, 3, 19},
      {kSingleFrame, 3, 19, 3, 19},
      {kSingleFrame, 4, 20, 3, 19},
      {kSingleFrame, 1, 2, 1, 2},
      {0, 99, 99, 5, 21},
      {0, 5, 21, 5, 21},
      {0, 6, 3, 5, 3},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.style << " " << c.row << "," << c.column);
    testing::resetToolkit();
    const int w = openWindow(10, 30, 15, 51, c.style);
    windowSetCursor(w, c.row, c.column);
    EXPECT_EQ(windowTable()[w].cursorRow, c.innerRow);
    EXPECT_EQ(windowTable()[w].cursorColumn, c.innerColumn);
    const int frame = c.style != 0 ? 1 : 0;
    EXPECT_EQ(screen().cursorRow, 10 + frame + c.innerRow);
    EXPECT_EQ(screen().cursorColumn, 30 + frame + c.innerColumn);
  }
}

// The screen column where the title's first letter should stand.
struct TitleCase {
  int position;
  int column;
};

// The frame is 21 cells wide from column 10. "Title" centred leaves 16 cells, 8 on each side, so
// it starts at 18. On the left it starts two cells in from the corner; on the right it ends at
// column 27.
TEST_F(Windows, TitlesAndFootersOnTheFrame) {
  setWindowColors(0x70, 0x6E);
  const int w = openWindow(4, 10, 9, 30, kDoubleFrame);
  for (const TitleCase c :
       {TitleCase{kTitleCentred, 18}, TitleCase{kTitleLeft, 12}, TitleCase{kTitleRight, 23}}) {
    SCOPED_TRACE(c.position);
    // Draws the plain line again over the previous case's text. The right title starts at 23, and
    // the check of its left neighbour needs column 22, where the centred title had its last
    // letter.
    windowSetBorder(w, kDoubleFrame);
    windowTitle(w, "Title", c.position);
    EXPECT_EQ(rowText(4, c.column, c.column + 4), "Title");
    EXPECT_EQ(rowText(4, c.column - 1, c.column - 1), "\xCD");
    EXPECT_EQ(rowText(4, c.column + 5, c.column + 5), "\xCD");
    EXPECT_EQ(screen().at(4, c.column).attribute, 0x6E);
    EXPECT_FALSE(screen().cursorVisible()) << "cursor parked off the screen";
    windowFooter(w, "Foot", c.position);
    // "Foot" is one letter shorter: centred, 17 spare cells halve to 8, which is again column 18,
    // and on the right it starts at 24 to end at 27.
    const int footColumn = c.position == kTitleCentred ? 18 : c.position == kTitleLeft ? 12 : 24;
    EXPECT_EQ(rowText(9, footColumn, footColumn + 3), "Foot");
  }

  // With no frame there is no line to write on, so the title and footer calls must leave the cells
  // as they are and a border cannot be added afterwards.
  const int bare = openWindow(12, 10, 16, 30, 0);
  const Cells before = screen().cells;
  windowTitle(bare, "Title", kTitleCentred);
  windowFooter(bare, "Foot", kTitleLeft);
  EXPECT_EQ(windowSetBorder(bare, kSingleFrame), -1);
  EXPECT_EQ(screen().cells, before);
}

TEST_F(Windows, DividerJoinsTheFrameAndBorderRedraws) {
  setWindowColors(0x70, 0x6E);
  const int w = openWindow(4, 10, 9, 30, kDoubleFrame);
  // Inner row 2 is screen row 4 + 1 + 2 = 7. The end pieces join the divider to the double sides.
  windowDivider(w, 2);
  EXPECT_EQ(rowText(7, 10, 30), "\xCC" + std::string(19, '\xCD') + "\xB9");
  EXPECT_EQ(screen().at(7, 10).attribute, 0x6E);
  EXPECT_EQ(windowSetBorder(w, kSingleFrame), 1);
  EXPECT_EQ(windowTable()[w].borderStyle, kSingleFrame);
  EXPECT_EQ(rowText(4, 10, 30), "\xDA" + std::string(19, '\xC4') + "\xBF");
  EXPECT_EQ(rowText(6, 30, 30), "\xB3");
}

// Handles are slots, not stack positions: a window with a higher handle than the top one is
// still open and can be written to.
TEST_F(Windows, WritingToAWindowWithAHigherHandleThanTheTopOne) {
  StackModel model;
  const int first = openFilled(model, 3, 5, 12, 40, kSingleFrame, 0x17);
  const int second = openFilled(model, 6, 20, 16, 60, kDoubleFrame, 0x27);
  // The top window now has handle 0 while handle 1 is still open below it.
  bringWindowToFront(first);
  model.raised(first);
  EXPECT_EQ(currentWindow(), first);
  EXPECT_EQ(windowWriteAt(second, 3, 0, "still open"), 0);
  model.raised(second);
  model.drawn(second);
  model.check();
  // Inner 3,0 of the second window is screen row 6 + 1 + 3 and column 20 + 1.
  EXPECT_EQ(rowText(10, 21, 30), "still open");
}

TEST_F(Windows, DrawingInACoveredWindowBringsItToTheFront) {
  StackModel model;
  const int first = openFilled(model, 3, 5, 12, 40, kSingleFrame, 0x17);
  openFilled(model, 6, 20, 16, 60, kDoubleFrame, 0x27);
  // Inner 6,20 is screen cell 10,26, which the second window covers, so the text shows only if the
  // first window was raised.
  windowWriteAt(first, 6, 20, "on top");
  model.raised(first);
  model.drawn(first);
  model.check();
  EXPECT_EQ(rowText(10, 26, 31), "on top");
}

}  // namespace
}  // namespace textui
