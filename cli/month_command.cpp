// biteline month [--place PLACE | --at LAT,LON[,TZ]] [--date MONTH] [--year YYYY]
// [--json | --csv | --ics]
#include <string>
#include <vector>

#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/day_record.h"
#include "cli/day_writers.h"

namespace cli {

int runMonth(std::span<char* const> words) {
  Options options;
  OutputFormat output = OutputFormat::text;
  if (!readCommandOptions("month", words, &options) || !readOutputFormat(options, &output))
    return kUsageError;
  Place place;
  calendar::Date month;
  std::string error;
  bool usage = false;
  if (!readPlaceAndMonth(options, &place, &month, &error, &usage)) return usageError(error, usage);
  TideChoice tide;
  if (!readTideModel(&options, &tide.model)) return kUsageError;
  if (!readStation(options, selectionFor(place, month), tide.model, &tide.station, &error))
    return usageError(error, false);

  int threads = 1;
  if (!readThreadCount(&threads)) return kUsageError;

  noteStandardTimeAllYear(place, month.year);
  std::vector<calendar::Date> dates;
  for (int d = 1; d <= calendar::monthLength(month.year, month.month); ++d)
    dates.push_back({month.year, month.month, d});
  const std::vector<DayRecord> days = dayRecords(place, dates, threads, tide);
  return printDayList(place, days, output, options.has("--ics-tides"), monthText);
}

}  // namespace cli
