// The terminal backend run for real: the demo program (and the program itself) in a
// pseudo-terminal of 100 x 30 with TERM=xterm-256color; what it writes is replayed on a model
// of the terminal's screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sixel.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/cp437.h"
#include "tests/platform/pty_session.h"
#include "tests/temp_directory.h"

namespace {

using ptytest::PtySession;
using ptytest::VtScreen;

constexpr int kWaitMs = 5000;
constexpr const char* kNoSixel = "\x1b[?62;22c";
constexpr const char* kSixel = "\x1b[?62;4;22c";
constexpr const char* kEnterAlternate = "\x1b[?1049h";
constexpr const char* kLeaveAlternate = "\x1b[?1049l";
// The 80 x 25 screen in a 100 x 30 terminal.
constexpr int kTop = 2, kLeft = 10;

// The screen's text with every run of blanks made one space.
std::string squeezed(const VtScreen& screen) {
  std::string out;
  for (char c : screen.text()) {
    const bool blank = std::isspace(static_cast<unsigned char>(c));
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

// The terminal is as the user left it: normal screen with its text, cursor shown, no mouse.
// `shellText`: nothing was printed after the program gave the terminal back, so the text from
// before it is where it was.
void expectRestored(PtySession& session, bool shellText = true) {
  const std::string& out = session.output();
  const std::size_t entered = out.find(kEnterAlternate);
  ASSERT_NE(entered, std::string::npos);
  EXPECT_NE(out.find(kLeaveAlternate, entered), std::string::npos);
  EXPECT_FALSE(session.screen().alternateScreen());
  EXPECT_TRUE(session.screen().cursorVisible());
  EXPECT_FALSE(session.screen().mouseTracking());
  if (shellText) {
    EXPECT_EQ(session.screen().rowText(0).substr(0, 29), "shell text before the program");
  }
}

class TerminalBackendTest : public ::testing::Test {
 protected:
  void startDemo(int columns, int rows, const std::string& answer) {
    std::string error;
    ASSERT_TRUE(session.start({TERMINAL_DEMO_PATH, "3"}, columns, rows,
                              {"BITELINE_DISPLAY=terminal"}, answer, &error))
        << error;
  }
  void expectReport(const std::string& line) {
    EXPECT_TRUE(session.waitForReport(line, kWaitMs))
        << "no report \"" << line << "\"; got " << testing::PrintToString(session.reports());
  }
  PtySession session;
};

TEST_F(TerminalBackendTest, DrawsTheScreenCentredWithItsColoursGlyphsAndCursor) {
  startDemo(100, 30, kNoSixel);
  expectReport("backend terminal mouse");
  expectReport("shown");
  const VtScreen& screen = session.screen();
  EXPECT_TRUE(screen.alternateScreen());
  EXPECT_TRUE(screen.mouseTracking());
  EXPECT_EQ(screen.rowText(kTop).substr(kLeft + 1, 22), "Biteline terminal demo");
  // 0x1E: yellow on blue, in the 256-colour palette's own entries of those PC colours.
  EXPECT_EQ(screen.at(kTop, kLeft + 1).foreground, 227);
  EXPECT_EQ(screen.at(kTop, kLeft + 1).background, 19);
  // The menu: frame 0x6E, highlight 0x4E, other items 0x70.
  EXPECT_EQ(screen.at(kTop + 4, kLeft + 30).character, U'\u2554');
  EXPECT_EQ(screen.at(kTop + 4, kLeft + 30).background, 130);
  EXPECT_EQ(screen.at(kTop + 5, kLeft + 32).character, U'I');
  EXPECT_EQ(screen.at(kTop + 5, kLeft + 32).background, 124);
  EXPECT_EQ(screen.at(kTop + 6, kLeft + 32).background, 248);
  EXPECT_EQ(screen.at(kTop + 6, kLeft + 32).foreground, 16);
  // Nothing is drawn around the 80 x 25 screen.
  EXPECT_EQ(screen.at(kTop, kLeft - 1).character, U' ');
  EXPECT_EQ(screen.at(kTop, kLeft - 1).background, -1);
  // All 256 codes of the code page, 0 as a blank, and the blink bit.
  for (int code = 0; code < 256; ++code) {
    const ptytest::VtCell& cell = screen.at(kTop + 16 + code / 64, kLeft + 8 + code % 64);
    ASSERT_EQ(cell.character, platform::cp437ToUnicode(static_cast<std::uint8_t>(code))) << code;
  }
  EXPECT_EQ(screen.at(kTop + 16, kLeft + 8).character, U' ');
  EXPECT_TRUE(screen.at(kTop + 21, kLeft + 8).blink);
  EXPECT_FALSE(screen.at(kTop + 20, kLeft + 8).blink);
  EXPECT_EQ(screen.cursorRow(), kTop + 2);
  EXPECT_EQ(screen.cursorColumn(), kLeft + 11);
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_TRUE(screen.unknown().empty()) << testing::PrintToString(screen.unknown());

  // A highlight move touches the two lines only.
  const std::size_t before = session.output().size();
  session.send("\x1b[B");
  expectReport("ext 80");
  expectReport("shown");
  EXPECT_EQ(screen.at(kTop + 5, kLeft + 32).background, 248);
  EXPECT_EQ(screen.at(kTop + 6, kLeft + 32).background, 124);
  EXPECT_LT(session.output().size() - before, 400u);

  session.send("q");
  expectReport("done");
  const int status = session.waitForExit(kWaitMs);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expectRestored(session);
}

TEST_F(TerminalBackendTest, KeysArriveAsPcCodes) {
  startDemo(100, 30, kNoSixel);
  expectReport("shown");
  struct Case {
    const char* bytes;
    const char* report;
  };
  for (const Case& c : {
           Case{"\x1b[A", "ext 72"},  Case{"\x1bOB", "ext 80"},     Case{"\x1b[D", "ext 75"},
           Case{"\x1b[C", "ext 77"},  Case{"\x1b[H", "ext 71"},     Case{"\x1b[F", "ext 79"},
           Case{"\x1b[5~", "ext 73"}, Case{"\x1b[6~", "ext 81"},    Case{"\x1b[2~", "ext 82"},
           Case{"\x1b[3~", "ext 83"}, Case{"\x1bOP", "ext 59"},     Case{"\x1b[21~", "ext 68"},
           Case{"\x1bx", "ext 45"},   Case{"\x1b[1;5D", "ext 115"}, Case{"\x1b[1;5C", "ext 116"},
           Case{"\x1b", "key 27"},    Case{"\r", "key 13"},         Case{"\x7f", "key 8"},
           Case{"\t", "key 9"},       Case{"a", "key 97"},
       }) {
    session.send(c.bytes);
    expectReport(c.report);
  }
  session.send("\x03");  // Ctrl-C in raw mode
  expectReport("break");
  session.signal(SIGINT);  // and a SIGINT from elsewhere
  expectReport("break");
  session.send("q");
  expectReport("done");
}

TEST_F(TerminalBackendTest, MouseMotionByCellsAndButtonReleases) {
  startDemo(100, 30, kNoSixel);
  expectReport("shown");
  session.send("\x1b[<35;10;5M");  // the first report only tells where the pointer is
  session.send("\x1b[<35;12;5M");
  // Each cell crossed is a motion of its own, at 8 mickeys, as the window gives its motions.
  for (int cell = 0; cell < 2; ++cell) expectReport("move 8 0");
  session.send("\x1b[<35;12;8M");
  for (int cell = 0; cell < 3; ++cell) expectReport("move 0 8");
  session.send("\x1b[<0;12;8M\x1b[<0;12;8m");
  expectReport("mouse 4");
  session.send("\x1b[<2;12;8m");
  expectReport("mouse 16");
  session.send("\x1b[<1;12;8m");
  expectReport("mouse 64");
  session.send("q");
  expectReport("done");
  EXPECT_EQ(std::count(session.reports().begin(), session.reports().end(), "mouse 4"), 1);
}

TEST_F(TerminalBackendTest, KeysTypedDuringADelayStayQueued) {
  startDemo(100, 30, kNoSixel);
  expectReport("shown");
  session.send("dab");
  expectReport("delayed");
  expectReport("key 97");
  expectReport("key 98");
  const std::vector<std::string>& r = session.reports();
  const auto delayed = std::find(r.begin(), r.end(), "delayed");
  const auto a = std::find(r.begin(), r.end(), "key 97");
  EXPECT_LT(delayed, a);
  session.send("q");
  expectReport("done");
}

TEST_F(TerminalBackendTest, GraphicsWithoutSixelAreQuadrantBlocksWithANote) {
  startDemo(100, 30, kNoSixel);
  expectReport("shown");
  session.send("g");
  expectReport("key 103");
  expectReport("shown");
  const VtScreen& screen = session.screen();
  EXPECT_NE(squeezed(screen).find(
                "Rough picture: a sixel, kitty or iTerm2 terminal shows the full chart."),
            std::string::npos)
      << screen.text();
  EXPECT_EQ(screen.sixelImages(), 0);
  // Left half blue, right half red, the one-pixel line across the middle kept as half blocks.
  EXPECT_EQ(screen.at(20, 20).background, 19);
  EXPECT_EQ(screen.at(20, 80).background, 124);
  int lineCells = 0;
  for (int row = 0; row < 29; ++row)
    for (int column = 0; column < 100; ++column)
      if (screen.at(row, column).foreground == 227 &&
          (screen.at(row, column).character == U'\u2584' ||
           screen.at(row, column).character == U'\u2580'))
        ++lineCells;
  EXPECT_GT(lineCells, 40);
  const std::size_t before = session.output().size();
  session.send("p");  // a small square changes colour
  expectReport("shown");
  EXPECT_LT(session.output().size() - before, 600u);
  session.send("t");  // back to the text screen, drawn whole
  expectReport("shown");
  EXPECT_EQ(screen.rowText(kTop).substr(kLeft + 1, 22), "Biteline terminal demo");
  EXPECT_EQ(squeezed(screen).find("Rough picture"), std::string::npos);
  session.send("q");
  expectReport("done");
}

// A sixel image of the output decoded by libsixel, as 0xRRGGBB per pixel.
struct SixelImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Sixel colours are percentages: a channel comes back within 2 of what was sent.
bool nearColour(std::uint32_t a, std::uint32_t b) {
  for (int shift : {16, 8, 0})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2)
      return false;
  return true;
}

SixelImage sixelImage(const std::string& output, int index) {
  SixelImage image;
  std::size_t start = std::string::npos;
  for (int i = 0, from = 0; i <= index; ++i, from = static_cast<int>(start) + 1)
    if ((start = output.find("\x1bP", from)) == std::string::npos) return image;
  const std::size_t end = output.find("\x1b\\", start);
  if (end == std::string::npos) return image;
  std::string data = output.substr(start, end + 2 - start);
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int colours = 0;
  if (SIXEL_SUCCEEDED(sixel_decode_raw(reinterpret_cast<unsigned char*>(data.data()),
                                       static_cast<int>(data.size()), &pixels, &image.width,
                                       &image.height, &palette, &colours, nullptr))) {
    for (int i = 0; i < image.width * image.height; ++i) {
      const unsigned char* rgb = palette + 3 * pixels[i];
      image.pixels.push_back(static_cast<std::uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]));
    }
  }
  std::free(pixels);
  std::free(palette);
  return image;
}

TEST_F(TerminalBackendTest, GraphicsOnASixelTerminalAreImagesScaledToTheWindow) {
  session.setCellPixels(10, 20);
  startDemo(100, 30, kSixel);
  expectReport("shown");
  session.send("g");
  expectReport("shown");
  EXPECT_EQ(session.screen().sixelImages(), 1);
  // 100 x 29 cells of 10 x 20 pixels hold 773 x 579 at 4:3: the chart is shown at the whole
  // factor below, 640 x 480, in the PC's colours: blue and red halves, the green square at
  // 20..60, the yellow line across the middle.
  const SixelImage whole = sixelImage(session.output(), 0);
  ASSERT_EQ(whole.width, 640);
  ASSERT_EQ(whole.height, 480);
  EXPECT_PRED2(nearColour, whole.at(200, 400), 0x0000AAu);
  EXPECT_PRED2(nearColour, whole.at(600, 400), 0xAA0000u);
  EXPECT_PRED2(nearColour, whole.at(50, 50), 0x00AA00u);
  EXPECT_PRED2(nearColour, whole.at(400, 240), 0xFFFF55u);
  const std::size_t before = session.output().size();
  session.send("p");  // the square turns light green
  expectReport("shown");
  EXPECT_EQ(session.screen().sixelImages(), 2);
  // Only the changed square, widened by a pixel and then to whole cells, at its cell: the
  // picture's second column and first row, that is the terminal's row 3, column 20 (the
  // 64 x 24 cells of the picture start in row 3, column 19).
  const SixelImage piece = sixelImage(session.output(), 1);
  EXPECT_GT(piece.width, 0);
  EXPECT_LT(piece.width, 640 / 4);
  EXPECT_LT(piece.height, 480 / 4);
  EXPECT_NE(session.output().find("\x1b[3;20H\x1bP", before), std::string::npos);
  EXPECT_PRED2(nearColour, piece.at(25, 25), 0x55FF55u);
  session.send("t");
  expectReport("shown");
  EXPECT_EQ(session.screen().rowText(kTop).substr(kLeft + 1, 22), "Biteline terminal demo");
  session.send("q");
  expectReport("done");
}

TEST_F(TerminalBackendTest, ATooSmallTerminalShowsWhyUntilItIsEnlarged) {
  startDemo(60, 20, "");  // a terminal that does not answer the attributes query either
  expectReport("shown");
  // One sentence, broken between words (not within a size) where the terminal is narrow.
  EXPECT_TRUE(session.waitUntil(
      [&] {
        return squeezed(session.screen())
                   .find(
                       "Please enlarge this 60 x 20 terminal to at least 80 x 24 for "
                       "Biteline.") != std::string::npos;
      },
      kWaitMs))
      << session.screen().text();
  EXPECT_NE(session.screen().text().find("terminal to at least 80 x 24 for\n"), std::string::npos)
      << session.screen().text();
  session.send("b");  // not seen by the program: nobody can see what it would do
  session.resize(100, 30);
  EXPECT_TRUE(session.waitUntil(
      [&] {
        return session.screen().rowText(kTop).substr(kLeft + 1, 22) == "Biteline terminal demo";
      },
      kWaitMs))
      << session.screen().text();
  EXPECT_EQ(squeezed(session.screen()).find("enlarge"), std::string::npos);
  session.send("a");
  expectReport("key 97");
  EXPECT_EQ(std::count(session.reports().begin(), session.reports().end(), "key 98"), 0);
  session.send("q");
  expectReport("done");
}

TEST_F(TerminalBackendTest, EveryWayOutRestoresTheTerminal) {
  enum class End { Normally, BySignal, Abnormally };
  struct Case {
    const char* name;
    const char* keys;  // typed first
    std::vector<int> signals;
    End end;
    int signal;  // the one that ends it, for End::BySignal
  };
  for (const Case& c : {
           // SIGTERM and SIGHUP ask the program to quit, and it winds down as it does on Quit.
           Case{"SIGTERM", "", {SIGTERM}, End::Normally, 0},
           Case{"SIGHUP", "", {SIGHUP}, End::Normally, 0},
           // A program that does not get round to quitting ends at the second one.
           Case{"SIGTERM twice", "w", {SIGTERM, SIGTERM}, End::BySignal, SIGTERM},
           Case{"abort", "x", {}, End::BySignal, SIGABRT},
           // The previous handler runs on (the sanitizers' reports and exits).
           Case{"SIGSEGV", "", {SIGSEGV}, End::Abnormally, 0},
       }) {
    SCOPED_TRACE(c.name);
    PtySession own;
    std::string error;
    ASSERT_TRUE(own.start({TERMINAL_DEMO_PATH, "3"}, 100, 30, {"BITELINE_DISPLAY=terminal"},
                          kNoSixel, &error))
        << error;
    ASSERT_TRUE(own.waitForReport("shown", kWaitMs));
    own.send(c.keys);
    if (*c.keys == 'w') {
      ASSERT_TRUE(own.waitForReport("busy", kWaitMs));
    }
    for (int signal : c.signals) {
      own.signal(signal);
      own.waitUntil([] { return false; }, 100);  // one at a time
    }
    const int status = own.waitForExit(kWaitMs);
    ASSERT_GE(status, 0) << "still running";
    switch (c.end) {
      case End::Normally:
        EXPECT_TRUE(own.waitForReport("asked to quit", kWaitMs));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        break;
      case End::BySignal:
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        break;
      case End::Abnormally:
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        break;
    }
    // Whatever the previous SIGSEGV handler prints comes below the restored text.
    expectRestored(own, c.end != End::Abnormally);
  }
}

TEST_F(TerminalBackendTest, EndingSignalsGiveTheTerminalBackAndEndWithTheirStatus) {
  // Every signal whose default action ends the program (the fatal ones and those that dump
  // core included), each from a fresh program.
  for (int signal : {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGTRAP, SIGSYS,
                     SIGVTALRM, SIGPROF, SIGQUIT, SIGIO, SIGPWR, SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(strsignal(signal));
    PtySession own;
    std::string error;
    ASSERT_TRUE(own.start({TERMINAL_DEMO_PATH, "3"}, 100, 30, {"BITELINE_DISPLAY=terminal"},
                          kNoSixel, &error))
        << error;
    ASSERT_TRUE(own.waitForReport("shown", kWaitMs));
    ASSERT_TRUE(own.screen().mouseTracking());
    own.signal(signal);
    const int status = own.waitForExit(kWaitMs);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    expectRestored(own);
    EXPECT_TRUE(own.modes().c_lflag & ICANON);
    EXPECT_TRUE(own.modes().c_lflag & ECHO);
  }
}

TEST_F(TerminalBackendTest, StoppedFromOutsideTheTerminalIsTheUsersUntilContinued) {
  session.setJobControl(true);
  startDemo(100, 30, kNoSixel);
  expectReport("shown");
  const VtScreen& screen = session.screen();
  ASSERT_TRUE(screen.alternateScreen());
  ASSERT_FALSE(session.modes().c_lflag & ICANON);
  session.signal(SIGTSTP);
  ASSERT_TRUE(session.waitUntil([&] { return session.stopped(); }, kWaitMs));
  // While stopped: the shell's screen, cursor and line modes, no mouse reports.
  session.waitUntil([&] { return !screen.alternateScreen(); }, kWaitMs);
  expectRestored(session);
  EXPECT_TRUE(session.modes().c_lflag & ICANON);
  EXPECT_TRUE(session.modes().c_lflag & ECHO);
  session.signal(SIGCONT);
  // Continued: the program's modes and its whole screen again, and it takes keys.
  ASSERT_TRUE(session.waitUntil(
      [&] {
        return screen.alternateScreen() &&
               screen.rowText(kTop).substr(kLeft + 1, 22) == "Biteline terminal demo";
      },
      kWaitMs))
      << screen.text();
  EXPECT_TRUE(screen.mouseTracking());
  EXPECT_FALSE(session.modes().c_lflag & ICANON);
  EXPECT_FALSE(session.modes().c_lflag & ECHO);
  session.waitForQuiet(100, kWaitMs);
  EXPECT_EQ(screen.at(kTop + 5, kLeft + 32).background, 124);  // the highlight, redrawn
  session.send("a");
  expectReport("key 97");
  session.send("q");
  expectReport("done");
  const int status = session.waitForExit(kWaitMs);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  expectRestored(session);
}

TEST_F(TerminalBackendTest, TheAttributesAnswerIsNotAwaitedByTheMenusButByTheFirstChart) {
  {
    SCOPED_TRACE("an answer after the first screen still counts for the chart");
    PtySession own;
    own.holdAttributesAnswer();
    own.setCellPixels(10, 20);
    std::string error;
    ASSERT_TRUE(own.start({TERMINAL_DEMO_PATH, "3"}, 100, 30, {"BITELINE_DISPLAY=terminal"}, kSixel,
                          &error))
        << error;
    ASSERT_TRUE(own.waitForReport("shown", kWaitMs));
    EXPECT_EQ(own.screen().rowText(kTop).substr(kLeft + 1, 22), "Biteline terminal demo");
    own.releaseAttributesAnswer();
    own.send("g");
    ASSERT_TRUE(own.waitForReport("shown", kWaitMs));
    EXPECT_EQ(own.screen().sixelImages(), 1);
    own.send("q");
    EXPECT_TRUE(own.waitForReport("done", kWaitMs));
  }
  {
    SCOPED_TRACE("an answer that comes while the first chart is being shown");
    // The chart is asked for at once; the answer is given only when the program has the key, so
    // that it arrives while the chart waits for it (in the 200 ms after the start that the
    // terminal has to answer).
    PtySession own;
    own.holdAttributesAnswer();
    own.setCellPixels(10, 20);
    std::string error;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(own.start({TERMINAL_DEMO_PATH, "3"}, 100, 30, {"BITELINE_DISPLAY=terminal"}, kSixel,
                          &error))
        << error;
    own.send("g");
    ASSERT_TRUE(own.waitForReport("key 103", kWaitMs));
    const auto took = std::chrono::steady_clock::now() - started;
    own.releaseAttributesAnswer();
    ASSERT_TRUE(own.waitForReport("shown", kWaitMs));  // the chart's (the menu's came before)
    if (took > std::chrono::milliseconds(150))
      GTEST_SKIP() << "the program took too long to start to see the chart wait";
    EXPECT_EQ(own.screen().sixelImages(), 1);
    own.send("q");
    EXPECT_TRUE(own.waitForReport("done", kWaitMs));
  }
}

// --- The program itself -----------------------------------------------------------------------

// The program in a pseudo-terminal, in a scratch directory of its own (it keeps its profile in
// the current one), with "shell text before the program" on the screen before it starts.
class TerminalProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(directory_.created()); }
  void start(PtySession& session, int columns, int rows, std::vector<std::string> environment) {
    environment.push_back("BITELINE_DISPLAY=terminal");
    environment.push_back("BITELINE_TODAY=06-04");
    std::string error;
    ASSERT_TRUE(session.start({"/bin/sh", "-c",
                               "printf 'shell text before the program\\r\\n'; cd '" +
                                   directory_.path().string() + "' && exec " BITELINE_PROGRAM_PATH},
                              columns, rows, environment, kNoSixel, &error))
        << error;
  }
  static bool waitForMenu(PtySession& session) {
    return session.waitUntil(
        [&] { return session.screen().text().find(" Biteline Predictions ") != std::string::npos; },
        kWaitMs);
  }

 private:
  const biteline::testing::TempDirectory directory_{"terminal-program"};
};

TEST_F(TerminalProgramTest, MainMenuShowsAndEscGivesTheTerminalBack) {
  PtySession session;
  start(session, 100, 30, {});
  const VtScreen& screen = session.screen();
  ASSERT_TRUE(waitForMenu(session)) << screen.text();
  EXPECT_TRUE(screen.alternateScreen());
  // The frame of the main screen in 0x1E, centred.
  EXPECT_EQ(screen.at(kTop, kLeft).character, U'\u2554');
  EXPECT_EQ(screen.at(kTop, kLeft).foreground, 227);
  EXPECT_EQ(screen.at(kTop, kLeft).background, 19);
  session.send("\x1b");
  const int status = session.waitForExit(kWaitMs);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expectRestored(session);
}

// How a cell of the main menu shows: colour numbers as the terminal got them (-1 the
// terminal's own), bold and reverse.
struct Look {
  int foreground, background;
  bool bold, reverse;
  friend bool operator==(const Look&, const Look&) = default;
};
Look lookOf(const ptytest::VtCell& cell) {
  return {cell.foreground, cell.background, cell.bold, cell.reverse};
}
std::string describe(const Look& l) {
  return std::to_string(l.foreground) + " on " + std::to_string(l.background) +
         (l.bold ? " bold" : "") + (l.reverse ? " reverse" : "");
}

TEST_F(TerminalProgramTest, TheMenusColoursInEachKindOfTerminal) {
  // Cells of the main menu: the main screen (0x1E), a status box (0x6F), the menu's title on its
  // frame (0x6E), an item (0x70) and the highlighted item (0x4E).
  struct Cell {
    int row, column;
    char32_t character;
  };
  constexpr Cell kScreen{7, 0, U'\u2551'}, kStatus{2, 17, U'\u25BA'}, kTitle{7, 29, U'B'},
      kItem{8, 20, U'A'}, kHighlight{10, 20, U'C'};
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    Look screen, status, title, item, highlight;
  };
  // 256 colours: the PC's colours from xterm's palette.
  const Look s256{227, 19, false, false}, status256{231, 130, false, false},
      title256{227, 130, false, false}, item256{16, 248, false, false},
      highlight256{227, 124, false, false};
  // 8 colours: bright foregrounds bold; light text on brown black, on the ANSI yellow.
  const Look s8{3, 4, true, false}, status8{0, 3, false, false}, title8{0, 3, false, false},
      item8{0, 7, false, false}, highlight8{3, 1, true, false};
  // No colours: as on a monochrome display.
  const Look plainBold{-1, -1, true, false}, plainReverse{-1, -1, false, true};
  const Case cases[] = {
      {"xterm-256color", {}, s256, status256, title256, item256, highlight256},
      {"screen, alone", {"TERM=screen"}, s8, status8, title8, item8, highlight8},
      {"xterm", {"TERM=xterm"}, s8, status8, title8, item8, highlight8},
      {"screen inside tmux",
       {"TERM=screen", "TMUX=/tmp/tmux-1000/default,123,0"},
       s256,
       status256,
       title256,
       item256,
       highlight256},
      {"screen inside GNU screen",
       {"TERM=screen", "STY=123.pts-1.host"},
       s256,
       status256,
       title256,
       item256,
       highlight256},
      {"xterm with COLORTERM",
       {"TERM=xterm", "COLORTERM=truecolor"},
       s256,
       status256,
       title256,
       item256,
       highlight256},
      {"vt100", {"TERM=vt100"}, plainBold, plainBold, plainBold, plainReverse, plainBold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession session;
    start(session, 100, 30, c.environment);
    const VtScreen& screen = session.screen();
    ASSERT_TRUE(waitForMenu(session)) << screen.text();
    session.waitForQuiet(100, kWaitMs);  // the rest of the first screen
    for (const auto& [cell, expected] :
         {std::pair{kScreen, c.screen}, std::pair{kStatus, c.status}, std::pair{kTitle, c.title},
          std::pair{kItem, c.item}, std::pair{kHighlight, c.highlight}}) {
      const ptytest::VtCell& shown = screen.at(kTop + cell.row, kLeft + cell.column);
      EXPECT_EQ(shown.character, cell.character) << cell.row << "," << cell.column;
      EXPECT_EQ(lookOf(shown), expected)
          << cell.row << "," << cell.column << ": " << describe(lookOf(shown)) << ", not "
          << describe(expected);
    }
    EXPECT_TRUE(screen.unknown().empty()) << testing::PrintToString(screen.unknown());
    session.send("\x1b");
    EXPECT_TRUE(WIFEXITED(session.waitForExit(kWaitMs)));
  }
}

TEST_F(TerminalProgramTest, EightyByTwentyFourAsksForARowAndOtherwiseLeavesOutTheBottomLine) {
  {
    SCOPED_TRACE("a terminal that does not grow, like tmux");
    PtySession session;
    start(session, 80, 24, {});
    const VtScreen& screen = session.screen();
    ASSERT_TRUE(waitForMenu(session)) << screen.text();
    session.waitForQuiet(100, kWaitMs);
    EXPECT_EQ(session.sizeRequests(), std::vector<std::string>{"25 x 80"});
    // Rows 0 to 23 of the screen: the top of the frame, the menu, the version block; only the
    // frame's bottom line is left out.
    EXPECT_EQ(screen.at(0, 0).character, U'\u2554');
    EXPECT_NE(screen.rowText(7).find(" Biteline Predictions "), std::string::npos);
    EXPECT_NE(screen.rowText(23).find("Massachusetts"), std::string::npos) << screen.text();
    EXPECT_NE(screen.rowText(23).find("'H'"), std::string::npos) << screen.text();
    EXPECT_EQ(squeezed(screen).find("enlarge"), std::string::npos);
    EXPECT_EQ(screen.at(10, 20).background, 124);
    session.send("\x1b[B");  // keys work: the highlight moves down
    EXPECT_TRUE(session.waitUntil([&] { return screen.at(11, 20).background == 124; }, kWaitMs))
        << screen.text();
    session.send("\x1b");
    ASSERT_TRUE(WIFEXITED(session.waitForExit(kWaitMs)));
    EXPECT_EQ(session.sizeRequests(), std::vector<std::string>{"25 x 80"});
    expectRestored(session);
  }
  {
    SCOPED_TRACE("a terminal that grows when asked, like xterm");
    PtySession session;
    session.setHonoursSizeRequests(true);
    start(session, 80, 24, {});
    const VtScreen& screen = session.screen();
    ASSERT_TRUE(session.waitUntil(
        [&] { return screen.rows() == 25 && screen.at(24, 0).character == U'\u255A'; }, kWaitMs))
        << screen.text();
    EXPECT_EQ(screen.at(0, 0).character, U'\u2554');
    EXPECT_NE(screen.rowText(23).find("Massachusetts"), std::string::npos) << screen.text();
    session.send("\x1b");
    ASSERT_TRUE(WIFEXITED(session.waitForExit(kWaitMs)));
    // ... and is given its own size back at the end.
    EXPECT_EQ(session.sizeRequests(), (std::vector<std::string>{"25 x 80", "24 x 80"}));
    EXPECT_EQ(screen.rows(), 24);
  }
  {
    SCOPED_TRACE("one row fewer");
    PtySession session;
    start(session, 80, 23, {});
    ASSERT_TRUE(session.waitUntil(
        [&] {
          return session.screen().text().find(
                     "Please enlarge this 80 x 23 terminal to at least 80 x 24 for Biteline.") !=
                 std::string::npos;
        },
        kWaitMs))
        << session.screen().text();
    EXPECT_TRUE(session.sizeRequests().empty());
  }
}

// The main menu's highlighted row of the screen (its items lie on rows 8 to 15), -1 when none
// shows.
int highlightedRow(const VtScreen& screen) {
  for (int row = 8; row <= 15; ++row)
    if (screen.at(kTop + row, kLeft + 20).background == 124) return row;
  return -1;
}

// A pointer that crossed several rows between two mouse reports moves the highlight as far as
// the same way crossed one row a report does: each row crossed counts, however the terminal
// grouped them.
TEST_F(TerminalProgramTest, MouseReportsThatCrossSeveralRowsCountEachRow) {
  PtySession session;
  start(session, 100, 30, {});
  const VtScreen& screen = session.screen();
  ASSERT_TRUE(waitForMenu(session)) << screen.text();
  session.waitForQuiet(100, kWaitMs);
  const int first = highlightedRow(screen);
  ASSERT_EQ(first, 10) << screen.text();
  const auto rowAfter = [&](const std::vector<int>& rows) {
    for (const int row : rows) session.send("\x1b[<35;30;" + std::to_string(row) + "M");
    session.waitForQuiet(200, kWaitMs);
    return highlightedRow(screen);
  };
  rowAfter({10});  // the first report only tells where the pointer is
  // Down four rows in one report, then up the same four rows one report each.
  const int down = rowAfter({14});
  EXPECT_GE(down, first + 2) << "four rows crossed are more than one step";
  EXPECT_EQ(rowAfter({13, 12, 11, 10}), first) << "back by as many steps";
  // And the same after the other grouping: down one row a report, up four in one.
  const int stepwise = rowAfter({11, 12, 13, 14});
  EXPECT_EQ(stepwise, down);
  EXPECT_EQ(rowAfter({10}), first);
  session.send("\x1b");
  const int status = session.waitForExit(kWaitMs);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
