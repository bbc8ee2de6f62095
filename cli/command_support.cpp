/*
 * Turns a command's options, the environment, the settings file and the profile into checked
 * input, and carries its results to standard output and its messages to standard error. Readers
 * that fill an error string leave the printing to their caller, while those without one report the
 * failure themselves and the caller only returns the exit status. The settings text and the
 * profile record are each read once and kept for the whole run, so the profile location has to be
 * set before the settings are first used. Output errors are gathered by finishOutput and writeNow,
 * whose result becomes the exit status.
 */
#include "cli/command_support.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/profile.h"
#include "chart/activity.h"
#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/dates.h"
#include "cli/day_writers.h"
#include "cli/ics.h"
#include "cli/offscreen_chart.h"
#include "cli/ordered_work.h"
#include "cli/text_format.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/printable.h"
#include "selection/selection_state.h"
#include "settings/resolution.h"
#include "settings/settings_file.h"

namespace cli {

namespace {

constexpr const char* kSeeHelp = " (see biteline --help)";

struct ProfileLocation {
  std::string path = "userpro.fil";
  bool inConfigDirectory = false;
};
ProfileLocation& profileLocation() {
  static ProfileLocation location;
  return location;
}
}  // namespace

// The program's texts are code page 437, whose 0x0A is a character of its own, so the line ends
// are kept apart.
std::string utf8Text(std::string_view cp437) {
  std::string out;
  for (const char c : cp437) {
    if (c == '\n')
      out += c;
    else
      platform::appendUtf8(out, static_cast<std::uint8_t>(c));
  }
  return out;
}

namespace {

// Without --panel the caller's value stays as it was. The tide panel is open to an inland place
// when a station supplies its tide, and "species" picks the coastal or inland list by the place.
bool readPanel(const Options& options, const Place& place, bool stationTide,
               std::optional<chart::ChartContent>* panel, std::string* error) {
  if (!options.has("--panel")) return true;
  const std::string& name = options.value("--panel");
  if (name == "tide") {
    if (!place.coastal && !stationTide) {
      *error = "--panel tide needs a coastal place; " + platform::cp437ToUtf8(place.name()) +
               " is inland";
      return false;
    }
    *panel = chart::ChartContent::tidePanel;
  } else if (name == "species") {
    *panel =
        place.coastal ? chart::ChartContent::coastalSpecies : chart::ChartContent::inlandSpecies;
  } else if (name == "plain") {
    if (place.coastal) {
      *error = "--panel plain is the inland places' percentage scale; " +
               platform::cp437ToUtf8(place.name()) + " is coastal: choose tide or species";
      return false;
    }
    *panel = chart::ChartContent::inlandPlain;
  } else {
    *error = "unknown panel '" + platform::printable(name) + "'; choose tide, species or plain";
    return false;
  }
  return true;
}

}  // namespace

// Has to run before the first settingsFile call: the text read there is kept, and a later change
// of location does not reload it.
void setProfileLocation(std::string path, bool inConfigDirectory) {
  profileLocation() = {std::move(path), inConfigDirectory};
}

std::optional<std::string> settingsFilePath() {
  return settings::settingsPath(profileLocation().path);
}

bool settingsFileInConfigDirectory() { return profileLocation().inConfigDirectory; }

// The initializer runs on the first call only, so that call's notes argument decides whether the
// file's notes are printed; a later call with true prints nothing. With no settings path the text
// is empty.
const settings::SettingsText& settingsFile(bool notes) {
  static const settings::SettingsText text = [notes] {
    const std::optional<std::string> path = settingsFilePath();
    if (!path) return settings::SettingsText{};
    settings::LoadedSettings loaded = settings::readSettings(*path);
    if (notes) {
      for (const std::string& note : loaded.notes)
        std::fprintf(stderr, "biteline: %s\n", note.c_str());
    }
    return loaded.text;
  }();
  return text;
}

// A null options leaves the environment and the settings file as the sources. The option and the
// variable are passed on separately, and settings::resolve settles which one counts.
bool readTideModel(const Options* options, chart::TideModel* model, bool notes) {
  settings::Given given;
  if (options && options->has("--tides")) given.option = options->value("--tides");
  if (const char* variable = std::getenv("BITELINE_TIDES")) given.environment = variable;
  settings::Resolved resolved;
  std::string error;
  if (!settings::resolve(settings::Key::tides, given, settingsFile(notes), &resolved, &error)) {
    usageError(error, false);
    return false;
  }
  *model = resolved.value == "noaa" ? chart::TideModel::noaa : chart::TideModel::classic;
  return true;
}

// A given id must exist even when the model is not noaa; only afterwards is the choice emptied for
// such a model. A mistyped id is therefore reported under either model.
bool readStation(const Options& options, const selection::SelectionState& place,
                 chart::TideModel model, tides::StationChoice* station, std::string* error) {
  if (!options.has("--station")) {
    *station = chart::stationChoiceFor(place, model);
    return true;
  }
  const std::string& id = options.value("--station");
  const tides::NoaaStation* found = tides::findNoaaStation(id);
  if (!found) {
    *error = "no NOAA station has the id '" + platform::printable(id) +
             "' (see biteline places --stations)";
    return false;
  }
  // The place's own choice is looked up under the noaa model whatever the model in use, so that
  // naming the very station the place would get keeps its usual reason instead of "chosen with
  // --station".
  const tides::StationChoice own = chart::stationChoiceFor(place, chart::TideModel::noaa);
  const double latitude = place.latitude.decimalDegrees();
  // The place's longitude has the opposite sign to the station table's, so it is turned before the
  // distance is taken: 80.5 becomes -80.5.
  const double longitude = -place.longitude.decimalDegrees();
  *station = {found, tides::distanceKm(latitude, longitude, found->latitude, found->longitude),
              own.station == found ? own.reason : "chosen with --station"};
  if (model != chart::TideModel::noaa) *station = {};
  return true;
}

// Returns the exit status so that a caller can print and leave in one statement. The hint is for
// mistakes in how options are combined, where the help text is of use.
int usageError(const std::string& message, bool hint) {
  std::fprintf(stderr, "biteline: %s%s\n", message.c_str(), hint ? kSeeHelp : "");
  return kUsageError;
}

int internalError(const std::string& message) {
  std::fprintf(stderr, "biteline: %s\n", message.c_str());
  return kInternalError;
}

bool readCommandOptions(std::string_view command, std::span<char* const> words, Options* out) {
  // Every command reads its own entry, so the entry is there.
  const CommandDefinition& definition = *findCommand(command);
  std::string error;
  if (parseOptions(words, definition.options, out, &error)) return true;
  usageError(error);
  return false;
}

// Once the checks pass, at most one format option is set, so the order of the choice at the end
// does not matter. All three together skip the first check and get the second message, which names
// all three.
bool readOutputFormat(const Options& options, OutputFormat* format) {
  if (options.has("--json") && options.has("--csv") && !options.has("--ics")) {
    usageError("give either --json or --csv, not both");
    return false;
  }
  if (options.has("--ics") && (options.has("--json") || options.has("--csv"))) {
    usageError("give only one of --json, --csv and --ics");
    return false;
  }
  if (options.has("--ics-tides") && !options.has("--ics")) {
    usageError("--ics-tides adds the tides to the calendar of --ics");
    return false;
  }
  *format = options.has("--json")  ? OutputFormat::json
            : options.has("--csv") ? OutputFormat::csv
            : options.has("--ics") ? OutputFormat::ics
                                   : OutputFormat::text;
  return true;
}

// The result of fwrite is not looked at here, because a failed write stays marked on the stream
// and finishOutput finds it.
int printIcs(const Place& place, std::span<const DayRecord* const> days, bool tides) {
  const std::string calendar = icsCalendar(place, days, tides);
  std::fwrite(calendar.data(), 1, calendar.size(), stdout);
  return finishOutput();
}

// Returns 0 or an exit status whose message is already printed. The place and first day come first
// because the station is chosen for them.
int readConsecutiveDays(const Options& options, int count, DayList* list) {
  calendar::Date first;
  std::string error;
  bool usage = false;
  Place& place = list->place;
  if (!readPlaceAndDate(options, &place, &first, &error, &usage)) return usageError(error, usage);
  if (!readTideModel(&options, &list->tide.model)) return kUsageError;
  if (!readStation(options, selectionFor(place, first), list->tide.model, &list->tide.station,
                   &error))
    return usageError(error, false);

  noteStandardTimeAllYear(place, first.year);
  if (!readThreadCount(&list->threads)) return kUsageError;
  list->dates.clear();
  // Counting in day numbers carries over month and year ends: three days from December 30 give
  // December 30, December 31 and January 1.
  for (int i = 0; i < count; ++i)
    list->dates.push_back(calendar::dateFromDaysSince1970(calendar::daysSince1970(first) + i));
  return 0;
}

int writeDayList(const DayList& list, OutputFormat output, bool icsTides, DayListHeading heading) {
  const Place& place = list.place;
  // A day's output, made on the thread that computed the day, until it is written.
  struct Piece {
    std::string text;
    bool finite = true;  // every number of the day's JSON was finite
  };
  // Day i uses slot i % window, so with a window of 8 days 3 and 11 share slot 3. This relies on
  // streamDayRecords not making a day before the one a window earlier has been taken.
  const std::size_t window = reportWindow(list.threads);
  std::vector<Piece> ring(window);
  const auto made = [&](std::size_t i, DayRecord&& day) {
    Piece& piece = ring[i % window];
    piece.finite = true;
    switch (output) {
      case OutputFormat::json: {
        JsonWriter json;
        writeDayJson(json, place, day);
        piece.finite = json.allFinite();
        // The opening bracket belongs to the first day and a comma to each later one, so the
        // pieces join into one array. The closing bracket follows after the last day, and an empty
        // list gets both at once.
        piece.text = std::string(i == 0 ? "[" : ",").append(json.text());
        break;
      }
      case OutputFormat::ics:
        piece.text =
            (i == 0 ? icsBegin(place) : std::string()) + icsDayEvents(place, day, icsTides);
        break;
      case OutputFormat::csv:
        // CSV and text lines are built in code page 437 and converted here; the JSON and calendar
        // pieces are written as they come.
        piece.text =
            utf8Text((i == 0 ? csvHeading(place, day) : std::string()) + csvDayLine(place, day));
        break;
      case OutputFormat::text:
        piece.text = utf8Text((i == 0 ? heading(place, day, list.dates) : std::string()) +
                              dayListRow(place, day));
        break;
    }
  };
  int status = 0;
  const auto take = [&](std::size_t i) {
    Piece& piece = ring[i % window];
    // Checked before the day's text goes out, so an output that stops here ends after the previous
    // day. For the first day the null pointer selects the message that nothing was written.
    if (!piece.finite) {
      status = notFiniteError(i == 0 ? nullptr : &list.dates[i]);
      return false;
    }
    status = writeNow(piece.text);
    piece = {};  // written: only the days in the window keep their text
    return status == 0;
  };
  if (!streamDayRecords(place, list.dates, list.threads, list.tide, window, made, take))
    return status;
  if (output == OutputFormat::json) status = writeNow(list.dates.empty() ? "[]\n" : "]\n");
  if (output == OutputFormat::ics) status = writeNow(icsEnd());
  return status != 0 ? status : finishOutput();
}

void printText(const std::string& cp437) { std::fputs(utf8Text(cp437).c_str(), stdout); }

// A null day means that no output has gone out yet. Otherwise the day is named, with its month
// counted from 0, so month 0 prints as 01.
int notFiniteError(const calendar::Date* day) {
  if (day == nullptr)
    return internalError("a computed value is not a finite number; nothing written");
  return internalError(format(
      "a computed value of %04d-%02d-%02d is not a finite number; the output ends before that day",
      day->year, day->month + 1, day->day));
}

// The whole document is checked before its first byte is written, so a value that is not finite
// leaves the output empty.
int printJson(const JsonWriter& json) {
  if (!json.allFinite()) return notFiniteError(nullptr);
  std::fwrite(json.text().data(), 1, json.text().size(), stdout);
  std::fputc('\n', stdout);
  return finishOutput();
}

namespace {

int outputError(int error) {
  std::fprintf(stderr, "biteline: cannot write the output: %s\n", std::strerror(error));
  return kUsageError;
}

}  // namespace

// Pushes out what is still buffered and also asks for the stream's error mark, which catches
// earlier writes whose results were ignored, such as those of printText. A command that prints
// should end with it.
int finishOutput() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return outputError(errno);
  return 0;
}

// Flushes each piece, so a full disk or a closed pipe is noticed at that piece and a long report
// can stop there instead of computing the remaining days.
int writeNow(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0 ||
      std::ferror(stdout))
    return outputError(errno);  // still that of the failed write: nothing ran since
  return 0;
}

// An unset or empty variable means one thread per processor, or 1 where the library cannot tell
// and answers 0.
bool readThreadCount(int* threads) {
  constexpr int kMostThreads = 256;
  const char* value = std::getenv("BITELINE_THREADS");
  if (value == nullptr || *value == '\0') {
    *threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    return true;
  }
  char* end = nullptr;
  // strtol reports a value out of range only through errno, which it does not clear on success, so
  // an old error has to be removed first. The check of end then refuses "8x" and text with no
  // digits.
  errno = 0;
  const long n = std::strtol(value, &end, 10);
  if (errno != 0 || end == value || *end != '\0' || n < 1 || n > kMostThreads) {
    usageError(
        "BITELINE_THREADS takes a whole number 1 to 256, not '" + platform::printable(value) + "'",
        false);
    return false;
  }
  *threads = static_cast<int>(n);
  return true;
}

// Speaks up only when all four hold: the place is in zone 5, the zone comes from the environment,
// the US Eastern rule has summer time that year, and the zone in force has none. Otherwise it
// stays silent.
void noteStandardTimeAllYear(const Place& place, int year) {
  constexpr int kStateZone = 5;
  if (place.timeZone != kStateZone || !platform::clock::zoneFromEnvironment() ||
      !platform::clock::usEasternRule(year).observed || platform::clock::daylightSavingInYear(year))
    return;
  const char* zone = std::getenv("TZ");
  std::fprintf(stderr,
               "biteline: note: TZ=%s has no daylight-saving time in %d, so the clock times are "
               "standard time (5 hours west) all year, an hour behind the state's summer clock; "
               "leave TZ unset for that clock\n",
               platform::printable(zone ? zone : "").c_str(), year);
}

namespace {

// The record the profile was read into: its place, as the interactive program starts on it.
const selection::SelectionState& profileRecord() {
  static const selection::SelectionState record = [] {
    selection::SelectionState read;
    app::readProfile(read);
    return read;
  }();
  return record;
}

}  // namespace

// Called for the reading alone; the record is dropped here, and a repeated call does not read the
// profile again.
void readProfileOnce() { profileRecord(); }

namespace {

// The place the profile chose (the program's current place at its start).
bool profilePlace(Place* place, std::string* error) {
  const selection::SelectionState& chosen = profileRecord();
  // The indices are written in the form --place takes, so 2, 0 and 5 give "2/0/5", and findPlace
  // checks them as it would a typed place.
  const std::string indices = std::to_string(chosen.regionIndex) + "/" +
                              std::to_string(chosen.areaIndex) + "/" +
                              std::to_string(chosen.placeIndex);
  std::string why;
  if (findPlace(indices, place, &why)) return true;
  *error = "the profile's place " + indices + " cannot be used (" + why +
           "); give the place with --place PLACE or --at LAT,LON[,TZ]";
  return false;
}

// Each note on its own line, once the command's input is all read: a command that fails says
// only why.
void printNotes(const std::vector<std::string>& notes) {
  for (const std::string& note : notes) std::fprintf(stderr, "biteline: %s\n", note.c_str());
}

}  // namespace

// Leaves usage true only for the clash of --place and --at, which is when the caller adds the help
// hint. Notes are collected and not printed, since a later step of the input may still fail.
bool readPlace(const Options& options, Place* place, std::string* error, bool* usage,
               std::vector<std::string>* notes) {
  *usage = true;
  if (options.has("--place") && options.has("--at")) {
    *error = "give either --place or --at, not both";
    return false;
  }
  *usage = false;
  if (!options.has("--place") && !options.has("--at")) {
    if (!profilePlace(place, error)) return false;
    notes->push_back("the place is the profile's: " +
                     platform::cp437ToUtf8(place->name() + ", " + place->areaName) + " (--place " +
                     std::to_string(place->region) + "/" + std::to_string(place->area) + "/" +
                     std::to_string(place->index) + ")");
    return true;
  }
  std::string note;
  if (options.has("--place")) readProfileOnce();  // the own places
  const bool found = options.has("--place")
                         ? findPlace(options.value("--place"), place, error, &note)
                         : parsePosition(options.value("--at"), place, error);
  if (!note.empty()) notes->push_back(note);
  return found;
}

bool readDateContext(const Options& options, const Place& place, DateContext* context,
                     std::string* error, bool needToday) {
  if (options.has("--year") && !parseYear(options.value("--year"), &context->year, error))
    return false;
  // Today is worked out only when it is needed or when BITELINE_TODAY is set; otherwise
  // context->today keeps its initial value. The zone is the place's, so the place must be read
  // before this.
  if (!needToday && std::getenv("BITELINE_TODAY") == nullptr) return true;
  return todayInZone(place.timeZone, &context->today, error);
}

bool readPlaceAndDate(const Options& options, Place* place, calendar::Date* date,
                      std::string* error, bool* usage) {
  std::vector<std::string> notes;
  DateContext context;
  if (!readPlace(options, place, error, usage, &notes)) return false;
  *usage = false;
  // A --date that does not depend on today spares the lookup, and with it a failure of that
  // lookup.
  const bool needToday = !options.has("--date") || dayNeedsToday(options.value("--date"));
  if (!readDateContext(options, *place, &context, error, needToday)) return false;
  if (!options.has("--date"))
    *date = dayWithoutWords(context);
  else if (!dayFromWords(options.value("--date"), context, date, error))
    return false;
  printNotes(notes);
  return true;
}

// Gives the first day of the month. Without --date it is the month of the day the command would
// take by default, so a 17th becomes the 1st.
bool readPlaceAndMonth(const Options& options, Place* place, calendar::Date* month,
                       std::string* error, bool* usage) {
  std::vector<std::string> notes;
  DateContext context;
  if (!readPlace(options, place, error, usage, &notes)) return false;
  *usage = false;
  if (!readDateContext(options, *place, &context, error)) return false;
  if (!options.has("--date")) {
    const calendar::Date day = dayWithoutWords(context);
    *month = {day.year, day.month, 1};
  } else if (!monthFromWords(options.value("--date"), context, month, error)) {
    return false;
  }
  printNotes(notes);
  return true;
}

bool readCount(std::string_view name, std::string_view text, int most, int* count,
               std::string* error) {
  int value = 0;
  bool digits = !text.empty() && text.size() <= 4;
  for (const char c : text) {
    digits = digits && c >= '0' && c <= '9';
    value = value * 10 + (c - '0');
  }
  // A sign, blank or decimal point is refused, while leading zeros pass within the four
  // characters: "0007" is 7. On failure count is left as it was.
  if (!digits || value < 1 || value > most) {
    *error = std::string(name) + " '" + platform::printable(text) +
             "' is not a whole number from 1 to " + std::to_string(most);
    return false;
  }
  *count = value;
  return true;
}

// The default is stored first, so an absent --days succeeds without readCount being called.
bool readDayCount(const Options& options, int* count, std::string* error) {
  *count = kDefaultDayCount;
  return !options.has("--days") ||
         readCount("--days", options.value("--days"), kMostDays, count, error);
}

int readChartInput(const Options& options, ChartInput* input) {
  if (options.has("--mode")) input->mode = options.value("--mode");
  if (!knownGraphicsMode(input->mode))
    return usageError(
        "unknown graphics mode '" + platform::printable(input->mode) + "'; choose vga, ega or cga",
        false);
  std::string error;
  bool usage = false;
  if (!readPlaceAndDate(options, &input->place, &input->date, &error, &usage))
    return usageError(error, usage);
  if (!readTideModel(&options, &input->tideModel)) return kUsageError;
  if (!readStation(options, selectionFor(input->place, input->date), input->tideModel,
                   &input->station, &error))
    return usageError(error, false);
  // The panel comes last because the tide panel of an inland place depends on the station found
  // above. With --station under a model other than noaa that station is null, so --panel tide is
  // refused there.
  if (!readPanel(options, input->place, input->station.station != nullptr, &input->panel, &error))
    return usageError(error, false);
  return 0;
}

}  // namespace cli
