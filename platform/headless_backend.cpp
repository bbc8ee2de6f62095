/*
 * Turns script text into a list of input events and feeds them to the keyboard queue and the mouse
 * driver as the program asks for input. The whole script is parsed before a backend is built, so a
 * bad token is reported before any event is applied. After that pump() alone moves through the
 * events, with next_ marking the first one not yet handed out. A waiting pump that runs out of
 * events prints a message and ends the program with status 3.
 */
#include "platform/headless_backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/printable.h"

namespace platform {

namespace {
namespace scan = keyboard::scan;

// Built once, on the first call, and matched exactly, so "esc" is unknown. Tokens with operands
// (dump, mouse) and quoted text are not here; parseScript handles them.
const std::map<std::string, ScriptEvent>& namedKeys() {
  static const std::map<std::string, ScriptEvent> keys = [] {
    using K = ScriptEvent::Kind;
    std::map<std::string, ScriptEvent> m = {
        {"Esc", {K::Key, keyboard::kEscape}},
        {"Enter", {K::Key, keyboard::kEnter}},
        {"Tab", {K::Key, keyboard::kTab}},
        {"Backspace", {K::Key, keyboard::kBackspace}},
        {"Up", {K::Extended, scan::kUp}},
        {"Down", {K::Extended, scan::kDown}},
        {"Left", {K::Extended, scan::kLeft}},
        {"Right", {K::Extended, scan::kRight}},
        {"Home", {K::Extended, scan::kHome}},
        {"End", {K::Extended, scan::kEnd}},
        {"PgUp", {K::Extended, scan::kPageUp}},
        {"PgDn", {K::Extended, scan::kPageDown}},
        {"Ins", {K::Extended, scan::kInsert}},
        {"Del", {K::Extended, scan::kDelete}},
        {"Ctrl-Left", {K::Extended, scan::kCtrlLeft}},
        {"Ctrl-Right", {K::Extended, scan::kCtrlRight}},
        {"click-left", {K::Click, 0}},
        {"click-right", {K::Click, 1}},
        {"click-middle", {K::Click, 2}},
        {"break", {K::Break}},
    };
    for (int i = 1; i <= 10; ++i) {
      std::string name = "F";
      name += std::to_string(i);
      m[name] = {K::Extended, scan::kF1 + i - 1};
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
      std::string name = "Alt-";
      name += c;
      m[name] = {K::Extended, scan::altLetter(c)};
    }
    return m;
  }();
  return keys;
}

bool parseInt(const std::string& text, int* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // The whole word must be a number, so 12x fails. A value too big for long comes back as LONG_MAX
  // or LONG_MIN and fails the range test too.
  if (*end != '\0' || v < -100000 || v > 100000) return false;
  *value = static_cast<int>(v);
  return true;
}
}  // namespace

// Appends to *events, and on failure the events of earlier words stay there, so a caller must
// discard the vector when this returns false.
bool parseScript(const std::string& text, std::vector<ScriptEvent>* events, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++lineNumber;
    const std::size_t first = line.find_first_not_of(" \t\r");
    // A # counts only at the start of a line: in "Enter # x" it is a word of its own and fails as
    // unknown.
    if (first == std::string::npos || line[first] == '#') continue;
    // Words of the line; a quoted text becomes one word that starts with its quote.
    std::vector<std::string> words;
    for (std::size_t i = first; i < line.size();) {
      if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
        ++i;
      } else if (line[i] == '"') {
        // The kept quote tells typed text from a token, so "dump" in quotes types four letters. An
        // empty quoted text leaves just the quote and adds no events.
        std::string typed = "\"";
        bool closed = false;
        for (++i; i < line.size() && !closed;) {
          if (line[i] == '\\' && i + 1 < line.size() &&
              (line[i + 1] == '"' || line[i + 1] == '\\')) {
            typed += line[i + 1];
            i += 2;
          } else if (line[i] == '"') {
            closed = true;
            ++i;
          } else {
            // Any other backslash is typed as it stands: "a\nb" gives a, \, n, b.
            typed += line[i++];
          }
        }
        if (!closed) return fail("a quoted text is not closed");
        words.push_back(typed);
      } else {
        const std::size_t end = std::min(line.find_first_of(" \t\r", i), line.size());
        words.push_back(line.substr(i, end - i));
        i = end;
      }
    }
    for (std::size_t w = 0; w < words.size(); ++w) {
      const std::string& word = words[w];
      if (word[0] == '"') {
        // One event per byte. Without the unsigned cast a byte above 127 could turn negative, and
        // pushKey would drop it.
        for (std::size_t k = 1; k < word.size(); ++k)
          events->push_back({ScriptEvent::Kind::Key, static_cast<unsigned char>(word[k])});
      } else if (word == "dump") {
        // A path ends at white space, because a quoted one is refused.
        if (w + 1 >= words.size() || words[w + 1][0] == '"') return fail("dump wants a path");
        events->push_back({ScriptEvent::Kind::Dump, 0, 0, words[++w]});
      } else if (word == "mouse") {
        int dx = 0, dy = 0;
        if (w + 2 >= words.size() || !parseInt(words[w + 1], &dx) || !parseInt(words[w + 2], &dy))
          return fail("mouse wants two whole numbers of mickeys");
        events->push_back({ScriptEvent::Kind::Mouse, dx, dy});
        w += 2;
      } else if (auto known = namedKeys().find(word); known != namedKeys().end()) {
        events->push_back(known->second);
      } else {
        return fail("unknown token '" + printable(word) + "'");
      }
    }
  }
  return true;
}

void HeadlessBackend::apply(const ScriptEvent& event) {
  switch (event.kind) {
    case ScriptEvent::Kind::Key:
      keyboard::pushKey(event.a);
      break;
    case ScriptEvent::Kind::Extended:
      keyboard::pushExtended(event.a);
      break;
    case ScriptEvent::Kind::Mouse:
      mouse::feedMickeys(event.a, event.b);
      break;
    case ScriptEvent::Kind::Click:
      mouse::feedButtonRelease(event.a);
      break;
    case ScriptEvent::Kind::Break:
      keyboard::raiseBreak();
      break;
    case ScriptEvent::Kind::Dump: {
      std::string error;
      if (!dumpScreen(event.path, &error)) std::fprintf(stderr, "biteline: %s\n", error.c_str());
      break;
    }
  }
}

void HeadlessBackend::pump(bool wait) {
  if (!wait) {
    // A break goes to work in progress, but only once the keys before it have been read.
    if (next_ < events_.size() && events_[next_].kind == ScriptEvent::Kind::Break &&
        keyboard::queueEmpty())
      apply(events_[next_++]);
    return;
  }
  while (next_ < events_.size()) {
    // next_ moves before apply, because a mouse handler run from there may pump again and must not
    // get the same event twice.
    const ScriptEvent& event = events_[next_++];
    apply(event);
    // A dump gives the program nothing to handle, so the wait goes on. With Enter, dump, Down, the
    // first wait yields Enter and the second writes the dump and yields Down.
    if (event.kind != ScriptEvent::Kind::Dump) return;
  }
  std::fprintf(stderr, "script exhausted while waiting for a key\n");
  exitProgram(3);
}

// Leaves mouse presence alone: mouse events have no effect unless setPresent(true) was called
// elsewhere.
std::unique_ptr<HeadlessBackend> makeScriptedBackend(const std::string& script) {
  std::vector<ScriptEvent> events;
  std::string error;
  if (!parseScript(script, &events, &error)) {
    std::fprintf(stderr, "biteline: script %s\n", error.c_str());
    return nullptr;
  }
  return std::make_unique<HeadlessBackend>(std::move(events));
}

namespace {
constexpr off_t kMaxScriptBytes = 16 * 1024 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool readScript(const char* path, std::string* text, std::string* message) {
  const auto fail = [&](const std::string& why) {
    if (message) *message = "the script " + printable(path) + " " + why;
    return false;
  };
  // Without blocking, so that a FIFO named by mistake cannot hang the start.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
  struct stat status {};
  // Checked on the open descriptor, so the file tested is the file read.
  const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  bool tooLarge = regular && status.st_size > kMaxScriptBytes;
  bool readFailed = false;
  if (regular && !tooLarge) {
    // Bounded, also for a file that grows while it is read.
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        readFailed = n < 0;
        break;
      }
      text->append(buffer, static_cast<std::size_t>(n));
      if (static_cast<off_t>(text->size()) > kMaxScriptBytes) {
        tooLarge = true;
        break;
      }
    }
  }
  // close may change errno, so the read error is kept first.
  const int readError = errno;
  close(fd);
  if (!regular) return fail("is not a regular file");
  if (tooLarge) return fail("is larger than 16 MiB");
  if (readFailed) return fail(std::string("cannot be read: ") + std::strerror(readError));
  // Left in, the mark would start the first word, which would then fail as unknown.
  if (text->starts_with(kByteOrderMark)) text->erase(0, kByteOrderMark.size());
  return true;
}
}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend(std::string* message) {
  std::vector<ScriptEvent> events;
  // An unset or empty variable gives a backend with no events, so the first waiting pump ends the
  // program.
  if (const char* path = std::getenv("BITELINE_SCRIPT"); path && *path) {
    std::string text;
    if (!readScript(path, &text, message)) return nullptr;
    std::string error;
    if (!parseScript(text, &events, &error)) {
      if (message) *message = "script " + printable(path) + ", " + error;
      return nullptr;
    }
  }
  // Without this, feedMickeys and feedButtonRelease would ignore scripted mouse events.
  // mouse::reset keeps the flag.
  mouse::setPresent(true);
  return std::make_unique<HeadlessBackend>(std::move(events));
}

}  // namespace platform
