// Character devices for the tests that write into one. Run as root, a test uses nodes of its
// own in its directory: were the code under test to replace the device instead of writing into
// it, it would otherwise replace the system's /dev/null. Other users cannot replace the nodes
// in /dev and use them as they are.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace biteline::testing {

// The null device (1, 3) or the full device (1, 7): `systemPath` itself, or as root a node of
// that kind named `name` in `directory`. Empty when none can be had.
inline std::string characterDevice(const std::filesystem::path& directory, const char* name,
                                   const char* systemPath, unsigned major, unsigned minor) {
  if (::geteuid() != 0) return systemPath;
  const std::filesystem::path node = directory / name;
  if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(major, minor)) != 0) return {};
  return node.string();
}

inline std::string nullDevice(const std::filesystem::path& directory) {
  return characterDevice(directory, "null", "/dev/null", 1, 3);
}
inline std::string fullDevice(const std::filesystem::path& directory) {
  return characterDevice(directory, "full", "/dev/full", 1, 7);
}

}  // namespace biteline::testing
