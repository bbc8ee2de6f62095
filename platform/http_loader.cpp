// The HTTP server is a module of its own (biteline-http.so, with libmicrohttpd), loaded here when
// `serve` starts, so that every other command starts without the library.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "platform/http_server.h"

namespace platform::http {

std::unique_ptr<Server> startServer(const Address& address, const Limits& limits, Handler handler,
                                    void* context, std::string* error) {
#ifdef BITELINE_HTTP_MODULE
  std::array<char, PATH_MAX> path{};
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  std::string directory;
  if (length > 0) {
    directory.assign(path.data(), static_cast<std::size_t>(length));
    directory.erase(directory.rfind('/') + 1);
  }
  // Beside the program (a build tree), where the installation puts it, and where this build
  // made it (for the tests, which run from elsewhere).
  const std::vector<std::string> places = {directory + BITELINE_HTTP_MODULE,
                                           directory + BITELINE_HTTP_MODULE_INSTALLED,
                                           BITELINE_HTTP_MODULE_BUILT};
  void* module = nullptr;
  std::string why;
  for (const std::string& place : places) {
    if ((module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (why.empty() && access(place.c_str(), F_OK) == 0) why = dlerror();
  }
  if (!module) {
    *error = "cannot load the HTTP module " BITELINE_HTTP_MODULE +
             (why.empty() ? std::string(": not found beside the program") : ": " + why);
    return nullptr;
  }
  // Kept loaded for the rest of the run.
  const auto start = reinterpret_cast<Factory>(dlsym(module, "bitelineStartHttpServer"));
  if (!start) {
    *error = "the HTTP module " BITELINE_HTTP_MODULE " is not this program's";
    return nullptr;
  }
  return std::unique_ptr<Server>(start(address, limits, handler, context, error));
#else
  (void)address, (void)limits, (void)handler, (void)context;
  *error = "this build has no HTTP server (libmicrohttpd was not found)";
  return nullptr;
#endif
}

}  // namespace platform::http
