#include "textui/input.h"

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace textui {

namespace keyboard = platform::keyboard;
namespace mouse = platform::mouse;

MouseEvent mouseEvent;
bool extendedKey = false;

namespace {
// Mickeys summed within one readKey call beyond which motion counts as an arrow key.
constexpr int kMotionThreshold = 30;
}  // namespace

void startMouse(int eventMask) {
  if (mouse::reset()) {
    mouseEvent = MouseEvent{};
    mouse::installHandler(eventMask, mouseEventHandler);
  }
  mouse::setSpeed(48, 48);
}

void mouseEventHandler(int mask, int buttons, int x, int y) {
  mouseEvent.mask = mask;
  mouseEvent.buttons = buttons;
  mouseEvent.x = x;
  mouseEvent.y = y;
}

void setMouseSpeed(int horizontal, int vertical) { mouse::setSpeed(horizontal, vertical); }

void setMouseTextCursor(int type, int screenMask, int cursorMask) {
  mouse::setTextCursor(type, screenMask, cursorMask);
}

void setMouseRange(int function, int minimum, int maximum) {
  if (function == kHorizontalRange) {
    mouse::setHorizontalRange(minimum, maximum);
  } else if (function == kVerticalRange) {
    mouse::setVerticalRange(minimum, maximum);
  }
}

void readMotion(int& dx, int& dy) { mouse::readMotion(dx, dy); }

int readKey(int& key, bool withMotion) {
  key = 0;
  int x = 0, y = 0;
  for (;;) {
    if (withMotion && mouseEvent.mask == kMouseMoved) {
      int dx = 0, dy = 0;
      readMotion(dx, dy);
      x += dx;
      y += dy;
      extendedKey = true;
      if (x < -kMotionThreshold) {
        key = keyboard::scan::kLeft;
      } else if (x > kMotionThreshold) {
        key = keyboard::scan::kRight;
      } else if (y < -kMotionThreshold) {
        key = keyboard::scan::kUp;
      } else if (y > kMotionThreshold) {
        key = keyboard::scan::kDown;
      } else {
        extendedKey = false;
      }
    }
    if (mouseEvent.mask == kLeftReleased) {
      key = keyboard::kEnter;
      extendedKey = false;
    } else if (mouseEvent.mask == kRightReleased) {
      key = keyboard::kEscape;
      extendedKey = false;
    }
    mouseEvent.mask = 0;

    if (keyboard::keyWaiting()) {
      const int code = keyboard::readByte();
      if (code == 0) {
        key = keyboard::readByte();
        extendedKey = true;
      } else {
        key = code;
        extendedKey = false;
      }
    }
    if (key != 0) return key;
    platform::waitForInput();
  }
}

}  // namespace textui
