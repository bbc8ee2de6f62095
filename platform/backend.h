// The display backends: where the text screen and the graphics framebuffer are shown and where
// keys, mouse events and Ctrl-Break come from. One backend serves a run, chosen at start-up.
#pragma once

#include <memory>
#include <string>

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;

  // Shows the current screen (text or graphics) if it changed since it was last shown.
  virtual void present() = 0;
  // Gathers input into the keyboard queue and the mouse driver. With `wait`, shows the screen
  // and blocks until at least one event (a key, mouse event or Ctrl-Break) has arrived.
  virtual void pump(bool wait) = 0;
  // Waits about `milliseconds`, keeping the display responsive.
  virtual void delay(int milliseconds) = 0;
  virtual void bell() = 0;
  // The video mode switched between text and graphics.
  virtual void videoModeChanged() {}
  // Gives the display back to the user (terminal restored, window closed). Called once.
  virtual void restore() {}
};

// The backend of the run. Before start() a headless backend without a script stands in, so that
// library code can be used by tests and by the command line without a display.
Backend& backend();
// Replaces the backend (tests); returns the previous one.
std::unique_ptr<Backend> installBackend(std::unique_ptr<Backend> backend);

// Chooses the backend from BITELINE_DISPLAY (terminal, window or headless; by default the window
// when built and a display is available, else the terminal when stdin and stdout are
// terminals). Returns false with a message for the user when there is none, or when a setting
// of the display (BITELINE_DISPLAY, BITELINE_WINDOW_SCALE) has a bad value, whatever the face:
// then one line for each such setting, joined by "\nbiteline: ".
bool start(std::string* message);
// Gives the display back and writes the exit dump (BITELINE_EXIT_DUMP). Safe to call twice.
void finish();
// True once finish() could not write the exit dump.
bool exitDumpFailed();
// The status a run that would end with `status` ends with: a failed exit dump fails a run that
// ended well, and leaves a failing one its own status.
int endStatus(int status);
// finish(), then ends the program with endStatus(status).
[[noreturn]] void exitProgram(int status);

// The user asked to end the program from outside it (the window was closed). From then on the
// keyboard reads as Esc whenever no key is queued, so that every dialog unwinds the way Esc
// leaves it; the shell's loop checks quitRequested() and shuts down as Quit does.
void requestQuit();
bool quitRequested();

// Blocks until some input has arrived (platform::keyboard and platform::mouse then hold it).
// Notices Ctrl-Break.
void waitForInput();
// Millisecond delay (returns at once in the headless backend).
void delay(int milliseconds);
// The alert given when a keystroke is refused.
void alertSound();

// Writes the screen as it is now: in text mode PATH.txt (25 lines of 80 UTF-8 characters),
// PATH.attr (25 lines of 80 two-digit hex attributes) and PATH.cursor ("row column visible");
// in a graphics mode PATH.png. Returns false with a reason in `error`.
bool dumpScreen(const std::string& path, std::string* error);

// Backend factories; each returns nullptr (with a reason) when it cannot run here.
std::unique_ptr<Backend> makeHeadlessBackend(std::string* message);
std::unique_ptr<Backend> makeTerminalBackend(std::string* message);
std::unique_ptr<Backend> makeWindowBackend(std::string* message);

}  // namespace platform
