// Runs a program in a pseudo-terminal for the terminal backend's tests and benchmarks, and a
// small xterm-like screen model that replays what the program wrote, so that tests can look at
// cells, colours and the cursor instead of at escape sequences.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ptytest {

struct VtCell {
  char32_t character = U' ';
  int foreground = -1;  // -1: the terminal's default
  int background = -1;
  bool bold = false, blink = false, reverse = false, underline = false;
};

// An image command a terminal got: a kitty graphics command (its chunks put together) or an
// iTerm2 inline image, with the cursor where it stood when the command came.
struct TerminalImage {
  enum class Kind { kitty, iterm };
  Kind kind = Kind::kitty;
  std::map<std::string, std::string> keys;  // kitty's control keys, iTerm2's arguments
  std::vector<std::uint8_t> data;           // the payload decoded from base64
  int row = 0, column = 0;
  bool cursorSaved = false;  // the cursor was saved (ESC 7) before it and not yet restored
  std::string key(const std::string& name) const {
    const auto found = keys.find(name);
    return found == keys.end() ? "" : found->second;
  }
};

// The part of xterm that ncurses uses with TERM=xterm-256color, both screens (normal and
// alternate), deferred wrap, scrolling regions, sixel images (counted, not drawn), kitty and
// iTerm2 images (kept, not drawn) and tmux's passthrough (what it wraps is taken as sent to this
// terminal).
class VtScreen {
 public:
  VtScreen(int columns, int rows);
  void feed(std::string_view bytes);
  void resize(int columns, int rows);

  const VtCell& at(int row, int column) const;
  std::string rowText(int row) const;  // UTF-8, trailing blanks kept
  // The rows joined by newlines: for finding a text anywhere on the screen.
  std::string text() const;

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool alternateScreen() const { return alternate_; }
  bool mouseTracking() const { return mouseAnyMotion_ && mouseSgr_; }
  int sixelImages() const { return sixelImages_; }
  const std::vector<TerminalImage>& images() const { return images_; }
  // Bytes that came wrapped in tmux's passthrough.
  std::size_t passedThrough() const { return passedThrough_; }
  // Sequences the model did not know (a sign that the program sent something unusual).
  const std::vector<std::string>& unknown() const { return unknown_; }

 private:
  void put(char32_t c);
  void lineFeed();
  void scrollUp(int top, int bottom, int lines);
  void scrollDown(int top, int bottom, int lines);
  void eraseCells(int row, int from, int to);
  void controlSequence(std::string_view sequence);
  void kittyCommand(std::string_view body);
  void itermImage(std::string_view body);
  void setMode(bool isPrivate, const std::vector<int>& parameters, bool on);
  void selectGraphicRendition(const std::vector<int>& parameters);
  std::vector<VtCell>& screen() { return alternate_ ? alternateCells_ : mainCells_; }
  const std::vector<VtCell>& screen() const { return alternate_ ? alternateCells_ : mainCells_; }

  int columns_, rows_;
  std::vector<VtCell> mainCells_, alternateCells_;
  bool alternate_ = false;
  int cursorRow_ = 0, cursorColumn_ = 0;
  bool wrapPending_ = false;
  int savedRow_ = 0, savedColumn_ = 0;
  VtCell savedPen_;
  int mainSavedRow_ = 0, mainSavedColumn_ = 0;
  VtCell pen_;
  char32_t last_ = U' ';
  int top_ = 0, bottom_ = 0;  // scrolling region
  bool cursorVisible_ = true;
  bool mouseAnyMotion_ = false, mouseSgr_ = false;
  int sixelImages_ = 0;
  std::vector<TerminalImage> images_;
  TerminalImage kittyChunks_;  // a kitty command whose chunks are still coming
  bool kittyChunking_ = false;
  std::string kittyPayload_;
  bool cursorSaved_ = false;
  std::size_t passedThrough_ = 0;
  std::string pending_;  // an incomplete sequence or character
  std::vector<std::string> unknown_;
};

// A program running in a pseudo-terminal, with a pipe on which it reports (its descriptor 3).
class PtySession {
 public:
  PtySession() = default;
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;
  ~PtySession();

  // Starts `argv` (argv[0] the path) in a terminal of `columns` x `rows` with TERM and the
  // extra `environment` entries ("NAME=value"). `attributesAnswer` is written back whenever the
  // program asks for the device attributes (ESC [ c); empty: no answer, like a terminal that
  // does not know the query.
  bool start(const std::vector<std::string>& argv, int columns, int rows,
             const std::vector<std::string>& environment, std::string attributesAnswer,
             std::string* error);

  // Answers to other queries, each written back whenever the program sends its query (a
  // prefix of it is enough), in the order the queries came: set before start.
  void setQueryAnswers(std::vector<std::pair<std::string, std::string>> answers) {
    queryAnswers_ = std::move(answers);
  }
  // The pixel size of a cell the terminal reports (TIOCGWINSZ); 0 x 0, the default, says none.
  void setCellPixels(int width, int height) {
    cellPixelWidth_ = width;
    cellPixelHeight_ = height;
  }
  // Set before start: the program runs as a shell's foreground job does, in a process group of
  // its own under a parent that stays in the terminal's session, so that it can be stopped.
  // signal() and pid() then reach the program itself.
  void setJobControl(bool on) { jobControl_ = on; }
  // A terminal that resizes itself when asked (the window-size request ESC [ 8 ; rows ; cols t),
  // as xterm does; by default requests are ignored, as tmux does.
  void setHonoursSizeRequests(bool on) { honoursSizeRequests_ = on; }
  // The answers are given only after releaseAttributesAnswer(), as by a slow terminal.
  void holdAttributesAnswer() { holdAnswer_ = true; }
  void releaseAttributesAnswer();
  void send(std::string_view bytes);
  void resize(int columns, int rows);
  void signal(int number);

  // Reads until `done` holds or `timeoutMs` passes; false on timeout.
  bool waitUntil(const std::function<bool()>& done, int timeoutMs);
  // Waits for a report line equal to `line` after the reports seen so far were consumed.
  bool waitForReport(const std::string& line, int timeoutMs);
  // Waits until the program has written nothing for `quietMs` (it has drawn all it was going
  // to), for at most `timeoutMs`.
  void waitForQuiet(int quietMs, int timeoutMs);
  // Waits for the program to end; its wait status, or -1 on timeout.
  int waitForExit(int timeoutMs);

  // The terminal's modes as the program left them (those of the pseudo-terminal's other side).
  termios modes() const;
  // True while the program is stopped (by SIGTSTP or SIGSTOP).
  bool stopped() const;
  // The window-size requests the program sent, as "rows x columns".
  const std::vector<std::string>& sizeRequests() const { return sizeRequests_; }

  const std::string& output() const { return output_; }
  // Every report line so far.
  const std::vector<std::string>& reports() const { return reports_; }
  VtScreen& screen() { return screen_; }
  const VtScreen& screen() const { return screen_; }
  pid_t pid() const { return program_; }

 private:
  void readAvailable(int timeoutMs);
  void findSizeRequests();

  pid_t pid_ = -1;
  pid_t program_ = -1;  // the program itself: pid_, or its child under job control
  int master_ = -1;
  bool jobControl_ = false;
  bool honoursSizeRequests_ = false;
  bool holdAnswer_ = false;
  std::vector<std::string> owed_;  // answers held back
  std::size_t sizeRequestsSeen_ = 0;
  std::vector<std::string> sizeRequests_;
  int reportFd_ = -1;
  int status_ = -1;
  int cellPixelWidth_ = 0, cellPixelHeight_ = 0;
  std::string attributesAnswer_;
  std::size_t queriesAnswered_ = 0;
  std::vector<std::pair<std::string, std::string>> queryAnswers_;
  std::vector<std::size_t> otherQueriesAnswered_;
  std::string output_;
  std::string reportText_;
  std::vector<std::string> reports_;
  std::size_t reportsConsumed_ = 0;
  VtScreen screen_{80, 25};
};

}  // namespace ptytest
