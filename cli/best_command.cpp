// biteline best [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] [--days N]
// [--top K] [--species NAME] [--json | --csv | --ics]
#include <algorithm>
#include <string>
#include <vector>

#include "cli/best_ranking.h"
#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/day_record.h"
#include "cli/day_writers.h"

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
  Place place;
  std::vector<DayRecord> days;
  if (const int status = computeConsecutiveDays(options, count, &place, &days)) return status;
  std::string species;
  if (options.has("--species") &&
      !findSpecies(days.front(), options.value("--species"), &species, &error))
    return usageError(error, false);

  const std::vector<RankedDay> ranked = rankDays(days, species, top);

  switch (output) {
    case OutputFormat::json: {
      JsonWriter json;
      json.beginArray();
      for (const RankedDay& entry : ranked) writeDayJson(json, place, *entry.day, &entry);
      json.endArray();
      return printJson(json);
    }
    case OutputFormat::ics: {
      std::vector<const DayRecord*> chosen;
      for (const RankedDay& entry : ranked) chosen.push_back(entry.day);
      return printIcs(place, chosen, options.has("--ics-tides"));
    }
    case OutputFormat::csv:
      printText(bestCsv(place, ranked, species));
      break;
    case OutputFormat::text:
      printText(bestText(place, ranked, days.size(), species));
      break;
  }
  return finishOutput();
}

}  // namespace cli
