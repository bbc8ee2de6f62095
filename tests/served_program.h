// `biteline serve` run as a process on a free loopback port, and a plain HTTP client that sends
// exactly the bytes it is given, for the tests and the load benchmark.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace biteline::testing {

// The server, started with `environment` (NAME=VALUE) added; ended by SIGTERM when destroyed.
class ServedProgram {
 public:
  ServedProgram(const std::string& program, const std::vector<std::string>& environment = {},
                const std::string& listen = "127.0.0.1:0") {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeEnds[1], 2);
      close(pipeEnds[0]);
      close(pipeEnds[1]);
      for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
      execl(program.c_str(), "biteline", "serve", "--listen", listen.c_str(), nullptr);
      _exit(127);
    }
    close(pipeEnds[1]);
    stderr_ = pipeEnds[0];
    // The first line says where it serves: "biteline: serving http://127.0.0.1:PORT/ ...".
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (firstLine_.find('\n') == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      pollfd p{stderr_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      if (read(stderr_, &c, 1) != 1) break;
      firstLine_ += c;
    }
    const std::size_t colon = firstLine_.find("127.0.0.1:");
    if (colon != std::string::npos) port_ = std::atoi(firstLine_.c_str() + colon + 10);
  }
  ~ServedProgram() { stop(); }
  ServedProgram(const ServedProgram&) = delete;
  ServedProgram& operator=(const ServedProgram&) = delete;

  int port() const { return port_; }
  const std::string& firstLine() const { return firstLine_; }
  pid_t pid() const { return pid_; }

  // Ends it with `signal` and returns its wait status (-1 when it did not end in 30 seconds).
  int stop(int signal = SIGTERM) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    int status = -1;
    for (int i = 0; i < 300; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        close(stderr_);
        return status;
      }
      usleep(100000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    close(stderr_);
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int stderr_ = -1;
  int port_ = 0;
  std::string firstLine_;
};

// A connection to 127.0.0.1:port; -1 when it cannot be made.
inline int connectTo(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

inline bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Everything the peer sends until it closes, or until `seconds` pass.
inline std::string receiveAll(int fd, int seconds = 30) {
  std::string in;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  char buffer[65536];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    in.append(buffer, static_cast<std::size_t>(n));
  }
  return in;
}

struct HttpReply {
  int status = 0;  // 0: no answer
  std::string head;
  std::string body;
};

inline HttpReply parseReply(const std::string& raw) {
  HttpReply reply;
  const std::size_t end = raw.find("\r\n\r\n");
  if (raw.compare(0, 9, "HTTP/1.1 ") != 0 || end == std::string::npos) return reply;
  reply.status = std::atoi(raw.c_str() + 9);
  reply.head = raw.substr(0, end);
  reply.body = raw.substr(end + 4);
  return reply;
}

// Sends `request` as it is on a new connection and reads the answer until the server closes.
inline HttpReply exchangeRequest(int port, const std::string& request) {
  const int fd = connectTo(port);
  if (fd < 0) return {};
  sendAll(fd, request);
  const HttpReply reply = parseReply(receiveAll(fd));
  close(fd);
  return reply;
}

// GET of a target on a connection of its own.
inline HttpReply get(int port, const std::string& target, const std::string& method = "GET") {
  return exchangeRequest(
      port, method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

}  // namespace biteline::testing
