// The HTTP transport of `biteline serve` on libmicrohttpd, built as the module biteline-http.so:
// a listening socket of our own (for a clear message when the address is taken, and the port
// chosen), a bounded pool of threads each polling its share of the connections, and the limits
// on connections, idle time and request size. The request target reaches the handler exactly as
// the client sent it, so that its decoding and checking are the program's.
#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/http_server.h"

namespace platform::http {

namespace {

// The raw request target, kept from the request line until the request ends.
void* keepTarget(void*, const char* uri, MHD_Connection*) { return new std::string(uri); }

void dropTarget(void*, MHD_Connection*, void** requestContext, MHD_RequestTerminationCode) {
  delete static_cast<std::string*>(*requestContext);
  *requestContext = nullptr;
}

struct Context {
  Handler handler;
  void* context;
};

MHD_Result answer(void* cls, MHD_Connection* connection, const char*, const char* method,
                  const char*, const char*, size_t* uploadSize, void** requestContext) {
  const auto* self = static_cast<const Context*>(cls);
  const auto* target = static_cast<const std::string*>(*requestContext);
  // A body is never read: the program answers GET and HEAD only, and the answer goes out before
  // any body, which the library then discards with the connection.
  *uploadSize = 0;
  const Response response = target
                                ? self->handler(self->context, method, *target)
                                : Response{400, "text/plain; charset=utf-8", "bad request\n", {}};
  MHD_Response* reply = MHD_create_response_from_buffer(
      response.body.size(), const_cast<char*>(response.body.data()), MHD_RESPMEM_MUST_COPY);
  if (!reply) return MHD_NO;
  MHD_add_response_header(reply, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType.c_str());
  for (const auto& [name, value] : response.headers)
    MHD_add_response_header(reply, name.c_str(), value.c_str());
  const MHD_Result queued =
      MHD_queue_response(connection, static_cast<unsigned>(response.status), reply);
  MHD_destroy_response(reply);
  return queued;
}

class MicroHttpServer final : public Server {
 public:
  MicroHttpServer(MHD_Daemon* daemon, int socket, int port, Context* context)
      : daemon_(daemon), socket_(socket), port_(port), context_(context) {}
  ~MicroHttpServer() override {
    MHD_stop_daemon(daemon_);
    ::close(socket_);
    delete context_;
  }
  int port() const override { return port_; }

 private:
  MHD_Daemon* daemon_;
  int socket_;
  int port_;
  Context* context_;
};

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// A listening socket bound to the address; -1 with the reason.
int listenOn(const Address& address, bool* ipv6, int* port, std::string* error) {
  sockaddr_storage storage{};
  socklen_t length = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
  if (inet_pton(AF_INET, address.host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<std::uint16_t>(address.port));
    length = sizeof *v4;
    *ipv6 = false;
  } else if (inet_pton(AF_INET6, address.host.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<std::uint16_t>(address.port));
    length = sizeof *v6;
    *ipv6 = true;
  } else {
    *error = "'" + address.host + "' is not a numeric IPv4 or IPv6 address";
    return -1;
  }
  const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *error = systemError("cannot open a socket");
    return -1;
  }
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (*ipv6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 || ::listen(fd, 128) != 0) {
    *error = systemError("cannot listen on " + address.host + ":" + std::to_string(address.port));
    ::close(fd);
    return -1;
  }
  sockaddr_storage bound{};
  socklen_t boundLength = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
  *port = ntohs(*ipv6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                      : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  return fd;
}

}  // namespace

}  // namespace platform::http

extern "C" __attribute__((visibility("default"))) platform::http::Server* bitelineStartHttpServer(
    const platform::http::Address& address, const platform::http::Limits& limits,
    platform::http::Handler handler, void* context, std::string* error) {
  using namespace platform::http;
  bool ipv6 = false;
  int port = 0;
  const int fd = listenOn(address, &ipv6, &port, error);
  if (fd < 0) return nullptr;
  auto* served = new Context{handler, context};
  unsigned flags = MHD_USE_AUTO_INTERNAL_THREAD;
  if (ipv6) flags |= MHD_USE_IPv6;
  MHD_Daemon* daemon = MHD_start_daemon(
      flags, 0, nullptr, nullptr, answer, served,                              //
      MHD_OPTION_LISTEN_SOCKET, fd,                                            //
      MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(limits.threads),      //
      MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(limits.connections),  //
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(limits.connectionsPerAddress),
      MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(limits.idleSeconds),  //
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, limits.requestBytes,                   //
      MHD_OPTION_URI_LOG_CALLBACK, keepTarget, nullptr,                          //
      MHD_OPTION_NOTIFY_COMPLETED, dropTarget, nullptr,                          //
      MHD_OPTION_STRICT_FOR_CLIENT, 1,                                           //
      MHD_OPTION_END);
  if (!daemon) {
    *error = "the HTTP library could not start its threads";
    ::close(fd);
    delete served;
    return nullptr;
  }
  return new MicroHttpServer(daemon, fd, port, served);
}
