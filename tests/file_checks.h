// Helpers of the tests that check files on the disk: writing a fixture, the mode and type of a
// path, and a body run in a child process (as the unprivileged user when asked and the tests run
// as root, so that permissions count), whose returned text comes back as its report.
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace biteline::testing {

inline constexpr uid_t kNobodyUser = 65534;

inline void writeFile(const std::filesystem::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// The permission bits of what `path` names (through a link); 0 when there is nothing.
inline mode_t modeOf(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

// The file type of `path` itself (a link is a link); 0 when there is nothing.
inline mode_t typeOf(const std::filesystem::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

// How a child process ended and what it reported.
struct ChildEnd {
  int status = -1;  // exit status, -1 when a signal ended it
  int signal = 0;
  std::string report;
};

// Runs `body` in a child process without a core file; an `alarmSeconds` other than 0 ends a child
// that blocks.
inline ChildEnd inChild(const std::function<std::string()>& body, bool unprivileged = false,
                        unsigned alarmSeconds = 0) {
  int channel[2];
  if (::pipe(channel) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    if (unprivileged && ::geteuid() == 0 &&
        (::setgid(kNobodyUser) != 0 || ::setuid(kNobodyUser) != 0))
      ::_exit(122);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (alarmSeconds != 0) ::alarm(alarmSeconds);
    const std::string report = body();
    if (::write(channel[1], report.data(), report.size()) < 0) ::_exit(123);
    ::_exit(0);
  }
  ::close(channel[1]);
  ChildEnd end;
  char buffer[512];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    end.report.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) end.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

}  // namespace biteline::testing
