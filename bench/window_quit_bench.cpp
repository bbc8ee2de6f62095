// How long the program in its window takes to end once Quit (H in the main menu) is typed: the
// time from the key to the end of the process, on an X virtual frame buffer (Xvfb). `after_bell`
// first rings the bell (Backspace in the empty name of the database search, then Esc), which
// starts SDL's audio with the machine's own sound driver. With BITELINE_BENCH_COMPARE naming
// another build of the program (an earlier one), the `*_compared` rows measure that build.
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/graphics/virtual_display.h"
#include "tests/temp_directory.h"

extern char** environ;

namespace {

constexpr const char* kTitle = "Biteline Prediction";
using Clock = std::chrono::steady_clock;

// Waits until the window shows the same picture twice, 200 ms apart.
void settle(const xtest::VirtualDisplay& display, Window window) {
  xtest::settled([&] { return display.screenshot(window); }, 200);
}

void BM_WindowQuit(benchmark::State& state, bool afterBell, bool compared) {
  const char* other = std::getenv("BITELINE_BENCH_COMPARE");
  if (compared && (other == nullptr || *other == '\0'))
    return state.SkipWithError("set BITELINE_BENCH_COMPARE to another build of the program");
  xtest::VirtualDisplay display;
  std::string error;
  if (!display.start(1280, 1024, &error)) return state.SkipWithError(error.c_str());
  const biteline::testing::TempDirectory directory("window-quit");
  std::vector<std::string> variables = {"DISPLAY=" + display.name(), "BITELINE_TODAY=06-04",
                                        "BITELINE_PROFILE=" + (directory / "userpro.fil").string()};
  for (char** v = environ; *v; ++v) {
    const std::string variable = *v;
    if (variable.rfind("DISPLAY=", 0) != 0 && variable.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
        variable.rfind("BITELINE_", 0) != 0 && variable.rfind("SDL_VIDEODRIVER=", 0) != 0)
      variables.push_back(variable);
  }
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  std::string program = compared ? other : BITELINE_PROGRAM_PATH;
  char* arguments[] = {program.data(), nullptr};

  posix_spawn_file_actions_t inDirectory;
  posix_spawn_file_actions_init(&inDirectory);
  posix_spawn_file_actions_addchdir_np(&inDirectory, directory.path().c_str());

  for (auto _ : state) {
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &inDirectory, nullptr, arguments,
                    environment.data()) != 0)
      return state.SkipWithError("cannot start the program");
    Window window = 0;
    if (!xtest::waitFor([&] { return (window = display.findWindow(kTitle)) != 0; }, 10000)) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      return state.SkipWithError("no window");
    }
    settle(display, window);
    window = display.findWindow(kTitle);
    if (afterBell) {
      for (KeySym key : {XK_d, XK_BackSpace, XK_Escape}) {
        display.pressKey(window, key);
        settle(display, window);
      }
    }
    const auto start = Clock::now();
    display.pressKey(window, XK_h);
    int status = 0;
    waitpid(child, &status, 0);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return state.SkipWithError("the program did not end well");
  }
  posix_spawn_file_actions_destroy(&inDirectory);
}
#define BITELINE_QUIT_CASE(name, afterBell, compared)         \
  BENCHMARK_CAPTURE(BM_WindowQuit, name, afterBell, compared) \
      ->UseManualTime()                                       \
      ->Unit(benchmark::kMillisecond)                         \
      ->Iterations(5)
BITELINE_QUIT_CASE(plain, false, false);
BITELINE_QUIT_CASE(plain_compared, false, true);
BITELINE_QUIT_CASE(after_bell, true, false);
BITELINE_QUIT_CASE(after_bell_compared, true, true);

}  // namespace
