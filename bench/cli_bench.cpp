// The command line's work: the 31 chart passes of a month with their ratings, in the program, and
// its records with each chart's astronomy computed alone or shared among the month's charts; the
// lookup of a place; and whole runs of the program, start to exit (loading included), for
// `--version`, `chart --png`, `day --json`, a 24-pin printout and `month --json` (also on one
// thread and on eight), with the peak memory of the run (peak_rss_kb). With BITELINE_BENCH_COMPARE
// naming another build of the program (an earlier one), each whole run is measured for it too,
// side by side in the same run (the `*_compared` rows).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "astro/astronomy_days.h"
#include "calendar/calendar.h"
#include "cli/day_outlook.h"
#include "cli/day_record.h"
#include "cli/place_query.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

void BM_MonthOutlook(benchmark::State& state, const char* placeText) {
  cli::Place place;
  std::string error;
  if (!cli::findPlace(placeText, &place, &error)) return state.SkipWithError(error.c_str());
  for (auto _ : state) {
    const std::vector<cli::DayOutlook> days = cli::computeMonth(place, 1994, 6);  // July
    benchmark::DoNotOptimize(days.back().rating.rating);
  }
}
BENCHMARK_CAPTURE(BM_MonthOutlook, boston, "6/2/5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MonthOutlook, amherst, "Amherst")->Unit(benchmark::kMillisecond);

// One place looked up as a command looks it up: by its indices, by a name (one of two places of
// that name, with the note on the other), by an inland name with coastal namesakes, and a name of
// no place. The lookup reads the database's records; the list of every entry it was made over
// before costs a copy of databasePlaces() here, as building it did in every run.
void BM_FindPlace(benchmark::State& state, const char* placeText) {
  for (auto _ : state) {
    cli::Place place;
    std::string error, note;
    benchmark::DoNotOptimize(cli::findPlace(placeText, &place, &error, &note));
  }
}
void BM_FindPlaceWithTheList(benchmark::State& state, const char* placeText) {
  for (auto _ : state) {
    const std::vector<cli::Place> list = cli::databasePlaces();
    cli::Place place;
    std::string error, note;
    benchmark::DoNotOptimize(cli::findPlace(placeText, &place, &error, &note));
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK_CAPTURE(BM_FindPlace, indices, "6/4/4");
BENCHMARK_CAPTURE(BM_FindPlace, two_places, "Boston");
BENCHMARK_CAPTURE(BM_FindPlace, coastal_namesakes, "Chatham");
BENCHMARK_CAPTURE(BM_FindPlace, unknown, "Nowhereville");
BENCHMARK_CAPTURE(BM_FindPlaceWithTheList, indices, "6/4/4");
BENCHMARK_CAPTURE(BM_FindPlaceWithTheList, two_places, "Boston");

// The program built with the benchmarks, or with `compared` the one BITELINE_BENCH_COMPARE names.
const char* programPath(bool compared) {
  if (!compared) return BITELINE_PROGRAM_PATH;
  const char* other = std::getenv("BITELINE_BENCH_COMPARE");
  return other != nullptr && *other != '\0' ? other : nullptr;
}

// The records of a month on one thread, each chart computing its own four astronomy days (alone)
// or reading them from the days computed once for the month (shared), as month does.
void BM_MonthRecords(benchmark::State& state, const char* placeText, bool shared) {
  cli::Place place;
  std::string error;
  if (!cli::findPlace(placeText, &place, &error)) return state.SkipWithError(error.c_str());
  std::vector<calendar::Date> dates;
  for (int d = 1; d <= 31; ++d) dates.push_back({1994, 6, d});  // July
  for (auto _ : state) {
    std::vector<astro::AstronomyDays> astronomy;
    if (shared) astronomy = cli::sharedAstronomy(place, dates, 1);
    int rating = 0;
    for (std::size_t i = 0; i < dates.size(); ++i) {
      const cli::DayRecord record = cli::dayRecord(
          place, cli::computeDay(place, dates[i], {}, shared ? &astronomy[i] : nullptr));
      rating += record.rating;
    }
    benchmark::DoNotOptimize(rating);
  }
}
BENCHMARK_CAPTURE(BM_MonthRecords, boston_alone, "6/2/5", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MonthRecords, boston_shared, "6/2/5", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MonthRecords, amherst_alone, "Amherst", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MonthRecords, amherst_shared, "Amherst", true)->Unit(benchmark::kMillisecond);

// Runs the program (this build, or with `compared` the other) with `args` in a scratch
// directory, its output to /dev/null; `threads`, when not empty, is its BITELINE_THREADS.
void BM_Program(benchmark::State& state, bool compared, std::vector<std::string> args,
                std::string threads = {}) {
  const char* program = programPath(compared);
  if (program == nullptr)
    return state.SkipWithError("set BITELINE_BENCH_COMPARE to another build of the program");
  const fs::path directory =
      fs::temp_directory_path() / ("biteline-cli-bench-" + std::to_string(getpid()));
  fs::create_directories(directory);
  std::vector<char*> argv{const_cast<char*>(program)};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable)
    if (!threads.empty() && std::string(*variable).rfind("BITELINE_THREADS=", 0) != 0)
      variables.emplace_back(*variable);
  if (!threads.empty()) variables.push_back("BITELINE_THREADS=" + threads);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  long peakKb = 0;
  for (auto _ : state) {
    pid_t child = 0;
    int status = 0;
    rusage usage{};
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(),
                    threads.empty() ? environ : envp.data()) != 0 ||
        wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program failed");
      break;
    }
    peakKb = usage.ru_maxrss;
  }
  state.counters["peak_rss_kb"] = static_cast<double>(peakKb);
  posix_spawn_file_actions_destroy(&actions);
  fs::remove_all(directory);
}
#define BITELINE_PROGRAM_RUN(name, ...)                                                   \
  BENCHMARK_CAPTURE(BM_Program, name, false, __VA_ARGS__)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(BM_Program, name##_compared, true, __VA_ARGS__)->Unit(benchmark::kMillisecond)
BITELINE_PROGRAM_RUN(version, {"--version"});
BITELINE_PROGRAM_RUN(chart_png,
                     {"chart", "--place", "6/2/5", "--date", "1994-06-21", "--png", "chart.png"});
BITELINE_PROGRAM_RUN(day_json, {"day", "--place", "6/2/5", "--date", "1994-06-21", "--json"});
BITELINE_PROGRAM_RUN(print_24pin, {"print", "--place", "6/4/4", "--date", "1994-06-21", "--printer",
                                   "45", "--output", "chart.prn"});
BITELINE_PROGRAM_RUN(month_json, {"month", "--place", "6/2/5", "--date", "1994-07", "--json"});
BITELINE_PROGRAM_RUN(day_json_gurnet,
                     {"day", "--place", "6/4/4", "--date", "1994-06-15", "--json"});
BITELINE_PROGRAM_RUN(chart_png_gurnet,
                     {"chart", "--place", "6/4/4", "--date", "1994-06-15", "--png", "chart.png"});
// The month on one thread and on eight: the days side by side should take less time.
BENCHMARK_CAPTURE(BM_Program, month_json_1_thread, false,
                  {"month", "--place", "6/4/4", "--date", "1994-06", "--json"}, "1")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Program, month_json_8_threads, false,
                  {"month", "--place", "6/4/4", "--date", "1994-06", "--json"}, "8")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
