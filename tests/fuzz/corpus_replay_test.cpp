// The fuzzer's corpus read again by the profile's reader, in every ordinary test run: each file
// (the seeds and what fuzzing found worth keeping) must keep the reader's properties.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/fuzz/profile_format_properties.h"

namespace {

namespace fs = std::filesystem;

TEST(ProfileFormatCorpus, EveryFileKeepsTheReadersProperties) {
  const fs::path corpus = BITELINE_PROFILE_CORPUS;
  ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
  bool any = false;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(app::testing::profileFormatFaults(bytes.str()), "") << entry.path().filename();
    any = true;
  }
  EXPECT_TRUE(any) << "an empty corpus";
}

}  // namespace
