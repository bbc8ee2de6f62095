// The window backend is a module of its own (biteline-window.so, with SDL and all it pulls in),
// loaded here when a window is asked for, so that the terminal, the headless runs and the command
// line start without it.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

namespace {

#ifdef BITELINE_WINDOW_MODULE
// The directory of the running program, with its last slash; empty when unknown.
std::string programDirectory() {
  std::array<char, PATH_MAX> path{};
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  const std::string program(path.data(), static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/') + 1);
}
#endif

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(std::string* message) {
#ifdef BITELINE_WINDOW_MODULE
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    if (message) *message = "no display for a window (DISPLAY and WAYLAND_DISPLAY are not set)";
    return nullptr;
  }
  // Beside the program (a build tree), where the installation puts it relative to the program,
  // and where this build made it (for the tests and benchmarks, which run from elsewhere).
  const std::string directory = programDirectory();
  const std::vector<std::string> places = {
      directory + BITELINE_WINDOW_MODULE,
      directory + BITELINE_WINDOW_MODULE_INSTALLED,
      BITELINE_WINDOW_MODULE_BUILT,
  };
  void* module = nullptr;
  std::string why;
  for (const std::string& place : places) {
    if ((module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (why.empty() && access(place.c_str(), F_OK) == 0) why = dlerror();
  }
  if (!module) {
    if (message)
      *message = "cannot load the window module " BITELINE_WINDOW_MODULE +
                 (why.empty() ? std::string(": not found beside the program") : ": " + why);
    return nullptr;
  }
  // Kept loaded for the rest of the run: the backend's code lives there.
  using Factory = Backend* (*)(std::string*);
  const auto make = reinterpret_cast<Factory>(dlsym(module, "bitelineMakeWindowBackend"));
  if (!make) {
    if (message) *message = "the window module " BITELINE_WINDOW_MODULE " is not this program's";
    return nullptr;
  }
  return std::unique_ptr<Backend>(make(message));
#else
  if (message) *message = "this build has no window backend (SDL2 was not found)";
  return nullptr;
#endif
}

}  // namespace platform
