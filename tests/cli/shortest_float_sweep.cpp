// Every one of the 2^32 float bit patterns through writeShortest and std::to_chars, side by side:
// too long for the test suite (minutes on a Release build), run by hand after a change to the
// writer or to fmt:
//   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-release --target shortest_float_sweep
//   build-release/tests/cli/shortest_float_sweep [threads, 4 if not given]
// It prints the mismatches (the first few of each thread) and their count, and fails on any.
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "cli/shortest_number.h"

int main(int argc, char** argv) {
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 4;
  std::vector<std::uint64_t> mismatches(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([t, threads, &mismatches] {
      char expected[64];
      char written[cli::kShortestRoom];
      for (std::uint64_t bits = t; bits <= 0xFFFFFFFFu; bits += threads) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        const char* expectedEnd = std::to_chars(expected, expected + sizeof expected, value).ptr;
        const char* writtenEnd = cli::writeShortest(written, value);
        const auto length = static_cast<std::size_t>(expectedEnd - expected);
        if (static_cast<std::size_t>(writtenEnd - written) == length &&
            std::memcmp(expected, written, length) == 0)
          continue;
        if (++mismatches[t] <= 5)
          std::printf("bits %08llx: %.*s, to_chars %.*s\n", static_cast<unsigned long long>(bits),
                      static_cast<int>(writtenEnd - written), written, static_cast<int>(length),
                      expected);
      }
    });
  }
  std::uint64_t total = 0;
  for (unsigned t = 0; t < threads; ++t) {
    workers[t].join();
    total += mismatches[t];
  }
  std::printf("%llu mismatches in 4294967296 floats\n", static_cast<unsigned long long>(total));
  return total == 0 ? 0 : 1;
}
