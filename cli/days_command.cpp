// biteline days [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] [--days N]
// [--json | --csv | --ics]
#include <string>
#include <vector>

#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/day_record.h"
#include "cli/day_writers.h"

namespace cli {

int runDays(std::span<char* const> words) {
  Options options;
  OutputFormat output = OutputFormat::text;
  if (!readCommandOptions("days", words, &options) || !readOutputFormat(options, &output))
    return kUsageError;
  int count = kDefaultDayCount;
  std::string error;
  if (!readDayCount(options, &count, &error)) return usageError(error, false);
  Place place;
  calendar::Date first;
  bool usage = false;
  if (!readPlaceAndDate(options, &place, &first, &error, &usage)) return usageError(error, usage);
  TideChoice tide;
  if (!readTideModel(&options, &tide.model)) return kUsageError;
  if (!readStation(options, selectionFor(place, first), tide.model, &tide.station, &error))
    return usageError(error, false);

  noteStandardTimeAllYear(place, first.year);
  int threads = 1;
  if (!readThreadCount(&threads)) return kUsageError;
  // Consecutive days, each of its own year where they run into the next.
  std::vector<calendar::Date> dates;
  for (int i = 0; i < count; ++i)
    dates.push_back(calendar::dateFromDaysSince1970(calendar::daysSince1970(first) + i));
  const std::vector<DayRecord> days = dayRecords(place, dates, threads, tide);
  return printDayList(place, days, output, options.has("--ics-tides"), daysText);
}

}  // namespace cli
