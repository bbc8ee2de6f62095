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
  std::vector<DayRecord> days;
  if (const int status = computeConsecutiveDays(options, count, &place, &days)) return status;
  return printDayList(place, days, output, options.has("--ics-tides"), daysText);
}

}  // namespace cli
