// The safe file replacement on real files in a directory of the test's own: whole contents,
// permissions, symbolic links, unwritable directories, full disks, special files, long names,
// and signals that arrive in the middle.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "tests/device_nodes.h"
#include "tests/file_checks.h"
#include "tests/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using biteline::testing::ChildEnd;
using biteline::testing::inChild;
using biteline::testing::kNobodyUser;
using biteline::testing::modeOf;
using biteline::testing::namesIn;
using biteline::testing::readFile;
using biteline::testing::TempDirectory;
using biteline::testing::typeOf;
using biteline::testing::writeFile;
using platform::FileSink;
using platform::replaceFile;
using platform::ReplaceMethod;
using platform::ReplaceOptions;
using platform::temporaryNamePattern;

// Checks replaceFile on real files: the method or failure reason it gives back is turned into one
// string and compared, and then the contents, types, modes and directory listing on disk are
// looked at. The fixture gives each test a fresh directory. Cases that change resource limits,
// signal handlers, the user or the standard output run in a child process through inChild, whose
// ChildEnd brings back the string the lambda returned, the exit status and the ending signal,
// while the parent examines what is left on disk. Many tests end with a listing of the directory,
// since a forgotten temporary file would show nowhere else.
std::string methodName(ReplaceMethod method) {
  switch (method) {
    case ReplaceMethod::failed:
      return "failed";
    case ReplaceMethod::renamed:
      return "renamed";
    case ReplaceMethod::rewrittenInPlace:
      return "rewrittenInPlace";
    case ReplaceMethod::writtenThrough:
      return "writtenThrough";
  }
  return "?";
}

// "METHOD" or "failed: REASON".
std::string outcome(const platform::ReplaceResult& result) {
  // The result converts to true on success, and its reason is read only when it does not, so one
  // string comparison covers success, method and error text together.
  return result ? methodName(result.method) : "failed: " + result.reason;
}

// GoogleTest builds a new fixture object for every test, so no test sees the files of another.
class FileReplacement : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
  // directory.
  void SetUp() override { ASSERT_TRUE(directory_.created()); }
  // A directory locked by a test is opened again, so that the whole can be removed.
  void TearDown() override {
    // The overload with an error code keeps a failing permission change from throwing out of
    // TearDown.
    std::error_code ignored;
    if (fs::exists(dir_ / "locked")) fs::permissions(dir_ / "locked", fs::perms::all, ignored);
  }

  // Open to the unprivileged user of the permission cases.
  const TempDirectory directory_{"biteline-replace", TempDirectory::Access::everybody};
  // Members are initialised in the order of their declaration, so this one has to stay below
  // directory_, whose path it copies.
  const fs::path dir_ = directory_.path();
};

TEST_F(FileReplacement, NewContentsReplaceTheWholeFile) {
  struct Case {
    const char* name;
    // Without a value the target does not exist beforehand, which is a different case from an
    // existing empty file.
    std::optional<std::string> old;
    std::string contents;
  };
  // The lengths go both ways: a write that did not truncate would leave a tail in shorter.fil, and
  // emptied.fil must end at zero bytes. The binary contents state their length of 5, because they
  // begin with a zero byte that would otherwise end the string at once.
  const Case cases[] = {
      {"created.fil", std::nullopt, "a file that did not exist\n"},
      {"shorter.fil", "G E E  46 LPT1        LAT    LON  TimeZone\nline two\nline three\n",
       "G E E\n"},
      {"longer.fil", "short\n", std::string(100000, 'x')},
      {"emptied.fil", "something\n", ""},
      {"binary.fil", "old", std::string("\0\xff\r\n\x1a", 5)},
  };
  for (const Case& c : cases) {
    const fs::path target = dir_ / c.name;
    if (c.old) writeFile(target, *c.old);
    EXPECT_EQ(outcome(replaceFile(target.string(), c.contents)), "renamed") << c.name;
    EXPECT_EQ(readFile(target), c.contents) << c.name;
  }
  // The listing must equal the case names exactly, so one extra entry of whatever name fails the
  // test.
  std::set<std::string> expected;
  for (const Case& c : cases) expected.insert(c.name);
  EXPECT_EQ(namesIn(dir_), expected) << "no temporary file stays behind";
}

TEST_F(FileReplacement, KeepsTheOldFilesPermissionsAndGivesNewOnesTheUsual) {
  for (const mode_t mode : {0600, 0640, 0604, 0755, 0660}) {
    // The number in the name is decimal, so mode 0600 makes the file mode384 and 0640 makes
    // mode416; the names only have to differ.
    const fs::path target = dir_ / ("mode" + std::to_string(mode));
    writeFile(target, "old contents\n");
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    ASSERT_TRUE(replaceFile(target.string(), "new\n")) << mode;
    EXPECT_EQ(modeOf(target), mode) << std::oct << mode;
  }
  // A new file is expected to get 0666 less the bits of the mask: 022 leaves 0644, 077 leaves 0600
  // and 0 leaves all of 0666.
  for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}, {0, 0666}}) {
    const mode_t saved = ::umask(mask);
    const fs::path target = dir_ / ("new" + std::to_string(mask));
    // The mask belongs to the whole process. The result is kept in a variable so that the saved
    // mask is back before ASSERT_TRUE can leave the test.
    const bool replaced = static_cast<bool>(replaceFile(target.string(), "new\n"));
    ::umask(saved);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(modeOf(target), mode) << "umask " << std::oct << mask;
  }
}

TEST_F(FileReplacement, ASymbolicLinkKeepsPointingAtItsTargetWhichGetsTheContents) {
  fs::create_directory(dir_ / "real");
  writeFile(dir_ / "real" / "profile.fil", "old profile, longer than the new one\n");
  ::chmod((dir_ / "real" / "profile.fil").c_str(), 0600);
  fs::create_symlink("real/profile.fil", dir_ / "link");  // relative to the link's directory
  // This link holds an absolute path and leads to one holding a relative path, so following it
  // takes both kinds of step.
  fs::create_symlink(dir_ / "link", dir_ / "link-to-link");
  // The file at the end does not exist yet but its directory does, so the replacement can create
  // it there.
  fs::create_symlink("real/later.fil", dir_ / "dangling");

  struct Case {
    const char* through;
    const char* file;
    std::string contents;
  };
  const Case cases[] = {
      {"link", "real/profile.fil", "through the link\n"},
      {"link-to-link", "real/profile.fil", "through two links\n"},
      {"dangling", "real/later.fil", "created where the link points\n"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(outcome(replaceFile((dir_ / c.through).string(), c.contents)), "renamed")
        << c.through;
    // A plain rename onto the given path would have put a regular file in place of the link.
    EXPECT_EQ(typeOf(dir_ / c.through), S_IFLNK) << c.through;
    EXPECT_EQ(readFile(dir_ / c.file), c.contents) << c.through;
  }
  // The mode was set before the first case, so it has come through two replacements, one by each
  // of the links.
  EXPECT_EQ(modeOf(dir_ / "real" / "profile.fil"), 0600u);
  // The listing is of the directory in which the files themselves lie, not of the one that holds
  // the links.
  EXPECT_EQ(namesIn(dir_ / "real"), (std::set<std::string>{"profile.fil", "later.fil"}));
}

// A directory the unprivileged user may not write, with a file in it that the user may.
TEST_F(FileReplacement, AnUnwritableDirectoryFallsBackToRewritingTheFileInPlace) {
  const fs::path locked = dir_ / "locked";
  fs::create_directory(locked);
  const fs::path profile = locked / "userpro.fil";
  // The directory around this file is open to everybody, so a rename could get past the mode 0444.
  // The test expects the file's own permissions to be respected all the same.
  const fs::path readOnly = dir_ / "read-only.fil";
  writeFile(profile, "a long old first line\nand a second line that must not stay\n");
  writeFile(readOnly, "kept\n");
  ::chmod(readOnly.c_str(), 0444);
  // Root hands the directory and both files to the unprivileged user, so that the child meets them
  // as their owner. Any other user owns them already.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(locked.c_str(), kNobodyUser, kNobodyUser), 0);
    ASSERT_EQ(::chown(profile.c_str(), kNobodyUser, kNobodyUser), 0);
    ASSERT_EQ(::chown(readOnly.c_str(), kNobodyUser, kNobodyUser), 0);
  }
  // Mode 0555 still allows listing and entering but no new entries, so a temporary file cannot be
  // made beside the target. It is set after userpro.fil was created, which an ordinary user could
  // not do afterwards.
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);

  const ChildEnd end = inChild(
      [&] {
        return outcome(replaceFile(profile.string(), "short\n")) + "|" +
               outcome(replaceFile((locked / "missing.fil").string(), "new\n")) + "|" +
               outcome(replaceFile(readOnly.string(), "replaced\n"));
      },
      /*unprivileged=*/true);
  ASSERT_EQ(end.status, 0);
  // In order: the existing writable file is rewritten, the missing one cannot be created in the
  // locked directory, and the read-only one is refused.
  EXPECT_EQ(end.report, "rewrittenInPlace|failed: Permission denied|failed: Permission denied");
  EXPECT_EQ(readFile(profile), "short\n") << "no tail of the old contents";
  EXPECT_EQ(readFile(readOnly), "kept\n");
  EXPECT_EQ(namesIn(locked), (std::set<std::string>{"userpro.fil"}));
}

TEST_F(FileReplacement, AFullDiskLeavesTheOldFileAsItWas) {
  const fs::path target = dir_ / "userpro.fil";
  const std::string old = "G E E  46 LPT1        LAT    LON  TimeZone\n";
  writeFile(target, old);
  // A file-size limit stands for the full disk; with SIGXFSZ ignored the write fails instead.
  const ChildEnd end = inChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    // Writing 4096 bytes runs into the limit of 256 and gives EFBIG. An unprivileged process
    // cannot raise its hard limit again, which is why this happens in a child.
    const rlimit limit{256, 256};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return outcome(replaceFile(target.string(), std::string(4096, 'n')));
  });
  ASSERT_EQ(end.status, 0);
  EXPECT_EQ(end.report, "failed: File too large");
  // Up to 256 bytes could be written before the failure; none of them may appear in the target.
  EXPECT_EQ(readFile(target), old);
  EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"userpro.fil"}));
}

TEST_F(FileReplacement, SpecialFilesAreWrittenThroughNeverReplaced) {
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for reading waits for a writer, and readFile comes back only at the end of the
  // data, so the reading needs a thread beside the writing.
  std::thread reader([&] { received = readFile(fifo); });
  const ReplaceOptions through{.writeThroughSpecialFiles = true};
  EXPECT_EQ(outcome(replaceFile(fifo.string(), "into the pipe", through)), "writtenThrough");
  // The thread fills received, so the string may be looked at only after the join.
  reader.join();
  EXPECT_EQ(received, "into the pipe");
  EXPECT_EQ(typeOf(fifo), S_IFIFO);

  fs::create_directory(dir_ / "dev");
  const std::string null = biteline::testing::nullDevice(dir_ / "dev");
  const std::string full = biteline::testing::fullDevice(dir_ / "dev");
  // An empty path means that the helper had no device node to offer, and the cases below would
  // then test something else.
  ASSERT_FALSE(null.empty() || full.empty()) << "no device nodes";
  fs::create_symlink(null, dir_ / "null-link");
  struct Case {
    std::string path;
    std::string expected;
  };
  const Case cases[] = {
      {null, "writtenThrough"},
      {(dir_ / "null-link").string(), "writtenThrough"},
      {full, "failed: No space left on device"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(replaceFile(c.path, std::string(5000, 'p'), through)), c.expected) << c.path;
    // Both nodes are checked after every case. A replacement by rename would have turned one into
    // a regular file.
    EXPECT_EQ(typeOf(null), S_IFCHR);
    EXPECT_EQ(typeOf(full), S_IFCHR);
  }
  EXPECT_EQ(typeOf(dir_ / "null-link"), S_IFLNK);
  EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"pipe", "null-link", "dev"}));
}

TEST_F(FileReplacement, WhatCannotBeWrittenThroughIsRefusedAndLeftAlone) {
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(dir_ / "directory");
  const std::string null = biteline::testing::nullDevice(dir_ / "directory");
  ASSERT_FALSE(null.empty()) << "no device node";
  const fs::path socketPath = dir_ / "socket";
  // The bind below creates the socket's entry in the directory; nobody listens on it or connects
  // to it.
  const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // snprintf writes no more than sun_path holds and ends the text with a zero byte.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  struct Case {
    std::string path;
    bool writeThrough;
    std::string expected;
    mode_t type;  // what stays there
  };
  const Case cases[] = {
      // Refused at once: nothing waits for a reader.
      {fifo.string(), false, "failed: not a regular file", S_IFIFO},
      {null, false, "failed: not a regular file", S_IFCHR},
      {(dir_ / "directory").string(), true, "failed: Is a directory", S_IFDIR},
      {(dir_ / "directory").string() + "/", true, "failed: Is a directory", S_IFDIR},
      {socketPath.string(), true, "failed: not a regular file", S_IFSOCK},
      {(dir_ / "missing" / "file").string(), true, "failed: No such file or directory", 0},
      {"", true, "failed: No such file or directory", 0},
  };
  for (const Case& c : cases) {
    const ReplaceOptions options{.writeThroughSpecialFiles = c.writeThrough};
    EXPECT_EQ(outcome(replaceFile(c.path, "x", options)), c.expected) << c.path;
    // An empty path has no entry to ask about. The file in the missing directory is still checked,
    // and typeOf is expected to give 0 for it.
    if (!c.path.empty()) {
      EXPECT_EQ(typeOf(c.path), c.type) << c.path;
    }
  }
  ::close(socketFd);
  EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"pipe", "directory", "socket"}));
}

TEST_F(FileReplacement, DashIsTheStandardOutputWhenAsked) {
  const fs::path captured = dir_ / "stdout";
  const ChildEnd end = inChild([&] {
    // Redirecting the standard output in the child leaves the test program's own output alone.
    std::FILE* out = std::freopen(captured.c_str(), "w", stdout);
    if (out == nullptr) return std::string("no stdout");
    const std::string result =
        outcome(replaceFile("-", "picture bytes", {.dashIsStandardOutput = true}));
    return result;
  });
  ASSERT_EQ(end.status, 0);
  EXPECT_EQ(end.report, "writtenThrough");
  EXPECT_EQ(readFile(captured), "picture bytes");
  EXPECT_FALSE(fs::exists(dir_ / "-"));
}

TEST_F(FileReplacement, TemporaryNamesStayWithinTheNameLimit) {
  const std::string longest(255, 'a');
  // 246 ASCII bytes, then a two-byte character across the cut at 247.
  const std::string accented = std::string(246, 'b') + "\xC3\xA9" + "cdef";
  struct Case {
    std::string name;
    std::size_t nameMax;
    std::string expected;
  };
  // The dot in front and the ending .XXXXXX take 8 bytes, so a limit of 255 leaves 247 for the
  // name and a limit of 13 leaves 5, the "chart" of chart.png. In the accented name only one byte
  // of the two-byte character would fit, so the whole character goes and the pattern has 254
  // bytes.
  const Case cases[] = {
      {"userpro.fil", 255, ".userpro.fil.XXXXXX"},
      {std::string(247, 'a'), 255, "." + std::string(247, 'a') + ".XXXXXX"},
      {longest, 255, "." + std::string(247, 'a') + ".XXXXXX"},
      {accented, 255, "." + std::string(246, 'b') + ".XXXXXX"},
      {"chart.png", 13, ".chart.XXXXXX"},
  };
  for (const Case& c : cases) {
    const std::string pattern = temporaryNamePattern(c.name, c.nameMax);
    EXPECT_EQ(pattern, c.expected) << c.name;
    EXPECT_LE(pattern.size(), c.nameMax) << c.name;
  }
  // Eight more bytes on either name would pass the usual limit of 255, so these replacements
  // succeed only with a shortened temporary name.
  for (const std::size_t length : {254, 255}) {
    const fs::path target = dir_ / std::string(length, 'l');
    EXPECT_EQ(outcome(replaceFile(target.string(), "long name\n")), "renamed") << length;
    EXPECT_EQ(readFile(target), "long name\n");
  }
  EXPECT_EQ(namesIn(dir_).size(), 2u) << "the two targets and no temporary file";
}

// A signal in the middle of the writing, as the default action ends the program.
TEST_F(FileReplacement, ASignalThatEndsTheProgramTakesTheTemporaryFileAlong) {
  const fs::path target = dir_ / "chart.png";
  const std::string old = "the old picture";
  for (const int signal : {SIGXFSZ, SIGQUIT, SIGUSR1, SIGPIPE, SIGALRM, SIGTERM, SIGHUP, SIGINT,
                           SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGABRT, SIGSEGV}) {
    // Written afresh in every round, so that one signal's failure does not spoil the check of the
    // next.
    writeFile(target, old);
    const ChildEnd end = inChild([&] {
      // The test program may have been started with some of them ignored.
      std::signal(signal, SIG_DFL);
      // The signal comes between two writes, while the temporary file exists and is incomplete.
      // The result is not looked at, because the call is not expected to return.
      replaceFile(target.string(), [signal](FileSink& sink, std::string*) {
        sink.write("half of it");
        ::raise(signal);
        return sink.write(" and the rest");
      });
      return std::string("survived");
    });
    // An empty report shows that the child never got as far as returning "survived".
    EXPECT_EQ(end.report, "") << strsignal(signal);
    // The sanitizers report a fault themselves and end with a status of their own.
    if (signal != SIGSEGV) {
      EXPECT_EQ(end.signal, signal) << strsignal(signal);
    }
    EXPECT_EQ(readFile(target), old) << strsignal(signal);
    EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"chart.png"})) << strsignal(signal);
  }
  // The file-size limit itself sends SIGXFSZ from inside the write.
  const ChildEnd end = inChild([&] {
    std::signal(SIGXFSZ, SIG_DFL);
    // Here no raise is needed: writing 4096 bytes against a limit of 64 makes the kernel send the
    // signal during the write.
    const rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    replaceFile(target.string(), std::string(4096, 'n'));
    return std::string("survived");
  });
  EXPECT_EQ(end.signal, SIGXFSZ);
  EXPECT_EQ(readFile(target), old);
  EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"chart.png"}));
}

// The handlers that were there before keep their say: one that only takes note lets the
// replacement finish; one that ends the program, by its signal or otherwise (a sanitizer's
// report of a fault), gets the temporary file removed first.
volatile std::sig_atomic_t noted = 0;
// Only a volatile sig_atomic_t is written, which a handler may do at whatever point it interrupts
// the program.
void takeNote(int) { noted = 1; }
// The default action is put back first; otherwise the raise would lead into this same handler
// again.
void restoreAndEnd(int signal) {
  std::signal(signal, SIG_DFL);
  ::raise(signal);
}
// _exit runs no exit handlers and may be called from a signal handler. Status 7 is what the last
// case below looks for.
void reportAndExit(int) { ::_exit(7); }

// Each case installs its handler before the replacement starts and raises its signal between two
// writes. A child that lives on reports the outcome and whether its handler is installed again;
// one that ends shows its signal or status instead.
TEST_F(FileReplacement, EarlierSignalHandlersKeepTheirSay) {
  const fs::path target = dir_ / "userpro.fil";
  struct Case {
    const char* what;
    int signal;
    void (*handler)(int);
    std::string report;  // what the child says, when it lives on
    int endSignal;       // the signal that ends it, when one does
    int status;          // its exit status, when it exits
    std::string contents;
  };
  const Case cases[] = {
      {"takes note", SIGTERM, takeNote, "renamed noted, handler back", 0, 0,
       "half of it and the rest"},
      {"ends the program", SIGTERM, restoreAndEnd, "", SIGTERM, -1, "old"},
      {"ignored", SIGPIPE, SIG_IGN, "renamed, handler back", 0, 0, "half of it and the rest"},
      {"a fault's report", SIGSEGV, reportAndExit, "", 0, 7, "old"},
  };
  for (const Case& c : cases) {
    writeFile(target, "old");
    const ChildEnd end = inChild([&] {
      std::signal(c.signal, c.handler);
      const int signal = c.signal;
      const std::string result =
          outcome(replaceFile(target.string(), [signal](FileSink& sink, std::string*) {
            sink.write("half of it");
            ::raise(signal);
            return sink.write(" and the rest");
          }));
      // With a null pointer for the new action, sigaction only reads which handler is installed
      // now.
      struct sigaction now {};
      ::sigaction(c.signal, nullptr, &now);
      // The flag is set in the child's memory only, so it is still 0 in the parent when the next
      // case starts.
      return result + (noted ? " noted" : "") +
             (now.sa_handler == c.handler ? ", handler back" : ", handler lost");
    });
    EXPECT_EQ(end.report, c.report) << c.what;
    EXPECT_EQ(end.signal, c.endSignal) << c.what;
    EXPECT_EQ(end.status, c.status) << c.what;
    // A child that ended midway must leave "old", and one that lived on must leave both halves,
    // since the write after the signal still counts.
    EXPECT_EQ(readFile(target), c.contents) << c.what;
    EXPECT_EQ(namesIn(dir_), (std::set<std::string>{"userpro.fil"})) << c.what;
  }
}

}  // namespace
