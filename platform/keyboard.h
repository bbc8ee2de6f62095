// The console keyboard with PC key semantics: a queue of key bytes in which an extended key is a
// 0 followed by its scan code, a non-consuming "key waiting" check, and the Ctrl-Break flag.
#pragma once

namespace platform::keyboard {

// Scan codes of the extended keys the program knows.
namespace scan {
inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77, kEnd = 79;
inline constexpr int kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
inline constexpr int kCtrlLeft = 115, kCtrlRight = 116;
// Alt+letter: the scan code of the letter's key.
int altLetter(char letter);  // 'A'..'Z' (either case); 0 for anything else
}  // namespace scan

inline constexpr int kEnter = 13, kEscape = 27, kBackspace = 8, kTab = 9;

// Called by the display backends.
void pushKey(int code);       // an ordinary key, 1..255
void pushExtended(int scan);  // an extended key: 0, then the scan code
void raiseBreak();            // Ctrl-Break was pressed
void clear();                 // drops queued keys
bool queueEmpty();            // no key byte is waiting to be read

// True when a key is queued; gathers pending input first without waiting. Notices Ctrl-Break.
bool keyWaiting();
// The next key byte, waiting for one if none is queued (0 starts an extended key; the next call
// returns its scan code). Notices Ctrl-Break.
int readByte();

// Ctrl-Break handling. A raised break is noticed by keyWaiting, readByte and
// platform::waitForInput, which clear the flag and call the handler. The handler may leave by an
// exception. Without a handler the program ends at once (status 130), as a console program does.
using BreakHandler = void (*)();
BreakHandler setBreakHandler(BreakHandler handler);  // returns the previous one (nullptr: none)
bool breakPending();
// Calls the handler if a break has been raised.
void dispatchBreak();

}  // namespace platform::keyboard
