// biteline best [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] [--days N]
// [--top K] [--species NAME] [--json | --csv | --ics]
#include <algorithm>
#include <string>
#include <vector>

#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/day_record.h"
#include "cli/day_writers.h"
#include "platform/cp437.h"
#include "platform/printable.h"

namespace cli {

namespace {

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The species of the place's panel that NAME names: the name itself ignoring case, else the one
// name containing it. The names come from the day's ranking, which lists every species.
bool findSpecies(const DayRecord& day, const std::string& name, std::string* found,
                 std::string* error) {
  const std::string wanted = lowered(name);
  std::vector<std::string> containing;
  std::string all;
  for (const chart::RankedSpecies& entry : day.species) {
    const std::string shown = platform::cp437ToUtf8(entry.name);
    all += (all.empty() ? "" : ", ") + shown;
    if (lowered(shown) == wanted) {
      *found = shown;
      return true;
    }
    if (!wanted.empty() && lowered(shown).find(wanted) != std::string::npos)
      containing.push_back(shown);
  }
  if (containing.size() == 1) {
    *found = containing.front();
    return true;
  }
  *error = "--species '" + platform::printable(name) + "' " +
           (containing.empty() ? std::string("names none") : "fits several") +
           " of this place's species: " + all;
  return false;
}

int activityOf(const DayRecord& day, const std::string& species) {
  for (const chart::RankedSpecies& entry : day.species)
    if (platform::cp437ToUtf8(entry.name) == species) return entry.activity;
  return 0;
}

}  // namespace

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
  calendar::Date first;
  bool usage = false;
  if (!readPlaceAndDate(options, &place, &first, &error, &usage)) return usageError(error, usage);

  noteStandardTimeAllYear(place, first.year);
  int threads = 1;
  if (!readThreadCount(&threads)) return kUsageError;
  // Consecutive days, each of its own year where they run into the next.
  std::vector<calendar::Date> dates;
  for (int i = 0; i < count; ++i)
    dates.push_back(calendar::dateFromDaysSince1970(calendar::daysSince1970(first) + i));
  const std::vector<DayRecord> days = dayRecords(place, dates, threads);
  std::string species;
  if (options.has("--species") &&
      !findSpecies(days.front(), options.value("--species"), &species, &error))
    return usageError(error, false);

  // Highest first; days of equal value keep their order.
  std::vector<RankedDay> ranked;
  for (const DayRecord& day : days)
    ranked.push_back({&day, 0, species.empty() ? -1 : activityOf(day, species)});
  std::stable_sort(ranked.begin(), ranked.end(), [](const RankedDay& a, const RankedDay& b) {
    return a.speciesActivity != b.speciesActivity ? a.speciesActivity > b.speciesActivity
                                                  : a.day->rating > b.day->rating;
  });
  ranked.resize(static_cast<std::size_t>(top));
  for (std::size_t i = 0; i < ranked.size(); ++i) ranked[i].rank = static_cast<int>(i) + 1;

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
