// What the commands share: their options read by the command table, the place, date and chart
// options, the output format, the messages and exit statuses, and the writing of the output.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar.h"
#include "chart/chart_state.h"
#include "cli/dates.h"
#include "cli/day_record.h"
#include "cli/json.h"
#include "cli/options.h"
#include "cli/place_query.h"
#include "settings/settings_text.h"
#include "tides/place_stations.h"

namespace cli {

inline constexpr int kUsageError = 2;
inline constexpr int kInternalError = 1;
inline constexpr int kNothingFound = 1;  // a search without a result

// "biteline: MESSAGE" on stderr, with a pointer to --help when `hint`; returns kUsageError.
// Messages are UTF-8: they quote what the user typed, and database texts enter them converted.
int usageError(const std::string& message, bool hint = true);
// A failure of the program's own machinery, as a graphics start-up failure ends the interactive
// program; returns kInternalError.
int internalError(const std::string& message);

// Reads the words after the command by that command's options in the command table; false
// after the usage message.
bool readCommandOptions(std::string_view command, std::span<char* const> words, Options* out);

enum class OutputFormat { text, json, csv, ics };
// --json, --csv or --ics (where the command has them), else text; false after the usage message
// when more than one is given, or --ics-tides without --ics.
bool readOutputFormat(const Options& options, OutputFormat* format);

// The calendar (cli/ics.h) of the days on stdout.
int printIcs(const Place& place, std::span<const DayRecord* const> days, bool tides);

// The days a `days`, `best` or `month` command reports: the place, the dates, the tide model and
// the threads they are computed on.
struct DayList {
  Place place;
  std::vector<calendar::Date> dates;
  TideChoice tide;
  int threads = 1;
};

// The place, the first day and the tide model of a `days` or `best` command, and its `count`
// consecutive days from there (each of its own year where they run into the next); 0, or the
// status of the usage error it reported.
int readConsecutiveDays(const Options& options, int count, DayList* list);

// What the text of a run of days starts with, from the place, the first day's record and the
// dates.
using DayListHeading = std::string (*)(const Place& place, const DayRecord& first,
                                       std::span<const calendar::Date> dates);

// A run of days on stdout as `days` and `month` write them, day by day as the days are computed:
// the JSON array of the day objects, the calendar, the CSV, or the text of `heading` and a row a
// day. A day's output is written once it and every day before it are done, and a write that fails
// ends the run at once with its one line; the exit status.
int writeDayList(const DayList& list, OutputFormat output, bool icsTides, DayListHeading heading);

// Writes `text` to stdout and hands it on at once: 0, or kUsageError after the one-line message
// when it cannot be written.
int writeNow(std::string_view text);

// Code page 437 text as UTF-8, its line ends kept.
std::string utf8Text(std::string_view cp437);
// Lines for people: code page 437 text converted to UTF-8 on stdout.
void printText(const std::string& cp437);
// The JSON and a line end on stdout; nothing when a value was not a finite number.
int printJson(const JsonWriter& json);
// The one line of a JSON value that is not a finite number (JSON has none): nothing was written,
// or (`day` given) the output written day by day ends before that day; kInternalError.
int notFiniteError(const calendar::Date* day);
// Flushes stdout: 0, or kUsageError after a message when the output could not be written.
int finishOutput();

// The threads a command computes its days on: BITELINE_THREADS (a whole number 1 to 256; 1 is one
// day after another), unset or empty the machine's cores. False after its one line for another
// value.
bool readThreadCount(int* threads);

// For a place of the state's zone, a note on stderr when the zone in TZ keeps no daylight-saving
// time in a year the state did. Each command says it once, before it computes its days.
void noteStandardTimeAllYear(const Place& place, int year);

// Reads the user profile into the program the first time it is called: its own places and its
// current place, found as the interactive program finds them (app/profile.h).
void readProfileOnce();

// The place of a command (--place or --at; neither: the profile's current place, with a note);
// `usage` tells whether the message should point to --help. Notes for stderr go to `notes`.
bool readPlace(const Options& options, Place* place, std::string* error, bool* usage,
               std::vector<std::string>* notes);
// Today in the place's zone and --year, for the words of --date. Without `needToday` the
// clock is not read (a fixed BITELINE_TODAY is still checked) and the context's today is left
// as it was.
bool readDateContext(const Options& options, const Place& place, DateContext* context,
                     std::string* error, bool needToday = true);
// The place and the day of a command (--date as cli/dates.h reads it; none: today); the notes
// on the place are said once both are read.
bool readPlaceAndDate(const Options& options, Place* place, calendar::Date* date,
                      std::string* error, bool* usage);
// The same for a month (--date this|next|YYYY-MM|MM; none: this month): its first day.
bool readPlaceAndMonth(const Options& options, Place* place, calendar::Date* month,
                       std::string* error, bool* usage);

// --days N of `days` and `best`: 1 to kMostDays, kDefaultDayCount when left out.
inline constexpr int kDefaultDayCount = 7;
inline constexpr int kMostDays = 62;
bool readDayCount(const Options& options, int* count, std::string* error);
// A whole number from 1 to `most` as the value of option `name`.
bool readCount(std::string_view name, std::string_view text, int most, int* count,
               std::string* error);

// What a chart or print command draws: the graphics mode, the place and date, the panel.
struct ChartInput {
  std::string mode = "vga";
  chart::TideModel tideModel = chart::TideModel::classic;
  tides::StationChoice station;
  Place place;
  calendar::Date date;
  std::optional<chart::ChartContent> panel;  // none: the place's first panel
};
// Reads the chart's options; 0, or the status of the usage error it reported.
int readChartInput(const Options& options, ChartInput* input);

// The settings file's path; none when the profile is itself named settings.
std::optional<std::string> settingsFilePath();
// Whether its directory is the configuration directory, made when missing.
bool settingsFileInConfigDirectory();
// The settings file, read once in a run; its notes go to stderr then, unless `notes` is false
// (the interactive program's own reading of the file says them).
const settings::SettingsText& settingsFile(bool notes = true);

// The tide model: --tides (when `options` has it), BITELINE_TIDES, the settings file's tides,
// classic. False after the one-line message that names the bad value (status kUsageError).
bool readTideModel(const Options* options, chart::TideModel* model, bool notes = true);
// The station of the station model: --station ID when given (any place, at its distance), else
// the place's own choice. False after an unknown id is reported.
bool readStation(const Options& options, const selection::SelectionState& place,
                 chart::TideModel model, tides::StationChoice* station, std::string* error);

}  // namespace cli
