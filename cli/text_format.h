// printf-style formatting into a string, for the commands' text and CSV.
#pragma once

#include <cstdio>
#include <string>

namespace cli {

// At most 255 bytes: every formatted piece of a report is a field or a line.
std::string format(const char* pattern, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}

}  // namespace cli
