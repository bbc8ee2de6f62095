#include "platform/terminal_input.h"

#include <cstdint>
#include <optional>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace platform::terminal {

namespace {

using Kind = InputEvent::Kind;
constexpr std::size_t kIncomplete = 0;
constexpr char kEsc = '\x1b';

// Modifier bits of xterm's "1 + modifiers" parameter.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

InputEvent keyEvent(int code) { return {Kind::Key, code}; }
InputEvent extendedEvent(int scanCode) { return {Kind::Extended, scanCode}; }

// The cursor block with its PC scan codes: plain (Shift gives the same), with Ctrl, with Alt.
struct NavigationKey {
  int plain, ctrl, alt;
};
constexpr NavigationKey kUpKey{72, 141, 152}, kDownKey{80, 145, 160}, kRightKey{77, 116, 157},
    kLeftKey{75, 115, 155}, kHomeKey{71, 119, 151}, kEndKey{79, 117, 159}, kPageUpKey{73, 132, 153},
    kPageDownKey{81, 118, 161}, kInsertKey{82, 146, 162}, kDeleteKey{83, 147, 163};

void navigation(const NavigationKey& key, int modifiers, std::vector<InputEvent>& events) {
  const bool ctrl = modifiers & kCtrl, alt = modifiers & (kAlt | kMeta);
  if (ctrl && alt) return;  // no PC code
  events.push_back(extendedEvent(ctrl ? key.ctrl : alt ? key.alt : key.plain));
}

// F1..F12 with their Shift, Ctrl and Alt codes.
void functionKey(int number, int modifiers, std::vector<InputEvent>& events) {
  const bool shift = modifiers & kShift, ctrl = modifiers & kCtrl, alt = modifiers & (kAlt | kMeta);
  if ((ctrl && alt) || number < 1 || number > 12) return;
  int code = 0;
  if (number <= 10) {
    code = (ctrl ? 94 : alt ? 104 : shift ? 84 : 59) + number - 1;
  } else {
    code = (ctrl ? 137 : alt ? 139 : shift ? 135 : 133) + number - 11;
  }
  events.push_back(extendedEvent(code));
}

// xterm's modifier parameter (1 + bits) as bits; 0 when absent.
int modifierBits(int parameter) { return parameter > 1 ? parameter - 1 : 0; }

// The VT220 "CSI n ~" keys.
void tildeKey(int number, int modifiers, std::vector<InputEvent>& events) {
  switch (number) {
    case 1:
    case 7:
      navigation(kHomeKey, modifiers, events);
      break;
    case 2:
      navigation(kInsertKey, modifiers, events);
      break;
    case 3:
      navigation(kDeleteKey, modifiers, events);
      break;
    case 4:
    case 8:
      navigation(kEndKey, modifiers, events);
      break;
    case 5:
      navigation(kPageUpKey, modifiers, events);
      break;
    case 6:
      navigation(kPageDownKey, modifiers, events);
      break;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      functionKey(number - 10, modifiers, events);
      break;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      functionKey(number - 11, modifiers, events);
      break;
    case 23:
    case 24:
      functionKey(number - 12, modifiers, events);
      break;
    default:
      break;
  }
}

// The key of a final letter shared by the CSI and SS3 forms.
bool letterKey(char final, int modifiers, std::vector<InputEvent>& events) {
  switch (final) {
    case 'A':
      navigation(kUpKey, modifiers, events);
      return true;
    case 'B':
      navigation(kDownKey, modifiers, events);
      return true;
    case 'C':
      navigation(kRightKey, modifiers, events);
      return true;
    case 'D':
      navigation(kLeftKey, modifiers, events);
      return true;
    case 'H':
      navigation(kHomeKey, modifiers, events);
      return true;
    case 'F':
      navigation(kEndKey, modifiers, events);
      return true;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      functionKey(final - 'P' + 1, modifiers, events);
      return true;
    default:
      return false;
  }
}

// xterm numbers the buttons left, middle, right; the mouse driver left, right, middle.
int driverButton(int xtermButton) {
  static constexpr int kButtons[3] = {0, 2, 1};
  return xtermButton >= 0 && xtermButton < 3 ? kButtons[xtermButton] : -1;
}

std::vector<int> numbers(std::string_view text) {
  std::vector<int> values(1, 0);
  bool subParameter = false;  // kitty's "a:b" forms: only the leading number counts
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
      subParameter = false;
    } else if (c == ':') {
      subParameter = true;
    } else if (c >= '0' && c <= '9' && !subParameter && values.back() < 100000) {
      values.back() = values.back() * 10 + (c - '0');
    }
  }
  if (text.empty()) values.clear();
  return values;
}

void controlSequence(char marker, std::string_view parameterText, char final,
                     std::vector<InputEvent>& events) {
  const std::vector<int> p = numbers(parameterText);
  auto at = [&](std::size_t i) { return i < p.size() ? p[i] : 0; };
  if (marker == '<' && (final == 'M' || final == 'm') && p.size() >= 3) {
    const int code = p[0];
    InputEvent event{Kind::Mouse};
    event.column = p[1] - 1;
    event.row = p[2] - 1;
    if (final == 'm' && (code & 64) == 0) event.button = driverButton(code & 3);
    events.push_back(event);
    return;
  }
  if (marker == '?' && final == 'c') {
    bool sixel = false;
    for (std::size_t i = 1; i < p.size(); ++i) sixel = sixel || p[i] == 4;
    events.push_back({Kind::DeviceAttributes, sixel ? 1 : 0});
    return;
  }
  if (marker != 0) return;
  // "CSI 1 ; m X" carries the modifiers second; the old "CSI m X" form first.
  const int modifiers = modifierBits(p.size() >= 2 ? p[1] : p.size() == 1 ? p[0] : 0);
  switch (final) {
    case '~':
      tildeKey(at(0), modifierBits(at(1)), events);
      return;
    case '$':
      tildeKey(at(0), kShift, events);
      return;  // rxvt's shifted keys
    case '^':
      tildeKey(at(0), kCtrl, events);
      return;  // rxvt's keys with Ctrl
    case 'Z':
      events.push_back(extendedEvent(15));
      return;  // Shift-Tab
    default:
      letterKey(final, modifiers, events);
      return;
  }
}

bool isFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// CSI: ESC [ marker? parameters intermediates? final.
std::size_t parseCsi(std::string_view s, bool flush, std::vector<InputEvent>& events,
                     int& pressedButton) {
  if (s.size() < 3) return flush ? s.size() : kIncomplete;  // Alt+[ has no PC code
  if (s[2] == 'M') {  // X10 mouse report: three bytes of button, column, row, each + 32
    if (s.size() < 6) return flush ? s.size() : kIncomplete;
    const int code = static_cast<unsigned char>(s[3]) - 32;
    InputEvent event{Kind::Mouse};
    event.column = static_cast<unsigned char>(s[4]) - 33;
    event.row = static_cast<unsigned char>(s[5]) - 33;
    if ((code & 64) == 0) {
      if ((code & 3) == 3) {
        event.button = driverButton(pressedButton);
        pressedButton = -1;
      } else if ((code & 32) == 0) {
        pressedButton = code & 3;
      }
    }
    events.push_back(event);
    return 6;
  }
  if (s[2] == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
    if (s.size() < 4) return flush ? s.size() : kIncomplete;
    if (s[3] >= 'A' && s[3] <= 'E') functionKey(s[3] - 'A' + 1, 0, events);
    return 4;
  }
  std::size_t i = 2;
  char marker = 0;
  if (s[i] == '<' || s[i] == '=' || s[i] == '>' || s[i] == '?') marker = s[i++];
  const std::size_t parametersStart = i;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  const std::size_t parametersEnd = i;
  if (i < s.size() && s[i] == '$' && marker == 0) {
    controlSequence(0, s.substr(parametersStart, parametersEnd - parametersStart), '$', events);
    return i + 1;
  }
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  constexpr std::size_t kLongest = 64;  // no key or report is longer; give up on noise
  if (i >= s.size()) return flush || s.size() > kLongest ? s.size() : kIncomplete;
  if (!isFinal(static_cast<unsigned char>(s[i]))) return i;  // broken off: drop what came
  controlSequence(marker, s.substr(parametersStart, parametersEnd - parametersStart), s[i], events);
  return i + 1;
}

// SS3: ESC O modifiers? final (application cursor keys, F1..F4, the keypad, rxvt's Ctrl-arrows).
std::size_t parseSs3(std::string_view s, bool flush, std::vector<InputEvent>& events) {
  std::size_t i = 2;
  int modifiers = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') modifiers = modifierBits(s[i++] - '0');
  if (i >= s.size()) {
    if (!flush) return kIncomplete;
    if (s.size() == 2) events.push_back(extendedEvent(keyboard::scan::altLetter('O')));
    return s.size();
  }
  const char final = s[i];
  if (letterKey(final, modifiers, events)) return i + 1;
  static constexpr std::string_view kKeypad = "pqrstuvwxy";
  if (final == 'M') {
    events.push_back(keyEvent(keyboard::kEnter));
  } else if (final == 'c' || final == 'd') {
    events.push_back(
        extendedEvent(final == 'c' ? keyboard::scan::kCtrlRight : keyboard::scan::kCtrlLeft));
  } else if (final == 'a' || final == 'b') {
    events.push_back(extendedEvent(final == 'a' ? kUpKey.ctrl : kDownKey.ctrl));
  } else if (kKeypad.find(final) != std::string_view::npos) {
    events.push_back(keyEvent('0' + static_cast<int>(kKeypad.find(final))));
  } else {
    static constexpr std::string_view kSymbols = "j*k+l,m-n.o/X=";
    for (std::size_t k = 0; k < kSymbols.size(); k += 2)
      if (kSymbols[k] == final) events.push_back(keyEvent(kSymbols[k + 1]));
  }
  return isFinal(static_cast<unsigned char>(final)) ? i + 1 : i;
}

// A string the terminal sends in answer, up to its string terminator (ESC \\ or BEL): XTVERSION's
// "ESC P > | name ST" and the kitty graphics protocol's "ESC _ G keys ; message ST". Keys never
// take these forms (but for Alt+P with '>' and '|', or Alt+_ with G, typed within the escape
// delay); what does not end within a few hundred bytes, or before the escape delay has passed,
// was keys after all. Returns the bytes taken, kIncomplete, or nothing when they are keys.
std::optional<std::size_t> parseAnswerString(std::string_view s, bool flush,
                                             std::vector<InputEvent>& events) {
  constexpr std::size_t kLongest = 512;
  const std::string_view opening = s[1] == 'P' ? "\x1bP>|" : "\x1b_G";
  if (s.substr(0, opening.size()) != opening.substr(0, std::min(s.size(), opening.size())))
    return std::nullopt;
  std::size_t end = 2;
  while (end < s.size() && s[end] != '\a' && s[end] != kEsc) ++end;
  if (end < s.size() && s[end] == kEsc) {
    if (end + 1 >= s.size()) return flush ? std::nullopt : std::optional<std::size_t>(kIncomplete);
    if (s[end + 1] != '\\') return std::nullopt;
  }
  if (end >= s.size() || s.size() < opening.size()) {
    if (flush || s.size() > kLongest) return std::nullopt;
    return kIncomplete;
  }
  const std::string_view body = s.substr(opening.size(), end - opening.size());
  if (s[1] == 'P') {
    events.push_back({Kind::TerminalVersion, 0, 0, 0, -1, std::string(body)});
  } else {
    const std::size_t semicolon = body.find(';');
    const std::string_view message =
        semicolon == std::string_view::npos ? std::string_view{} : body.substr(semicolon + 1);
    events.push_back({Kind::KittyGraphics, message == "OK" ? 1 : 0});
  }
  return end + (s[end] == kEsc ? 2 : 1);
}

std::size_t parseEscape(std::string_view s, bool flush, std::vector<InputEvent>& events,
                        int& pressedButton) {
  if (s.size() == 1) {
    if (!flush) return kIncomplete;
    events.push_back(keyEvent(keyboard::kEscape));
    return 1;
  }
  const unsigned char next = static_cast<unsigned char>(s[1]);
  if (next == '[') return parseCsi(s, flush, events, pressedButton);
  if (next == 'O') return parseSs3(s, flush, events);
  if (next == 'P' || next == '_') {
    if (const std::optional<std::size_t> used = parseAnswerString(s, flush, events)) return *used;
  }
  if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) {
    events.push_back(extendedEvent(keyboard::scan::altLetter(static_cast<char>(next))));
    return 2;
  }
  if (next >= '0' && next <= '9') {  // Alt+1..Alt+9, Alt+0: 120..129
    events.push_back(extendedEvent(next == '0' ? 129 : 120 + next - '1'));
    return 2;
  }
  if (next == '-' || next == '=') {
    events.push_back(extendedEvent(next == '-' ? 130 : 131));
    return 2;
  }
  if (next >= 0x20 && next <= 0x7F) return 2;     // Alt with a key that has no PC code
  events.push_back(keyEvent(keyboard::kEscape));  // Esc, then whatever follows on its own
  return 1;
}

std::size_t parseUtf8(std::string_view s, bool flush, std::vector<InputEvent>& events) {
  const Utf8Character c = decodeUtf8(s);
  if (c.length == 0) return flush ? s.size() : kIncomplete;  // the rest of the character is due
  if (const int code = typedCp437(c.character); c.valid && code > 0)
    events.push_back(keyEvent(code));
  return c.length;
}

std::size_t parseOne(std::string_view s, bool flush, std::vector<InputEvent>& events,
                     int& pressedButton) {
  const unsigned char b = static_cast<unsigned char>(s[0]);
  switch (b) {
    case 0x1B:
      return parseEscape(s, flush, events, pressedButton);
    case 0x03:
      events.push_back({Kind::Break});
      return 1;
    case 0x08:
    case 0x7F:
      events.push_back(keyEvent(keyboard::kBackspace));
      return 1;
    case 0x0A:
    case 0x0D:
      events.push_back(keyEvent(keyboard::kEnter));
      return 1;
    case 0x00:
      return 1;
    default:
      break;
  }
  if (b < 0x80) {  // printable ASCII, and Ctrl+letter as the PC's 1..26
    events.push_back(keyEvent(b));
    return 1;
  }
  return parseUtf8(s, flush, events);
}

}  // namespace

void InputParser::drain(std::vector<InputEvent>& events, bool flush) {
  std::size_t used = 0;
  while (used < pending_.size()) {
    const std::size_t n =
        parseOne(std::string_view(pending_).substr(used), flush, events, pressedButton_);
    if (n == kIncomplete) break;
    used += n;
  }
  pending_.erase(0, used);
}

}  // namespace platform::terminal
