// The terminal backend: the text screen drawn with ncursesw in the middle of the terminal, the
// graphics modes drawn as images in the protocol the terminal speaks (sixel, kitty's or
// iTerm2's; passed through tmux where it allows) or as coloured quadrant blocks with the
// picture's texts as characters, and keys, xterm mouse reports and Ctrl-C read from the terminal.
//
// Input is read from the terminal directly and decoded by terminal::InputParser rather than by
// ncurses, so that every key arrives as the PC code the program expects, mouse motion can be
// followed cell by cell and a lone Esc waits only kEscapeDelayMs. The terminal runs in raw mode:
// Ctrl-C arrives as a byte and raises Ctrl-Break; a SIGINT from elsewhere does the same.
//
// Every way out gives the terminal back: restore() at the end (also from atexit and the
// destructor), and the handlers of terminal_signals for the signals (SIGTERM and SIGHUP, and a
// terminal that goes away, ask the program to quit, so that it winds down as on Quit).
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/setting_words.h"
#include "platform/terminal_images.h"
#include "platform/terminal_input.h"
#include "platform/terminal_render.h"
#include "platform/terminal_signals.h"
#include "platform/text_screen.h"
#include "platform/video.h"

// curses and terminfo last: their macros would reach into the headers above.
#include <curses.h>
#include <sixel.h>
#include <term.h>

extern char** environ;

#undef timeout  // macros that clash with ordinary names
#undef clear
#undef erase
#undef bell
#undef lines
#undef columns

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using terminal::InputEvent;

constexpr int kInputFd = STDIN_FILENO;
constexpr int kOutputFd = STDOUT_FILENO;
// How long the first chart waits for the terminal to describe itself, counted from the query
// at start-up (which the menus do not wait for).
constexpr int kAttributesWaitMs = 200;
// The cell size assumed when the terminal does not tell its pixel size.
constexpr int kDefaultCellWidth = 10, kDefaultCellHeight = 20;

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";
// xterm sends Alt+letter as Esc and the letter only with metaSendsEscape; its state is saved
// and put back (XTSAVE / XTRESTORE). Other terminals ignore both.
constexpr const char* kMetaOn = "\x1b[?1036s\x1b[?1036h";
constexpr const char* kMetaRestore = "\x1b[?1036r";
constexpr const char* kGraphicsNote =
    "Rough picture: a sixel, kitty or iTerm2 terminal shows the full chart.";
// How long tmux may take to say what it passes through.
constexpr int kTmuxWaitMs = 300;
// The two ids of the kitty images: the next picture goes up under the other one before the
// shown one is deleted, so that nothing flickers.
constexpr int kKittyIds[2] = {1, 2};

// The window-size request of xterm and most emulators (XTWINOPS 8): rows and columns of text.
std::string sizeRequest(int rows, int columns) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

using terminal::signals::writeAll;

// A terminfo string capability, empty when the terminal has none.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// ncursesw writes wide characters in the locale's encoding; terminals today take UTF-8, so a
// C or POSIX locale is upgraded to C.UTF-8 (only LC_CTYPE: numbers keep their C form).
void useUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0)) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
}

std::vector<std::string> wrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flushWord = [&] {
    if (word.empty()) return;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += line.empty() ? word : " " + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      flushWord();
    } else {
      word += c;
    }
  }
  flushWord();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// ESC 7 and ESC 8 (DECSC, DECRC): the cursor and its attributes saved and restored.
constexpr const char* kSaveCursor = "\0337";
constexpr const char* kRestoreCursor = "\0338";

// Cursor to a cell, 0-based.
std::string cursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// What tmux says of the pane the program runs in (`tmux display-message`, its answer read for
// at most kTmuxWaitMs); unknown when tmux cannot be asked.
terminal::TmuxState askTmux() {
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string format = terminal::kTmuxFormat;
  const char* pane = std::getenv("TMUX_PANE");
  std::string paneName = pane ? pane : "";
  char tmux[] = "tmux", display[] = "display-message", print[] = "-p", target[] = "-t";
  std::vector<char*> arguments = {tmux, display, print};
  if (!paneName.empty()) {
    arguments.push_back(target);
    arguments.push_back(paneName.data());
  }
  arguments.push_back(format.data());
  arguments.push_back(nullptr);
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, "tmux", &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  std::string answer;
  if (spawned == 0) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kTmuxWaitMs);
    char buffer[1024];
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd fd = {output[0], POLLIN, 0};
      if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) {
        kill(child, SIGKILL);
        answer.clear();
        break;
      }
      const ssize_t n = ::read(output[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || answer.size() > 4096) break;
      answer.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) answer.clear();
  }
  ::close(output[0]);
  return terminal::parseTmuxState(answer);
}

int collectSixel(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
  return 0;
}

// A picture of `width` x `height` colour indices as a sixel image in the standard palette, or ""
// when libsixel fails.
std::string encodeSixel(std::vector<std::uint8_t>& pixels, int width, int height) {
  std::string out;
  if (width <= 0 || height <= 0) return out;
  sixel_output_t* rawOutput = nullptr;
  sixel_dither_t* rawDither = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&rawOutput, collectSixel, &out, nullptr))) return {};
  const std::unique_ptr<sixel_output_t, void (*)(sixel_output_t*)> output(rawOutput,
                                                                          sixel_output_unref);
  if (SIXEL_FAILED(sixel_dither_new(&rawDither, 16, nullptr))) return {};
  const std::unique_ptr<sixel_dither_t, void (*)(sixel_dither_t*)> dither(rawDither,
                                                                          sixel_dither_unref);
  unsigned char palette[16 * 3];
  for (int i = 0; i < 16; ++i) {
    palette[3 * i] = static_cast<unsigned char>(kPalette[i] >> 16);
    palette[3 * i + 1] = static_cast<unsigned char>(kPalette[i] >> 8);
    palette[3 * i + 2] = static_cast<unsigned char>(kPalette[i]);
  }
  sixel_dither_set_palette(dither.get(), palette);
  sixel_dither_set_pixelformat(dither.get(), SIXEL_PIXELFORMAT_PAL8);
  sixel_dither_set_diffusion_type(dither.get(), SIXEL_DIFFUSE_NONE);
  if (SIXEL_FAILED(sixel_encode(pixels.data(), width, height, 0, dither.get(), output.get())))
    return {};
  return out;
}

class TerminalBackend;
TerminalBackend* liveBackend = nullptr;
void restoreAtExit();

class TerminalBackend final : public Backend {
 public:
  static std::unique_ptr<Backend> create(std::string* message);
  ~TerminalBackend() override { restore(); }

  const char* name() const override { return "terminal"; }
  void present() override;
  void pump(bool wait) override;
  void delay(int milliseconds) override;
  void bell() override;
  void videoModeChanged() override;
  void restore() override;

 private:
  bool start(std::string* message);

  // Input.
  void waitForBytes(int timeoutMs);
  int gather();
  int deliver(const InputEvent& event);
  int handleSignals();
  int escapeWaitMs() const;

  // Output.
  void prepareSignals();
  void measure();
  void awaitAttributes();
  void chooseImages();
  void writeRaw(const std::string& bytes);
  void writeCentred(int row, const std::string& text);
  std::vector<std::string> noteLines(const std::string& note) const;
  int noteRows(const std::string& note) const;
  void writeNote(const std::string& note);
  void writeImageSequence(const std::string& sequence);
  void writeImage(int row, int column, const std::string& image);
  void deleteKittyImages();
  void setCursorVisible(bool visible);
  int pairFor(int foreground, int background);
  void putCell(int row, int column, char32_t glyph, const terminal::CellLook& look);
  void drawTooSmall();
  void drawText();
  void drawGraphics();
  std::optional<terminal::ChartPlacement> placeImage(bool full, bool wholeFactor);
  void drawBlocks(bool full, const PixelChanges& changes);
  void drawSixel(bool full);
  void drawKitty(bool full);
  void drawIterm(bool full);

  SCREEN* screen_ = nullptr;
  bool active_ = false;
  terminal::ColourDepth depth_ = terminal::ColourDepth::None;
  std::map<std::pair<int, int>, int> pairs_;
  bool mouseTracking_ = false;
  terminal::TerminalAnswers answers_;
  Clock::time_point attributesAsked_{};
  // The images of the graphics mode now shown: chosen when it starts, since tmux may have
  // been told to pass them meanwhile.
  bool imagesChosen_ = false;
  terminal::GraphicsChoice images_;
  terminal::TmuxState tmux_;
  bool frameEdits_ = false;      // kitty itself: changes are written into the shown image
  bool noteGiven_ = false;       // the one-time note of a run
  std::string note_;             // for the last row while this graphics mode lasts
  int kittyShown_ = -1;          // index into kKittyIds of the image shown, -1 none
  bool kittyToDelete_ = false;   // images left when the graphics mode ended
  std::vector<int> blockEdges_;  // the rows of the block picture, kept while its texts fit
  int blockColumns_ = 0;
  terminal::BlockPictureCache blockCache_;       // its sampling, for the next frame
  bool blockCacheCurrent_ = false;               // it saw the frame shown last
  std::vector<terminal::BlockCell> blockShown_;  // its cells as drawn last, at blockLeft_
  int blockLeft_ = 0;
  std::string leaveSequence_, enterSequence_;  // the program's modes off and on
  termios userModes_{}, programModes_{};
  bool haveUserModes_ = false, haveProgramModes_ = false;
  // The terminal was asked to grow from 24 to 25 rows at start-up; `grown_` once it did, so
  // that it is asked to shrink back at the end.
  bool growAsked_ = false, grown_ = false;
  int grownColumns_ = 0;

  terminal::InputParser parser_;
  bool hungUp_ = false;
  Clock::time_point lastBytes_{};
  bool haveMousePosition_ = false;
  int mouseColumn_ = 0, mouseRow_ = 0;
  // Input handed out one event per wait while events before it wait: each text cell a mouse
  // report crossed is a motion of its own, as the window gives them, so that a menu moves one
  // row per row the pointer crossed however far one report took it.
  struct Pending {
    enum class Kind { key, extended, motion, button } kind;
    int x = 0, y = 0;
  };
  std::deque<Pending> pending_;
  int post(const Pending& event);
  static void handOut(const Pending& event);

  int rows_ = 0, columns_ = 0;
  int cellWidth_ = kDefaultCellWidth, cellHeight_ = kDefaultCellHeight;
  bool pixelSizeKnown_ = false;
  bool tooSmall_ = false;
  bool messageShown_ = false;

  std::array<TextCell, kTextCells> shown_{};
  bool shownValid_ = false;
  bool shownMonochrome_ = false;
  int shownHiddenRow_ = -1;
  int cursorShown_ = -1;  // curs_set state: -1 unknown, 0 hidden, 1 shown

  std::vector<std::uint8_t> shownPixels_;
  std::vector<PictureText> shownTexts_;
  int shownWidth_ = 0, shownHeight_ = 0, shownColours_ = 0;
  terminal::ImageProtocol shownProtocol_ = terminal::ImageProtocol::blocks;
  bool graphicsValid_ = false;
};

std::unique_ptr<Backend> TerminalBackend::create(std::string* message) {
  if (liveBackend) {
    if (message) *message = "the terminal is already in use by this program";
    return nullptr;
  }
  auto backend = std::make_unique<TerminalBackend>();
  if (!backend->start(message)) return nullptr;
  return backend;
}

// The terminal description to set up: TERM's (which has `colours` colours), or a 256-colour
// variant of it when the terminal can show more colours than TERM's description says (inside
// tmux or screen, COLORTERM), and the variant is known to terminfo and can place the cursor.
std::string chooseTerminalType(const std::string& term, int colours) {
  const terminal::TerminalHints hints =
      terminal::terminalHints(std::getenv("TMUX"), std::getenv("STY"), std::getenv("COLORTERM"));
  for (const std::string& type : terminal::richerTerminalTypes(term, colours, hints)) {
    int found = 0;
    if (setupterm(type.c_str(), kOutputFd, &found) != OK) continue;
    const bool fits = tigetnum("colors") >= 256 && !capability("cup").empty();
    del_curterm(cur_term);
    if (fits) return type;
  }
  return term;
}

bool TerminalBackend::start(std::string* message) {
  auto fail = [&](const std::string& why) {
    if (message) *message = why;
    return false;
  };
  if (!isatty(kInputFd) || !isatty(kOutputFd))
    return fail("the terminal display needs a terminal on standard input and output");
  const char* termVariable = std::getenv("TERM");
  if (!termVariable || !*termVariable)
    return fail("TERM is not set, so the kind of terminal is unknown");
  const std::string term = termVariable;
  useUtf8Locale();

  // The terminal's description first, on its own: a failed newterm leaks inside ncurses.
  int found = 0;
  if (setupterm(term.c_str(), kOutputFd, &found) != OK)
    return fail("the terminal type TERM=" + term + " is not known to terminfo");
  const bool placesCursor = !capability("cup").empty();
  const int colours = tigetnum("colors");
  del_curterm(cur_term);
  if (!placesCursor) return fail("the terminal type TERM=" + term + " cannot place the cursor");
  const std::string type = chooseTerminalType(term, colours);

  haveUserModes_ = tcgetattr(kInputFd, &userModes_) == 0;
  // Handlers first: ncurses then leaves SIGINT, SIGTERM, SIGTSTP and SIGWINCH to them.
  if (!terminal::signals::install()) return fail("cannot create a pipe for signals");
  use_tioctl(TRUE);
  screen_ = newterm(type.c_str(), stdout, stdin);
  if (!screen_) {
    terminal::signals::remove();
    return fail("the terminal TERM=" + term + " cannot be set up");
  }
  set_term(screen_);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  typeahead(-1);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  if (has_colors() && start_color() == OK) {
    use_default_colors();  // around the screen and for messages: the terminal's own colours
    depth_ = terminal::colourDepth(COLORS, tigetflag("RGB") > 0);
  }
  mouseTracking_ = !capability("kmous").empty();

  leaveSequence_ = kMetaRestore;
  if (mouseTracking_) leaveSequence_ += kMouseOff;
  leaveSequence_ += capability("sgr0") + capability("cnorm") + capability("rmcup");
  enterSequence_ = capability("smcup") + kMetaOn;
  if (mouseTracking_) enterSequence_ += kMouseOn;
  active_ = true;
  liveBackend = this;
  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(restoreAtExit) == 0;

  measure();
  refresh();  // enters the alternate screen and clears it
  haveProgramModes_ = tcgetattr(kInputFd, &programModes_) == 0;
  std::string setup = kMetaOn;
  if (mouseTracking_) setup += kMouseOn;
  // What the terminal shows; the answers come with the keys and nothing waits for them before
  // the first chart. A multiplexer, or the Linux console (which would print it), is not asked
  // the kitty query.
  const bool multiplexed = std::getenv("TMUX") || std::getenv("STY") ||
                           term.rfind("screen", 0) == 0 || term.rfind("tmux", 0) == 0;
  if (!multiplexed && term != "linux") setup += terminal::kKittyQuery;
  setup += terminal::kVersionQuery;
  setup += terminal::kAttributesQuery;
  // A terminal of 80 x 24 is asked for the 25th row; where it grows, the screen shows whole.
  if (rows_ == terminal::kMinimumRows && columns_ >= kTextColumns) {
    setup += sizeRequest(kTextRows, columns_);
    growAsked_ = true;
  }
  writeRaw(setup);
  attributesAsked_ = Clock::now();
  prepareSignals();
  terminal::signals::setHeld(true);
  mouse::setPresent(mouseTracking_);
  return true;
}

// The signal handlers' way of giving the terminal back and taking it again; the shrink back to
// 24 rows is part of it once the terminal has grown.
void TerminalBackend::prepareSignals() {
  std::string leave = leaveSequence_;
  if (grown_) leave += sizeRequest(terminal::kMinimumRows, grownColumns_);
  terminal::signals::prepare(leave, haveUserModes_ ? &userModes_ : nullptr, enterSequence_,
                             haveProgramModes_ ? &programModes_ : nullptr);
}

void TerminalBackend::restore() {
  if (!active_) return;
  active_ = false;
  // A terminal given back for a stop, to a program now in the background, is the user's already.
  if (terminal::signals::held()) {
    deleteKittyImages();
    std::string off = kMetaRestore;
    if (mouseTracking_) off += kMouseOff;
    writeRaw(off);
    curs_set(1);
    endwin();
    if (grown_) writeRaw(sizeRequest(terminal::kMinimumRows, grownColumns_));
    // Mouse reports still on their way would otherwise land at the shell prompt.
    tcflush(kInputFd, TCIFLUSH);
  }
  terminal::signals::setHeld(false);
  delscreen(screen_);
  screen_ = nullptr;
  terminal::signals::remove();
  if (liveBackend == this) liveBackend = nullptr;
}

void restoreAtExit() {
  if (liveBackend) liveBackend->restore();
}

// --- Input --------------------------------------------------------------------------------

void TerminalBackend::waitForBytes(int timeoutMs) {
  pollfd fds[2] = {{terminal::signals::wakeDescriptor(), POLLIN, 0}, {kInputFd, POLLIN, 0}};
  if (poll(fds, hungUp_ ? 1 : 2, timeoutMs) > 0 && (fds[0].revents & POLLIN))
    terminal::signals::drainWake();
}

int TerminalBackend::escapeWaitMs() const {
  const auto waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastBytes_).count();
  return std::max(0, terminal::kEscapeDelayMs - static_cast<int>(waited));
}

// Reads what the terminal has sent, without waiting, and hands out the events; then a resize or
// SIGINT that came meanwhile (keys typed before a resize count under the old size).
int TerminalBackend::gather() {
  int delivered = 0;
  char buffer[4096];
  while (!hungUp_) {
    pollfd fd = {kInputFd, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0) break;
    ssize_t n = 0;
    if (fd.revents & POLLIN) {
      n = ::read(kInputFd, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    }
    if (n <= 0) {  // the terminal is gone: the program winds down as when asked to quit
      hungUp_ = true;
      requestQuit();
      ++delivered;
      break;
    }
    parser_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    lastBytes_ = Clock::now();
  }
  std::vector<InputEvent> events;
  parser_.drain(events, parser_.partial() && escapeWaitMs() == 0);
  for (const InputEvent& event : events) delivered += deliver(event);
  return delivered + handleSignals();
}

int TerminalBackend::deliver(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  switch (event.kind) {
    case Kind::Break:
      keyboard::raiseBreak();
      return 1;
    case Kind::DeviceAttributes:
      answers_.attributes = true;
      answers_.sixel = answers_.sixel || event.code == 1;
      return 0;
    case Kind::TerminalVersion:
      answers_.version = event.text;
      return 0;
    case Kind::KittyGraphics:
      answers_.kittyGraphics = answers_.kittyGraphics || event.code == 1;
      return 0;
    case Kind::Key:
      if (tooSmall_) return 0;  // nothing to see what the keys would do
      return post({Pending::Kind::key, event.code});
    case Kind::Extended:
      if (tooSmall_) return 0;
      return post({Pending::Kind::extended, event.code});
    case Kind::Mouse: {
      int dx = haveMousePosition_ ? event.column - mouseColumn_ : 0;
      int dy = haveMousePosition_ ? event.row - mouseRow_ : 0;
      haveMousePosition_ = true;
      mouseColumn_ = event.column;
      mouseRow_ = event.row;
      if (tooSmall_) return 0;
      int count = 0;
      if (video::inGraphics()) {
        // The chart follows the motion as a whole.
        if (dx != 0 || dy != 0) count += post({Pending::Kind::motion, dx, dy});
      } else {
        // Handed out by the waits, one cell each.
        for (; dx != 0; dx -= dx > 0 ? 1 : -1)
          pending_.push_back({Pending::Kind::motion, dx > 0 ? 1 : -1, 0});
        for (; dy != 0; dy -= dy > 0 ? 1 : -1)
          pending_.push_back({Pending::Kind::motion, 0, dy > 0 ? 1 : -1});
      }
      if (event.button >= 0) count += post({Pending::Kind::button, event.button});
      return count;
    }
  }
  return 0;
}

int TerminalBackend::post(const Pending& event) {
  if (!pending_.empty()) {
    pending_.push_back(event);
    return 0;
  }
  handOut(event);
  return 1;
}

void TerminalBackend::handOut(const Pending& event) {
  switch (event.kind) {
    case Pending::Kind::key:
      keyboard::pushKey(event.x);
      break;
    case Pending::Kind::extended:
      keyboard::pushExtended(event.x);
      break;
    case Pending::Kind::motion:
      mouse::feedCellMotion(event.x, event.y);
      break;
    case Pending::Kind::button:
      mouse::feedButtonRelease(event.x);
      break;
  }
}

int TerminalBackend::handleSignals() {
  namespace signals = terminal::signals;
  int events = 0;
  if (signals::quitAsked() && !quitRequested()) {
    requestQuit();
    ++events;
  }
  if (signals::takeInterrupt()) {
    keyboard::raiseBreak();
    ++events;
  }
  const bool continued = signals::takeContinued();
  if (continued) {
    // Taken back after a stop: what the terminal shows and its cursor are unknown.
    curs_set(1);
    cursorShown_ = -1;
  }
  if (signals::takeResize() || continued) {
    measure();
    present();
  }
  return events;
}

void TerminalBackend::pump(bool wait) {
  if (!active_) return;
  if (wait) present();
  for (;;) {
    int delivered = gather();
    if (wait && delivered == 0 && !pending_.empty()) {
      handOut(pending_.front());
      pending_.pop_front();
      delivered = 1;
    }
    // A check that does not wait still sees the keys, though no motion before them.
    while (!wait && !pending_.empty() && pending_.front().kind != Pending::Kind::motion) {
      handOut(pending_.front());
      pending_.pop_front();
    }
    if (!wait || delivered > 0 || quitRequested()) return;
    waitForBytes(parser_.partial() ? escapeWaitMs() : -1);
  }
}

void TerminalBackend::delay(int milliseconds) {
  if (!active_) return;
  // The time the screen takes to show counts (the first chart's wait for the terminal's answers
  // falls within the chart's own wait before it draws).
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
  present();
  while (!quitRequested()) {
    gather();
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return;
    if (parser_.partial()) left = std::min<long long>(left, escapeWaitMs());
    waitForBytes(static_cast<int>(left));
  }
}

void TerminalBackend::bell() {
  if (active_) beep();
}

void TerminalBackend::videoModeChanged() {
  // Text cells crossed before the switch mean nothing to the new mode.
  std::erase_if(pending_, [](const Pending& p) { return p.kind == Pending::Kind::motion; });
  shownValid_ = false;
  graphicsValid_ = false;
  imagesChosen_ = false;
  note_.clear();
  blockEdges_.clear();
  blockShown_.clear();
  if (kittyShown_ >= 0) kittyToDelete_ = true;
}

// --- Output -------------------------------------------------------------------------------

void TerminalBackend::measure() {
  winsize size{};
  if (ioctl(kOutputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    if (size.ws_row != LINES || size.ws_col != COLS) resizeterm(size.ws_row, size.ws_col);
    pixelSizeKnown_ = size.ws_xpixel >= size.ws_col && size.ws_ypixel >= size.ws_row;
    cellWidth_ = pixelSizeKnown_ ? size.ws_xpixel / size.ws_col : kDefaultCellWidth;
    cellHeight_ = pixelSizeKnown_ ? size.ws_ypixel / size.ws_row : kDefaultCellHeight;
  }
  const int previousRows = rows_, previousColumns = columns_;
  rows_ = LINES;
  columns_ = COLS;
  if (growAsked_ && previousRows > 0 && (rows_ != previousRows || columns_ != previousColumns)) {
    // The first change of size after the request tells whether the terminal grew as asked;
    // after any other the size is the user's.
    grown_ =
        rows_ == kTextRows && previousRows == terminal::kMinimumRows && columns_ == previousColumns;
    grownColumns_ = columns_;
    growAsked_ = false;
    if (active_) prepareSignals();
  } else if (grown_ && (rows_ != previousRows || columns_ != previousColumns)) {
    grown_ = false;
    prepareSignals();
  }
  tooSmall_ = rows_ < terminal::kMinimumRows || columns_ < kTextColumns;
  messageShown_ = false;
  shownValid_ = false;
  graphicsValid_ = false;
  blockEdges_.clear();
  blockShown_.clear();
  // tmux may have moved the pane.
  if (images_.throughTmux) imagesChosen_ = false;
}

void TerminalBackend::writeRaw(const std::string& bytes) {
  std::fflush(stdout);
  writeAll(kOutputFd, bytes.data(), bytes.size());
}

// The note's lines, wrapped at its spaces to the terminal's width (a word wider than that is cut
// into pieces); at most half the rows, so that the picture keeps the rest.
std::vector<std::string> TerminalBackend::noteLines(const std::string& note) const {
  std::vector<std::string> lines;
  const std::size_t width = static_cast<std::size_t>(std::max(1, columns_));
  std::string line;
  std::size_t at = 0;
  while (at < note.size()) {
    std::size_t end = note.find(' ', at);
    if (end == std::string::npos) end = note.size();
    std::string word = note.substr(at, end - at);
    at = end + 1;
    while (!word.empty()) {
      const std::size_t room = line.empty() ? width : width - std::min(width, line.size() + 1);
      if (word.size() <= room) {
        line += (line.empty() ? "" : " ") + word;
        break;
      }
      if (!line.empty()) {
        lines.push_back(line);
        line.clear();
        continue;
      }
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
  }
  if (!line.empty()) lines.push_back(line);
  const std::size_t most = static_cast<std::size_t>(std::max(1, rows_ / 2));
  if (lines.size() > most) lines.resize(most);
  return lines;
}

// The rows the note takes at the bottom: one at least, which the chart leaves to it always.
int TerminalBackend::noteRows(const std::string& note) const {
  return std::max(1, static_cast<int>(noteLines(note).size()));
}

void TerminalBackend::writeNote(const std::string& note) {
  const std::vector<std::string> lines = noteLines(note);
  const int first = rows_ - static_cast<int>(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    writeCentred(first + static_cast<int>(i), lines[i]);
}

// A line of text in the middle of a row, cut at the terminal's width.
void TerminalBackend::writeCentred(int row, const std::string& text) {
  const int width = static_cast<int>(text.size());
  mvaddnstr(row, std::max(0, (columns_ - width) / 2), text.c_str(), columns_);
}

void TerminalBackend::setCursorVisible(bool visible) {
  const int state = visible ? 1 : 0;
  if (cursorShown_ == state) return;
  curs_set(state);
  cursorShown_ = state;
}

int TerminalBackend::pairFor(int foreground, int background) {
  if (depth_ == terminal::ColourDepth::None) return 0;
  const auto key = std::make_pair(foreground, background);
  if (auto found = pairs_.find(key); found != pairs_.end()) return found->second;
  const int pair = static_cast<int>(pairs_.size()) + 1;
  if (pair >= COLOR_PAIRS || pair > 0x7FFF ||
      init_extended_pair(pair, foreground, background) != OK)
    return 0;
  pairs_.emplace(key, pair);
  return pair;
}

void TerminalBackend::putCell(int row, int column, char32_t glyph, const terminal::CellLook& look) {
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.underline) attributes |= A_UNDERLINE;
  if (look.reverse) attributes |= A_REVERSE;
  const wchar_t text[2] = {static_cast<wchar_t>(look.invisible ? U' ' : glyph), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attributes, static_cast<short>(pairFor(look.foreground, look.background)),
           nullptr);
  mvadd_wch(row, column, &cell);
}

void TerminalBackend::drawTooSmall() {
  if (messageShown_) return;
  ::erase();
  // One sentence, broken between words where the terminal is narrow; the sizes stay whole.
  constexpr char kJoin = '\x01';
  auto size = [&](int a, int b) {
    return std::to_string(a) + kJoin + "x" + kJoin + std::to_string(b);
  };
  const std::string text = "Please enlarge this " + size(columns_, rows_) +
                           " terminal to at least " + size(kTextColumns, terminal::kMinimumRows) +
                           " for Biteline.";
  std::vector<std::string> lines = wrapWords(text, std::max(columns_, 1));
  for (std::string& line : lines) std::replace(line.begin(), line.end(), kJoin, ' ');
  const int top = std::max(0, (rows_ - static_cast<int>(lines.size())) / 2);
  for (std::size_t i = 0; i < lines.size() && top + static_cast<int>(i) < rows_; ++i)
    writeCentred(top + static_cast<int>(i), lines[i]);
  setCursorVisible(false);
  clearok(curscr, TRUE);
  refresh();
  messageShown_ = true;
}

// The 80 x 25 screen in the middle of the terminal; in one of 24 rows without the row that
// matters least (terminal::hiddenRow).
void TerminalBackend::drawText() {
  const TextScreen& screen = textScreen();
  const bool monochrome = screen.videoMode == kMonochromeTextMode;
  const int hidden = terminal::hiddenRow(screen, rows_);
  const bool full = !shownValid_ || monochrome != shownMonochrome_ || hidden != shownHiddenRow_;
  const int shownRows = hidden < 0 ? kTextRows : kTextRows - 1;
  const int top = (rows_ - shownRows) / 2, left = (columns_ - kTextColumns) / 2;
  auto rowOnTerminal = [&](int row) { return top + row - (hidden >= 0 && row > hidden ? 1 : 0); };
  if (full) {
    deleteKittyImages();
    ::erase();
    clearok(curscr, TRUE);
  }
  for (int i = 0; i < kTextCells; ++i) {
    const TextCell& cell = screen.cells[i];
    if (!full && cell == shown_[i]) continue;
    shown_[i] = cell;
    const int row = i / kTextColumns;
    if (row == hidden) continue;
    putCell(rowOnTerminal(row), left + i % kTextColumns, cp437ToUnicode(cell.character),
            terminal::cellLook(cell.attribute, depth_, monochrome));
  }
  shownValid_ = true;
  shownMonochrome_ = monochrome;
  shownHiddenRow_ = hidden;
  const bool visible = screen.cursorVisible() && screen.cursorRow != hidden;
  move(visible ? rowOnTerminal(screen.cursorRow) : 0, visible ? left + screen.cursorColumn : 0);
  setCursorVisible(visible);
  refresh();
}

// The answers to the queries at start-up tell what the terminal shows. They were asked for
// without waiting; the first chart waits for them what is left of the time a terminal gets to
// give them, so that one that never answers costs that time once.
void TerminalBackend::awaitAttributes() {
  const auto deadline = attributesAsked_ + std::chrono::milliseconds(kAttributesWaitMs);
  while (!answers_.attributes && !quitRequested()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    waitForBytes(static_cast<int>(left));
    gather();
  }
}

void TerminalBackend::chooseImages() {
  awaitAttributes();
  auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  terminal::GraphicsEnvironment environment;
  environment.forced = variable("BITELINE_TERMINAL_GRAPHICS");
  environment.termProgram = variable("TERM_PROGRAM");
  environment.term = variable("TERM");
  environment.inTmux = !variable("TMUX").empty() || answers_.version.rfind("tmux ", 0) == 0;
  environment.inScreen = !variable("STY").empty();
  tmux_ = environment.inTmux && !isSettingWord(environment.forced, "blocks")
              ? askTmux()
              : terminal::TmuxState{};
  images_ = terminal::chooseGraphics(environment, answers_, tmux_);
  const std::string& version = images_.throughTmux ? tmux_.outerVersion : answers_.version;
  frameEdits_ =
      images_.protocol == terminal::ImageProtocol::kitty && version.rfind("kitty", 0) == 0;
  if (!noteGiven_ && !images_.note.empty()) {
    note_ = images_.note;
    noteGiven_ = true;
  }
  imagesChosen_ = true;
}

// Whether the framebuffer's pixels that `changes` names are those of `shown` (pixels of the
// same size): where it names none, nothing differs.
bool sameWhereChanged(const Framebuffer& fb, const std::vector<std::uint8_t>& shown,
                      const PixelChanges& changes) {
  if (changes.everything) return fb.pixels == shown;
  const std::size_t width = static_cast<std::size_t>(fb.width);
  for (int y = changes.top; y < changes.bottom; ++y) {
    const auto row = static_cast<std::size_t>(y);
    const int from = changes.left[row], to = changes.right[row];
    if (from < to && std::memcmp(&shown[row * width + static_cast<std::size_t>(from)],
                                 &fb.pixels[row * width + static_cast<std::size_t>(from)],
                                 static_cast<std::size_t>(to - from)) != 0)
      return false;
  }
  return true;
}

void TerminalBackend::drawGraphics() {
  if (!imagesChosen_) {
    chooseImages();
    if (images_.protocol != shownProtocol_) graphicsValid_ = false;
  }
  Framebuffer& fb = video::framebuffer();
  // What the drawing changed since the last frame; all of it when the frame shown was of
  // another mode or size.
  PixelChanges changes = takeChanges(fb);
  if (shownPixels_.size() != fb.pixels.size() || fb.width <= 0 ||
      changes.left.size() != static_cast<std::size_t>(fb.height))
    changes = {};
  const bool same = graphicsValid_ && fb.width == shownWidth_ && fb.height == shownHeight_ &&
                    fb.colours == shownColours_;
  if (same && sameWhereChanged(fb, shownPixels_, changes) && fb.texts == shownTexts_) return;
  switch (images_.protocol) {
    case terminal::ImageProtocol::sixel:
      drawSixel(!same);
      break;
    case terminal::ImageProtocol::kitty:
      drawKitty(!same);
      break;
    case terminal::ImageProtocol::iterm:
      drawIterm(!same);
      break;
    case terminal::ImageProtocol::blocks:
      drawBlocks(!same, changes);
      break;
  }
  // Only the changed parts are copied: a cursor key changes two columns of the picture.
  if (changes.everything) {
    shownPixels_ = fb.pixels;
  } else {
    const std::size_t width = static_cast<std::size_t>(fb.width);
    for (int y = changes.top; y < changes.bottom; ++y) {
      const auto row = static_cast<std::size_t>(y);
      const int from = changes.left[row], to = changes.right[row];
      if (from < to)
        std::memcpy(&shownPixels_[row * width + static_cast<std::size_t>(from)],
                    &fb.pixels[row * width + static_cast<std::size_t>(from)],
                    static_cast<std::size_t>(to - from));
    }
  }
  // The block picture's cache has seen this frame only when it drew it.
  blockCacheCurrent_ = images_.protocol == terminal::ImageProtocol::blocks;
  shownTexts_ = fb.texts;
  shownWidth_ = fb.width;
  shownHeight_ = fb.height;
  shownColours_ = fb.colours;
  shownProtocol_ = images_.protocol;
  graphicsValid_ = true;
}

// An image protocol's sequence, passed through tmux to the terminal outside when the images go
// there.
void TerminalBackend::writeImageSequence(const std::string& sequence) {
  writeRaw(images_.throughTmux ? terminal::tmuxPassthrough(sequence) : sequence);
}

// Writes an image sequence at a cell, the cursor saved and restored around it so that ncurses'
// idea of the cursor stays true; through tmux the whole goes to the terminal outside, at the
// pane's cell there (tmux writes what it passes through before the pane's own output).
void TerminalBackend::writeImage(int row, int column, const std::string& image) {
  const int top = images_.throughTmux ? tmux_.paneRow : 0;
  const int left = images_.throughTmux ? tmux_.paneColumn : 0;
  writeImageSequence(kSaveCursor + cursorTo(top + row, left + column) + image + kRestoreCursor);
}

void TerminalBackend::deleteKittyImages() {
  if (kittyShown_ < 0 && !kittyToDelete_) return;
  std::string deletes;
  for (int id : kKittyIds) deletes += terminal::kittyDelete(id);
  writeImageSequence(deletes);
  kittyShown_ = -1;
  kittyToDelete_ = false;
}

// The chart's place above the last row, and the screen under it: cleared and the note written
// for a whole picture, the cursor at the image's corner either way. Nothing when no picture fits.
std::optional<terminal::ChartPlacement> TerminalBackend::placeImage(bool full, bool wholeFactor) {
  const terminal::ChartPlacement place =
      terminal::placeChart(columns_, rows_ - noteRows(note_), cellWidth_, cellHeight_, wholeFactor);
  if (place.columns <= 0 || place.rows <= 0) return std::nullopt;
  if (full) {
    deleteKittyImages();
    ::erase();
    clearok(curscr, TRUE);
    if (!note_.empty()) writeNote(note_);
  }
  move(place.row, place.column);
  setCursorVisible(false);
  refresh();
  return place;
}

// The block picture is as wide as the text screen at least, so that a text has a cell for each
// of its characters; it takes every row but the last, which carries a note.
void TerminalBackend::drawBlocks(bool full, const PixelChanges& changes) {
  const Framebuffer& fb = video::framebuffer();
  const std::string note = note_.empty() ? kGraphicsNote : note_;
  const int rows = rows_ - noteRows(note);
  const terminal::ChartPlacement fit =
      terminal::placeChart(columns_, rows, cellWidth_, cellHeight_);
  const int columns = std::min(columns_, std::max(kTextColumns, fit.columns));
  const int left = (columns_ - columns) / 2;
  if (full) {
    ::erase();
    clearok(curscr, TRUE);
    writeNote(note);
  }
  if (blockColumns_ != columns || blockEdges_.size() != static_cast<std::size_t>(2 * rows + 1) ||
      !terminal::textsFitRows(fb, columns, blockEdges_)) {
    blockEdges_ = terminal::textRowEdges(fb, columns, rows);
    blockColumns_ = columns;
  }
  std::vector<terminal::BlockCell> cells = terminal::blockPicture(
      fb, columns, blockEdges_, blockCache_, blockCacheCurrent_ ? changes : PixelChanges{});
  // Only the cells that changed since the last frame go to the screen (ncurses keeps the rest).
  const bool all = full || blockShown_.size() != cells.size() || blockLeft_ != left;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const terminal::BlockCell& cell = cells[i];
    if (!all && cell == blockShown_[i]) continue;
    terminal::CellLook look;
    look.foreground = terminal::terminalColour(cell.foreground, depth_);
    look.background = terminal::terminalColour(cell.background, depth_);
    look.bold = depth_ == terminal::ColourDepth::Eight && cell.foreground >= 8;
    putCell(static_cast<int>(i) / columns, left + static_cast<int>(i) % columns, cell.glyph, look);
  }
  blockShown_ = std::move(cells);
  blockLeft_ = left;
  move(rows_ - 1, 0);
  setCursorVisible(false);
  refresh();
}

void TerminalBackend::drawSixel(bool full) {
  const std::optional<terminal::ChartPlacement> placed = placeImage(full, true);
  if (!placed) return;
  const terminal::ChartPlacement& place = *placed;
  const Framebuffer& fb = video::framebuffer();

  // The changed parts, each widened by a pixel for the scaling and then to whole cells, so that
  // a piece starts on a cell; without a known cell size only whole pictures are safe.
  std::vector<terminal::PixelRect> pieces;
  if (!full && pixelSizeKnown_ && shownPixels_.size() == fb.pixels.size()) {
    for (const terminal::PixelRect& changed : terminal::changedRectangles(fb, shownPixels_)) {
      const int x0 = std::max(0, changed.left * place.width / fb.width - 1);
      const int x1 =
          std::min(place.width, (changed.right * place.width + fb.width - 1) / fb.width + 1);
      const int y0 = std::max(0, changed.top * place.height / fb.height - 1);
      const int y1 =
          std::min(place.height, (changed.bottom * place.height + fb.height - 1) / fb.height + 1);
      pieces.push_back(
          {x0 / cellWidth_ * cellWidth_, y0 / cellHeight_ * cellHeight_,
           std::min(place.width, (x1 + cellWidth_ - 1) / cellWidth_ * cellWidth_),
           std::min(place.height, (y1 + cellHeight_ - 1) / cellHeight_ * cellHeight_)});
    }
    if (pieces.empty()) return;
  } else {
    pieces.push_back({0, 0, place.width, place.height});
  }
  for (const terminal::PixelRect& piece : pieces) {
    std::vector<std::uint8_t> pixels = terminal::scaleChart(
        fb, place.width, place.height, piece.left, piece.top, piece.right, piece.bottom);
    const std::string image =
        encodeSixel(pixels, piece.right - piece.left, piece.bottom - piece.top);
    if (image.empty()) return;
    writeImage(place.row + piece.top / cellHeight_, place.column + piece.left / cellWidth_, image);
  }
}

// The kitty protocol: the framebuffer itself as a PNG, which the terminal scales into the
// chart's cells. Kitty takes the changes into the image it shows; other terminals of the
// protocol get the whole picture under a new id, and the old one goes.
void TerminalBackend::drawKitty(bool full) {
  const std::optional<terminal::ChartPlacement> place = placeImage(full, false);
  if (!place) return;
  const Framebuffer& fb = video::framebuffer();
  std::vector<std::uint8_t> png;
  if (!full && frameEdits_ && kittyShown_ >= 0 && shownPixels_.size() == fb.pixels.size()) {
    std::string edits;
    for (const terminal::PixelRect& changed : terminal::changedRectangles(fb, shownPixels_)) {
      if (!encodePng(terminal::cropPicture(fb, changed), &png, nullptr)) return;
      edits += terminal::kittyFrameEdit(png, kKittyIds[kittyShown_], changed.left, changed.top);
    }
    if (!edits.empty()) writeImageSequence(edits);
    return;
  }
  if (!encodePng(fb, &png, nullptr)) return;
  const int next = kittyShown_ == 0 ? 1 : 0;
  std::string image = terminal::kittyImage(png, kKittyIds[next], place->columns, place->rows);
  if (kittyShown_ >= 0) image += terminal::kittyDelete(kKittyIds[kittyShown_]);
  writeImage(place->row, place->column, image);
  kittyShown_ = next;
}

// iTerm2's inline images: the framebuffer as a PNG over the chart's cells, whole each time.
void TerminalBackend::drawIterm(bool full) {
  const std::optional<terminal::ChartPlacement> place = placeImage(full, false);
  if (!place) return;
  std::vector<std::uint8_t> png;
  if (!encodePng(video::framebuffer(), &png, nullptr)) return;
  writeImage(place->row, place->column, terminal::itermImage(png, place->columns, place->rows));
}

void TerminalBackend::present() {
  // Nothing is drawn on a terminal given back for a stop, to a program now in the background.
  if (!active_ || !terminal::signals::held()) return;
  if (tooSmall_) {
    drawTooSmall();
  } else if (video::inGraphics()) {
    drawGraphics();
  } else {
    drawText();
  }
}

}  // namespace

std::unique_ptr<Backend> makeTerminalBackend(std::string* message) {
  return TerminalBackend::create(message);
}

}  // namespace platform
