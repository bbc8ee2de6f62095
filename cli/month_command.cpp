// biteline month [--place PLACE | --at LAT,LON[,TZ]] [--date MONTH] [--year YYYY]
// [--json | --csv | --ics]
#include <span>
#include <string>

#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/day_record.h"
#include "cli/day_writers.h"

namespace cli {

// Each reading step returns its exit code at once when it fails, so no day is handed on unless all
// the input was accepted. Their order counts: the station is looked up with the place, the month
// and the tide model read before it.
int runMonth(std::span<char* const> words) {
  Options options;
  OutputFormat output = OutputFormat::text;
  if (!readCommandOptions("month", words, &options) || !readOutputFormat(options, &output))
    return kUsageError;
  DayList list;
  // A reference, so that the place read below lands in the list itself.
  Place& place = list.place;
  calendar::Date month;
  std::string error;
  bool usage = false;
  if (!readPlaceAndMonth(options, &place, &month, &error, &usage)) return usageError(error, usage);
  if (!readTideModel(&options, &list.tide.model)) return kUsageError;
  if (!readStation(options, selectionFor(place, month), list.tide.model, &list.tide.station,
                   &error))
    return usageError(error, false);
  if (!readThreadCount(&list.threads)) return kUsageError;

  noteStandardTimeAllYear(place, month.year);
  // Days count from 1, while month.month counts from 0, as parseMonth() stores it.
  for (int d = 1; d <= calendar::monthLength(month.year, month.month); ++d)
    list.dates.push_back({month.year, month.month, d});
  // The heading needs only the place and the first day's record, so the list of dates goes unused.
  return writeDayList(list, output, options.has("--ics-tides"),
                      [](const Place& where, const DayRecord& first,
                         std::span<const calendar::Date>) { return monthHeading(where, first); });
}

}  // namespace cli
