// The main of every test program: the tests run in the same environment whether CTest or a
// developer starts them, with none of the program's settings and the default time zone.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  for (const char* name : {"TZ", "BITELINE_TODAY", "BITELINE_MONO", "BITELINE_SCRIPT",
                           "BITELINE_EXIT_DUMP", "BITELINE_GRAPHICS", "BITELINE_WINDOW_SCALE"})
    unsetenv(name);
  setenv("BITELINE_DISPLAY", "headless", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
