/*
 * Merges mouse events and keyboard bytes into one stream of keys. The driver's handler overwrites
 * a single shared record with its latest event; readKey takes that record, turns it into a key if
 * it can, and lets a waiting keyboard byte replace the result. The extended flag kept beside the
 * record describes the latest key, so callers must ask for it before the next readKey.
 */
#include "textui/input.h"

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace textui {

namespace keyboard = platform::keyboard;
namespace mouse = platform::mouse;

namespace {

// Mickeys summed within one readKey call beyond which motion counts as an arrow key.
constexpr int kMotionThreshold = 30;

// What the input routine keeps between calls.
struct InputState {
  MouseEvent mouseEvent;     // written by the driver's event handler
  bool extendedKey = false;  // of the last key readKey returned
};
InputState input;

}  // namespace

const MouseEvent& lastMouseEvent() { return input.mouseEvent; }

void clearMouseEvent() { input.mouseEvent.mask = 0; }

bool lastKeyExtended() { return input.extendedKey; }

void startMouse(int eventMask) {
  if (mouse::reset()) {
    input.mouseEvent = MouseEvent{};
    mouse::installHandler(eventMask, mouseEventHandler);
  }
  mouse::setSpeed(48, 48);
}

void mouseEventHandler(int mask, int buttons, int x, int y) {
  input.mouseEvent = {mask, buttons, x, y};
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
  // The sums last for one call only. Moves of 12, 12 and 8 to the right add up to 32, beyond 30,
  // and give Right on the third. Horizontal motion is tested first, so a diagonal past both limits
  // gives Left or Right.
  int x = 0, y = 0;
  for (;;) {
    if (withMotion && input.mouseEvent.mask == kMouseMoved) {
      int dx = 0, dy = 0;
      readMotion(dx, dy);
      x += dx;
      y += dy;
      input.extendedKey = true;
      if (x < -kMotionThreshold) {
        key = keyboard::scan::kLeft;
      } else if (x > kMotionThreshold) {
        key = keyboard::scan::kRight;
      } else if (y < -kMotionThreshold) {
        key = keyboard::scan::kUp;
      } else if (y > kMotionThreshold) {
        key = keyboard::scan::kDown;
      } else {
        input.extendedKey = false;
      }
    }
    if (input.mouseEvent.mask == kLeftReleased) {
      key = keyboard::kEnter;
      input.extendedKey = false;
    } else if (input.mouseEvent.mask == kRightReleased) {
      key = keyboard::kEscape;
      input.extendedKey = false;
    }
    // Cleared each round so that an event counts once; one that matches no test, such as a
    // middle-button release, is dropped here.
    input.mouseEvent.mask = 0;

    if (keyboard::keyWaiting()) {
      const int code = keyboard::readByte();
      // A zero byte announces an extended key, whose scan code follows. The flag has to go with
      // it, as Up and the letter H share a code.
      if (code == 0) {
        key = keyboard::readByte();
        input.extendedKey = true;
      } else {
        key = code;
        input.extendedKey = false;
      }
    }
    if (key != 0) return key;
    platform::waitForInput();
  }
}

}  // namespace textui
