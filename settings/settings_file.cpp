/*
 * Moves the settings between the disk and memory and turns a failure into one line of text, an
 * empty string meaning success. Reading goes through readBytes into parseSettings; writing
 * serialises the text first and hands it whole to platform::replaceFile. changeSetting chains the
 * two around setValue and stops at the first failure, so the file is replaced only once the new
 * value has been accepted.
 */
#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_replacement.h"
#include "platform/printable.h"

namespace settings {

namespace {

constexpr std::string_view kFileName = "settings";

std::string typeProblem(mode_t mode) {
  return S_ISDIR(mode) ? std::strerror(EISDIR) : "not a regular file";
}

std::string tooLong() { return "larger than " + std::to_string(kLongestSettings / 1024) + " KiB"; }

// The file's bytes, or the reason they were not read; `missing` for a file that is not there.
std::string readBytes(const std::string& path, std::string* bytes, bool* missing) {
  *missing = false;
  // Opened without waiting (a FIFO has no writer, a device may never answer), then looked at:
  // only a regular file is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *missing = errno == ENOENT;
    // A missing file gives no problem and no bytes, which readSettings then parses into empty
    // settings.
    return *missing ? std::string() : std::strerror(errno);
  }
  struct stat status {};
  std::string problem;
  if (::fstat(fd, &status) != 0) {
    problem = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    problem = typeProblem(status.st_mode);
  } else if (static_cast<std::size_t>(status.st_size) > kLongestSettings) {
    problem = tooLong();
  } else {
    char buffer[8192];
    // One byte more than allowed tells a file that grew meanwhile.
    while (problem.empty() && bytes->size() <= kLongestSettings) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      // A read interrupted by a signal is simply tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) problem = std::strerror(errno);
      if (n <= 0) break;
      bytes->append(buffer, static_cast<std::size_t>(n));
    }
    // A file of exactly 65536 bytes still gets one more read, which returns 0 and ends the loop; a
    // single further byte would make it too long.
    if (problem.empty() && bytes->size() > kLongestSettings) problem = tooLong();
  }
  ::close(fd);
  // A partial read is dropped, so that half a file is never taken for the settings.
  if (!problem.empty()) bytes->clear();
  return problem;
}

}  // namespace

std::optional<std::string> settingsPath(std::string_view profilePath) {
  // The slash stays with the directory: "data/my.profile" gives "data/settings", and "my.profile"
  // gives "settings".
  const std::size_t slash = profilePath.rfind('/');
  const std::string_view directory =
      slash == std::string_view::npos ? std::string_view() : profilePath.substr(0, slash + 1);
  if (profilePath.substr(directory.size()) == kFileName) return std::nullopt;
  return std::string(directory) + std::string(kFileName);
}

LoadedSettings readSettings(const std::string& path) {
  LoadedSettings loaded;
  std::string bytes;
  bool missing = false;
  loaded.problem = readBytes(path, &bytes, &missing);
  if (!loaded.problem.empty()) {
    loaded.notes.push_back(platform::printable(path) + ": " + loaded.problem +
                           "; no settings read from it");
    return loaded;
  }
  ParsedSettings parsed = parseSettings(bytes, path);
  loaded.text = std::move(parsed.text);
  loaded.notes = std::move(parsed.notes);
  return loaded;
}

std::string writeSettings(const std::string& path, const SettingsText& text) {
  const std::string bytes = serializeSettings(text);
  std::string reason;
  if (bytes.size() > kLongestSettings) {
    reason = "they would be " + tooLong();
  } else {
    reason = platform::replaceFile(path, bytes).reason;
  }
  if (reason.empty()) return {};
  return "the settings could not be saved in " + platform::printable(path) + ": " + reason;
}

std::string changeSetting(const std::string& path, std::string_view name, std::string_view value) {
  // When the file can be read, its notes on broken lines are not passed on from here.
  LoadedSettings loaded = readSettings(path);
  if (!loaded.problem.empty())
    return "the settings in " + platform::printable(path) +
           " are left as they are: " + loaded.problem;
  if (std::string error = setValue(loaded.text, name, value); !error.empty()) return error;
  return writeSettings(path, loaded.text);
}

std::string removeSettings(const std::string& path) {
  struct stat status {};
  std::string reason;
  // lstat does not follow a link, so a link to a directory is not refused as one, and unlink takes
  // away the link itself.
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) reason = std::strerror(errno);
  } else if (S_ISDIR(status.st_mode)) {
    reason = std::strerror(EISDIR);
  } else if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    reason = std::strerror(errno);
  }
  // ENOENT from either call leaves the reason empty: a file that vanishes between lstat and unlink
  // counts as removed.
  if (reason.empty()) return {};
  return "the settings file " + platform::printable(path) + " could not be removed: " + reason;
}

}  // namespace settings
