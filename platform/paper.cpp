/*
 * Settles the default paper by asking two sources in turn and accepting only sizes the program
 * knows. The child process's text goes through the name look-up and the locale's millimetres
 * through the size look-up; an answer that matches neither paper falls through, so a paperconf
 * that says "a3" still lets the locale decide. Nothing is cached: each call of systemPaper starts
 * the child again and waits for it to end.
 */
#include "platform/paper.h"

#include <fcntl.h>
#include <langinfo.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <string>

extern char** environ;

namespace platform::pdf {

namespace {

// paperconf's first line; none when it cannot run or fails.
std::optional<std::string> paperconfAnswer() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The copy on descriptor 1 loses close-on-exec, so it survives into paperconf while both
  // original pipe ends close there.
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char program[] = "paperconf";
  char* arguments[] = {program, nullptr};
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  std::string text;
  if (spawned == 0) {
    char buffer[256];
    long got = 0;
    // Reading goes on to the end of the output even once 4096 bytes are kept: a child facing a
    // full pipe would block, and the waitpid below would not return.
    while ((got = read(ends[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
      if (got > 0 && text.size() < 4096) text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(ends[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text.substr(0, text.find('\n'));
}

}  // namespace

std::optional<Paper> paperNamed(std::string_view name) {
  std::string folded;
  for (const char c : name) folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (folded == "letter") return kLetter;
  if (folded == "a4") return kA4;
  return std::nullopt;
}

std::optional<Paper> paperOfSize(int widthMm, int heightMm) {
  if (widthMm == 210 && heightMm == 297) return kA4;
  if (widthMm == 216 && heightMm == 279) return kLetter;
  return std::nullopt;
}

Paper systemPaper() {
  if (const auto answer = paperconfAnswer())
    if (const auto paper = paperNamed(*answer)) return *paper;
  // The locale's paper, read without changing the program's own locale.
  if (locale_t locale = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0))) {
    // glibc returns this number in the pointer itself, so it is cast and must not be dereferenced;
    // the low 16 bits hold the millimetres, such as 297.
    const auto height = static_cast<int>(
        reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, locale)) & 0xFFFF);
    const auto width = static_cast<int>(
        reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, locale)) & 0xFFFF);
    freelocale(locale);
    if (const auto paper = paperOfSize(width, height)) return *paper;
  }
  return kLetter;
}

}  // namespace platform::pdf
