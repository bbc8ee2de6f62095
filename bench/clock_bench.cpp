// The local times of the 638 columns of a chart, six minutes apart: each converted on its own by
// localTime, as the chart pass once read them, and carried from column to column by the clock
// cursor, as it reads them now. On an ordinary day and on the day the clock goes back, in the
// run's zone (the time zone database's New York, without TZ) and by the built-in rule.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "calendar/calendar.h"
#include "chart/activity.h"
#include "chart/layout.h"
#include "platform/clock.h"

namespace {

namespace clock = platform::clock;

constexpr calendar::Date kDays[] = {{1994, 5, 15}, {1994, 9, 30}};

std::int64_t firstColumn(const benchmark::State& state) {
  return chart::chartStart(kDays[state.range(0)]);
}

void BM_ColumnsByLocalTime(benchmark::State& state) {
  const std::int64_t start = firstColumn(state);
  clock::localTime(start);  // the zone and its month's table read once, outside the loop
  for (auto _ : state) {
    int minutes = 0;
    for (int x = 0; x < chart::kLastColumn; ++x)
      minutes += clock::localTime(start + x * std::int64_t{chart::kColumnSeconds}).minute;
    benchmark::DoNotOptimize(minutes);
  }
}
BENCHMARK(BM_ColumnsByLocalTime)->Arg(0)->Arg(1);

void BM_ColumnsByCursor(benchmark::State& state) {
  const std::int64_t start = firstColumn(state);
  clock::localTime(start);
  for (auto _ : state) {
    clock::ClockCursor cursor = clock::clockCursor(start);
    int minutes = cursor.local.minute;
    for (int x = 1; x < chart::kLastColumn; ++x) {
      clock::advanceClock(cursor, chart::kColumnSeconds);
      minutes += cursor.local.minute;
    }
    benchmark::DoNotOptimize(minutes);
  }
}
BENCHMARK(BM_ColumnsByCursor)->Arg(0)->Arg(1);

void BM_ColumnsByRule(benchmark::State& state) {
  const std::int64_t start = firstColumn(state);
  for (auto _ : state) {
    int minutes = 0;
    for (int x = 0; x < chart::kLastColumn; ++x)
      minutes += clock::easternTimeByRule(start + x * std::int64_t{chart::kColumnSeconds}).minute;
    benchmark::DoNotOptimize(minutes);
  }
}
BENCHMARK(BM_ColumnsByRule)->Arg(0)->Arg(1);

void BM_ColumnsByRuleCursor(benchmark::State& state) {
  const std::int64_t start = firstColumn(state);
  for (auto _ : state) {
    clock::ClockCursor cursor = clock::easternCursorByRule(start);
    int minutes = cursor.local.minute;
    for (int x = 1; x < chart::kLastColumn; ++x) {
      clock::advanceClock(cursor, chart::kColumnSeconds);
      minutes += cursor.local.minute;
    }
    benchmark::DoNotOptimize(minutes);
  }
}
BENCHMARK(BM_ColumnsByRuleCursor)->Arg(0)->Arg(1);

}  // namespace
