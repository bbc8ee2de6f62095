// The mouse driver: the functions the program calls (reset, ranges, text cursor, motion counts,
// event handler, speed) and the calls by which a display backend feeds it motion and buttons.
// The virtual screen has 8 x 8 pixels per text cell; the program never draws a pointer.
#pragma once

namespace platform::mouse {

// Event mask bits.
inline constexpr int kMoved = 0x01;
inline constexpr int kLeftReleased = 0x04;
inline constexpr int kRightReleased = 0x10;
inline constexpr int kMiddleReleased = 0x40;

using EventHandler = void (*)(int mask, int buttons, int x, int y);

// Function 0: true when the backend delivers mouse events; `buttons` receives their number.
// Resets ranges, speed, motion counts and the handler.
bool reset(int* buttons = nullptr);
void setHorizontalRange(int minimum, int maximum);             // function 7, pixels
void setVerticalRange(int minimum, int maximum);               // function 8
void setTextCursor(int type, int screenMask, int cursorMask);  // function 10 (only stored)
// Function 11: mickeys since the last call. When nobody reads them for long, the counts stop
// at +-kMotionLimit instead of overflowing.
void readMotion(int& dx, int& dy);
// Far beyond any real motion, and far enough inside an int that a reader may add a count to a
// small sum of its own.
inline constexpr int kMotionLimit = 1 << 30;
void installHandler(int eventMask, EventHandler handler);  // function 12
void setSpeed(int horizontal, int vertical);               // function 15: mickeys per 8 pixels

// Read back by tests and backends.
int horizontalSpeed();
int verticalSpeed();
void position(int& x, int& y);
// True while an event handler takes motion: the program follows the mouse with a cursor of
// its own.
bool tracksMotion();

// Backend side. Events reach the installed handler synchronously, from the backend's pump.
void setPresent(bool present);
bool present();
void feedMickeys(int dx, int dy);            // relative motion in mickeys
void feedCellMotion(int columns, int rows);  // motion by whole text cells, at the current speed
void feedButtonRelease(int button);          // 0 left, 1 right, 2 middle

}  // namespace platform::mouse
