// The JSON writer: a month of day records written as `month --json` writes them, and the
// shortest form of the month's numbers, std::to_chars (what the writer used before) and
// writeShortest side by side; then numbers of random bit patterns, which are mostly far from 1.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cli/day_record.h"
#include "cli/day_writers.h"
#include "cli/json.h"
#include "cli/place_query.h"
#include "cli/shortest_number.h"

namespace {

// The input the month benchmarks share, with the numbers split by type because each width is
// formatted by its own instantiation.
struct Month {
  cli::Place place;
  std::vector<cli::DayRecord> days;
  std::vector<float> floats;    // the tide's heights and the raw activity
  std::vector<double> doubles;  // the smoothed activity
};

// June 1994 at Gurnet Point, computed once.
const Month& month() {
  // A function-local static is filled on the first call, and later calls return the same object.
  // Callers fetch it before their timing loop, so the chart computations stay out of the measured
  // time.
  static const Month computed = [] {
    Month m;
    std::string error;
    // A failed lookup leaves the days empty, which BM_MonthJson checks for.
    if (!cli::findPlace("6/4/4", &m.place, &error)) return m;
    std::vector<calendar::Date> dates;
    // Months count from 0 here, so 5 is June and the loop covers its 30 days.
    for (int day = 1; day <= 30; ++day) dates.push_back({1994, 5, day});
    m.days = cli::dayRecords(m.place, dates, 1);
    for (const cli::DayRecord& day : m.days) {
      m.floats.insert(m.floats.end(), day.tideHeights.begin(), day.tideHeights.end());
      m.floats.insert(m.floats.end(), day.activityRaw.begin(), day.activityRaw.end());
      m.doubles.insert(m.doubles.end(), day.activitySmoothed.begin(), day.activitySmoothed.end());
    }
    return m;
  }();
  return computed;
}

void BM_MonthJson(benchmark::State& state) {
  const Month& m = month();
  if (m.days.empty()) return state.SkipWithError("no place 6/4/4");
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A new writer for each iteration makes the growth of its text part of the measured cost.
    cli::JsonWriter json;
    json.beginArray();
    for (const cli::DayRecord& day : m.days) cli::writeDayJson(json, m.place, day);
    json.endArray();
    // Every iteration writes the same records, so the size of the last text times the iterations
    // gives the total for the byte rate.
    bytes = json.text().size();
    benchmark::DoNotOptimize(json.text().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MonthJson)->Unit(benchmark::kMicrosecond);

template <typename Float>
char* viaToChars(char* out, Float value) {
  // Without a format argument, std::to_chars picks the shortest text that reads back as the same
  // value. It writes no terminating zero; the returned pointer marks the end.
  return std::to_chars(out, out + cli::kShortestRoom, value).ptr;
}

template <typename Float>
char* viaWriteShortest(char* out, Float value) {
  return cli::writeShortest(out, value);
}

// The writer is a template argument rather than a run-time pointer, so both writers run in the
// same loop and the compiler may inline either.
template <typename Float, char* (*Write)(char*, Float)>
void formatAll(benchmark::State& state, const std::vector<Float>& values) {
  char buffer[cli::kShortestRoom];
  for (auto _ : state) {
    for (const Float value : values) {
      // Passing on the returned pointer lets the buffer escape, and the clobber after it then
      // forces the characters to be really written, though nothing reads them.
      benchmark::DoNotOptimize(Write(buffer, value));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}

template <typename Float, char* (*Write)(char*, Float)>
void BM_MonthNumbers(benchmark::State& state) {
  // The choice has to be made at compile time: in a plain if both branches would be compiled, and
  // a vector of doubles cannot bind to the parameter for floats.
  if constexpr (sizeof(Float) == 4)
    formatAll<Float, Write>(state, month().floats);
  else
    formatAll<Float, Write>(state, month().doubles);
}
BENCHMARK(BM_MonthNumbers<float, viaToChars<float>>)->Name("BM_MonthFloats/to_chars");
BENCHMARK(BM_MonthNumbers<float, viaWriteShortest<float>>)->Name("BM_MonthFloats/writeShortest");
BENCHMARK(BM_MonthNumbers<double, viaToChars<double>>)->Name("BM_MonthDoubles/to_chars");
BENCHMARK(BM_MonthNumbers<double, viaWriteShortest<double>>)->Name("BM_MonthDoubles/writeShortest");

// 4096 finite values of random bits.
template <typename Float, typename Bits>
std::vector<Float> randomValues() {
  // The fixed seed gives the same sequence in every run and every instantiation, so both writers
  // format equal values.
  std::mt19937_64 random(42);
  std::vector<Float> values;
  while (values.size() < 4096) {
    // The cast keeps the low 32 bits for a float and all 64 for a double; bit_cast requires the
    // two sizes to match.
    const Float value = std::bit_cast<Float>(static_cast<Bits>(random()));
    // Infinities and NaNs, about 1 in 256 patterns for float and 1 in 2048 for double, are drawn
    // again, so the count stays 4096.
    if (std::isfinite(value)) values.push_back(value);
  }
  return values;
}

template <typename Float, typename Bits, char* (*Write)(char*, Float)>
void BM_RandomNumbers(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count; the
  // static keeps the values from being generated again.
  static const std::vector<Float> values = randomValues<Float, Bits>();
  formatAll<Float, Write>(state, values);
}
BENCHMARK(BM_RandomNumbers<float, std::uint32_t, viaToChars<float>>)
    ->Name("BM_RandomFloats/to_chars");
BENCHMARK(BM_RandomNumbers<float, std::uint32_t, viaWriteShortest<float>>)
    ->Name("BM_RandomFloats/writeShortest");
BENCHMARK(BM_RandomNumbers<double, std::uint64_t, viaToChars<double>>)
    ->Name("BM_RandomDoubles/to_chars");
BENCHMARK(BM_RandomNumbers<double, std::uint64_t, viaWriteShortest<double>>)
    ->Name("BM_RandomDoubles/writeShortest");

}  // namespace
