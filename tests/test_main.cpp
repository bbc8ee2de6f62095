// The main of every test program: the tests run in the same environment whether CTest or a
// developer starts them, with none of the program's settings (a developer's own printer ports
// included) and the default time zone. The user's own configuration stays out of them: a profile
// that a test does not place goes to a configuration directory of the test program's own,
// removed at the end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  for (const char* name :
       {"TZ", "BITELINE_TODAY", "BITELINE_MONO", "NO_COLOR", "BITELINE_SCRIPT",
        "BITELINE_EXIT_DUMP", "BITELINE_GRAPHICS", "BITELINE_WINDOW_SCALE", "BITELINE_PROFILE",
        "BITELINE_TERMINAL_GRAPHICS", "BITELINE_LPT1", "BITELINE_LPT2", "BITELINE_LPT3",
        "BITELINE_COM1", "BITELINE_COM2", "BITELINE_COM3", "BITELINE_COM4"})
    unsetenv(name);
  setenv("BITELINE_DISPLAY", "headless", 1);
  std::string config = (std::filesystem::temp_directory_path() / "biteline-config-XXXXXX").string();
  const bool scratch = mkdtemp(config.data()) != nullptr;
  if (scratch) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  if (scratch) std::filesystem::remove_all(config, ignored);
  return status;
}
