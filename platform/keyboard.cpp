/*
 * Holds the queue of key bytes and the break flag between the display backend and the program.
 * Backends push keys from inside pump(), which keyWaiting and readByte call when they need input.
 * A break they notice is handled ahead of queued keys and drops them.
 */
#include "platform/keyboard.h"

#include <cctype>
#include <deque>

#include "platform/backend.h"

namespace platform::keyboard {

namespace {
std::deque<int> queue;
bool breakFlag = false;
BreakHandler breakHandler = nullptr;
}  // namespace

int scan::altLetter(char letter) {
  static constexpr int kCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  const int upper = std::toupper(static_cast<unsigned char>(letter));
  return upper >= 'A' && upper <= 'Z' ? kCodes[upper - 'A'] : 0;
}

void pushKey(int code) {
  if (code > 0 && code < 256) queue.push_back(code);
}

// Both bytes go in together, so F1 is queued as 0, 59.
void pushExtended(int scanCode) {
  queue.push_back(0);
  queue.push_back(scanCode & 0xFF);
}

void raiseBreak() { breakFlag = true; }

void clear() { queue.clear(); }

bool queueEmpty() { return queue.empty(); }

bool breakPending() { return breakFlag; }

BreakHandler setBreakHandler(BreakHandler handler) {
  BreakHandler previous = breakHandler;
  breakHandler = handler;
  return previous;
}

void dispatchBreak() {
  if (!breakFlag) return;
  // Cleared before the handler runs: it may leave by an exception, and a flag still set would call
  // it again at the next check.
  breakFlag = false;
  queue.clear();
  if (breakHandler) {
    breakHandler();
  } else {
    exitProgram(130);
  }
}

bool keyWaiting() {
  backend().pump(false);
  dispatchBreak();
  return !queue.empty() || quitRequested();
}

int readByte() {
  for (;;) {
    dispatchBreak();
    if (!queue.empty()) break;
    if (quitRequested()) {
      backend().pump(false);  // keeps the display answering while the program unwinds
      // While quitting, an empty queue reads as Escape instead of waiting.
      if (queue.empty()) return kEscape;
    } else {
      backend().pump(true);
    }
  }
  const int code = queue.front();
  queue.pop_front();
  return code;
}

}  // namespace platform::keyboard
