#include "platform/file_replacement.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/ending_signals.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// --- The temporary files in progress, for the signal handlers. --------------------------------
//
// Plain fixed storage that a handler can read at any moment: a slot's path is complete before
// its flag is set, and every change is made with the covered signals blocked.

constexpr int kPendingSlots = 4;
struct PendingTemporary {
  volatile std::sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
};
std::array<PendingTemporary, kPendingSlots> pending;
int pendingCount = 0;

struct sigaction previousActions[NSIG];
bool coveredNow[NSIG] = {};

// The signals whose default action ends the program.
sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  forEachEndingSignal([&](int signal) { sigaddset(&set, signal); });
  return set;
}

void removePendingTemporaries() {
  for (PendingTemporary& slot : pending) {
    if (!slot.used) continue;
    ::unlink(slot.path);
    slot.used = 0;
  }
}

bool isDefault(const struct sigaction& action) {
  return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_DFL;
}

// A covered signal while a temporary file exists. The handler that was there before still has
// its say: a handler that only takes note (the terminal's first SIGTERM asks the program to
// quit) lets the replacement go on; one that ends the program (it leaves the signal pending or
// its default action in place) or the default action itself takes the temporary file along.
void onSignal(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  // A fault handler never lets the program go on, and may end it without returning.
  if (isProcessorFault(signal)) removePendingTemporaries();
  const struct sigaction previous = previousActions[signal];
  if (isDefault(previous)) {
    removePendingTemporaries();
    ::sigaction(signal, &previous, nullptr);
    ::raise(signal);  // delivered with the default action once this handler returns
    errno = savedErrno;
    return;
  }
  if (previous.sa_flags & SA_SIGINFO) {
    if (previous.sa_sigaction) previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
  }
  sigset_t waiting;
  struct sigaction now {};
  if ((::sigpending(&waiting) == 0 && sigismember(&waiting, signal)) ||
      (::sigaction(signal, nullptr, &now) == 0 && isDefault(now)))
    removePendingTemporaries();
  errno = savedErrno;
}

// Blocks the covered signals for the life of the object.
class SignalBlock {
 public:
  SignalBlock() {
    const sigset_t set = endingSignals();
    ::sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalBlock() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t saved_;
};

void installHandlers() {
  const sigset_t set = endingSignals();
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!sigismember(&set, signal)) continue;
    struct sigaction current {};
    // An ignored signal ends nothing; the handler stays off it.
    if (::sigaction(signal, nullptr, &current) != 0 ||
        (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN))
      continue;
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    action.sa_mask = set;
    action.sa_flags = SA_SIGINFO | SA_RESTART | (current.sa_flags & SA_ONSTACK);
    if (::sigaction(signal, &action, &previousActions[signal]) == 0) coveredNow[signal] = true;
  }
}

void removeHandlers() {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!coveredNow[signal]) continue;
    coveredNow[signal] = false;
    struct sigaction current {};
    // Put back only what is still ours: someone who came later keeps their handler.
    if (::sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) &&
        current.sa_sigaction == onSignal)
      ::sigaction(signal, &previousActions[signal], nullptr);
  }
}

// A temporary file created from `pattern` and registered for removal; -1 with errno when it
// cannot be created (or the registry is full, EMFILE).
int createTemporary(std::string& pattern, int* slotIndex) {
  const SignalBlock block;
  int free = -1;
  for (int i = 0; i < kPendingSlots && free < 0; ++i)
    if (!pending[i].used) free = i;
  if (free < 0 || pattern.size() >= sizeof pending[0].path) {
    errno = free < 0 ? EMFILE : ENAMETOOLONG;
    return -1;
  }
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  std::memcpy(pending[free].path, pattern.c_str(), pattern.size() + 1);
  pending[free].used = 1;
  if (pendingCount++ == 0) installHandlers();
  *slotIndex = free;
  return fd;
}

// Ends a temporary file's registration; with `rename`, it first takes the target's name, else
// it is removed. Returns the errno of a failed rename, 0 otherwise.
int retireTemporary(int slotIndex, const std::string& temporary, const std::string* target) {
  const SignalBlock block;
  int error = 0;
  if (target != nullptr && ::rename(temporary.c_str(), target->c_str()) != 0) error = errno;
  if (target == nullptr || error != 0) ::unlink(temporary.c_str());
  pending[slotIndex].used = 0;
  if (--pendingCount == 0) removeHandlers();
  return error;
}

// --- Following the target's name to the file it stands for. ----------------------------------

// The name of the file that `path` stands for once its symbolic links are followed (the name
// itself when it is not a link, and the last name of the chain when that does not exist).
// Empty, with errno, when the chain cannot be followed.
std::string followLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0) {
      if (errno == ENOENT) return current;
      return {};
    }
    if (!S_ISLNK(status.st_mode)) return current;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0) return {};
    target.resize(static_cast<std::size_t>(length));
    const fs::path link(current);
    current = target.front() == '/' || !link.has_parent_path()
                  ? target
                  : (link.parent_path() / target).string();
  }
  errno = ELOOP;
  return {};
}

std::string reasonOf(int error) { return std::strerror(error); }

ReplaceResult failure(std::string reason) { return {ReplaceMethod::failed, std::move(reason)}; }

// Why the writer stopped: the sink's error, or what the writer said.
std::string writerFailure(const FileSink& sink, const std::string& said) {
  if (sink.failed()) return reasonOf(sink.error());
  return said.empty() ? std::string("the contents could not be produced") : said;
}

// The permissions a file created now gets.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::size_t nameLimit(const std::string& directory) {
  const long limit = ::pathconf(directory.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

ReplaceResult writeThrough(int fd, const ContentWriter& writer) {
  FileSink sink(fd);
  std::string said;
  if (!writer(sink, &said) || sink.failed()) return failure(writerFailure(sink, said));
  return {ReplaceMethod::writtenThrough, {}};
}

ReplaceResult writeThroughFile(const std::string& path, const ContentWriter& writer) {
  // A FIFO waits here for its reader, as a shell's redirection does.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failure(reasonOf(errno));
  struct stat status {};
  ReplaceResult result;
  if (::fstat(fd, &status) != 0) {
    result = failure(reasonOf(errno));
  } else if (!S_ISFIFO(status.st_mode) && !S_ISCHR(status.st_mode)) {
    result = failure("the file changed while it was opened");
  } else {
    result = writeThrough(fd, writer);
  }
  if (::close(fd) != 0 && result) result = failure(reasonOf(errno));
  return result;
}

// The directory cannot take a temporary file, but the file itself can be written: written over
// from the start and cut to the new length.
ReplaceResult rewriteInPlace(const std::string& path, const ContentWriter& writer) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return failure(reasonOf(errno));
  FileSink sink(fd);
  std::string said;
  ReplaceResult result{ReplaceMethod::rewrittenInPlace, {}};
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    result = failure("not a regular file");
  } else if (!writer(sink, &said) || sink.failed()) {
    result = failure(writerFailure(sink, said));
  } else if (::ftruncate(fd, static_cast<off_t>(sink.written())) != 0 || ::fsync(fd) != 0) {
    result = failure(reasonOf(errno));
  }
  if (::close(fd) != 0 && result) result = failure(reasonOf(errno));
  return result;
}

// The target is a regular file or does not exist yet.
ReplaceResult replaceRegular(const std::string& target, const struct stat* old,
                             const ContentWriter& writer, bool syncNewFile) {
  const bool sync = old != nullptr || syncNewFile;
  const fs::path targetPath(target);
  const std::string directory =
      targetPath.has_parent_path() ? targetPath.parent_path().string() : std::string(".");
  const std::string name = targetPath.filename().string();
  std::string temporary =
      (fs::path(directory) / temporaryNamePattern(name, nameLimit(directory))).string();

  int slot = -1;
  const int fd = createTemporary(temporary, &slot);
  if (fd < 0) {
    const int error = errno;
    if (old != nullptr && (error == EACCES || error == EPERM || error == EROFS))
      return rewriteInPlace(target, writer);
    return failure(reasonOf(error));
  }

  FileSink sink(fd);
  std::string said;
  std::string reason;
  // The old file's owner and group stay where that is allowed (the owner only for root), then
  // its permissions (a change of owner clears the set-id bits).
  if (old != nullptr && ::fchown(fd, old->st_uid, old->st_gid) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
  const mode_t mode = old != nullptr ? (old->st_mode & 07777) : newFileMode();
  if (::fchmod(fd, mode) != 0) {
    reason = reasonOf(errno);
  } else {
    if (!writer(sink, &said) || sink.failed()) {
      reason = writerFailure(sink, said);
    } else if (sync && ::fsync(fd) != 0) {  // on the disk before it takes the name
      reason = reasonOf(errno);
    }
  }
  if (::close(fd) != 0 && reason.empty()) reason = reasonOf(errno);
  if (!reason.empty()) {
    retireTemporary(slot, temporary, nullptr);
    return failure(reason);
  }
  if (const int error = retireTemporary(slot, temporary, &target); error != 0)
    return failure(reasonOf(error));
  // The new name on the disk too. A file system that cannot sync a directory says so; the
  // replacement itself is done either way.
  const int dirFd = sync ? ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (dirFd >= 0) {
    (void)::fsync(dirFd);
    ::close(dirFd);
  }
  return {ReplaceMethod::renamed, {}};
}

}  // namespace

bool FileSink::write(const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0 && error_ == 0) {
    const ssize_t n = ::write(descriptor_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : EIO;
      break;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
    written_ += static_cast<std::size_t>(n);
  }
  return error_ == 0;
}

std::string temporaryNamePattern(std::string_view name, std::size_t nameMax) {
  constexpr std::string_view kSuffix = ".XXXXXX";
  const std::size_t room = nameMax > kSuffix.size() + 2 ? nameMax - kSuffix.size() - 1 : 1;
  std::size_t keep = std::min(name.size(), room);
  // Not in the middle of a UTF-8 sequence: back up over its continuation bytes.
  if (keep < name.size())
    while (keep > 1 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  std::string pattern = ".";
  pattern += name.substr(0, keep);
  pattern += kSuffix;
  return pattern;
}

ReplaceResult replaceFile(const std::string& path, const ContentWriter& writer,
                          const ReplaceOptions& options) {
  if (options.dashIsStandardOutput && path == "-") {
    struct stat status {};
    if (::fstat(STDOUT_FILENO, &status) != 0) return failure(reasonOf(errno));
    return writeThrough(STDOUT_FILENO, writer);
  }
  if (path.empty()) return failure(reasonOf(ENOENT));
  if (path.back() == '/') return failure(reasonOf(EISDIR));

  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return failure(reasonOf(EISDIR));
    if (!S_ISREG(status.st_mode)) {
      // The kernel follows the name itself: /dev/stdout may lead to a pipe that has no name.
      if (options.writeThroughSpecialFiles && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)))
        return writeThroughFile(path, writer);
      return failure("not a regular file");
    }
    const std::string target = followLinks(path);
    if (target.empty()) return failure(reasonOf(errno));
    // A file its owner made read-only stays as it is, although its directory would let a new
    // file take its name.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      return failure(reasonOf(errno));
    return replaceRegular(target, &status, writer, options.syncNewFile);
  }
  if (errno != ENOENT) return failure(reasonOf(errno));
  // Nothing there yet, or a link to a name that does not exist yet: created at the link's end.
  const std::string target = followLinks(path);
  if (target.empty()) return failure(reasonOf(errno));
  return replaceRegular(target, nullptr, writer, options.syncNewFile);
}

ReplaceResult replaceFile(const std::string& path, std::string_view contents,
                          const ReplaceOptions& options) {
  return replaceFile(
      path, [contents](FileSink& sink, std::string*) { return sink.write(contents); }, options);
}

}  // namespace platform
