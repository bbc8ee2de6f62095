// Used when the program is built without SDL2: the window backend is never available.
#include "platform/backend.h"

namespace platform {

std::unique_ptr<Backend> makeWindowBackend(std::string* message) {
  if (message) *message = "this build has no window backend (SDL2 was not found)";
  return nullptr;
}

}  // namespace platform
