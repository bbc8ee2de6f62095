#include "platform/printer_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/printable.h"

extern char** environ;

namespace platform::printer {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A would-block write after the descriptor said it may take bytes: the lp driver has no poll and
// always says so, so the loop waits this long before it tries again.
constexpr milliseconds kBusyPause{20};
// The most a write to a blocking serial descriptor is given at once: a terminal that reports room
// has room for at least this much, so the write returns without waiting for the line.
constexpr std::size_t kSerialChunk = 64;

std::string errorText(int code) { return std::strerror(code); }

// 1 to 3 for "LPT1" to "LPT3", 0 otherwise; likewise for "COM1" to "COM4".
int portNumber(std::string_view port, std::string_view prefix, int last) {
  if (port.size() != 4 || port.substr(0, 3) != prefix) return 0;
  const int number = port[3] - '0';
  return number >= 1 && number <= last ? number : 0;
}
int lptNumber(std::string_view port) { return portNumber(port, "LPT", 3); }
int comNumber(std::string_view port) { return portNumber(port, "COM", 4); }

// Ignores SIGPIPE for its lifetime and then puts back what was there.
class IgnoredBrokenPipe {
 public:
  IgnoredBrokenPipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~IgnoredBrokenPipe() { sigaction(SIGPIPE, &previous_, nullptr); }
  IgnoredBrokenPipe(const IgnoredBrokenPipe&) = delete;
  IgnoredBrokenPipe& operator=(const IgnoredBrokenPipe&) = delete;

 private:
  struct sigaction previous_ {};
};

class DescriptorChannel final : public ByteChannel {
 public:
  DescriptorChannel(int fd, bool blocking) : fd_(fd), blocking_(blocking) {}
  long writeSome(const std::uint8_t* bytes, std::size_t count) override {
    if (blocking_) {
      // A blocking write could wait for ever: only when the descriptor has room, and in chunks
      // that fit it.
      if (waitWritable(0) == 0) {
        errno = EAGAIN;
        return -1;
      }
      count = std::min(count, kSerialChunk);
    }
    return ::write(fd_, bytes, count);
  }
  int waitWritable(int milliseconds) override {
    pollfd entry{fd_, POLLOUT, 0};
    const int result = poll(&entry, 1, milliseconds);
    if (result > 0 && (entry.revents & (POLLERR | POLLNVAL)) != 0 &&
        (entry.revents & POLLOUT) == 0) {
      errno = EIO;
      return -1;
    }
    return result > 0 ? 1 : result;
  }

 private:
  int fd_;
  bool blocking_;
};

// How long an lp that was asked to end (SIGTERM) is given before it is killed.
constexpr milliseconds kEndGrace{2000};

// The bytes written into a pipe that its reader has not taken yet.
long unreadInPipe(int fd) {
  int unread = 0;
  return ioctl(fd, FIONREAD, &unread) == 0 ? unread : 0;
}

std::string stallMessage(milliseconds stallLimit) {
  const long long seconds = (stallLimit.count() + 999) / 1000;
  return "the printer took no data for " + std::to_string(seconds) +
         (seconds == 1 ? " second" : " seconds");
}

std::string unreadMessage(long unread) {
  return "the printout was not read to the end: " + std::to_string(unread) +
         (unread == 1 ? " byte" : " bytes") + " left unread";
}

// A write into a pipe is taken by its buffer whether anybody reads it or not: a printout into a
// pipe is done only when its reader has taken every byte.
enum class Drain { read, stalled, abandoned };
struct Drained {
  Drain how = Drain::read;
  long unread = 0;  // left in the pipe when the reader went
};
Drained waitUntilRead(int fd, milliseconds stallLimit) {
  long unread = unreadInPipe(fd);
  Clock::time_point progress = Clock::now();
  for (;;) {
    if (unread == 0) return {};
    // The write end of a pipe reports an error once no reader is left.
    pollfd entry{fd, POLLOUT, 0};
    if (poll(&entry, 1, 0) > 0 && (entry.revents & POLLERR) != 0)
      return {Drain::abandoned, unreadInPipe(fd)};
    if (Clock::now() - progress >= stallLimit) return {Drain::stalled, unread};
    std::this_thread::sleep_for(kBusyPause);
    const long now = unreadInPipe(fd);
    if (now < unread) progress = Clock::now();
    unread = now;
  }
}

bool isPipe(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

// The first line of what a program wrote to the descriptor, read without waiting.
std::string firstLine(int fd) {
  std::string text;
  char buffer[512];
  for (;;) {
    const long got = read(fd, buffer, sizeof buffer);
    if (got <= 0 || text.size() > 4096) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  const std::size_t end = text.find('\n');
  if (end != std::string::npos) text.resize(end);
  return text;
}

// Writes into a descriptor with the write loop; remembers why a write failed.
class DescriptorSink final : public PrinterSink {
 public:
  DescriptorSink(int fd, bool blocking, milliseconds stallLimit)
      : fd_(fd), blocking_(blocking), stallLimit_(stallLimit) {}
  bool write(const std::uint8_t* bytes, std::size_t count, std::string* error) override {
    DescriptorChannel channel(fd_, blocking_);
    if (writeAll(channel, bytes, count, stallLimit_, error)) return true;
    failure_ = *error;
    return false;
  }
  const std::string& failure() const { return failure_; }

 private:
  int fd_;
  bool blocking_;
  milliseconds stallLimit_;
  std::string failure_;
};

// A sink of the file replacement: the file's own writes, failures worded as the others.
class FileAdapter final : public PrinterSink {
 public:
  explicit FileAdapter(FileSink& file) : file_(file) {}
  bool write(const std::uint8_t* bytes, std::size_t count, std::string* error) override {
    if (file_.write(bytes, count)) return true;
    *error = failure_ = "write failed: " + errorText(file_.error());
    return false;
  }
  const std::string& failure() const { return failure_; }

 private:
  FileSink& file_;
  std::string failure_;
};

// Why a job stopped: its sink's failure, or what the job said.
std::string jobFailure(const std::string& sinkFailure, const std::string& said) {
  if (!sinkFailure.empty()) return sinkFailure;
  return said.empty() ? std::string("the printout was abandoned") : said;
}

// A device, pipe or terminal, written into as it is. A terminal gets 8 data bits without output
// processing (a 0x0A of the image must not become CR LF); speed, parity and flow control stay as
// the user set them, and the old settings come back at the end.
class OpenDevice {
 public:
  ~OpenDevice() { close(nullptr); }

  bool open(const std::string& path, std::string* error) {
    // Without waiting: a pipe without a reader, an off-line printer or a line without carrier
    // fails or opens at once instead of holding the program.
    fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return failOpen(path, errno, error);
    if (!isatty(fd_)) return true;
    termios settings{};
    if (tcgetattr(fd_, &settings) != 0) return failOpen(path, errno, error);
    saved_ = settings;
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_cflag = (settings.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
    if (tcsetattr(fd_, TCSANOW, &settings) != 0) return failOpen(path, errno, error);
    const int flags = fcntl(fd_, F_GETFL);
    if (flags < 0 || fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0)
      return failOpen(path, errno, error);
    blocking_ = true;
    return true;
  }
  int descriptor() const { return fd_; }
  bool blocking() const { return blocking_; }

  // False with the reason when the last bytes could not be delivered.
  bool close(std::string* error) {
    if (fd_ < 0) return true;
    // Bytes already queued were processed when they were written; the old settings leave them.
    if (saved_) tcsetattr(fd_, TCSANOW, &*saved_);
    saved_.reset();
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!closed && error != nullptr) *error = "write failed: " + errorText(errno);
    return closed;
  }

 private:
  static bool failOpen(const std::string& name, int code, std::string* error) {
    *error = "cannot open " + printable(name) + ": " + errorText(code);
    return false;
  }
  int fd_ = -1;
  bool blocking_ = false;
  std::optional<termios> saved_;
};

// `lp -d QUEUE -o raw` reading the printout on its standard input. Started with an argument list,
// no shell, so the queue name reaches lp as one argument whatever it holds.
class LpJob {
 public:
  explicit LpJob(milliseconds stallLimit) : stallLimit_(stallLimit) {}
  // Cancels a job that was not finished: lp is ended before its input ends, so it never reads
  // the end of a partial printout and never hands it to the queue.
  // An lp that ignores SIGTERM is killed after a grace, so that the printout always ends.
  ~LpJob() {
    if (child_ > 0) kill(child_, SIGTERM);
    if (input_ >= 0) ::close(input_);
    if (child_ > 0 && !waitEnd(kEndGrace, nullptr)) {
      kill(child_, SIGKILL);
      int status = 0;
      while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
      }
    }
    if (messages_ >= 0) ::close(messages_);
  }

  bool start(const std::string& queue, std::string* error) {
    return start(std::vector<std::string>{"lp", "-d", queue, "-o", "raw"}, error);
  }
  // lp with these arguments (the first is "lp").
  bool start(std::vector<std::string> words, std::string* error) {
    int input[2], messages[2];
    if (pipe2(input, O_CLOEXEC) != 0) return failStart(errno, error);
    if (pipe2(messages, O_CLOEXEC) != 0) {
      const int code = errno;
      ::close(input[0]);
      ::close(input[1]);
      return failStart(code, error);
    }
    // Read at the end without waiting; lp writes its messages as it pleases.
    fcntl(messages[0], F_SETFL, fcntl(messages[0], F_GETFL) | O_NONBLOCK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, messages[1], 2);
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, "lp", &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(messages[1]);
    input_ = input[1];
    messages_ = messages[0];
    if (spawned != 0) return failStart(spawned, error);
    child_ = child;
    return true;
  }
  int descriptor() const { return input_; }

  // What lp said when it stopped early; empty while it runs or when it said nothing.
  std::string messageIfEnded() {
    int status = 0;
    if (child_ <= 0 || waitpid(child_, &status, WNOHANG) != child_) return {};
    child_ = -1;
    return firstLine(messages_);
  }

  // The end of the printout: lp reads to the end and hands the job to the queue.
  bool finish(std::string* error) {
    ::close(input_);
    input_ = -1;
    if (child_ <= 0) {
      *error = "lp did not finish";
      return false;
    }
    int status = 0;
    if (!waitEnd(stallLimit_, &status)) return false;  // the destructor ends it
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    const std::string said = firstLine(messages_);
    if (!said.empty()) {
      *error = said;
    } else if (WIFEXITED(status)) {
      *error = "lp ended with status " + std::to_string(WEXITSTATUS(status));
    } else {
      *error = "lp did not finish";
    }
    return false;
  }

  // After lp stopped reading with part of the printout unread: what it said if it failed, given
  // the time to end that it took to say it.
  std::string messageAfterEnd() {
    ::close(input_);
    input_ = -1;
    int status = 0;
    if (child_ <= 0 || !waitEnd(stallLimit_, &status)) return {};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    return firstLine(messages_);
  }

 private:
  // Waits up to `limit` for lp to end and reaps it; false while it still runs.
  bool waitEnd(milliseconds limit, int* status) {
    const Clock::time_point deadline = Clock::now() + limit;
    int ended = 0;
    pid_t done = 0;
    for (;;) {
      done = waitpid(child_, &ended, WNOHANG);
      if (done != 0 && !(done < 0 && errno == EINTR)) break;
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(kBusyPause);
    }
    child_ = -1;
    // A child reaped elsewhere (done < 0) has no status to tell: it did not end well.
    if (status != nullptr) *status = done > 0 ? ended : -1;
    return true;
  }
  static bool failStart(int code, std::string* error) {
    *error = "cannot run lp: " + errorText(code);
    return false;
  }
  milliseconds stallLimit_;
  int input_ = -1;
  int messages_ = -1;
  pid_t child_ = -1;
};

bool printToDevice(const std::string& path, const PrinterJob& job, std::string* error,
                   milliseconds stallLimit) {
  OpenDevice device;
  if (!device.open(path, error)) return false;
  DescriptorSink sink(device.descriptor(), device.blocking(), stallLimit);
  std::string said;
  if (!job(sink, &said)) {
    *error = jobFailure(sink.failure(), said);
    return false;
  }
  if (isPipe(device.descriptor())) {
    const Drained drained = waitUntilRead(device.descriptor(), stallLimit);
    if (drained.how != Drain::read) {
      *error =
          drained.how == Drain::stalled ? stallMessage(stallLimit) : unreadMessage(drained.unread);
      return false;
    }
  }
  return device.close(error);
}

bool printToQueue(const std::string& queue, const PrinterJob& job, std::string* error,
                  milliseconds stallLimit) {
  LpJob lp(stallLimit);
  if (!lp.start(queue, error)) return false;
  DescriptorSink sink(lp.descriptor(), false, stallLimit);
  std::string said;
  if (!job(sink, &said)) {
    // An lp that stopped reading has said why.
    const std::string lpSaid = lp.messageIfEnded();
    *error = lpSaid.empty() ? jobFailure(sink.failure(), said) : lpSaid;
    return false;
  }
  const Drained drained = waitUntilRead(lp.descriptor(), stallLimit);
  if (drained.how == Drain::stalled) {
    const std::string lpSaid = lp.messageIfEnded();
    *error = lpSaid.empty() ? stallMessage(stallLimit) : lpSaid;
    return false;
  }
  if (drained.how == Drain::abandoned) {
    const std::string lpSaid = lp.messageAfterEnd();
    *error = lpSaid.empty() ? unreadMessage(drained.unread) : lpSaid;
    return false;
  }
  if (lp.finish(error)) return true;
  if (error->empty()) *error = "lp did not finish";
  return false;
}

// Runs a CUPS tool with these arguments in the C locale (its messages are read), its standard
// output and errors in *output. The exit status, or -1 with *output the reason it did not run.
int runCupsTool(std::vector<std::string> words, std::string* output) {
  std::vector<std::string> environment = {"LC_ALL=C", "LANG=C"};
  for (char** variable = environ; *variable; ++variable) {
    const std::string_view entry(*variable);
    if (!entry.starts_with("LC_ALL=") && !entry.starts_with("LANG="))
      environment.emplace_back(entry);
  }
  std::vector<char*> arguments, variables;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  for (std::string& entry : environment) variables.push_back(entry.data());
  variables.push_back(nullptr);
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    *output = "cannot run " + words[0] + ": " + errorText(errno);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  pid_t child = -1;
  const int spawned =
      posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), variables.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  output->clear();
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    *output = "cannot run " + words[0] + ": " + errorText(spawned);
    return -1;
  }
  char buffer[512];
  for (;;) {
    const long got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (output->size() < 65536) output->append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first line of a tool's message without the tool's "name: " in front.
std::string toolMessage(const std::string& output, std::string_view tool) {
  std::string line = output.substr(0, output.find('\n'));
  const std::string prefix = std::string(tool) + ": ";
  if (line.starts_with(prefix)) line.erase(0, prefix.size());
  return line;
}

// Whether the CUPS scheduler answers, for the reason of a failed look-up.
bool schedulerRunning() {
  std::string said;
  return runCupsTool({"lpstat", "-r"}, &said) == 0 && said.starts_with("scheduler is running");
}

bool lookUpQueue(const std::string& queue, std::string* name, std::string* error) {
  std::string said;
  *name = queue;
  if (queue.empty()) {
    const int status = runCupsTool({"lpstat", "-d"}, &said);
    const std::string_view known = "system default destination: ";
    if (status == 0 && said.starts_with(known)) {
      *name = said.substr(known.size(), said.find('\n') - known.size());
    } else {
      *error = status == 0 ? "no default print queue" : toolMessage(said, "lpstat");
      return false;
    }
  }
  if (!validQueueName(*name)) {
    *error = "no valid print queue name";
    return false;
  }
  const int status = runCupsTool({"lpstat", "-p", *name}, &said);
  const std::string line = said.substr(0, said.find('\n'));
  if (status != 0 || !line.starts_with("printer " + *name + " ")) {
    const std::string message = toolMessage(said, "lpstat");
    *error = status >= 0 && (message.find("Invalid destination") != std::string::npos ||
                             message.find("does not exist") != std::string::npos || message.empty())
                 ? "no print queue " + printable(*name)
                 : message;
    return false;
  }
  if (line.find(" disabled since ") != std::string::npos) {
    *error = "the print queue " + printable(*name) + " is stopped";
    return false;
  }
  return true;
}

}  // namespace

bool queueState(const std::string& queue, std::string* name, std::string* error) {
  if (!lookUpQueue(queue, name, error)) {
    if (!error->starts_with("cannot run") && !schedulerRunning())
      *error = "CUPS is not running (no scheduler answers)";
    return false;
  }
  return true;
}

bool printDocument(const DocumentJob& job, std::string_view document, std::string* error,
                   std::chrono::milliseconds stallLimit) {
  std::string queue;
  if (!queueState(job.queue, &queue, error)) return false;
  const IgnoredBrokenPipe ignoredBrokenPipe;
  LpJob lp(stallLimit);
  std::vector<std::string> words = {"lp", "-d", queue, "-n",
                                    std::to_string(std::max(job.copies, 1))};
  if (!job.title.empty()) words.insert(words.end(), {"-t", job.title});
  if (!lp.start(words, error)) return false;
  DescriptorSink sink(lp.descriptor(), false, stallLimit);
  if (!sink.write(reinterpret_cast<const std::uint8_t*>(document.data()), document.size(), error)) {
    const std::string lpSaid = lp.messageIfEnded();
    if (!lpSaid.empty()) *error = lpSaid;
    return false;
  }
  if (lp.finish(error)) return true;
  if (error->empty()) *error = "lp did not finish";
  return false;
}

namespace {

bool printToFile(const std::string& path, const PrinterJob& job, std::string* error) {
  std::string failure;
  bool ran = false;
  const ReplaceResult result = replaceFile(path, [&](FileSink& file, std::string* reason) {
    ran = true;
    FileAdapter sink(file);
    std::string said;
    if (job(sink, &said)) return true;
    failure = jobFailure(sink.failure(), said);
    *reason = failure;
    return false;
  });
  if (result) return true;
  *error = !failure.empty() ? failure
           : ran            ? "cannot finish " + printable(path) + ": " + result.reason
                            : "cannot create " + printable(path) + ": " + result.reason;
  return false;
}

}  // namespace

std::optional<std::string> PrinterSystem::setting(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool PrinterSystem::exists(const std::string& path) const {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

DeviceStatus PrinterSystem::readStatus(const std::string& path) const {
  DeviceStatus status;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return status;
  status.opened = true;
  int lines = 0;
  if (ioctl(fd, LPGETSTATUS, &lines) == 0) {
    status.known = true;
    status.lines = lines;
  }
  close(fd);
  return status;
}

const PrinterSystem& systemPrinters() {
  static const PrinterSystem system;
  return system;
}

std::string settingName(std::string_view port) {
  if (lptNumber(port) == 0 && comNumber(port) == 0) return {};
  return "BITELINE_" + std::string(port);
}

bool validQueueName(std::string_view name) {
  if (name.empty() || name.size() > 127) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
  });
}

bool resolvePort(std::string_view port, const PrinterSystem& system, PortTarget* target,
                 std::string* error) {
  *target = PortTarget{};
  const std::string setting = settingName(port);
  if (!setting.empty()) {
    if (const std::optional<std::string> value = system.setting(setting)) {
      target->fromSetting = true;
      if (value->starts_with("lp:")) {
        const std::string queue = value->substr(3);
        if (!validQueueName(queue)) {
          *error = setting + " names no valid print queue";
          return false;
        }
        target->kind = TargetKind::queue;
        target->name = queue;
      } else {
        target->kind = TargetKind::path;
        target->name = *value;
      }
      return true;
    }
  }
  if (const int n = lptNumber(port)) {
    const std::string usb = "/dev/usb/lp" + std::to_string(n - 1);
    const std::string parallel = "/dev/lp" + std::to_string(n - 1);
    if (system.exists(usb)) {
      target->kind = TargetKind::usbDevice;
      target->name = usb;
    } else {
      target->kind = TargetKind::parallelDevice;
      target->name = parallel;
      target->present = system.exists(parallel);
    }
    return true;
  }
  if (const int n = comNumber(port)) {
    target->kind = TargetKind::serialDevice;
    target->name = "/dev/ttyS" + std::to_string(n - 1);
    return true;
  }
  target->kind = TargetKind::path;
  target->name = std::string(port);
  return true;
}

std::uint8_t biosStatusOfParallelPort(int lines) {
  return static_cast<std::uint8_t>((lines ^ 0x48) & 0xF8);
}

std::uint8_t biosStatusOfUsbPrinter(int lines) {
  constexpr int kPaperEmpty = 0x20, kSelected = 0x10, kNoError = 0x08;
  if ((lines & (kPaperEmpty | kSelected | kNoError)) == (kSelected | kNoError)) return kReadyStatus;
  int status = lines & (kPaperEmpty | kSelected);
  if ((lines & kNoError) == 0) status |= 0x08;  // the BIOS's I/O error bit
  return static_cast<std::uint8_t>(status);
}

std::optional<std::uint8_t> parallelPrinterStatus(int printerNumber, const PrinterSystem& system) {
  if (printerNumber < 0 || printerNumber > 2) return std::nullopt;
  const std::string port = "LPT" + std::to_string(printerNumber + 1);
  PortTarget target;
  std::string ignored;
  if (!resolvePort(port, system, &target, &ignored) || target.fromSetting) return kReadyStatus;
  if (!target.present) return std::nullopt;
  const DeviceStatus status = system.readStatus(target.name);
  if (!status.opened) return std::nullopt;
  if (!status.known) return kReadyStatus;
  return target.kind == TargetKind::usbDevice ? biosStatusOfUsbPrinter(status.lines)
                                              : biosStatusOfParallelPort(status.lines);
}

bool writeAll(ByteChannel& channel, const std::uint8_t* bytes, std::size_t count,
              milliseconds stallLimit, std::string* error) {
  Clock::time_point progress = Clock::now();
  bool saidReady = false;  // the last wait said the channel may take bytes
  while (count > 0) {
    const long taken = channel.writeSome(bytes, count);
    if (taken > 0) {
      bytes += taken;
      count -= static_cast<std::size_t>(taken);
      progress = Clock::now();
      saidReady = false;
      continue;
    }
    if (taken < 0 && errno == EINTR) continue;
    if (taken < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      *error = "write failed: " + errorText(errno);
      return false;
    }
    const auto waited = std::chrono::duration_cast<milliseconds>(Clock::now() - progress);
    if (waited >= stallLimit) {
      *error = stallMessage(stallLimit);
      return false;
    }
    const milliseconds left = stallLimit - waited;
    if (saidReady) {
      std::this_thread::sleep_for(std::min(left, kBusyPause));
      saidReady = false;
      continue;
    }
    const int ready = channel.waitWritable(static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) {
      *error = "write failed: " + errorText(errno);
      return false;
    }
    saidReady = ready > 0;
  }
  return true;
}

bool printToPort(std::string_view port, const PrinterJob& job, std::string* error,
                 const PrinterSystem& system, milliseconds stallLimit) {
  PortTarget target;
  if (!resolvePort(port, system, &target, error)) return false;
  const IgnoredBrokenPipe ignoredBrokenPipe;
  switch (target.kind) {
    case TargetKind::queue:
      return printToQueue(target.name, job, error, stallLimit);
    case TargetKind::parallelDevice:
    case TargetKind::usbDevice:
    case TargetKind::serialDevice:
      return printToDevice(target.name, job, error, stallLimit);
    case TargetKind::path:
      break;
  }
  struct stat info {};
  const bool found = stat(target.name.c_str(), &info) == 0;
  if (found && !S_ISREG(info.st_mode)) return printToDevice(target.name, job, error, stallLimit);
  if (!found && target.name.starts_with("/dev/")) {
    // A device that is not there (a printer unplugged) is not made into a file.
    *error = "cannot open " + printable(target.name) + ": " + errorText(ENOENT);
    return false;
  }
  return printToFile(target.name, job, error);
}

}  // namespace platform::printer
