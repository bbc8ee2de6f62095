// libFuzzer's entry: any bytes as the text of userpro.fil.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/fuzz/profile_format_properties.h"

// Passes the bytes to the shared property check as text and, on a reported fault, prints it and
// aborts, which libFuzzer takes as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string faults = app::testing::profileFormatFaults(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!faults.empty()) {
    std::fputs(faults.c_str(), stderr);
    std::abort();
  }
  return 0;
}
