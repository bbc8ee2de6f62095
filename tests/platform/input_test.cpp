/*
 * Feeds keys, mouse motion, button releases and breaks into the shared input state and checks what
 * the reading side gets: key bytes, motion counts, the pointer position and handler calls. Because
 * that state outlives a test, the fixture empties the key queue, makes the mouse present and
 * resets it first. Mouse events go to a plain function that appends to a global list, which the
 * tests then inspect.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace platform {
namespace {

struct Recorded {
  int mask, buttons, x, y;
};
std::vector<Recorded> recorded;
void record(int mask, int buttons, int x, int y) { recorded.push_back({mask, buttons, x, y}); }

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    keyboard::clear();
    // Has to precede the reset, which fails without a mouse; an earlier test may have taken the
    // mouse away.
    mouse::setPresent(true);
    mouse::reset();
    recorded.clear();
  }
};

TEST_F(InputTest, ExtendedKeysArriveAsZeroThenScanCode) {
  keyboard::pushKey('H');
  keyboard::pushExtended(keyboard::scan::kUp);
  EXPECT_TRUE(keyboard::keyWaiting());
  EXPECT_EQ(keyboard::readByte(), 'H');
  EXPECT_EQ(keyboard::readByte(), 0);
  EXPECT_EQ(keyboard::readByte(), 72);
  EXPECT_FALSE(keyboard::keyWaiting());
}

TEST_F(InputTest, AltLetterScanCodes) {
  EXPECT_EQ(keyboard::scan::altLetter('Q'), 16);
  EXPECT_EQ(keyboard::scan::altLetter('e'), 18);
  EXPECT_EQ(keyboard::scan::altLetter('H'), 35);
  EXPECT_EQ(keyboard::scan::altLetter('X'), 45);
  EXPECT_EQ(keyboard::scan::altLetter('D'), 32);
  // Either case of a letter is accepted; a character that is no letter gives 0.
  EXPECT_EQ(keyboard::scan::altLetter('1'), 0);
}

TEST_F(InputTest, MotionCountsMickeysAndReachesTheHandlerWithItsMask) {
  mouse::installHandler(mouse::kMoved | mouse::kLeftReleased, record);
  mouse::feedMickeys(31, -5);
  mouse::feedButtonRelease(0);
  mouse::feedButtonRelease(1);  // not in the mask
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].mask, mouse::kMoved);
  EXPECT_EQ(recorded[1].mask, mouse::kLeftReleased);
  int dx = 0, dy = 0;
  // Reading hands over the counts and zeroes them, so the second read finds 0 and 0.
  mouse::readMotion(dx, dy);
  EXPECT_EQ(dx, 31);
  EXPECT_EQ(dy, -5);
  mouse::readMotion(dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

TEST_F(InputTest, CellMotionFollowsTheSpeedAndThePointerStaysInRange) {
  mouse::setSpeed(48, 48);
  mouse::setHorizontalRange(152, 440);
  mouse::setVerticalRange(88, 128);
  mouse::feedCellMotion(1, 0);
  int dx = 0, dy = 0;
  mouse::readMotion(dx, dy);
  EXPECT_EQ(dx, 48);
  // 200 cells lead far past the left and bottom edges, so the pointer stops at 152 and 128.
  mouse::feedCellMotion(-200, 200);
  int x = 0, y = 0;
  mouse::position(x, y);
  EXPECT_EQ(x, 152);
  EXPECT_EQ(y, 128);
}

TEST_F(InputTest, MotionCountsStopAtTheirLimitInsteadOfOverflowing) {
  constexpr int kLimit = mouse::kMotionLimit;
  struct Case {
    std::vector<int> moves;  // horizontal; the vertical ones go the other way
    int countX, countY;
  };
  // The limit applies after each move, not to the final sum: kLimit, 5, -1 ends at kLimit - 1,
  // because the 5 is dropped rather than remembered. INT_MIN + 1 is the lowest usable move, since
  // the loop also feeds its negation and -INT_MIN does not fit an int.
  for (const Case& c : {Case{{100000, -31}, 99969, -99969}, Case{{kLimit, 1}, kLimit, -kLimit},
                        Case{{kLimit, 5, -1}, kLimit - 1, -kLimit + 1},
                        Case{{-kLimit, -5, 10}, -kLimit + 10, kLimit - 10},
                        Case{{INT_MAX, INT_MAX, INT_MAX}, kLimit, -kLimit},
                        Case{{INT_MIN + 1, INT_MIN + 1}, -kLimit, kLimit}}) {
    mouse::reset();
    for (int move : c.moves) mouse::feedMickeys(move, -move);
    int dx = 0, dy = 0;
    mouse::readMotion(dx, dy);
    EXPECT_EQ(dx, c.countX) << c.moves.front();
    EXPECT_EQ(dy, c.countY) << c.moves.front();
  }
  // The last case moved left and down by huge amounts, which leaves the pointer in the bottom left
  // corner.
  int x = 0, y = 0;
  mouse::position(x, y);
  EXPECT_EQ(x, 0);  // the pointer itself stays within its range
  EXPECT_EQ(y, 199);
}

TEST_F(InputTest, NoMouseMeansNoEvents) {
  mouse::setPresent(false);
  EXPECT_FALSE(mouse::reset());
  // The mask takes in motion and all three releases, so an empty list cannot be the mask's doing.
  mouse::installHandler(
      mouse::kMoved | mouse::kLeftReleased | mouse::kRightReleased | mouse::kMiddleReleased,
      record);
  mouse::feedMickeys(100, 0);
  mouse::feedButtonRelease(0);
  EXPECT_TRUE(recorded.empty());
}

int breaks = 0;
void countBreak() { ++breaks; }

TEST_F(InputTest, BreakIsNoticedByTheKeyboardCheckAndClearsTheQueue) {
  breaks = 0;
  auto previous = keyboard::setBreakHandler(countBreak);
  keyboard::pushKey('a');
  keyboard::raiseBreak();
  // The check itself notices the break: it drops the queued 'a', runs the handler once and leaves
  // no break pending.
  EXPECT_FALSE(keyboard::keyWaiting());
  EXPECT_EQ(breaks, 1);
  EXPECT_FALSE(keyboard::breakPending());
  keyboard::setBreakHandler(previous);
}

}  // namespace
}  // namespace platform
