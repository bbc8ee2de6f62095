/*
 * Checks how readKey merges scripted mouse motion, button releases and typed keys into one stream
 * of key codes. Arrows come back as scan codes 72, 75, 77 and 80 with the extended flag set, while
 * the left and right buttons become plain 13 and 27. The handler keeps the last mouse event, and
 * startMouse chooses which events reach it.
 */
#include <gtest/gtest.h>

#include "tests/textui/toolkit_fixture.h"

namespace textui {
namespace {

using testing::script;
using testing::ToolkitTest;
using Input = ToolkitTest;

// `extended` is what tells a typed "H" from the Up arrow, since both give 72.
struct KeyCase {
  const char* events;
  bool withMotion;
  int key;
  bool extended;
};

TEST_F(Input, ReadKeyMergesMouseAndKeyboard) {
  // Motion has to exceed 30 in one direction: 30 gives no key, 31 does, and so does 20 followed by
  // 11.
  const KeyCase cases[] = {
      {"mouse 31 0", true, 77, true},
      {"mouse 30 0 \"q\"", true, 'q', false},
      {"mouse -31 0", true, 75, true},
      {"mouse -30 30 \"q\"", true, 'q', false},
      {"mouse 0 -31", true, 72, true},
      {"mouse 0 31", true, 80, true},
      {"mouse 40 -50", true, 77, true},  // horizontal first
      {"mouse -40 50", true, 75, true},
      {"mouse 20 0 mouse 11 0", true, 77, true},  // summed within the call
      {"mouse 0 -16 mouse 0 -15", true, 72, true},
      {"\"H\"", true, 72, false},
      {"Up", true, 72, true},
      {"F1", true, 59, true},
      {"click-left", true, 13, false},
      {"click-right", true, 27, false},
      {"click-middle \"q\"", true, 'q', false},
      {"mouse 0 40 click-right", false, 27, false},
      {"mouse 0 40 click-left", false, 13, false},
      {"mouse 0 40 \"q\"", false, 'q', false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.events);
    // Motion or a flag left by the previous case must not count in this one.
    testing::resetToolkit();
    // A key of the other kind first, so that the flag has to change.
    script(std::string(c.extended ? "\"x\" " : "Up ") + c.events);
    int key = 0;
    // Takes the extra first key, which leaves the flag opposite to the one expected next.
    readKey(key, false);
    ASSERT_EQ(lastKeyExtended(), !c.extended);
    EXPECT_EQ(readKey(key, c.withMotion), c.key);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(lastKeyExtended(), c.extended);
  }
}

TEST_F(Input, EnterAfterAMouseArrowIsAnOrdinaryKey) {
  script("mouse 0 31 click-left");
  int key = 0;
  EXPECT_EQ(readKey(key, true), 80);
  EXPECT_TRUE(lastKeyExtended());
  EXPECT_EQ(readKey(key, true), 13);
  EXPECT_FALSE(lastKeyExtended());
}

TEST_F(Input, MotionSumsStartAfreshWithEveryCall) {
  // Were the sums carried over, 20 and 20 would make 40 and return a Right arrow before "b".
  script("mouse 20 0 \"a\" mouse 20 0 \"b\"");
  int key = 0;
  EXPECT_EQ(readKey(key, true), 'a');
  EXPECT_EQ(readKey(key, true), 'b');
}

TEST_F(Input, EventsCombiningSeveralBitsGiveNothing) {
  script("\"q\"");
  platform::mouse::feedMickeys(50, 0);  // motion is there to be read
  // The 50 units waiting would suffice for an arrow, but a mask with two bits set matches no
  // single event.
  mouseEventHandler(kMouseMoved | kLeftReleased, 1, 100, 100);
  int key = 0;
  EXPECT_EQ(readKey(key, true), 'q');
  mouseEventHandler(kLeftReleased | kRightReleased, 0, 0, 0);
  script("\"r\"");
  EXPECT_EQ(readKey(key, true), 'r');
}

TEST_F(Input, HandlerRecordsTheEvent) {
  mouseEventHandler(kRightReleased, 2, 160, 88);
  EXPECT_EQ(lastMouseEvent().mask, kRightReleased);
  EXPECT_EQ(lastMouseEvent().buttons, 2);
  EXPECT_EQ(lastMouseEvent().x, 160);
  EXPECT_EQ(lastMouseEvent().y, 88);
}

TEST_F(Input, WithoutAMouseOnlyTheKeyboardCounts) {
  platform::mouse::setPresent(false);
  // Called after the mouse is declared absent, so that the start itself meets that condition.
  startMouse(kMouseMoved | kLeftReleased | kRightReleased);
  script("mouse 50 0 click-left click-right \"q\"");
  int key = 0;
  EXPECT_EQ(readKey(key, true), 'q');
  EXPECT_FALSE(lastKeyExtended());
}

TEST_F(Input, StartMouseSetsTheSpeedAndMaskZeroStopsEvents) {
  startMouse(kMouseMoved | kLeftReleased);
  EXPECT_EQ(platform::mouse::horizontalSpeed(), 48);
  EXPECT_EQ(platform::mouse::verticalSpeed(), 48);
  platform::mouse::feedButtonRelease(0);
  EXPECT_EQ(lastMouseEvent().mask, kLeftReleased);
  // Button 1 is the right one; its bit is missing from the mask, so the left release stays
  // recorded.
  platform::mouse::feedButtonRelease(1);  // not asked for
  EXPECT_EQ(lastMouseEvent().mask, kLeftReleased);

  // A zero mask also clears the recorded event, so the releases and motion that follow would show
  // up as a nonzero mask.
  startMouse(0);
  EXPECT_EQ(lastMouseEvent().mask, 0);
  platform::mouse::feedButtonRelease(0);
  platform::mouse::feedMickeys(50, 0);
  EXPECT_EQ(lastMouseEvent().mask, 0);
  setMouseSpeed(8, 16);
  EXPECT_EQ(platform::mouse::horizontalSpeed(), 8);
  EXPECT_EQ(platform::mouse::verticalSpeed(), 16);
}

}  // namespace
}  // namespace textui
