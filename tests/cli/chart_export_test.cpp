// Where the chart command's picture may go: regular files replaced safely with their
// permissions and links kept, special files written into and never replaced, the standard
// output, and a signal in the middle of the writing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/device_nodes.h"
#include "tests/png_picture.h"
#include "tests/program_run.h"

namespace {

namespace fs = std::filesystem;
using biteline::testing::namesIn;
using biteline::testing::readFile;
using biteline::testing::readPicture;
using biteline::testing::RunResult;
using biteline::testing::TempDirectory;

struct stat statusOf(const fs::path& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status;
}

class ChartExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.created());
    work_ = dir_ / "work";
    fs::create_directory(work_);
    const RunResult r = exportTo((dir_ / "reference.png").string());
    ASSERT_EQ(r.status, 0) << r.err;
    reference_ = readFile(dir_ / "reference.png");
    ASSERT_EQ(readPicture(dir_ / "reference.png").width, 640);
  }

  // Boston Harbor's chart of 21 June into `target`; `inChild` adjusts the process (limits).
  RunResult exportTo(const std::string& target, const std::function<void()>& inChild = {}) {
    biteline::testing::ProgramRun program{
        .directory = work_,
        .args = {"chart", "--place", "6/2/5", "--date", "1994-06-21", "--png", target},
        .outputDirectory = dir_.path()};
    program.inChild = [&inChild] {
      umask(022);
      if (inChild) inChild();
    };
    return biteline::testing::runProgram(program);
  }

  TempDirectory dir_{"biteline-export"};
  fs::path work_;
  std::string reference_;
};

TEST_F(ChartExport, SpecialFilesAreWrittenIntoAndNeverReplaced) {
  // The standard output.
  RunResult r = exportTo("-");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out == reference_) << "the picture on stdout";
  EXPECT_EQ(namesIn(work_), std::set<std::string>{}) << "no file named -";

  // A FIFO with a reader at its other end.
  const fs::path fifo = work_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A second name of the FIFO: if the program replaced the first, the reader still waiting on
  // it gets its end of file from here.
  fs::create_hard_link(fifo, dir_ / "pipe-keeper");
  std::string received;
  std::thread reader([&] { received = readFile(fifo); });
  r = exportTo("pipe");
  if (const int unblock = ::open((dir_ / "pipe-keeper").c_str(), O_WRONLY | O_NONBLOCK);
      unblock >= 0)
    ::close(unblock);
  reader.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(received == reference_) << "the picture through the FIFO";
  EXPECT_TRUE(S_ISFIFO(statusOf(fifo).st_mode));

  // Devices, directly and through a link.
  fs::create_directory(dir_ / "dev");
  const std::string null = biteline::testing::nullDevice(dir_ / "dev");
  const std::string full = biteline::testing::fullDevice(dir_ / "dev");
  ASSERT_FALSE(null.empty() || full.empty()) << "no device nodes";
  fs::create_symlink(null, work_ / "null-link");
  const struct stat before = statusOf(null);
  for (const std::string& target : {null, std::string("null-link")}) {
    r = exportTo(target);
    EXPECT_EQ(r.status, 0) << target << ": " << r.err;
    const struct stat after = statusOf(null);
    EXPECT_TRUE(S_ISCHR(after.st_mode) && after.st_rdev == before.st_rdev &&
                after.st_ino == before.st_ino)
        << target;
  }
  EXPECT_TRUE(S_ISLNK(statusOf(work_ / "null-link").st_mode));

  // Where writing into it makes no sense, or it fails: status 2 and one line.
  const fs::path socketPath = work_ / "socket";
  const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Refused {
    std::string target;
    std::string message;
  };
  const Refused refused[] = {
      {"socket", "biteline: cannot write socket: not a regular file\n"},
      {full, "biteline: cannot write " + full + ": No space left on device\n"},
  };
  for (const Refused& c : refused) {
    r = exportTo(c.target);
    EXPECT_EQ(r.status, 2) << c.target;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
  ::close(socketFd);
  EXPECT_TRUE(S_ISSOCK(statusOf(socketPath).st_mode));
  EXPECT_TRUE(S_ISCHR(statusOf(full).st_mode));
  EXPECT_EQ(namesIn(work_), (std::set<std::string>{"pipe", "null-link", "socket"}));
}

TEST_F(ChartExport, ARegularFileKeepsItsPermissionsAndItsLinks) {
  std::ofstream(work_ / "private.png") << "an older and much longer picture than the new one";
  fs::permissions(work_ / "private.png", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directory(work_ / "pictures");
  std::ofstream(work_ / "pictures" / "linked.png") << "old";
  fs::create_symlink("pictures/linked.png", work_ / "link.png");
  const std::string longName(254, 'c');

  for (const std::string target : {"private.png", "link.png", longName.c_str()}) {
    const RunResult r = exportTo(target);
    EXPECT_EQ(r.status, 0) << target.substr(0, 20) << ": " << r.err;
  }
  EXPECT_TRUE(readFile(work_ / "private.png") == reference_);
  EXPECT_EQ(fs::status(work_ / "private.png").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(fs::is_symlink(work_ / "link.png"));
  EXPECT_TRUE(readFile(work_ / "pictures" / "linked.png") == reference_);
  EXPECT_TRUE(readFile(work_ / longName) == reference_);
  EXPECT_EQ(namesIn(work_),
            (std::set<std::string>{"private.png", "pictures", "link.png", longName}));
  EXPECT_EQ(namesIn(work_ / "pictures"), std::set<std::string>{"linked.png"});
}

TEST_F(ChartExport, ASignalInTheMiddleOfTheWritingLeavesNoTemporaryFile) {
  std::ofstream(work_ / "old.png") << "old";
  // The file-size limit sends SIGXFSZ from inside the write, as a full quota would.
  const RunResult r = exportTo("old.png", [] {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(r.signal, SIGXFSZ);
  EXPECT_EQ(readFile(work_ / "old.png"), "old");
  EXPECT_EQ(namesIn(work_), std::set<std::string>{"old.png"});
}

// Started with its standard streams closed, the program has them open on /dev/null before it
// opens anything: looked at while it waits to write into a FIFO whose pipe is full.
TEST_F(ChartExport, ClosedStandardStreamsAreOpenedOnDevNull) {
  const fs::path fifo = work_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETPIPE_SZ, 4096);  // less than the picture
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(work_.c_str()) != 0) ::_exit(120);
    for (int fd = 0; fd <= 2; ++fd) ::close(fd);
    ::execl(BITELINE_BINARY, "biteline", "chart", "--place", "6/2/5", "--date", "1994-06-21",
            "--png", "pipe", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Once the program runs (not the test's own copy of itself before the exec) and has a
  // descriptor 2, which it only gets from its own start.
  const fs::path process = fs::path("/proc") / std::to_string(child);
  std::string streams;
  for (int wait = 0; wait < 400 && streams.empty(); ++wait) {
    std::error_code error;
    const std::string command = readFile(process / "cmdline");
    if (command.rfind(std::string("biteline\0chart", 14), 0) == 0 &&
        fs::exists(process / "fd" / "2", error)) {
      for (const char* fd : {"0", "1", "2"})
        streams += fs::read_symlink(process / "fd" / fd, error).string() + " ";
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  // The picture, until the program has ended (or is given up on).
  std::string received;
  int status = 0;
  bool ended = false;
  for (int wait = 0; wait < 4000 && !ended; ++wait) {
    char buffer[4096];
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    if (n > 0) {
      received.append(buffer, static_cast<std::size_t>(n));
    } else if (::waitpid(child, &status, WNOHANG) == child) {
      ended = true;
      for (ssize_t rest; (rest = ::read(reader, buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(rest));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  ::close(reader);
  EXPECT_EQ(streams, "/dev/null /dev/null /dev/null ");
  EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(received == reference_);
}

}  // namespace
