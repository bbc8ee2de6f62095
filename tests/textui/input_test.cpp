#include <gtest/gtest.h>

#include "tests/textui/toolkit_fixture.h"

namespace textui {
namespace {

using testing::script;
using testing::ToolkitTest;
using Input = ToolkitTest;

struct KeyCase {
  const char* events;
  bool withMotion;
  int key;
  bool extended;
};

TEST_F(Input, ReadKeyMergesMouseAndKeyboard) {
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
    testing::resetToolkit();
    script(c.events);
    extendedKey = !c.extended;
    int key = 0;
    EXPECT_EQ(readKey(key, c.withMotion), c.key);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(extendedKey, c.extended);
  }
}

TEST_F(Input, EnterAfterAMouseArrowIsAnOrdinaryKey) {
  script("mouse 0 31 click-left");
  int key = 0;
  EXPECT_EQ(readKey(key, true), 80);
  EXPECT_TRUE(extendedKey);
  EXPECT_EQ(readKey(key, true), 13);
  EXPECT_FALSE(extendedKey);
}

TEST_F(Input, MotionSumsStartAfreshWithEveryCall) {
  script("mouse 20 0 \"a\" mouse 20 0 \"b\"");
  int key = 0;
  EXPECT_EQ(readKey(key, true), 'a');
  EXPECT_EQ(readKey(key, true), 'b');
}

TEST_F(Input, EventsCombiningSeveralBitsGiveNothing) {
  script("\"q\"");
  platform::mouse::feedMickeys(50, 0);  // motion is there to be read
  mouseEventHandler(kMouseMoved | kLeftReleased, 1, 100, 100);
  int key = 0;
  EXPECT_EQ(readKey(key, true), 'q');
  mouseEventHandler(kLeftReleased | kRightReleased, 0, 0, 0);
  script("\"r\"");
  EXPECT_EQ(readKey(key, true), 'r');
}

TEST_F(Input, HandlerRecordsTheEvent) {
  mouseEventHandler(kRightReleased, 2, 160, 88);
  EXPECT_EQ(mouseEvent.mask, kRightReleased);
  EXPECT_EQ(mouseEvent.buttons, 2);
  EXPECT_EQ(mouseEvent.x, 160);
  EXPECT_EQ(mouseEvent.y, 88);
}

TEST_F(Input, WithoutAMouseOnlyTheKeyboardCounts) {
  platform::mouse::setPresent(false);
  startMouse(kMouseMoved | kLeftReleased | kRightReleased);
  script("mouse 50 0 click-left click-right \"q\"");
  int key = 0;
  EXPECT_EQ(readKey(key, true), 'q');
  EXPECT_FALSE(extendedKey);
}

TEST_F(Input, StartMouseSetsTheSpeedAndMaskZeroStopsEvents) {
  startMouse(kMouseMoved | kLeftReleased);
  EXPECT_EQ(platform::mouse::horizontalSpeed(), 48);
  EXPECT_EQ(platform::mouse::verticalSpeed(), 48);
  platform::mouse::feedButtonRelease(0);
  EXPECT_EQ(mouseEvent.mask, kLeftReleased);
  platform::mouse::feedButtonRelease(1);  // not asked for
  EXPECT_EQ(mouseEvent.mask, kLeftReleased);

  startMouse(0);
  EXPECT_EQ(mouseEvent.mask, 0);
  platform::mouse::feedButtonRelease(0);
  platform::mouse::feedMickeys(50, 0);
  EXPECT_EQ(mouseEvent.mask, 0);
  setMouseSpeed(8, 16);
  EXPECT_EQ(platform::mouse::horizontalSpeed(), 8);
  EXPECT_EQ(platform::mouse::verticalSpeed(), 16);
}

}  // namespace
}  // namespace textui
