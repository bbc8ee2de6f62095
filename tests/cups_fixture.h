// A real CUPS of the test's own, in a private directory: cupsd with its own configuration, spool
// and socket; an IPP Everywhere printer simulated by ippeveprinter, which keeps every job it
// receives as a file (it needs a DNS-SD daemon, so a private D-Bus bus and avahi-daemon on it come
// along); a driverless queue "ipp" to it, the default destination; and a raw queue "raw" to a
// JetDirect-style socket the fixture reads into a file. Nothing of the system's CUPS, D-Bus or
// /etc is touched: lp reaches this CUPS through CUPS_SERVER.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/temp_directory.h"

extern char** environ;

namespace biteline::testing {

// A program's output and exit status (-1 when it did not run or exit).
struct ToolRun {
  int status = -1;
  std::string output;  // standard output and errors together
};

// Runs a program without a shell, with `extra` variables ("NAME=value") added to the environment.
inline ToolRun runTool(const std::vector<std::string>& words,
                       const std::vector<std::string>& extra = {}) {
  std::vector<std::string> environment(extra);
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  std::vector<char*> arguments, variables;
  std::vector<std::string> copy(words);
  for (std::string& word : copy) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  for (std::string& entry : environment) variables.push_back(entry.data());
  variables.push_back(nullptr);
  int ends[2];
  ToolRun run;
  if (pipe(ends) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  pid_t child = -1;
  const int spawned =
      posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), variables.data());
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  char buffer[4096];
  long got = 0;
  while ((got = read(ends[0], buffer, sizeof buffer)) > 0)
    run.output.append(buffer, static_cast<std::size_t>(got));
  close(ends[0]);
  if (spawned != 0) return run;
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

// A background program of the fixture, ended (SIGTERM, then SIGKILL) when it goes.
class Daemon {
 public:
  Daemon(const std::vector<std::string>& words, const std::vector<std::string>& extra,
         const std::filesystem::path& log) {
    std::vector<std::string> environment(extra);
    for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
    std::vector<std::string> copy(words);
    std::vector<char*> arguments, variables;
    for (std::string& word : copy) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    for (std::string& entry : environment) variables.push_back(entry.data());
    variables.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawnp(&pid_, arguments[0], &actions, nullptr, arguments.data(), variables.data()) !=
        0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Daemon() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 50; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;
  bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

// A TCP port of the loopback interface that nothing listens on now.
inline int freePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(s);
  return port;
}

inline bool portAnswers(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool answered = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(s);
  return answered;
}

// The raw queue's printer: takes one connection after another and appends what each sends to a
// file, as a JetDirect port takes a job.
class SocketPrinter {
 public:
  explicit SocketPrinter(std::filesystem::path file) : file_(std::move(file)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      for (;;) {
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0 || stop_) {
          if (connection >= 0) close(connection);
          return;
        }
        std::ofstream out(file_, std::ios::binary | std::ios::app);
        char buffer[65536];
        long got = 0;
        while ((got = read(connection, buffer, sizeof buffer)) > 0) out.write(buffer, got);
        close(connection);
        ++jobs_;
      }
    });
  }
  ~SocketPrinter() {
    stop_ = true;
    if (port_ > 0) {
      portAnswers(port_);  // wakes the accept
      thread_.join();
    }
    close(listener_);
  }
  int port() const { return port_; }
  int jobs() const { return jobs_; }

 private:
  std::filesystem::path file_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> jobs_{0};
  std::thread thread_;
};

class PrivateCups {
 public:
  PrivateCups() : dir_("biteline-cups") {
    if (!dir_.created()) {
      why_ = "no temporary directory";
      return;
    }
    // cupsd's filters and backends run as its user (lp): the directory must be open to read.
    chmod(dir_.path().c_str(), 0755);
    start();
  }

  // Empty when the CUPS is up; else why it is not.
  const std::string& whyNot() const { return why_; }
  // CUPS_SERVER for lp and the other clients.
  std::string server() const { return (dir_ / "cups.sock").string(); }
  std::vector<std::string> client() const { return {"CUPS_SERVER=" + server()}; }
  // The jobs the IPP printer received, as files.
  std::filesystem::path printerJobs() const { return dir_ / "ipp-jobs"; }
  // What the raw queue's socket received.
  std::filesystem::path rawOutput() const { return dir_ / "raw.prn"; }
  const SocketPrinter& socketPrinter() const { return *socketPrinter_; }
  const std::filesystem::path& path() const { return dir_.path(); }

  // A CUPS client tool run against this CUPS.
  ToolRun tool(const std::vector<std::string>& words) const { return runTool(words, client()); }

  // Waits until every job has left the queues (at most `seconds`).
  bool idle(int seconds = 30) const {
    for (int i = 0; i < seconds * 10; ++i) {
      const ToolRun jobs = tool({"lpstat", "-o"});
      if (jobs.status == 0 && jobs.output.empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  void fail(const std::string& why, const std::filesystem::path& log = {}) {
    why_ = why;
    if (!log.empty()) {
      std::ifstream in(log);
      std::string line, text;
      while (std::getline(in, line) && text.size() < 400) text += " " + line;
      why_ += ":" + text;
    }
  }

  static bool found(const char* program) { return runTool({"which", program}).status == 0; }

  void start() {
    for (const char* program :
         {"cupsd", "lpadmin", "lp", "ippeveprinter", "dbus-daemon", "avahi-daemon"})
      if (!found(program)) return fail(std::string(program) + " is not installed");
    if (geteuid() != 0) return fail("cupsd and avahi-daemon need root");
    namespace fs = std::filesystem;
    const fs::path d = dir_.path();
    for (const char* sub : {"spool", "cache", "state", "log", "tmp", "ipp-jobs"})
      fs::create_directory(d / sub);
    chmod((d / "tmp").c_str(), 01777);
    chmod((d / "spool").c_str(), 0710);

    // A private system bus and a DNS-SD daemon on it, which ippeveprinter cannot start without.
    std::ofstream(d / "bus.conf")
        << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=)"
        << (d / "bus.sock").string() << R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
)";
    std::ofstream(d / "avahi.conf") << "[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=lo\n"
                                       "enable-dbus=yes\n[publish]\n[reflector]\n[rlimits]\n";
    const std::string bus = "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + (d / "bus.sock").string();
    dbus_ = std::make_unique<Daemon>(
        std::vector<std::string>{"dbus-daemon", "--config-file=" + (d / "bus.conf").string(),
                                 "--nofork", "--nopidfile"},
        std::vector<std::string>{}, d / "log" / "dbus.log");
    if (!waitFor([&] { return fs::exists(d / "bus.sock"); }))
      return fail("the private D-Bus did not start", d / "log" / "dbus.log");
    avahi_ = std::make_unique<Daemon>(
        std::vector<std::string>{"avahi-daemon", "-f", (d / "avahi.conf").string(),
                                 "--no-drop-root", "--no-chroot", "--no-rlimits",
                                 "--no-proc-title"},
        std::vector<std::string>{bus}, d / "log" / "avahi.log");
    if (!waitFor([&] {
          return runTool(
                     {"grep", "-q", "Server startup complete", (d / "log" / "avahi.log").string()})
                         .status == 0 ||
                 !avahi_->running();
        }) ||
        !avahi_->running())
      return fail("avahi-daemon did not start", d / "log" / "avahi.log");

    const int ippPort = freePort();
    ippeve_ = std::make_unique<Daemon>(
        std::vector<std::string>{
            "ippeveprinter", "-p", std::to_string(ippPort), "-d", (d / "ipp-jobs").string(), "-k",
            "-f", "application/pdf,image/pwg-raster", "-n", "localhost", "Biteline Test Printer"},
        std::vector<std::string>{bus}, d / "log" / "ippeveprinter.log");
    if (!waitFor([&] { return portAnswers(ippPort) || !ippeve_->running(); }) ||
        !ippeve_->running())
      return fail("ippeveprinter did not start", d / "log" / "ippeveprinter.log");

    std::ofstream(d / "cupsd.conf") << "Listen " << server() << R"(
LogLevel info
MaxLogSize 0
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";
    std::ofstream(d / "cups-files.conf")
        << "ServerRoot " << d.string() << "\nRequestRoot " << (d / "spool").string()
        << "\nCacheDir " << (d / "cache").string() << "\nStateDir " << (d / "state").string()
        << "\nTempDir " << (d / "tmp").string() << "\nErrorLog " << (d / "log/error_log").string()
        << "\nAccessLog " << (d / "log/access_log").string() << "\nPageLog "
        << (d / "log/page_log").string() << "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n";
    cupsd_ = std::make_unique<Daemon>(
        std::vector<std::string>{"cupsd", "-f", "-c", (d / "cupsd.conf").string(), "-s",
                                 (d / "cups-files.conf").string()},
        std::vector<std::string>{}, d / "log" / "cupsd.log");
    if (!waitFor([&] {
          return tool({"lpstat", "-r"}).output.starts_with("scheduler is running") ||
                 !cupsd_->running();
        }) ||
        !cupsd_->running())
      return fail("cupsd did not start", d / "log" / "error_log");

    socketPrinter_ = std::make_unique<SocketPrinter>(rawOutput());
    const std::string ippUri = "ipp://localhost:" + std::to_string(ippPort) + "/ipp/print";
    const std::string rawUri = "socket://127.0.0.1:" + std::to_string(socketPrinter_->port());
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"lpadmin", "-p", "ipp", "-E", "-v", ippUri, "-m", "everywhere"},
          std::vector<std::string>{"lpadmin", "-d", "ipp"},
          std::vector<std::string>{"lpadmin", "-p", "raw", "-E", "-v", rawUri}}) {
      const ToolRun made = tool(words);
      if (made.status != 0) return fail("lpadmin failed: " + made.output);
    }
  }

  template <typename Condition>
  static bool waitFor(Condition condition, int seconds = 15) {
    for (int i = 0; i < seconds * 20; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  TempDirectory dir_;
  std::string why_;
  // Ended in the reverse order of their start.
  std::unique_ptr<Daemon> dbus_, avahi_, ippeve_, cupsd_;
  std::unique_ptr<SocketPrinter> socketPrinter_;
};

}  // namespace biteline::testing
