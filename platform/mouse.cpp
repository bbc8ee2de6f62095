/*
 * Keeps one driver state that the backend feeds and the program reads. Motion goes two ways: raw
 * mickeys add up until readMotion takes them, while move() turns the same mickeys into a pixel
 * position within the range. The installed handler is then called directly, inside the feed call.
 * Nothing is fed while present is false.
 */
#include "platform/mouse.h"

#include <algorithm>

namespace platform::mouse {

namespace {
struct Driver {
  bool present = false;
  int minX = 0, maxX = 639, minY = 0, maxY = 199;
  int speedX = 8, speedY = 16;
  int x = 320, y = 100;
  int motionX = 0, motionY = 0;        // mickeys since the last readMotion
  int remainderX = 0, remainderY = 0;  // mickeys not yet turned into pixels
  int buttons = 0;
  int eventMask = 0;
  EventHandler handler = nullptr;
  int textCursor[3] = {0, 0, 0};
};
Driver driver;

int saturated(long long value) {
  return static_cast<int>(std::clamp<long long>(value, -kMotionLimit, kMotionLimit));
}

void notify(int event) {
  if (driver.handler && (driver.eventMask & event))
    driver.handler(event, driver.buttons, driver.x, driver.y);
}

// Moves the pointer by mickeys at the current speed, keeping it within the range.
void move(int& position, int& remainder, int mickeys, int speed, int minimum, int maximum) {
  // A speed is mickeys per 8 pixels, so mickeys are scaled by 8 and divided by it; a speed below 1
  // counts as 1. At speed 16, 5 mickeys make 40 / 16 = 2 pixels with 8 left over, and 5 more make
  // 48 / 16 = 3.
  const long long divisor = std::max(speed, 1);
  const long long eighths = static_cast<long long>(remainder) + static_cast<long long>(mickeys) * 8;
  const long long pixels = eighths / divisor;
  remainder = static_cast<int>(eighths - pixels * divisor);
  // The sum is done in long long, so a large motion is clamped and does not overflow int.
  position = static_cast<int>(
      std::clamp<long long>(position + pixels, minimum, std::max(minimum, maximum)));
}
}  // namespace

bool reset(int* buttons) {
  const bool present = driver.present;
  // Everything returns to its defaults, handler included; present belongs to the backend and is
  // carried over.
  driver = Driver{};
  driver.present = present;
  if (buttons) *buttons = present ? 3 : 0;
  return present;
}

void setHorizontalRange(int minimum, int maximum) {
  // Sorted first, because std::clamp needs the low bound not above the high one.
  driver.minX = std::min(minimum, maximum);
  driver.maxX = std::max(minimum, maximum);
  driver.x = std::clamp(driver.x, driver.minX, driver.maxX);
}

void setVerticalRange(int minimum, int maximum) {
  driver.minY = std::min(minimum, maximum);
  driver.maxY = std::max(minimum, maximum);
  driver.y = std::clamp(driver.y, driver.minY, driver.maxY);
}

void setTextCursor(int type, int screenMask, int cursorMask) {
  driver.textCursor[0] = type;
  driver.textCursor[1] = screenMask;
  driver.textCursor[2] = cursorMask;
}

void readMotion(int& dx, int& dy) {
  dx = driver.motionX;
  dy = driver.motionY;
  driver.motionX = driver.motionY = 0;
}

void installHandler(int eventMask, EventHandler handler) {
  driver.eventMask = eventMask;
  driver.handler = handler;
}

void setSpeed(int horizontal, int vertical) {
  driver.speedX = horizontal;
  driver.speedY = vertical;
}

int horizontalSpeed() { return driver.speedX; }
int verticalSpeed() { return driver.speedY; }

void position(int& x, int& y) {
  x = driver.x;
  y = driver.y;
}

bool tracksMotion() { return driver.handler && (driver.eventMask & kMoved); }

void setPresent(bool isPresent) { driver.present = isPresent; }
bool present() { return driver.present; }

void feedMickeys(int dx, int dy) {
  if (!driver.present || (dx == 0 && dy == 0)) return;
  // Counted before notify, so a handler that calls readMotion gets this motion too.
  driver.motionX = saturated(static_cast<long long>(driver.motionX) + dx);
  driver.motionY = saturated(static_cast<long long>(driver.motionY) + dy);
  move(driver.x, driver.remainderX, dx, driver.speedX, driver.minX, driver.maxX);
  move(driver.y, driver.remainderY, dy, driver.speedY, driver.minY, driver.maxY);
  notify(kMoved);
}

void feedCellMotion(int columns, int rows) {
  // One column at speed 8 is 8 mickeys, and 8 * 8 / 8 = 8 pixels, one cell.
  feedMickeys(saturated(static_cast<long long>(columns) * driver.speedX),
              saturated(static_cast<long long>(rows) * driver.speedY));
}

void feedButtonRelease(int button) {
  if (!driver.present) return;
  static constexpr int kMasks[3] = {kLeftReleased, kRightReleased, kMiddleReleased};
  // Other numbers are ignored, which also keeps the index within kMasks.
  if (button < 0 || button > 2) return;
  notify(kMasks[button]);
}

}  // namespace platform::mouse
