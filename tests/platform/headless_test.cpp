/*
 * Drives the scripted backend, which replays a text script as key, mouse, break and dump events,
 * and checks what comes out of the keyboard calls and what lands in the dump files. Two tests look
 * at the parser alone, two install a scripted backend and read keys from it, and the last dumps a
 * graphics screen directly. Backend, key queue and screen are shared by the whole process, so the
 * tests that install a backend clear the queue first and put the earlier backend back at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/headless_backend.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "platform/video.h"

namespace platform {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ScriptTest, ParsesEveryKindOfToken) {
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(
      parseScript("# a comment\n  Esc Enter Up F10 Ctrl-Right Alt-Q\n"
                  "\"a \\\"b\\\\\" mouse -31 4 click-right break dump out/x\n",
                  &events, &error))
      << error;
  using K = ScriptEvent::Kind;
  // A quoted text becomes one Key event per character with its escapes resolved, here a, space,
  // quote, b and backslash. For Mouse the number is the horizontal count; the vertical one is in
  // `b`.
  const std::vector<std::pair<K, int>> expected = {
      {K::Key, 27},      {K::Key, 13},    {K::Extended, 72}, {K::Extended, 68}, {K::Extended, 116},
      {K::Extended, 16}, {K::Key, 'a'},   {K::Key, ' '},     {K::Key, '"'},     {K::Key, 'b'},
      {K::Key, '\\'},    {K::Mouse, -31}, {K::Click, 1},     {K::Break, 0},     {K::Dump, 0}};
  ASSERT_EQ(events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(events[i].kind, expected[i].first) << i;
    EXPECT_EQ(events[i].a, expected[i].second) << i;
  }
  EXPECT_EQ(events[11].b, 4);
  EXPECT_EQ(events[14].path, "out/x");
}

TEST(ScriptTest, RejectsWhatItDoesNotKnowWithTheLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  // In the last case the bytes 0x1B and 0xFF come back spelled out as \x1b and \xff, so the
  // message carries no raw control byte.
  for (const Case& c : {Case{"Enter\nEnterr", "line 2: unknown token 'Enterr'"},
                        Case{"mouse 3", "line 1: mouse wants two whole numbers of mickeys"},
                        Case{"mouse a b", "line 1: mouse wants two whole numbers of mickeys"},
                        Case{"dump", "line 1: dump wants a path"},
                        Case{"\"open", "line 1: a quoted text is not closed"},
                        Case{"Esc \x1b[2J\xff", "line 1: unknown token '\\x1b[2J\\xff'"}}) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(parseScript(c.script, &events, &error)) << c.script;
    EXPECT_EQ(error, c.error);
  }
}

TEST(ScriptTest, HandsOutOneEventPerWaitAndDumpsOnTheWay) {
  const std::string base = ::testing::TempDir() + "headless_dump";
  auto backend = makeScriptedBackend("\"A\" dump " + base + " Down");
  ASSERT_TRUE(backend);
  auto previous = installBackend(std::move(backend));
  keyboard::clear();
  resetTextScreen(kColourTextMode);
  // Marks the first and last cells of the 80 by 25 screen. The character byte 0xC9 has to come out
  // as U+2554.
  textScreen().at(0, 0) = {0xC9, 0x1E};
  textScreen().at(24, 79) = {0x00, 0x4E};
  EXPECT_FALSE(keyboard::keyWaiting());  // nothing is handed out without a wait
  EXPECT_EQ(keyboard::readByte(), 'A');
  // Set after 'A' has been read, so the cursor file shows 7 18 only if the dump runs during the
  // next read.
  bios::setCursorPosition(7, 18);
  EXPECT_EQ(keyboard::readByte(), 0);  // the dump happens here, before Down
  EXPECT_EQ(keyboard::readByte(), 80);
  installBackend(std::move(previous));

  const std::string text = readFile(base + ".txt");
  std::istringstream lines(text);
  std::string first;
  std::getline(lines, first);
  EXPECT_EQ(first, "\u2554" + std::string(79, ' '));
  int count = 1;
  for (std::string line; std::getline(lines, line);) ++count;
  EXPECT_EQ(count, 25);
  const std::string attributes = readFile(base + ".attr");
  EXPECT_EQ(attributes.substr(0, 4), "1E07");
  // A row is 80 cells of two hex digits plus a newline, 161 bytes; the last cell of row 24 starts
  // at 24 * 161 + 158.
  EXPECT_EQ(attributes.size(), 25u * 161u);
  EXPECT_EQ(attributes.substr(24 * 161 + 158, 2), "4E");
  EXPECT_EQ(readFile(base + ".cursor"), "7 18 1\n");
}

TEST(ScriptTest, BreakReachesAKeyboardCheckThatDoesNotWait) {
  auto previous = installBackend(makeScriptedBackend("break Enter \"x\" break"));
  keyboard::clear();
  static int breaks = 0;
  auto handler = keyboard::setBreakHandler([] { ++breaks; });
  // The leading break is delivered although nothing waits, while Enter stays in the script until a
  // read waits for it.
  EXPECT_FALSE(keyboard::keyWaiting());
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(keyboard::readByte(), 13);
  // After a key, the break waits until the key has been read.
  EXPECT_EQ(keyboard::readByte(), 'x');
  EXPECT_EQ(breaks, 1);
  // The script's second break is now next, but the unread 'y' holds it back until the check after
  // the read.
  keyboard::pushKey('y');
  EXPECT_TRUE(keyboard::keyWaiting());
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(keyboard::readByte(), 'y');
  EXPECT_FALSE(keyboard::keyWaiting());
  EXPECT_EQ(breaks, 2);
  keyboard::setBreakHandler(handler);
  installBackend(std::move(previous));
}

TEST(ScriptTest, GraphicsDumpWritesAPng) {
  ASSERT_TRUE(video::setGraphicsMode(kCgaMode));
  video::framebuffer().at(5, 5) = 1;
  const std::string base = ::testing::TempDir() + "headless_png";
  std::string error;
  ASSERT_TRUE(dumpScreen(base, &error)) << error;
  const std::string png = readFile(base + ".png");
  ASSERT_GT(png.size(), 8u);
  // A PNG file starts with the byte 0x89 and then the letters PNG, hence the offset of 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  video::setTextMode();
  EXPECT_FALSE(video::inGraphics());
  EXPECT_FALSE(video::setGraphicsMode(13));
}

}  // namespace
}  // namespace platform
