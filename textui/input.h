// The one input routine of the text dialogs: keyboard and mouse merged. Moving the mouse far
// enough gives an arrow key, releasing the left button Enter and the right button Esc. Without
// a mouse the keyboard alone drives everything. Also the thin layer over the mouse driver.
#pragma once

#include "platform/mouse.h"

namespace textui {

// An event the mouse driver reported.
struct MouseEvent {
  int mask = 0;
  int buttons = 0;
  int x = 0;
  int y = 0;
};

// The last event the mouse driver reported; mask 0 when none is pending.
const MouseEvent& lastMouseEvent();
// The pending event is taken: its mask becomes 0.
void clearMouseEvent();

// True when the last key readKey returned is a scan code (an extended key, or one made from
// mouse motion); false for an ordinary character.
bool lastKeyExtended();

// Event mask bits: the driver's own.
inline constexpr int kMouseMoved = platform::mouse::kMoved;
inline constexpr int kLeftReleased = platform::mouse::kLeftReleased;
inline constexpr int kRightReleased = platform::mouse::kRightReleased;
inline constexpr int kMiddleReleased = platform::mouse::kMiddleReleased;

// Resets the driver and, when there is one, installs the event handler for the mask (0 stops the
// events); then sets the speed to 48 mickeys per 8 pixels both ways.
void startMouse(int eventMask);
// The handler the driver calls: records the event.
void mouseEventHandler(int mask, int buttons, int x, int y);
void setMouseSpeed(int horizontal, int vertical);
void setMouseTextCursor(int type, int screenMask, int cursorMask);
// Function 7 limits the pointer horizontally, 8 vertically, in pixels.
inline constexpr int kHorizontalRange = 7;
inline constexpr int kVerticalRange = 8;
void setMouseRange(int function, int minimum, int maximum);
void readMotion(int& dx, int& dy);

// Waits for a key and returns it (never 0), also storing it into `key`. With `withMotion` clear
// the mouse's movement gives no keys; its buttons still do.
int readKey(int& key, bool withMotion);

}  // namespace textui
