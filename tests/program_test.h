// A test of the program run as a process: each run works in work/ inside a scratch directory of
// the test's own, with its stdout.txt and stderr.txt beside work/.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/program_run.h"
#include "tests/temp_directory.h"

namespace biteline::testing {

class ProgramTest : public ::testing::Test {
 protected:
  explicit ProgramTest(const std::string& prefix) : dir_(prefix) {}

  void SetUp() override {
    ASSERT_TRUE(dir_.created());
    work_ = dir_ / "work";
    std::filesystem::create_directory(work_);
  }

  RunResult run(const std::vector<std::string>& args, const Environment& set = {}) {
    return runProgram(
        {.directory = work_, .args = args, .set = set, .outputDirectory = dir_.path()});
  }

  TempDirectory dir_;
  std::filesystem::path work_;
};

}  // namespace biteline::testing
