// The terminal backend through a pseudo-terminal: the bytes one highlight move writes, and the
// time from start to the first screen, for the demo program and for the program's own main menu
// (in a 100 x 30 xterm-256color that answers the device attributes query, in one that never
// answers it, and in an 80 x 24 screen terminal); and the bytes one cursor move on the chart
// writes in each kind of picture (blocks, sixel, kitty, another kitty-protocol terminal, iTerm2).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/pty_session.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWaitMs = 10000;
constexpr const char* kAnswer = "\x1b[?62;22c";
constexpr const char* kDown = "\x1b[B";
constexpr const char* kMenuTitle = " Biteline Predictions ";

std::unique_ptr<ptytest::PtySession> startDemo(benchmark::State& state) {
  auto session = std::make_unique<ptytest::PtySession>();
  std::string error;
  if (!session->start({TERMINAL_DEMO_PATH, "3"}, 100, 30, {"BITELINE_DISPLAY=terminal"}, kAnswer,
                      &error) ||
      !session->waitForReport("shown", kWaitMs)) {
    state.SkipWithError(("the demo did not start: " + error).c_str());
    return nullptr;
  }
  return session;
}

// The terminals the program's start is measured in.
struct Terminal {
  const char* name;
  const char* term;
  const char* answer;  // to the device attributes query; "" never answers
  int columns, rows;
};
constexpr Terminal kTerminals[] = {
    {"xterm-256color 100x30", "TERM=xterm-256color", kAnswer, 100, 30},
    {"xterm-256color 100x30, no attributes answer", "TERM=xterm-256color", "", 100, 30},
    {"screen 80x24", "TERM=screen", kAnswer, 80, 24},
};

// Starts the program on `session` in `directory` and waits for its main menu; false, with the
// benchmark skipped, when the menu does not appear.
bool startToMainMenu(benchmark::State& state, ptytest::PtySession& session,
                     const std::string& directory, int columns, int rows,
                     const std::vector<std::string>& environment, const char* answer) {
  std::string error;
  // The program keeps its profile in the current directory: run it in a scratch one.
  if (!session.start({"/bin/sh", "-c", "cd '" + directory + "' && exec " BITELINE_PROGRAM_PATH},
                     columns, rows, environment, answer, &error) ||
      !session.waitUntil(
          [&] { return session.screen().text().find(kMenuTitle) != std::string::npos; }, kWaitMs)) {
    state.SkipWithError("the main menu did not appear");
    return false;
  }
  return true;
}

std::unique_ptr<ptytest::PtySession> startProgram(benchmark::State& state,
                                                  const std::string& directory,
                                                  const Terminal& terminal = kTerminals[0]) {
  auto session = std::make_unique<ptytest::PtySession>();
  if (!startToMainMenu(state, *session, directory, terminal.columns, terminal.rows,
                       {terminal.term, "BITELINE_DISPLAY=terminal", "BITELINE_TODAY=06-04"},
                       terminal.answer))
    return nullptr;
  return session;
}

// The program's working directory (it creates userpro.fil there), removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char pattern[] = "/tmp/biteline-bench-XXXXXX";
    if (const char* made = mkdtemp(pattern)) path_ = made;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_.empty() ? kFallback : path_; }

 private:
  inline static const std::string kFallback = "/tmp";
  std::string path_;
};

void BM_DemoHighlightMove(benchmark::State& state) {
  auto session = startDemo(state);
  if (!session) return;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::size_t before = session->output().size();
    const auto start = Clock::now();
    session->send(kDown);
    if (!session->waitForReport("shown", kWaitMs)) {
      state.SkipWithError("no redraw");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    session->waitUntil([] { return false; }, 5);  // the rest of what is already in the pty
    bytes += session->output().size() - before;
  }
  state.counters["bytes_per_move"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  session->send("q");
  session->waitForExit(kWaitMs);
}
BENCHMARK(BM_DemoHighlightMove)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_DemoStartToFirstScreen(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    auto session = startDemo(state);
    if (!session) return;
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    session->send("q");
    session->waitForExit(kWaitMs);
  }
}
BENCHMARK(BM_DemoStartToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MainMenuHighlightMove(benchmark::State& state) {
  const ScratchDirectory directory;
  auto session = startProgram(state, directory.path());
  if (!session) return;
  session->waitForQuiet(100, kWaitMs);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::size_t before = session->output().size();
    const auto start = Clock::now();
    session->send(kDown);
    // The time to the first byte of the redraw; then the whole of it, outside the time.
    session->waitUntil([&] { return session->output().size() != before; }, kWaitMs);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    session->waitForQuiet(30, kWaitMs);
    bytes += session->output().size() - before;
  }
  state.counters["bytes_per_move"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  session->send("\x1b");
  session->waitForExit(kWaitMs);
}
BENCHMARK(BM_MainMenuHighlightMove)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

// The peak memory of a running process so far (VmHWM), in kB.
long peakMemoryKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// Start to the main menu's title on the terminal, in each kind of terminal, with the peak
// memory of the program then (peak_rss_kb).
void BM_MainMenuStartToFirstScreen(benchmark::State& state) {
  const Terminal& terminal = kTerminals[state.range(0)];
  state.SetLabel(terminal.name);
  const ScratchDirectory directory;
  long peakKb = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto session = startProgram(state, directory.path(), terminal);
    if (!session) return;
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    peakKb = peakMemoryKb(session->pid());
    session->send("\x1b");
    session->waitForExit(kWaitMs);
  }
  state.counters["peak_rss_kb"] = static_cast<double>(peakKb);
}
BENCHMARK(BM_MainMenuStartToFirstScreen)
    ->DenseRange(0, static_cast<int>(std::size(kTerminals)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The chart of Boston on June 21 in a 100 x 30 terminal of 10 x 20 pixel cells that answers as
// each kind of terminal does; bytes and time of one cursor move (Left).
struct ChartTerminal {
  const char* name;
  const char* attributes;
  std::vector<std::pair<std::string, std::string>> answers;
};
const ChartTerminal kChartTerminals[] = {
    {"blocks", kAnswer, {}},
    {"sixel", "\x1b[?62;4;22c", {}},
    {"kitty",
     kAnswer,
     {{"\x1b_Gi=31,", "\x1b_Gi=31;OK\x1b\\"}, {"\x1b[>0q", "\x1bP>|kitty(0.26.5)\x1b\\"}}},
    {"kitty protocol, whole images",
     kAnswer,
     {{"\x1b_Gi=31,", "\x1b_Gi=31;OK\x1b\\"}, {"\x1b[>0q", "\x1bP>|ghostty 1.0.1\x1b\\"}}},
    {"iterm", kAnswer, {{"\x1b[>0q", "\x1bP>|iTerm2 3.5.0\x1b\\"}}},
};

void BM_ChartCursorMove(benchmark::State& state) {
  const ChartTerminal& terminal = kChartTerminals[state.range(0)];
  state.SetLabel(terminal.name);
  const ScratchDirectory directory;
  std::ofstream(directory.path() + "/userpro.fil") << "G C F 46 LPT1\n";  // Boston Harbor
  ptytest::PtySession session;
  session.setCellPixels(10, 20);
  session.setQueryAnswers(terminal.answers);
  if (!startToMainMenu(state, session, directory.path(), 100, 30,
                       {"BITELINE_DISPLAY=terminal", "BITELINE_TODAY=06-21"}, terminal.attributes))
    return;
  session.waitForQuiet(200, kWaitMs);
  session.send("c");
  session.waitForQuiet(1000, 4 * kWaitMs);  // the chart drawn to its end
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::size_t before = session.output().size();
    const auto start = Clock::now();
    session.send("\x1b[D");
    session.waitUntil([&] { return session.output().size() != before; }, kWaitMs);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    session.waitForQuiet(50, kWaitMs);
    bytes += session.output().size() - before;
  }
  state.counters["bytes_per_move"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  session.send("\x1b");
  session.waitForQuiet(200, kWaitMs);
  session.send("\x1b");
  session.waitForExit(kWaitMs);
}
BENCHMARK(BM_ChartCursorMove)
    ->DenseRange(0, static_cast<int>(std::size(kChartTerminals)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(30);

// A chart asked for as soon as the main menu shows, then a second one, in a terminal that
// answers the queries and in one that never does: the time from the key to the chart's title
// (half a second of it is the chart's own wait before it draws). The silent terminal costs the
// query timeout on the first chart only.
void BM_ChartOpening(benchmark::State& state) {
  const bool answers = state.range(0) == 0;
  state.SetLabel(answers ? "answering terminal" : "terminal that never answers");
  const ScratchDirectory directory;
  std::ofstream(directory.path() + "/userpro.fil") << "G C F 46 LPT1\n";
  double second = 0;
  for (auto _ : state) {
    ptytest::PtySession session;
    if (!startToMainMenu(state, session, directory.path(), 100, 30,
                         {"BITELINE_DISPLAY=terminal", "BITELINE_TODAY=06-21"},
                         answers ? kAnswer : ""))
      return;
    auto chartTime = [&] {
      const auto start = Clock::now();
      session.send("c");
      session.waitUntil(
          [&] { return session.screen().text().find("Chart of Boston") != std::string::npos; },
          kWaitMs);
      return std::chrono::duration<double>(Clock::now() - start).count();
    };
    state.SetIterationTime(chartTime());
    session.waitForQuiet(300, 4 * kWaitMs);
    session.send("\x1b");
    session.waitUntil([&] { return session.screen().text().find(kMenuTitle) != std::string::npos; },
                      kWaitMs);
    second += chartTime();
    session.waitForQuiet(300, 4 * kWaitMs);
    session.send("\x1b");
    session.waitForQuiet(200, kWaitMs);
    session.send("\x1b");
    session.waitForExit(kWaitMs);
  }
  state.counters["second_chart_ms"] =
      benchmark::Counter(1000 * second, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChartOpening)
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
