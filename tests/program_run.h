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

#ifndef BITELINE_BINARY
#error "BITELINE_BINARY, the path of the program under test, is a compile definition of the test"
#endif

namespace biteline::testing {

// The whole of a file as bytes; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A text split into its lines, without their line ends.
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> list;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) list.push_back(line);
  return list;
}

// A new directory under the system's temporary directory, removed with all it holds when the
// object goes. `prefix` starts its name; `everybody` opens it to every user (for a run of the
// program under another user).
class TempDirectory {
 public:
  enum class Access { owner, everybody };

  explicit TempDirectory(const std::string& prefix, Access access = Access::owner) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    if (access == Access::everybody) {
      std::error_code error;
      std::filesystem::permissions(path_, std::filesystem::perms::all, error);
      opened_ = !error;
    }
  }
  ~TempDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  // Whether the directory exists, with the access asked for.
  bool created() const { return !path_.empty() && opened_; }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
  bool opened_ = true;
};

// Environment variables and their values.
using Environment = std::vector<std::pair<std::string, std::string>>;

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
};

struct RunResult {
  // The status of a program that did not exit by itself: ended by a signal, or never started.
  static constexpr int kNoExit = -1;

  int status = kNoExit;  // the exit status
  int signal = 0;        // the signal that ended the program, if one did
  std::string out;       // what it wrote to stdout
  std::string err;       // what it wrote to stderr
};

// Runs BITELINE_BINARY as `biteline ARGS` and waits for it. The child ends with status 120 when
// it cannot change to the directory, 121 when it cannot open the output files, and 127 when the
// program cannot be started.
inline RunResult runProgram(const ProgramRun& run) {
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
    for (const auto& [name, value] : run.set) setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : run.unset) unsetenv(name.c_str());
    if (run.inChild) run.inChild();
    execv(BITELINE_BINARY, argv.data());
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
