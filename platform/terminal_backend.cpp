#include "platform/backend.h"

namespace platform {

std::unique_ptr<Backend> makeTerminalBackend(std::string* message) {
  if (message) *message = "the terminal backend is not available yet";
  return nullptr;
}

}  // namespace platform
