// The real biteline program run as a process, for the tests that drive it from outside: a
// directory of the test's own, the run with its output captured, and files read back.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/temp_directory.h"

#ifndef BITELINE_BINARY
#error "BITELINE_BINARY, the path of the program under test, is a compile definition of the test"
#endif

namespace biteline::testing {

// Environment variables and their values.
using Environment = std::vector<std::pair<std::string, std::string>>;

// The unprivileged user a run as root may drop to.
inline constexpr uid_t kNobody = 65534;

// The program as the unprivileged user can start it: BITELINE_BINARY itself, or, when a
// directory on its way is closed to that user (a build in a private directory), a copy in a
// directory open to everybody, made once per test program and removed at its end.
inline std::string programForEverybody() {
  static const std::string path = []() -> std::string {
    const pid_t child = fork();
    if (child == 0)
      _exit(setgid(kNobody) == 0 && setuid(kNobody) == 0 && access(BITELINE_BINARY, X_OK) == 0 ? 0
                                                                                               : 1);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0)
      return BITELINE_BINARY;
    static const TempDirectory copies("biteline-program", TempDirectory::Access::everybody);
    const std::filesystem::path copy = copies / "biteline";
    std::error_code error;
    std::filesystem::copy_file(BITELINE_BINARY, copy, error);
    std::filesystem::permissions(copy, std::filesystem::perms(0755), error);
    return copy.string();
  }();
  return path;
}

// One run of the program.
struct ProgramRun {
  std::filesystem::path directory{};  // the working directory
  std::vector<std::string> args{};    // the arguments after the program's name
  Environment set{};                  // variables set for the run
  std::vector<std::string> unset{};   // variables removed for the run
  // Run in the child last, just before the program starts (limits, another user...).
  std::function<void()> inChild{};
  // Where stdout.txt and stderr.txt, the program's output, are written; empty: `directory`.
  std::filesystem::path outputDirectory{};
  // Run as the unprivileged user when the tests run as root (after `inChild`).
  bool unprivileged = false;
};

struct RunResult {
  // The status of a program that did not exit by itself: ended by a signal, or never started.
  static constexpr int kNoExit = -1;

  int status = kNoExit;  // the exit status
  int signal = 0;        // the signal that ended the program, if one did
  std::string out;       // what it wrote to stdout
  std::string err;       // what it wrote to stderr
};

// Runs BITELINE_BINARY as `biteline ARGS` and waits for it, with XDG_CONFIG_HOME at config/ of
// the output directory unless `set` names it. The child ends with status 120 when
// it cannot change to the directory, 121 when it cannot open the output files, 122 when it
// cannot become the unprivileged user, and 127 when the program cannot be started.
inline RunResult runProgram(const ProgramRun& run) {
  const bool drop = run.unprivileged && geteuid() == 0;
  const std::string program = drop ? programForEverybody() : BITELINE_BINARY;
  const std::filesystem::path outputs =
      run.outputDirectory.empty() ? run.directory : run.outputDirectory;
  const std::string out = (outputs / "stdout.txt").string();
  const std::string err = (outputs / "stderr.txt").string();
  std::vector<std::string> args = run.args;
  std::vector<char*> argv{const_cast<char*>("biteline")};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  RunResult result;
  const pid_t child = fork();
  if (child < 0) return result;
  if (child == 0) {
    if (chdir(run.directory.c_str()) != 0) _exit(120);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(121);
    // The user's profile stays out of the run: unless the test says otherwise, a profile not
    // in the working directory goes to config/ beside the outputs.
    setenv("XDG_CONFIG_HOME", (outputs / "config").c_str(), 1);
    for (const auto& [name, value] : run.set) setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : run.unset) unsetenv(name.c_str());
    if (run.inChild) run.inChild();
    if (drop && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(122);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) == child) {
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  }
  result.out = readFile(out);
  result.err = readFile(err);
  return result;
}

}  // namespace biteline::testing
