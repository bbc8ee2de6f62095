/*
 * Owns the single display backend of the run and forwards waiting, delays and the alert sound to
 * it. start() checks the settings, makes a backend and stores it; finish() writes the optional
 * screen dump and then restores the display. The results meet in a few file-level flags:
 * exitProgram() runs finish() first, and the dump's outcome then decides the exit status. Until
 * start() succeeds, a headless backend made on first use answers the calls.
 */
#include "platform/backend.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/printable.h"
#include "platform/setting_words.h"
#include "platform/text_screen.h"
#include "platform/video.h"
#include "platform/window_frame.h"

// The sanitizer build's leak checker: the message bus library that SDL starts for the window
// keeps some allocations for the life of the process by design.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace platform {

namespace {
std::unique_ptr<Backend> current;
bool started = false;
bool finished = false;
bool quitting = false;
// Never cleared, not even by another start().
bool dumpFailed = false;

Backend& fallback() {
  if (!current) current = makeHeadlessBackend(nullptr);
  return *current;
}

bool writeFile(const std::string& path, const std::string& contents, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << contents;
  // Flushing here brings a write error still held in the buffer into the test below; the
  // destructor's close could not report it.
  if (out) out.flush();
  if (!out) {
    if (error) *error = "cannot write " + printable(path) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}
}  // namespace

Backend& backend() { return fallback(); }

std::unique_ptr<Backend> installBackend(std::unique_ptr<Backend> replacement) {
  // Makes sure there is a backend to hand back, so the result is never null even on the first
  // call.
  fallback();
  std::swap(current, replacement);
  return replacement;
}

bool start(std::string* message) {
  // The run's text mode is in effect before the program first looks at the screen.
  resetTextScreen(configuredTextMode());
  const char* choice = std::getenv("BITELINE_DISPLAY");
  // Every setting with a bad value is named before any face starts, whichever is chosen, so that
  // none is passed over for another face or another message.
  std::vector<std::string> bad;
  // An unset or empty variable counts as good and means the automatic choice below.
  const bool known = !(choice && *choice) || isSettingWord(choice, "terminal") ||
                     isSettingWord(choice, "window") || isSettingWord(choice, "headless");
  if (!known)
    bad.push_back("BITELINE_DISPLAY=" + printable(choice) +
                  " is not one of terminal, window or headless");
  // Filled only to check the setting; start() does not use the value afterwards.
  window::Scaling scaling{};
  if (const char* scale = std::getenv("BITELINE_WINDOW_SCALE");
      !window::parseScaling(scale, &scaling))
    bad.push_back("BITELINE_WINDOW_SCALE=" + printable(scale) + " is not one of fit or integer");
  if (!bad.empty()) {
    if (message) {
      *message = bad.front();
      for (std::size_t i = 1; i < bad.size(); ++i) *message += "\nbiteline: " + bad[i];
    }
    return false;
  }
  std::string why;
  std::unique_ptr<Backend> chosen;
  // A backend asked for by name has no substitute: if its factory fails, start() fails with that
  // factory's reason.
  if (choice && *choice) {
    if (isSettingWord(choice, "terminal")) {
      chosen = makeTerminalBackend(&why);
    } else if (isSettingWord(choice, "window")) {
      chosen = makeWindowBackend(&why);
    } else {
      chosen = makeHeadlessBackend(&why);
    }
  } else {
    chosen = makeWindowBackend(&why);
    if (!chosen) {
      if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        chosen = makeTerminalBackend(&why);
      } else {
        // Replaces the reason the window factory may have left in the string.
        why =
            "no display and no terminal: run it in a terminal or a desktop session, or set "
            "BITELINE_DISPLAY=headless with a BITELINE_SCRIPT";
      }
    }
  }
  if (!chosen) {
    if (message) *message = why;
    return false;
  }
  // Destroys the backend held until now, so references obtained earlier from backend() become
  // invalid.
  current = std::move(chosen);
  started = true;
  finished = false;
  return true;
}

void finish() {
  if (finished) return;
  // Set before the work, so a further call returns at once.
  finished = true;
  if (const char* path = std::getenv("BITELINE_EXIT_DUMP"); path && *path) {
    std::string error;
    if (!dumpScreen(path, &error)) {
      std::fprintf(stderr, "biteline: %s\n", error.c_str());
      dumpFailed = true;
    }
  }
  if (started) backend().restore();
}

bool exitDumpFailed() { return dumpFailed; }

// With a failed dump, 0 becomes 1 while 3 stays 3; call it after finish(), which sets the flag.
int endStatus(int status) { return status == 0 && dumpFailed ? 1 : status; }

void exitProgram(int status) {
  finish();
  std::fflush(stdout);
  std::exit(endStatus(status));
}

void requestQuit() { quitting = true; }

bool quitRequested() { return quitting; }

void waitForInput() {
  // Handles a break already pending before blocking; the second call handles one that arrived
  // during the wait.
  keyboard::dispatchBreak();
  backend().pump(true);
  keyboard::dispatchBreak();
}

void delay(int milliseconds) { backend().delay(milliseconds); }

void alertSound() { backend().bell(); }

bool dumpScreen(const std::string& path, std::string* error) {
  if (video::inGraphics()) return writePng(video::framebuffer(), path + ".png", error);
  const TextScreen& screen = textScreen();
  std::string text, attributes;
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = screen.at(row, column);
      appendUtf8(text, cell.character);
      // Two hex digits and the terminating null: attribute 31 gives "1F".
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", cell.attribute);
      attributes += hex;
    }
    text += '\n';
    attributes += '\n';
  }
  const std::string cursor = std::to_string(screen.cursorRow) + " " +
                             std::to_string(screen.cursorColumn) + " " +
                             (screen.cursorVisible() ? "1" : "0") + "\n";
  // Stops at the first failure, so files written before it stay on disk.
  return writeFile(path + ".txt", text, error) && writeFile(path + ".attr", attributes, error) &&
         writeFile(path + ".cursor", cursor, error);
}

}  // namespace platform
