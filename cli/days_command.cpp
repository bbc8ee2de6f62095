// biteline days [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] [--days N]
// [--json | --csv | --ics]
#include <span>
#include <string>

#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/day_record.h"
#include "cli/day_writers.h"

namespace cli {

// Turns the command's words into options, an output format and a day count, then reads that many
// consecutive days and writes them. A bad option or count ends it before a day is read, and a
// failed read's status is returned unchanged.
int runDays(std::span<char* const> words) {
  Options options;
  OutputFormat output = OutputFormat::text;
  if (!readCommandOptions("days", words, &options) || !readOutputFormat(options, &output))
    return kUsageError;
  int count = kDefaultDayCount;
  std::string error;
  if (!readDayCount(options, &count, &error)) return usageError(error, false);
  DayList list;
  if (const int status = readConsecutiveDays(options, count, &list)) return status;
  return writeDayList(
      list, output, options.has("--ics-tides"),
      [](const Place& place, const DayRecord& first, std::span<const calendar::Date> dates) {
        // dates.back() needs a list of at least one day.
        return daysHeading(place, first, dates.size(), dates.back());
      });
}

}  // namespace cli
