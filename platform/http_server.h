// A small HTTP server for `biteline serve`: the transport only (connections, request lines and
// headers, limits), in a module of its own (biteline-http.so, with libmicrohttpd) loaded when the
// server starts, so that no other command loads the library. What a request is answered with is
// the caller's: a handler given the method and the request target exactly as the client sent
// them, called on the server's threads at the same time for different connections.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::http {

struct Response {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // further header lines
};

// Answers one request: `method` as sent ("GET"), `target` the raw request target ("/day.json?
// place=Boston"), neither decoded. Must be safe to call from several threads at once.
using Handler = Response (*)(void* context, const std::string& method, const std::string& target);

struct Limits {
  int threads = 4;                   // the pool answering requests, each with its connections
  int connections = 256;             // open at once; more are refused at once
  int connectionsPerAddress = 128;   // from one client address
  int idleSeconds = 10;              // a connection silent this long is closed
  std::size_t requestBytes = 16384;  // request line and headers together, at most
};

struct Address {
  std::string host;  // a numeric IPv4 or IPv6 address
  int port = 0;      // 0: a free port chosen by the system
};

class Server {
 public:
  virtual ~Server() = default;   // stops accepting, finishes the requests under way, closes all
  virtual int port() const = 0;  // the port listened on
};

using Factory = Server* (*)(const Address& address, const Limits& limits, Handler handler,
                            void* context, std::string* error);

// Starts listening, or nullptr with the reason (the module missing, the address taken...).
std::unique_ptr<Server> startServer(const Address& address, const Limits& limits, Handler handler,
                                    void* context, std::string* error);

}  // namespace platform::http
