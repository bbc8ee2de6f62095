// biteline day [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] [--json | --ics]
#include <string>

#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/day_outlook.h"
#include "cli/day_record.h"
#include "cli/day_writers.h"

namespace cli {

// Reads every choice before computing anything, and the first reader that fails ends the command.
// The output format decides only which writer gets the finished record.
int runDay(std::span<char* const> words) {
  Options options;
  OutputFormat output = OutputFormat::text;
  if (!readCommandOptions("day", words, &options) || !readOutputFormat(options, &output))
    return kUsageError;
  Place place;
  calendar::Date date;
  std::string error;
  bool usage = false;
  if (!readPlaceAndDate(options, &place, &date, &error, &usage)) return usageError(error, usage);
  TideChoice tide;
  if (!readTideModel(&options, &tide.model)) return kUsageError;
  // The station search takes the place, the date and the tide model, so it has to follow the
  // readers of all three.
  if (!readStation(options, selectionFor(place, date), tide.model, &tide.station, &error))
    return usageError(error, false);

  noteStandardTimeAllYear(place, date.year);
  const DayRecord day = dayRecord(place, computeDay(place, date, tide));
  if (output == OutputFormat::ics) {
    // printIcs takes a list of record pointers, so the single day goes in as a list of one.
    const DayRecord* one[] = {&day};
    return printIcs(place, one, options.has("--ics-tides"));
  }
  if (output == OutputFormat::json) {
    JsonWriter json;
    writeDayJson(json, place, day);
    return printJson(json);
  }
  printText(dayText(place, day));
  return finishOutput();
}

}  // namespace cli
