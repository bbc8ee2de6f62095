// The headless backend: no output device; input comes from a script (BITELINE_SCRIPT), which is
// how tests and automation drive the program.
//
// Script tokens, separated by white space (lines whose first non-blank is '#' are comments):
//   Esc Enter Tab Backspace Up Down Left Right Home End PgUp PgDn Ins Del F1..F10
//   Ctrl-Left Ctrl-Right Alt-A..Alt-Z   keys
//   "text"                               types its characters (\" and \\ escape)
//   mouse DX DY                          motion in mickeys
//   click-left click-right click-middle  button releases
//   break                                Ctrl-Break
//   dump PATH                            writes the screen as it is (see platform::dumpScreen)
//
// Events are handed out one at a time when the program waits for input, so a dump shows the
// screen as it stands after the events before it have been handled. A `break` is also handed
// out to a keyboard check that does not wait, once the keys before it have been read, so that
// it reaches the work those keys started.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

struct ScriptEvent {
  enum class Kind { Key, Extended, Mouse, Click, Break, Dump };
  ScriptEvent(Kind k = Kind::Key, int first = 0, int second = 0, std::string dumpPath = {})
      : kind(k), a(first), b(second), path(std::move(dumpPath)) {}
  Kind kind;
  int a = 0;  // key code, scan code, dx or button
  int b = 0;  // dy
  std::string path;
};

// Parses a script; returns false with "line N: ..." in `error` for a token it does not know.
bool parseScript(const std::string& text, std::vector<ScriptEvent>* events, std::string* error);

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(std::vector<ScriptEvent> events) : events_(std::move(events)) {}
  const char* name() const override { return "headless"; }
  void present() override {}
  void pump(bool wait) override;
  void delay(int) override {}
  void bell() override { ++bells_; }

  int bells() const { return bells_; }
  bool exhausted() const { return next_ >= events_.size(); }

 private:
  void apply(const ScriptEvent& event);
  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
  int bells_ = 0;
};

// A headless backend for in-process tests, driven by the script text given.
std::unique_ptr<HeadlessBackend> makeScriptedBackend(const std::string& script);

}  // namespace platform
