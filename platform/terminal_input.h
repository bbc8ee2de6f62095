// Decoding of what a terminal sends: bytes, UTF-8 characters, escape sequences of the cursor and
// function keys (xterm, VT220, rxvt and Linux console forms), Alt as an Esc prefix, xterm mouse
// reports (SGR and the older X10 form) and the terminal's answers to the queries of what it can
// show: the primary device attributes, its name and version (XTVERSION) and the kitty graphics
// protocol's query.
// Keys come out as PC key codes; keys a PC keyboard has no code for are dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::terminal {

struct InputEvent {
  enum class Kind {
    Key,               // `code` is an ordinary key, 1..255 (code page 437)
    Extended,          // `code` is the scan code of an extended key
    Break,             // Ctrl-C
    Mouse,             // the pointer at `column`, `row` (0-based); `button` released, or -1
    DeviceAttributes,  // the answer to ESC [ c; `code` is 1 when it lists sixel graphics (4)
    TerminalVersion,   // the answer to ESC [ > q: the terminal's name and version in `text`
    KittyGraphics,     // an answer of the kitty graphics protocol; `code` is 1 for "OK"
  };
  Kind kind = Kind::Key;
  int code = 0;
  int column = 0;
  int row = 0;
  int button = -1;  // 0 left, 1 right, 2 middle
  std::string text{};
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// How long a lone Esc waits for the rest of an escape sequence before it counts as the Esc key.
inline constexpr int kEscapeDelayMs = 30;

class InputParser {
 public:
  void feed(std::string_view bytes) { pending_.append(bytes); }
  // Appends the events of the complete input. An escape sequence that may still be going on
  // stays pending unless `flush` is set (the escape delay has passed), when its bytes count as
  // the keys they are (a lone Esc is the Esc key).
  void drain(std::vector<InputEvent>& events, bool flush);
  // True when bytes wait for the rest of an escape sequence.
  bool partial() const { return !pending_.empty(); }

 private:
  std::string pending_;
  int pressedButton_ = -1;  // the X10 mouse form does not say which button was released
};

}  // namespace platform::terminal
