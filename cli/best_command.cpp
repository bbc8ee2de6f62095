// biteline best [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] [--days N]
// [--top K] [--species NAME] [--json | --csv | --ics]
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "cli/best_ranking.h"
#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/day_record.h"
#include "cli/day_writers.h"
#include "cli/ordered_work.h"

namespace cli {

int runBest(std::span<char* const> words) {
  Options options;
  OutputFormat output = OutputFormat::text;
  if (!readCommandOptions("best", words, &options) || !readOutputFormat(options, &output))
    return kUsageError;
  int count = kDefaultDayCount;
  std::string error;
  if (!readDayCount(options, &count, &error)) return usageError(error, false);
  int top = count;
  if (options.has("--top") && !readCount("--top", options.value("--top"), kMostDays, &top, &error))
    return usageError(error, false);
  top = std::min(top, count);
  DayList list;
  if (const int status = readConsecutiveDays(options, count, &list)) return status;
  const Place& place = list.place;

  // The ranking needs every day; only those that can still be among the first `top` are held,
  // and outside the JSON without the curves and clock labels no other output shows.
  const bool curves = output == OutputFormat::json;
  const std::size_t window = reportWindow(list.threads);
  std::vector<DayRecord> ring(window);
  std::vector<DayRecord> held;
  held.reserve(static_cast<std::size_t>(top) + 1);
  std::string species;
  int status = 0;
  const auto made = [&](std::size_t i, DayRecord&& day) {
    if (!curves) {  // their memory goes too, not only their elements
      day.timeLabels = std::vector<std::string>();
      day.tideHeights = std::vector<float>();
    }
    ring[i % window] = std::move(day);
  };
  const auto take = [&](std::size_t i) {
    DayRecord& day = ring[i % window];
    if (i == 0 && options.has("--species") &&
        !findSpecies(day, options.value("--species"), &species, &error)) {
      status = usageError(error, false);
      return false;
    }
    held.push_back(std::move(day));
    keepTop(held, species, top);
    return true;
  };
  if (!streamDayRecords(place, list.dates, list.threads, list.tide, window, made, take))
    return status;

  const std::vector<RankedDay> ranked = rankDays(held, species, top);

  switch (output) {
    case OutputFormat::json:
      // A day at a time, as `days` writes its days.
      for (std::size_t r = 0; r < ranked.size(); ++r) {
        JsonWriter json;
        writeDayJson(json, place, *ranked[r].day, &ranked[r]);
        if (!json.allFinite()) return notFiniteError(r == 0 ? nullptr : &ranked[r].day->date);
        if (const int failed = writeNow(std::string(r == 0 ? "[" : ",").append(json.text())))
          return failed;
      }
      if (const int failed = writeNow(ranked.empty() ? "[]\n" : "]\n")) return failed;
      break;
    case OutputFormat::ics: {
      std::vector<const DayRecord*> chosen;
      for (const RankedDay& entry : ranked) chosen.push_back(entry.day);
      return printIcs(place, chosen, options.has("--ics-tides"));
    }
    case OutputFormat::csv:
      printText(bestCsv(place, ranked, species));
      break;
    case OutputFormat::text:
      printText(bestText(place, ranked, list.dates.size(), species));
      break;
  }
  return finishOutput();
}

}  // namespace cli
