/*
 * Checks that the byte sequences a terminal sends for keys, mouse actions and query answers come
 * out of InputParser as PC-style input events. Whole inputs go through a fresh parser with a
 * flush, and the resulting events are compared as text with the expected ones. Tests of split
 * input keep one parser alive instead and alternate feed and drain, because unfinished bytes must
 * survive from one read to the next. The flush argument of drain stands for the end of waiting:
 * without it an ambiguous prefix stays pending, with it the prefix turns into keys.
 */
#include "platform/terminal_input.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"

namespace platform::terminal {
namespace {

using Kind = InputEvent::Kind;

// A key with a character code; ext below makes one with a PC scan code, such as 72 for the up
// arrow.
InputEvent key(int code) { return {Kind::Key, code}; }
InputEvent ext(int code) { return {Kind::Extended, code}; }
// Columns and rows count from 0, while the reports count from 1. The button is the one just
// released, and -1 means that none was, so motion, presses and the wheel leave it out.
InputEvent pointer(int column, int row, int button = -1) {
  InputEvent event{Kind::Mouse};
  event.column = column;
  event.row = row;
  event.button = button;
  return event;
}

// A new parser for each call keeps leftover bytes or a remembered mouse button from leaking
// between cases. Pass false for flush to see what is held back while more bytes may come.
std::vector<InputEvent> decode(std::string_view bytes, bool flush = true) {
  InputParser parser;
  parser.feed(bytes);
  std::vector<InputEvent> events;
  parser.drain(events, flush);
  return events;
}

// Writes out the fields of each event, so that one string comparison covers order, count and
// contents and a failure prints readable values. The text is added only when there is one.
std::string describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events)
    out += "(" + std::to_string(static_cast<int>(e.kind)) + "," + std::to_string(e.code) + "," +
           std::to_string(e.column) + "," + std::to_string(e.row) + "," + std::to_string(e.button) +
           (e.text.empty() ? "" : "," + e.text) + ")";
  return out;
}

TEST(TerminalInputTest, KeysArriveAsPcCodes) {
  struct Case {
    const char* name;
    std::string_view bytes;
    std::vector<InputEvent> events;
  };
  // Some literals are split after an escape because C++ would take a following hex digit into it:
  // "\x1ba" would be one oversized character, not Esc and "a". The modifier is the second
  // parameter of a sequence: in "\x1b[15;5~" 15 is F5 and 5 is Ctrl, giving 94 + 4 = 98, and in
  // "\x1b[21;3~" F10 with Alt gives 104 + 9 = 113.
  const Case cases[] = {
      {"arrows, normal mode", "\x1b[A\x1b[B\x1b[D\x1b[C", {ext(72), ext(80), ext(75), ext(77)}},
      {"arrows, application mode",
       "\x1bOA\x1bOB\x1bOD\x1bOC",
       {ext(72), ext(80), ext(75), ext(77)}},
      {"Home and End, three forms",
       "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {ext(71), ext(79), ext(71), ext(79), ext(71), ext(79), ext(71), ext(79)}},
      {"PgUp PgDn Ins Del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {ext(73), ext(81), ext(82), ext(83)}},
      {"F1..F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
      {"F1..F5 Linux console", "\x1b[[A\x1b[[E", {ext(59), ext(63)}},
      {"F1 F5..F10 VT220",
       "\x1b[11~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {ext(59), ext(63), ext(64), ext(65), ext(66), ext(67), ext(68)}},
      {"Ctrl-Left, Ctrl-Right", "\x1b[1;5D\x1b[1;5C", {ext(115), ext(116)}},
      {"Ctrl-arrows, old xterm and rxvt", "\x1b[5D\x1bOd\x1bOc", {ext(115), ext(115), ext(116)}},
      {"Shift leaves an arrow alone", "\x1b[1;2A", {ext(72)}},
      {"modified F-keys", "\x1b[1;2P\x1b[15;5~\x1b[21;3~", {ext(84), ext(98), ext(113)}},
      {"Alt+letter",
       "\x1b"
       "a\x1bZ\x1bq",
       {ext(30), ext(44), ext(16)}},
      {"Alt+digit",
       "\x1b"
       "1\x1b"
       "0",
       {ext(120), ext(129)}},
      {"Enter, Backspace, Tab", "\r\n\x7f\b\t", {key(13), key(13), key(8), key(8), key(9)}},
      {"printable ASCII and Ctrl+letter",
       "aZ ~\x01",
       {key('a'), key('Z'), key(' '), key('~'), key(1)}},
      {"typed characters of the code page",
       "\xc3\xa9\xc3\x9c\xe2\x96\x91",
       {key(0x82), key(0x9A), key(0xB0)}},
      {"characters outside the code page are dropped",
       "\xe2\x82\xac"
       "a",
       {key('a')}},
      {"keypad in application mode",
       "\x1bOM\x1bOp\x1bOy\x1bOk",
       {key(13), key('0'), key('9'), key('+')}},
      {"Shift-Tab", "\x1b[Z", {ext(15)}},
      {"unknown sequences vanish whole", "\x1b[200~x\x1b[I\x1b[?1;2$y", {key('x')}},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(decode(c.bytes)), describe(c.events)) << c.name;
}

// Byte 3 is the exception among control bytes: Ctrl-A stays key 1, but this one becomes a Break
// event. For device attributes, code 1 means that a 4 stands somewhere after the first parameter.
TEST(TerminalInputTest, CtrlCIsBreakAndDeviceAttributesTellSixel) {
  EXPECT_EQ(describe(decode("\x03")), describe({{Kind::Break}}));
  EXPECT_EQ(describe(decode("\x1b[?62;4;6;22c")), describe({{Kind::DeviceAttributes, 1}}));
  EXPECT_EQ(describe(decode("\x1b[?64;1;2;6;9;15;22c")), describe({{Kind::DeviceAttributes, 0}}));
  // A 4 in the first place is the terminal class, not the sixel attribute.
  EXPECT_EQ(describe(decode("\x1b[?4;6c")), describe({{Kind::DeviceAttributes, 0}}));
}

// Esc P and Esc _ open these answers but are also what Alt+P and Alt+_ send, so only the
// terminator decides. If a flush comes before it, the opening is read as the Alt key and the bytes
// behind it as ordinary keys.
TEST(TerminalInputTest, TheTerminalsNameAndKittyGraphicsAnswersAndKeysThatLookLikeThem) {
  const InputEvent kitty{Kind::TerminalVersion, 0, 0, 0, -1, "kitty(0.26.5)"};
  const int altP = keyboard::scan::altLetter('P');
  struct Case {
    const char* name;
    std::string_view bytes;
    std::vector<InputEvent> events;
  };
  const Case cases[] = {
      {"XTVERSION", "\x1bP>|kitty(0.26.5)\x1b\\", {kitty}},
      {"ended by BEL, then a key",
       "\x1bP>|tmux 3.3a\ax",
       {{Kind::TerminalVersion, 0, 0, 0, -1, "tmux 3.3a"}, key('x')}},
      {"kitty graphics OK", "\x1b_Gi=31;OK\x1b\\", {{Kind::KittyGraphics, 1}}},
      {"kitty graphics refused", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\", {{Kind::KittyGraphics, 0}}},
      {"Alt+P", "\x1bP", {ext(altP)}},
      {"Alt+P and a key", "\x1bPx", {ext(altP), key('x')}},
      {"Alt+P, then keys like an answer that never ends",
       "\x1bP>|ab",
       {ext(altP), key('>'), key('|'), key('a'), key('b')}},
      {"Alt+_ has no PC code", "\x1b_x", {key('x')}},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(decode(c.bytes)), describe(c.events)) << c.name;

  // An answer split between reads waits for its end.
  InputParser parser;
  std::vector<InputEvent> events;
  parser.feed("\x1bP");
  parser.drain(events, false);
  parser.feed(">|kit");
  parser.drain(events, false);
  EXPECT_TRUE(events.empty());
  // Ends in the middle of the two-byte terminator, Esc and backslash. The Esc must neither close
  // the answer nor count as a key of its own.
  parser.feed("ty(0.26.5)\x1b");
  parser.drain(events, false);
  EXPECT_TRUE(events.empty());
  parser.feed("\\");
  parser.drain(events, false);
  EXPECT_EQ(describe(events), describe({kitty}));
}

TEST(TerminalInputTest, LoneEscWaitsForTheEscapeDelay) {
  InputParser parser;
  std::vector<InputEvent> events;
  parser.feed("\x1b");
  parser.drain(events, false);
  EXPECT_TRUE(events.empty());
  // Tells the caller that bytes are pending, so that it knows a flush may be needed.
  EXPECT_TRUE(parser.partial());
  parser.feed("[");  // the rest of an arrow comes in a later read
  parser.drain(events, false);
  EXPECT_TRUE(events.empty());
  // Completes Esc [ B, the down arrow, and starts another sequence. The arrow must come out at
  // once although the new Esc still waits.
  parser.feed("B\x1b");
  parser.drain(events, false);
  EXPECT_EQ(describe(events), describe({ext(80)}));
  parser.drain(events, true);  // the delay passed: Esc itself
  // The arrow is still in the list because drain appends to the events and does not clear them.
  EXPECT_EQ(describe(events), describe({ext(80), key(27)}));
  EXPECT_FALSE(parser.partial());

  // Esc pressed twice, Esc before a key, and Alt+O (which looks like the start of SS3).
  EXPECT_EQ(describe(decode("\x1b\x1b")), describe({key(27), key(27)}));
  EXPECT_EQ(describe(decode("\x1b\r")), describe({key(27), key(13)}));
  EXPECT_EQ(describe(decode("\x1bO")), describe({ext(24)}));
  // A split UTF-8 character waits too.
  EXPECT_TRUE(decode("\xc3", false).empty());
}

// SGR numbers the buttons 0 left, 1 middle, 2 right, but the events use 1 for right and 2 for
// middle. The older X10 form adds 32 to each value, so "&$" is 38 and 36, or column 6 and row 4,
// which is (5, 3) from 0. Its release does not say which button went up, so the parser has to
// remember the press before it.
TEST(TerminalInputTest, MouseReportsGivePositionsAndReleasedButtons) {
  // SGR: motion, a left press, the left release, a right release, a middle release, wheel.
  EXPECT_EQ(describe(decode("\x1b[<35;10;5M\x1b[<0;11;5M\x1b[<0;11;6m\x1b[<2;1;1m"
                            "\x1b[<1;2;2m\x1b[<64;3;3M")),
            describe({pointer(9, 4), pointer(10, 4), pointer(10, 5, 0), pointer(0, 0, 1),
                      pointer(1, 1, 2), pointer(2, 2)}));
  // X10: press right at (5, 3), release (button 3 means "released").
  EXPECT_EQ(describe(decode("\x1b[M\"&$\x1b[M#&$")), describe({pointer(5, 3), pointer(5, 3, 1)}));
  // A report cut short keeps waiting rather than turning into keys.
  EXPECT_TRUE(decode("\x1b[<35;10", false).empty());
}

}  // namespace
}  // namespace platform::terminal
