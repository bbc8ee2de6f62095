/*
 * Runs the command line: it parses a command's options, looks up the place and date, computes or
 * draws through the chart code and writes text, JSON, CSV, a picture or printer data.
 * startsInteractiveProgram decides between the interactive program, whose settings
 * applyInteractiveSettings reads, and run, which hands the remaining words to one function per
 * command. Those functions return the exit status, put results on stdout or in the named target,
 * and send notes and errors to stderr. The prediction year is shared state that has to be set from
 * the date before anything is computed. Report text stays in code page 437 until printText
 * converts it.
 */
#include "cli/commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "astro/astronomy_days.h"
#include "chart/activity.h"
#include "chart/layout.h"
#include "chart/species.h"
#include "cli/day_outlook.h"
#include "cli/json.h"
#include "cli/offscreen_chart.h"
#include "cli/options.h"
#include "cli/place_query.h"
#include "places/place_database.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/printable.h"
#include "platform/printer_port.h"
#include "platform/video.h"
#include "print/port_check.h"
#include "print/printer_table.h"
#include "print/screen_dump.h"

#ifndef BITELINE_VERSION
// Has to be a string literal, because --version joins it to the program name at compile time.
#define BITELINE_VERSION "unknown"
#endif

namespace cli {

namespace {

// Covers more than wrong syntax: unknown places and dates, output that cannot be written and
// failed printouts also end with this status.
constexpr int kUsageError = 2;
// Shares the value 1 with kNothingFound; the message on stderr tells the two apart.
constexpr int kInternalError = 1;
constexpr int kNothingFound = 1;  // a search without a result
// Appended straight to a message, hence the leading blank.
constexpr const char* kSeeHelp = " (see biteline --help)";

// Printed as it stands, without the code page conversion of printText. Figures in it, such as
// printers 0 to 123 or at most 23 matches, are plain text and do not follow kPrinterCount or
// places::kMaxListLength when those change.
constexpr const char* kHelp =
    R"(Biteline Prediction: when fish and game bite at a place and day (1994 unless a year is given).

Usage:
  biteline [--year YYYY|now]   the interactive program, on 1994 or the year given
  biteline --help | --version
  biteline places [--search TEXT [--narrow]] [--area NAME] [--json]
  biteline printers [--json]
  biteline day   (--place PLACE | --at LAT,LON[,TZ]) --date [YYYY-]MM-DD [--json]
  biteline month (--place PLACE | --at LAT,LON[,TZ]) --date [YYYY-]MM [--json | --csv]
  biteline chart (--place PLACE | --at LAT,LON[,TZ]) --date [YYYY-]MM-DD
                 [--panel tide|species|plain] [--mode vga|ega|cga] [--raw] --png FILE
  biteline print (--place PLACE | --at LAT,LON[,TZ]) --date [YYYY-]MM-DD --printer N|NAME
                 [--panel tide|species|plain] [--mode vga|ega|cga]
                 (--port LPT1|LPT2|LPT3|COM1|COM2|COM3|COM4 | --output FILE)

Commands:
  places    The place database: region/area/place indices, entry text, area, latitude and
            longitude (degrees and minutes, north and west), time zone (hours west), and for
            coastal entries the tide time difference, height percentage and reference station.
            --search TEXT keeps the entries whose names sound like TEXT (the first letter and
            up to three consonant sounds after it, as main menu item D searches), inland places
            first, headings included; --narrow keeps what item D offers: at most 23, narrowed on
            the letters of TEXT from its second on (case counts), else the last 23. --area NAME
            keeps the entries of the area of that name, ignoring case. Nothing found: a line on
            stderr and status 1.
  printers  The printer models: index, id and name.
  day       The day's numbers: sun and moon rise and set and the moon's illumination and
            nearness for the four days of the chart, the high and low waters of a coastal place
            (heights in the place's feet), and the species ranking (the coastal list for a
            coastal place, as the chart shows it after T); and the day's rating and best
            periods. Computed by the same chart pass as the chart, on the 640 x 480 screen.
  month     One line a day of the month: the rating and the best periods, sunrise and sunset,
            moonrise and moonset, illumination and, for a coastal place, the high and low
            waters. --json: an array of the day command's objects; --csv: comma-separated.
            The rating is the day's highest activity on the chart's scale (0 at the curve's
            base line, 100 at the top of the middle panel); a best period is a stretch of the
            day where the activity stays at 80% of that or more.
  chart     The chart exactly as the interactive program draws it, with the cursor at the last
            column, written to FILE as PNG: 640 x 480 as the screen shows every mode, or with
            --raw the mode's own pixels (640 x 350, 640 x 200). Nothing is left behind when it
            fails.
  print     The same chart printed as P prints it on the chart screen: the printer's byte
            stream sent to a port (checked first, as P checks it) or written to FILE. A
            failed printout says why; an earlier FILE then stays as it was.

Options:
  --place PLACE      REGION/AREA/PLACE as the selection holds them, counted from 0 (6/4/4 is
                     Gurnet Point; region 6 is the coastal list), or a name, ignoring case: the
                     first entry of that name in database order (inland regions first), never a
                     heading; stderr says how to name the others that share the name.
  --at LAT,LON[,TZ]  A position in decimal degrees, north and east positive (Boston is
                     42.35,-71.07), rounded to the minute, within the state as the user's own
                     places must be, and the time zone in whole hours west of Greenwich (5 to 10,
                     default 5). It is an inland place, named by its rounded position.
  --date MM-DD       A day of 1994 (for month: MM, a month of 1994).
  --date YYYY-MM-DD  A day of any year from 1901 to 2099 (for month: YYYY-MM).
  --year YYYY|now    The year the interactive program starts on (now: the clock's year); PgUp
                     and PgDn in the date dialog step it.
  --panel NAME       The middle panel: tide (coastal places, their first panel), species (the
                     saltwater list of a coastal place, shown after T, or the freshwater list of
                     an inland one, its first panel), plain (inland places only: the percentage
                     scale alone, shown after T). Default: the first panel.
  --mode NAME        vga (640 x 480, default), ega (640 x 350) or cga (640 x 200).
  --png FILE         Where the chart goes; - is the standard output.
  --printer N|NAME   The printer model: its index 0 to 123 or its name, ignoring case (see
                     biteline printers).
  --port PORT        LPT1 to LPT3 or COM1 to COM4, reached as README.md describes (the
                     BITELINE_LPT1 ... BITELINE_COM4 settings name other targets).
  --output FILE      A file for the printer's byte stream.
  --json             JSON instead of text (members in README.md).

Clock times: the standard time of the place's own zone (its hours west of Greenwich), an hour
later on the days the zone in TZ keeps daylight-saving time; TZ supplies only that rule (unset:
US Eastern time with each year's rule, the state's own clock). A TZ without daylight-saving time
(TZ=UTC) keeps the times at standard time all year, an hour behind the state's summer clock; a
note on stderr says so.
Exit status: 0 done, 1 when places finds nothing, 2 for a usage error, a place or date that
does not exist, a file that cannot be written, or a printout that failed.
)";

// Lines for people go out as UTF-8; the program's texts are code page 437 (whose 0x0A is a
// character of its own, so the line ends are kept apart).
std::string utf8Lines(std::string_view cp437) {
  std::string out;
  // The cast to an unsigned byte matters where char is signed: the degree sign 0xF8 would
  // otherwise arrive as a negative number.
  for (const char c : cp437) {
    if (c == '\n')
      out += c;
    else
      platform::appendUtf8(out, static_cast<std::uint8_t>(c));
  }
  return out;
}

// Ignores the result of fputs; a failed write is noticed by finishOutput, so a command that prints
// has to end with it.
void printText(const std::string& cp437) { std::fputs(utf8Lines(cp437).c_str(), stdout); }

// Messages are UTF-8: they quote what the user typed, and database texts enter them converted.
int usageError(const std::string& message, bool hint = true) {
  // Returns the status so that a caller can report and leave in one statement. The hint is for a
  // wrongly formed command line; callers pass false when the form was right but the value or the
  // outcome was not, since the help would not explain that.
  std::fprintf(stderr, "biteline: %s%s\n", message.c_str(), hint ? kSeeHelp : "");
  return kUsageError;
}

// A failure of the program's own machinery, as a graphics start-up failure ends the interactive
// program: status 1.
int internalError(const std::string& message) {
  std::fprintf(stderr, "biteline: %s\n", message.c_str());
  return kInternalError;
}

int finishOutput() {
  // Output is buffered, so a full disk may show only at the flush. ferror also catches an earlier
  // write that failed even though the last flush went through. A command must not report success
  // before this check.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "biteline: cannot write the output: %s\n", std::strerror(errno));
    return kUsageError;
  }
  return 0;
}

int printJson(const JsonWriter& json) {
  // JSON has no notation for NaN or infinity. The whole document is built in memory and checked
  // before its first byte goes out, so a bad value leaves stdout empty instead of half written.
  if (!json.allFinite()) {
    return internalError("a computed value is not a finite number; nothing written");
  }
  std::fputs(json.text().c_str(), stdout);
  std::fputc('\n', stdout);
  return finishOutput();
}

// The result holds at most 255 characters and anything longer is cut without notice, so long lines
// are joined from several calls. The values go through C variable arguments: strings have to be
// passed as c_str(), and each type has to match its pattern.
std::string format(const char* pattern, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}

// 4221 as 42°21' (the degree sign is code page 437's).
std::string degreesText(int field) { return format("%d\xF8%02d'", field / 100, field % 100); }

// A tide time difference of sign and hours x 100 + minutes as +2:11 or -1:07.
std::string timeDifferenceText(int difference) {
  // The sign is taken off first because / and % keep it in C++: -107 would give -1 and -7. With
  // the magnitude 107 the parts are 1 and 07, printed as -1:07.
  const int magnitude = difference < 0 ? -difference : difference;
  return format("%c%d:%02d", difference < 0 ? '-' : '+', magnitude / 100, magnitude % 100);
}

std::string isoDate(const platform::clock::LocalTime& time) {
  // LocalTime counts months from 0, so January prints as 01 only with the added 1.
  return format("%04d-%02d-%02d", time.year, time.month + 1, time.day);
}

// A rise or set time of the astronomy table as hh:mm; "-" for an event that does not happen
// that day (a rise of 0.0, a set of 24.0).
std::string eventTime(double hours, bool rise) {
  // Exact comparison is meant here, as 0.0 and 24.0 are markers and not computed times. The text
  // is five characters wide like a clock time, which keeps the columns aligned, and printMonthCsv
  // recognises it by its dash.
  if (rise ? hours == 0.0 : hours == 24.0) return "  -  ";
  std::string text = chart::formatClockTime(hours);
  // formatClockTime pads the hour with a blank: 6.25 hours comes back as " 6:15" and leaves here
  // as "06:15".
  if (text[0] == ' ') text[0] = '0';
  return text;
}

// A clock text of the chart ("9:06") as hh:mm ("09:06").
std::string clockText(const chart::TimeLabel& label) {
  // The label is filled with zero bytes and uses at most five of its six characters, so data() is
  // a terminated string. Four characters mean a single-digit hour.
  const std::string text = label.data();
  return text.size() == 4 ? "0" + text : text;
}

// Columns count from 1 and timeLabels from 0. Column 0 is not allowed, since the subtraction would
// turn into a huge index.
std::string columnTime(const chart::ChartPass& pass, int column) {
  return clockText(pass.timeLabels[static_cast<std::size_t>(column - 1)]);
}

// Writes one complete object, so the caller has to have opened an array or written a key first. A
// place given by position keeps the three index members but with null, so readers find the same
// names in both cases. Headings have no position or zone, and only coastal places have tide
// members.
void writePlace(JsonWriter& json, const Place& place) {
  json.beginObject();
  const auto index = [&](const char* key, int value) {
    if (place.fromDatabase)
      json.member(key, value);
    else
      json.member(key, nullptr);
  };
  index("region", place.region);
  index("areaIndex", place.area);
  index("placeIndex", place.index);
  json.member("text", platform::cp437ToUtf8(place.text));
  json.member("name", platform::cp437ToUtf8(place.name()));
  json.member("area", platform::cp437ToUtf8(place.areaName));
  json.member("heading", place.heading);
  json.member("coastal", place.coastal);
  if (!place.heading) {
    // Latitude and longitude go out in their stored form of degrees x 100 + minutes: 4221 is 42
    // degrees 21 minutes, not 42.21 degrees.
    json.member("latitude", place.latitude);
    json.member("longitude", place.longitude);
    json.member("timeZone", place.timeZone);
    if (place.coastal) {
      json.member("tideTimeDifference", place.tideTimeDifference);
      json.member("tideHeightPercent", place.tideHeightPercent);
      json.member("tideStation", place.tideStation);
    }
  }
  json.endObject();
}

std::string placeLine(const Place& place) {
  // The widths count bytes, which equal characters only while the text is in code page 437.
  // Converting to UTF-8 before this point would shift the columns after any accented letter or
  // degree sign.
  std::string line =
      format("%-9s %-26s %-22s", format("%d/%d/%d", place.region, place.area, place.index).c_str(),
             place.text.c_str(), place.areaName.c_str());
  // A heading carries no usable position, zone or tide data, so its line ends here.
  if (place.heading) return line + " (heading)\n";
  line += format(" %sN %sW %3d", degreesText(place.latitude).c_str(),
                 degreesText(place.longitude).c_str(), place.timeZone);
  if (place.coastal)
    line += format("  %6s %5d%%  %d", timeDifferenceText(place.tideTimeDifference).c_str(),
                   place.tideHeightPercent, place.tideStation);
  return line + "\n";
}

// ---- places

// Why `places` lists nothing: the area or the text the user gave.
std::string nothingListed(const Options& options) {
  // Called once the list is known to be empty. An unknown area is reported alone, with similar
  // names as help, because the search text did not matter then. Otherwise the parts combine: "no
  // place matches 'X'" for a search alone, "no place of the area 'A' matches 'X'" for both
  // options.
  std::string why;
  if (options.has("--area")) {
    const std::string& area = options.value("--area");
    const std::vector<std::string> near = areasContaining(area);
    bool known = false;
    // Whether the area exists is asked of the whole database and not of the search result, which
    // is empty at this point.
    for (const Place& place : databasePlaces()) known = known || areaMatches(area, place);
    if (!known) {
      why = "no area is named '" + platform::printable(area) + "'";
      // Keeps the message short: of 11 similar names the first 8 are listed, followed by "and 3
      // more".
      constexpr std::size_t kShown = 8;
      for (std::size_t i = 0; i < near.size() && i < kShown; ++i)
        why += (i == 0 ? "; areas with that in their name: " : ", ") + near[i];
      if (near.size() > kShown) why += format(" and %zu more", near.size() - kShown);
      return why;
    }
    why = "no place of the area '" + platform::printable(area) + "'";
  }
  if (options.has("--search"))
    why += (why.empty() ? "no place" : "") + std::string(" matches '") +
           platform::printable(options.value("--search")) + "'";
  return why;
}

int runPlaces(std::span<char* const> words) {
  static constexpr OptionDefinition kOptions[] = {
      {"--search", true}, {"--narrow", false}, {"--area", true}, {"--json", false}};
  Options options;
  std::string error;
  if (!parseOptions(words, kOptions, &options, &error)) return usageError(error);
  // Refused rather than ignored, since without a search there is nothing to narrow.
  if (options.has("--narrow") && !options.has("--search"))
    return usageError("--narrow narrows the matches of --search TEXT");

  // Holds pointers into the place database, not copies, so the database entries must stay where
  // they are until the listing is written.
  std::vector<const Place*> listed;
  if (options.has("--search")) {
    // The search runs before the area filter. With --narrow the area therefore picks from the
    // entries that narrowing kept, and may find fewer than it would without it.
    const SearchResult found = searchPlaces(options.value("--search"), options.has("--narrow"));
    listed = found.places;
    // The notice goes to stderr, so the JSON on stdout remains a single document.
    if (found.cut)
      std::fprintf(stderr,
                   "biteline: more entries sound alike; these are the last %d, as the search "
                   "menu shows them under \" More! \"\n",
                   places::kMaxListLength);
  } else {
    for (const Place& place : databasePlaces()) listed.push_back(&place);
  }
  if (options.has("--area"))
    std::erase_if(
        listed, [&](const Place* place) { return !areaMatches(options.value("--area"), *place); });
  // Tested before the output form is chosen: an empty result prints no empty JSON array, only the
  // reason on stderr and status 1.
  if (listed.empty()) {
    std::fprintf(stderr, "biteline: %s\n", nothingListed(options).c_str());
    return kNothingFound;
  }

  if (options.has("--json")) {
    JsonWriter json;
    json.beginArray();
    for (const Place* place : listed) writePlace(json, *place);
    json.endArray();
    return printJson(json);
  }
  // The widths repeat those of placeLine and have to change with them; 42°21'N, for example, fills
  // the seven characters of the latitude column.
  printText(format("%-9s %-26s %-22s %-7s %-7s %3s  %6s %6s  %s\n", "R/A/P", "entry", "area", "lat",
                   "lon", "tz", "tide", "height", "station"));
  for (const Place* place : listed) printText(placeLine(*place));
  return finishOutput();
}

// ---- printers

int runPrinters(std::span<char* const> words) {
  static constexpr OptionDefinition kOptions[] = {{"--json", false}};
  Options options;
  std::string error;
  if (!parseOptions(words, kOptions, &options, &error)) return usageError(error);
  // Strips the blanks that pad the table's names at either end. A name of blanks alone becomes
  // empty: the first step yields an empty view, and std::min turns the "not found" position of the
  // second into 0, where substr would otherwise throw.
  const auto trimmedName = [](int index) {
    std::string_view name = print::printerName(index);
    const std::size_t last = name.find_last_not_of(' ');
    name = last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
    return std::string(name.substr(std::min(name.find_first_not_of(' '), name.size())));
  };
  if (options.has("--json")) {
    JsonWriter json;
    json.beginArray();
    for (int i = 0; i < print::kPrinterCount; ++i) {
      json.beginObject();
      json.member("index", i);
      // The id is shown for information only: findPrinter accepts the index or the name, not this
      // number.
      json.member("id", print::printerIdAt(i));
      json.member("name", platform::cp437ToUtf8(trimmedName(i)));
      json.endObject();
    }
    json.endArray();
    return printJson(json);
  }
  printText(format("%5s %4s  %s\n", "index", "id", "name"));
  for (int i = 0; i < print::kPrinterCount; ++i)
    printText(format("%5d %4d  %s\n", i, print::printerIdAt(i), trimmedName(i).c_str()));
  return finishOutput();
}

// ---- day, month and chart

// Clock times are those of the place's own zone with the daylight-saving time of the zone in
// TZ: a note where TZ has none in a year the state kept it, for a place of the state's zone.
// Each command says it once, before it computes its days.
void noteStandardTimeAllYear(const Place& place, int year) {
  constexpr int kStateZone = 5;
  // All four conditions must hold: the place is in the state's zone, a zone was taken from the
  // environment, the Eastern rule has daylight-saving time in that year, and the zone in use has
  // none. Years in which the state itself kept standard time bring no note, because the times then
  // agree.
  if (place.timeZone != kStateZone || !platform::clock::zoneFromEnvironment() ||
      !platform::clock::usEasternRule(year).observed || platform::clock::daylightSavingInYear(year))
    return;
  const char* zone = std::getenv("TZ");
  // printf's %s must not receive a null pointer, so a missing TZ is replaced by an empty text.
  // Writing to stderr keeps the note out of JSON and CSV output.
  std::fprintf(stderr,
               "biteline: note: TZ=%s has no daylight-saving time in %d, so the clock times are "
               "standard time (5 hours west) all year, an hour behind the state's summer clock; "
               "leave TZ unset for that clock\n",
               platform::printable(zone ? zone : "").c_str(), year);
}

// The place of a day, month or chart command.
bool readPlace(const Options& options, Place* place, std::string* error, bool* usage) {
  *usage = true;
  // Equal flags mean that both options or neither was given; exactly one is required. This is the
  // only failure here that sets usage, which makes the caller add the pointer to the help. A place
  // that is not found is reported without it.
  if (options.has("--place") == options.has("--at")) {
    *error = options.has("--place") ? "give either --place or --at, not both"
                                    : "give the place with --place PLACE or --at LAT,LON[,TZ]";
    return false;
  }
  *usage = false;
  std::string note;
  const bool found = options.has("--place")
                         ? findPlace(options.value("--place"), place, error, &note)
                         : parsePosition(options.value("--at"), place, error);
  // Printed on success too: a name shared by several places still gives a result, and the note
  // tells how to reach the others.
  if (!note.empty()) std::fprintf(stderr, "biteline: %s\n", note.c_str());
  return found;
}

// The place and date of a day or chart command.
bool readPlaceAndDate(const Options& options, Place* place, selection::Date* date,
                      std::string* error, bool* usage) {
  // A missing date is reported only when the place options are in order. Otherwise the test falls
  // through to readPlace, so a command line lacking both is told about the place first.
  if (options.has("--place") != options.has("--at") && !options.has("--date")) {
    *error = "give the date with --date MM-DD";
    *usage = true;
    return false;
  }
  // The date is parsed only after the place was found, so error keeps the first failure. By then
  // readPlace has cleared usage, and a bad date is reported without the help hint.
  if (!readPlace(options, place, error, usage) || !parseDate(options.value("--date"), date, error))
    return false;
  // The date's year is the year of the whole run: the record, the calendar and the chart read it.
  selection::setPredictionYear(date->year);
  return true;
}

// Writes the complete object of one day; runDay prints it alone and runMonth puts one per day into
// an array. Nothing reaches stdout until printJson has checked the finished document.
void writeDayJson(JsonWriter& json, const Place& place, const DayOutlook& outlook) {
  const selection::Date& date = outlook.date;
  const chart::ChartPass& pass = *outlook.pass;
  const std::int64_t start = pass.frame.chartStart;
  json.beginObject();
  json.key("place");
  writePlace(json, place);
  json.member("date", format("%04d-%02d-%02d", date.year, date.month + 1, date.day));
  json.member("chartStart", start);

  json.key("days");
  json.beginArray();
  // The four days run in sequence from the chart's start. Entry 0 is the day before the chosen
  // date and entry 1 the chosen date itself, which is the one the month reports read.
  for (int i = 0; i < 4; ++i) {
    const astro::AstronomyDay& day = pass.days[static_cast<std::size_t>(i)];
    json.beginObject();
    // The date comes from the local clock at the chart's start plus i times 86400 seconds; entry 2
    // is read 172800 seconds after the start.
    json.member("date", isoDate(platform::clock::localTime(start + i * std::int64_t{86400})));
    json.member("sunrise", day.sunrise);
    json.member("sunset", day.sunset);
    json.member("moonrise", day.moonrise);
    json.member("moonset", day.moonset);
    json.member("illuminationPercent", day.illuminationPercent);
    json.member("moonNearness", day.moonNearness);
    json.endObject();
  }
  json.endArray();

  json.key("timeLabels");
  json.beginArray();
  for (int x = 1; x <= chart::kLastColumn; ++x)
    json.string(pass.timeLabels[static_cast<std::size_t>(x - 1)].data());
  json.endArray();

  const bool tide = pass.content == chart::ChartContent::tidePanel;
  json.key("tideHeight");
  // Only a tide pass has heights to show. For other content the member stays but is null, so a
  // reader can tell "no tide" from an empty series.
  if (tide) {
    json.beginArray();
    // tideHeights is indexed by the column itself, unlike timeLabels, so element 0 is skipped and
    // equal positions in the two JSON arrays mean the same column. The heights are written as the
    // pass holds them, without tideHeightPercent; the text and CSV reports apply that factor.
    for (int x = 1; x <= chart::kLastColumn; ++x)
      json.number(pass.tideHeights[static_cast<std::size_t>(x)]);
    json.endArray();
  } else {
    json.null();
  }
  json.key("tideTurns");
  json.beginArray();
  for (const chart::TideTurn& turn : pass.tideTurns) {
    json.beginObject();
    // The column goes along with the time because the chart covers several days and a clock time
    // alone would not say which one.
    json.member("column", turn.column);
    json.member("time", pass.timeLabels[static_cast<std::size_t>(turn.column - 1)].data());
    json.member("kind", turn.high ? "high" : "low");
    json.endObject();
  }
  json.endArray();

  json.key("activityRaw");
  json.beginArray();
  // The type stays float, while the smoothed values below are double, so each series goes to the
  // writer in the precision in which the pass keeps it.
  for (const float score : pass.rawScores) json.number(score);
  json.endArray();
  json.key("activitySmoothed");
  json.beginArray();
  for (const double value : pass.smoothed) json.number(value);
  json.endArray();

  json.key("species");
  json.beginArray();
  for (const chart::RankedSpecies& entry : outlook.species) {
    json.beginObject();
    json.member("name", platform::cp437ToUtf8(entry.name));
    json.member("activity", entry.activity);
    json.endObject();
  }
  json.endArray();

  json.member("rating", outlook.rating.rating);
  json.key("bestPeriods");
  json.beginArray();
  for (const chart::BestPeriod& period : outlook.rating.periods) {
    json.beginObject();
    // These times have two-digit hours, "09:06", whereas the timeLabels array above keeps the
    // chart's own form, "9:06". The column numbers allow matching without comparing texts.
    json.member("start", columnTime(pass, period.start));
    json.member("peak", columnTime(pass, period.peak));
    json.member("end", columnTime(pass, period.end));
    json.member("startColumn", period.start);
    json.member("peakColumn", period.peak);
    json.member("endColumn", period.end);
    json.endObject();
  }
  json.endArray();
  json.endObject();
}

// "Rating 65 of 100" and the best periods, as the day and month reports show them.
std::string periodText(const chart::ChartPass& pass, const chart::BestPeriod& period) {
  // Gives start, end and then the peak in brackets, such as 05:30-08:15 (06:45).
  return columnTime(pass, period.start) + "-" + columnTime(pass, period.end) + " (" +
         columnTime(pass, period.peak) + ")";
}

// The first lines of a day or month report: the place, its position and zone, its tide.
std::string placeHeading(const Place& place) {
  std::string text = place.name() + ", " + place.areaName;
  // A place given by position has no indices that --place would accept, so none are shown.
  if (place.fromDatabase)
    text += format(" (place %d/%d/%d)", place.region, place.area, place.index);
  text += format("\n%sN %sW, time zone %d hours west", degreesText(place.latitude).c_str(),
                 degreesText(place.longitude).c_str(), place.timeZone);
  if (place.coastal)
    text += format("; tide station %d, time difference %s, heights %d%%", place.tideStation,
                   timeDifferenceText(place.tideTimeDifference).c_str(), place.tideHeightPercent);
  return text + "\n";
}

// Collects the whole report as one code page 437 text and converts it once at the end. Converting
// a part earlier would encode its special characters twice.
void printDayReport(const Place& place, const DayOutlook& outlook) {
  const selection::Date& date = outlook.date;
  const chart::ChartPass& pass = *outlook.pass;
  const std::vector<chart::RankedSpecies>& species = outlook.species;
  const std::int64_t start = pass.frame.chartStart;
  std::string text = placeHeading(place);
  const platform::clock::LocalTime first = platform::clock::localTime(start);
  // The start time is printed as column 1, and every later column lies kColumnSeconds further on.
  // The cast to long long matches %lld, as std::int64_t may be a different type.
  text += format(
      "Date %04d-%02d-%02d; the chart runs from %s %s (column 1, %lld s since "
      "1970)\n\n",
      date.year, date.month + 1, date.day, platform::clock::dateText(first).c_str(),
      columnTime(pass, 1).c_str(), static_cast<long long>(start));

  const chart::DayRating& rating = outlook.rating;
  text +=
      format("Rating %d of 100 (the day's highest activity on the chart's scale)\n", rating.rating);
  // Takes the share from the chart's own constant, so the wording follows when that changes; the
  // cast drops any fraction of a percent.
  text += format("Best periods, start-end (peak), at %d%% of that or more: ",
                 static_cast<int>(chart::kBestShare * 100));
  if (rating.periods.empty()) text += "none";
  for (std::size_t i = 0; i < rating.periods.size(); ++i)
    text += (i ? ", " : "") + periodText(pass, rating.periods[i]);
  text += "\n\n";

  text += "Day              Sunrise  Sunset  Moonrise  Moonset  Illuminated  Nearness\n";
  for (int i = 0; i < 4; ++i) {
    const astro::AstronomyDay& day = pass.days[static_cast<std::size_t>(i)];
    const platform::clock::LocalTime local = platform::clock::localTime(start + i * 86400LL);
    text +=
        format("%s %-4s %7s %7s %9s %8s %11.1f%% %9.3f\n", isoDate(local).c_str(),
               platform::clock::dateText(local).substr(0, 3).c_str(),
               eventTime(day.sunrise, true).c_str(), eventTime(day.sunset, false).c_str(),
               eventTime(day.moonrise, true).c_str(), eventTime(day.moonset, false).c_str(),
               static_cast<double>(day.illuminationPercent), static_cast<double>(day.moonNearness));
  }

  // The heading and table appear only for tide content; an inland place gets a plain sentence, so
  // a missing table is not mistaken for a lack of results.
  if (pass.content == chart::ChartContent::tidePanel) {
    text +=
        "\nHigh and low waters (height in feet at this place)\nColumn  Day         Time   "
        "Water  Height\n";
    for (const chart::TideTurn& turn : pass.tideTurns) {
      const auto column = static_cast<std::size_t>(turn.column);
      // Column 1 stands at the chart's start, hence the subtraction: column 3 is two steps of
      // kColumnSeconds later.
      const platform::clock::LocalTime local = platform::clock::localTime(
          start + (turn.column - 1) * std::int64_t{chart::kColumnSeconds});
      // Scales the pass's height to the place: 9.5 feet at 80 percent becomes 7.60. chosenDayTides
      // uses the same formula, and the two have to stay alike for the day and month reports to
      // agree.
      const double feet = pass.tideHeights[column] * place.tideHeightPercent / 100.0;
      text += format("%6d  %s  %5s  %-5s  %+6.2f\n", turn.column,
                     platform::clock::dateText(local).c_str(),
                     columnTime(pass, turn.column).c_str(), turn.high ? "high" : "low", feet);
    }
  } else {
    text += "\nNo tide: an inland place.\n";
  }

  // The title goes by place.coastal while the entries arrive ranked in outlook.species, so both
  // have to refer to the same list.
  text += place.coastal ? "\nSpecies (saltwater list, the chart's panel after T)\n"
                        : "\nSpecies (freshwater list)\n";
  for (std::size_t i = 0; i < species.size(); ++i)
    text += format("%2zu. %-18s %3d\n", i + 1, species[i].name, species[i].activity);
  printText(text);
}

int runDay(std::span<char* const> words) {
  static constexpr OptionDefinition kOptions[] = {
      {"--place", true}, {"--at", true}, {"--date", true}, {"--json", false}};
  Options options;
  std::string error;
  if (!parseOptions(words, kOptions, &options, &error)) return usageError(error);
  Place place;
  selection::Date date;
  bool usage = false;
  if (!readPlaceAndDate(options, &place, &date, &error, &usage)) return usageError(error, usage);

  // Has to follow readPlaceAndDate, because the condition depends on the place's zone and the
  // date's year. It stands outside computeDay so that a command says it once.
  noteStandardTimeAllYear(place, date.year);
  const DayOutlook outlook = computeDay(place, date);
  if (options.has("--json")) {
    JsonWriter json;
    writeDayJson(json, place, outlook);
    return printJson(json);
  }
  printDayReport(place, outlook);
  return finishOutput();
}

std::string weekdayText(const selection::Date& date) {
  static constexpr const char* kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // The table starts with Sunday, so selection::weekday has to return 0 for Sunday up to 6 for
  // Saturday.
  return kWeekdays[selection::weekday(date)];
}

// The high and low waters of the pass's chosen date, with their heights in the place's feet.
struct DayTide {
  int column;
  bool high;
  double feet;
};
// Reduces the turns of the several-day chart to one day, so that consecutive month lines do not
// repeat the same water.
std::vector<DayTide> chosenDayTides(const Place& place, const chart::ChartPass& pass) {
  std::vector<DayTide> tides;
  for (const chart::TideTurn& turn : pass.tideTurns) {
    const auto column = static_cast<std::size_t>(turn.column);
    // dayIndex 1 marks the chosen date. The columns array is indexed by the column number itself,
    // without subtracting 1.
    if (pass.columns[column].dayIndex != 1) continue;
    tides.push_back(
        {turn.column, turn.high, pass.tideHeights[column] * place.tideHeightPercent / 100.0});
  }
  return tides;
}

void printMonthReport(const Place& place, const std::vector<DayOutlook>& days) {
  // Needs at least one day: front() on an empty vector is undefined.
  const selection::Date& first = days.front().date;
  std::string text = placeHeading(place);
  text += format("%s %d: each day's rating (0 to 100) and best periods, start-end (peak)\n\n",
                 selection::monthNames[static_cast<std::size_t>(first.month)], first.year);
  // The longest usual entry, "high 09:06 +10.5", has 16 characters, and one blank makes 17. Four
  // slots give a field of 68 characters. Padding never cuts, so a fifth water pushes that line's
  // best periods to the right instead of being lost.
  constexpr int kTideSlots = 4, kTideSlot = 17;  // four high and low waters a day, mostly
  text += "Date       Day  Rating  Sunrise  Sunset  Moonrise  Moonset  Illuminated  ";
  if (place.coastal) text += format("%-*s", kTideSlots * kTideSlot, "High and low waters (feet)");
  text += "Best periods\n";
  for (const DayOutlook& day : days) {
    const chart::ChartPass& pass = *day.pass;
    // Entry 1 is the chosen date; entry 0 would show the previous day's sun and moon on this line.
    const astro::AstronomyDay& chosen = pass.days[1];
    text +=
        format("%04d-%02d-%02d %-4s %6d  %7s %7s %9s %8s %11.1f%%  ", day.date.year,
               day.date.month + 1, day.date.day, weekdayText(day.date).c_str(), day.rating.rating,
               eventTime(chosen.sunrise, true).c_str(), eventTime(chosen.sunset, false).c_str(),
               eventTime(chosen.moonrise, true).c_str(), eventTime(chosen.moonset, false).c_str(),
               static_cast<double>(chosen.illuminationPercent));
    if (place.coastal) {
      std::string waters;
      for (const DayTide& tide : chosenDayTides(place, pass)) {
        // "low " carries a trailing blank so that the times of low and high waters line up.
        const std::string water = format("%s %s %+.1f", tide.high ? "high" : "low ",
                                         columnTime(pass, tide.column).c_str(), tide.feet);
        waters += format("%-*s", kTideSlot, water.c_str());
      }
      // Padded to the full field even on days with fewer waters, so the best periods start in the
      // same column.
      text += format("%-*s", kTideSlots * kTideSlot, waters.c_str());
    }
    for (std::size_t i = 0; i < day.rating.periods.size(); ++i)
      text += (i ? ", " : "") + periodText(pass, day.rating.periods[i]);
    text += "\n";
  }
  printText(text);
}

// One line per day; the lists within a field are separated by blanks (periods) and semicolons
// (waters), and an event that does not happen is an empty field.
void printMonthCsv(const Place& place, const std::vector<DayOutlook>& days) {
  // The marker of eventTime is the only one of its results with a dash, so finding one means no
  // event, and the field is left empty.
  const auto csvTime = [](double hours, bool rise) {
    const std::string text = eventTime(hours, rise);
    return text.find('-') == std::string::npos ? text : std::string();
  };
  std::string text =
      "date,weekday,rating,bestPeriods,sunrise,sunset,moonrise,moonset,illuminationPercent,"
      "moonNearness";
  // The tides column exists for coastal places only, here and in each row below; both tests must
  // stay the same or the header and rows differ in length.
  text += place.coastal ? ",tides\n" : "\n";
  for (const DayOutlook& day : days) {
    const chart::ChartPass& pass = *day.pass;
    const astro::AstronomyDay& chosen = pass.days[1];
    std::string periods;
    // The order is start-peak-end, unlike the text report, so that no brackets are needed:
    // 05:30-06:45-08:15. Periods are joined by a blank because a comma would begin a new field.
    for (const chart::BestPeriod& period : day.rating.periods)
      periods += (periods.empty() ? "" : " ") + columnTime(pass, period.start) + "-" +
                 columnTime(pass, period.peak) + "-" + columnTime(pass, period.end);
    text += format(
        "%04d-%02d-%02d,%s,%d,%s,%s,%s,%s,%s,%.1f,%.3f", day.date.year, day.date.month + 1,
        day.date.day, weekdayText(day.date).c_str(), day.rating.rating, periods.c_str(),
        csvTime(chosen.sunrise, true).c_str(), csvTime(chosen.sunset, false).c_str(),
        csvTime(chosen.moonrise, true).c_str(), csvTime(chosen.moonset, false).c_str(),
        static_cast<double>(chosen.illuminationPercent), static_cast<double>(chosen.moonNearness));
    if (place.coastal) {
      std::string waters;
      // Joins the waters as "high 09:06 9.50;low 15:20 0.40", with no separator in front of the
      // first.
      for (const DayTide& tide : chosenDayTides(place, pass))
        waters += format("%s%s %s %.2f", waters.empty() ? "" : ";", tide.high ? "high" : "low",
                         columnTime(pass, tide.column).c_str(), tide.feet);
      text += "," + waters;
    }
    text += "\n";
  }
  printText(text);
}

int runMonth(std::span<char* const> words) {
  static constexpr OptionDefinition kOptions[] = {
      {"--place", true}, {"--at", true}, {"--date", true}, {"--json", false}, {"--csv", false}};
  Options options;
  std::string error;
  if (!parseOptions(words, kOptions, &options, &error)) return usageError(error);
  // Checked before the place is looked up, as the conflict is plain from the options alone.
  if (options.has("--json") && options.has("--csv"))
    return usageError("give either --json or --csv, not both");
  Place place;
  selection::Date month;
  bool usage = false;
  if (!readPlace(options, &place, &error, &usage)) return usageError(error, usage);
  // Comes after readPlace, so a problem with the place is reported before a missing month, in the
  // same order as for a single day.
  if (!options.has("--date")) return usageError("give the month with --date YYYY-MM or MM");
  if (!parseMonth(options.value("--date"), &month, &error)) return usageError(error, false);
  selection::setPredictionYear(month.year);  // the year of the whole run, as for a day

  noteStandardTimeAllYear(place, month.year);
  // The prediction year has to be set by now; the month's days are computed with it.
  const std::vector<DayOutlook> days = computeMonth(place, month.year, month.month);
  if (options.has("--json")) {
    JsonWriter json;
    json.beginArray();
    // The month is one document: a single value that is not finite in any day makes printJson
    // write nothing at all.
    for (const DayOutlook& day : days) writeDayJson(json, place, day);
    json.endArray();
    return printJson(json);
  }
  if (options.has("--csv"))
    printMonthCsv(place, days);
  else
    printMonthReport(place, days);
  return finishOutput();
}

// Leaves the panel empty when the option is missing, which lets the drawing choose its default.
// The place must be known already, because it decides what is allowed: tide only for coastal
// places, plain only for inland ones, while species takes the list that fits the place.
bool readPanel(const Options& options, const Place& place,
               std::optional<chart::ChartContent>* panel, std::string* error) {
  if (!options.has("--panel")) return true;
  const std::string& name = options.value("--panel");
  if (name == "tide") {
    if (!place.coastal) {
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

// What a chart or print command draws: the graphics mode, the place and date, the panel.
struct ChartInput {
  std::string mode = "vga";
  Place place;
  selection::Date date;
  // Empty means that no --panel was given, which is different from any of the named panels.
  std::optional<chart::ChartContent> panel;
};

// Reads the chart's options; 0, or the status of the usage error it reported.
int readChartInput(const Options& options, ChartInput* input) {
  // The mode is checked first because it depends on nothing else, so a mistyped one is reported
  // without a place lookup.
  if (options.has("--mode")) input->mode = options.value("--mode");
  if (!knownGraphicsMode(input->mode))
    return usageError(
        "unknown graphics mode '" + platform::printable(input->mode) + "'; choose vga, ega or cga",
        false);
  std::string error;
  bool usage = false;
  if (!readPlaceAndDate(options, &input->place, &input->date, &error, &usage))
    return usageError(error, usage);
  // Needs the place that the step above has read, since the panels offered differ between coastal
  // and inland places.
  if (!readPanel(options, input->place, &input->panel, &error)) return usageError(error, false);
  return 0;
}

int runChart(std::span<char* const> words) {
  static constexpr OptionDefinition kOptions[] = {
      {"--place", true}, {"--at", true},  {"--date", true}, {"--panel", true},
      {"--mode", true},  {"--png", true}, {"--raw", false}};
  Options options;
  std::string error;
  if (!parseOptions(words, kOptions, &options, &error)) return usageError(error);
  // Checked before any chart work, so a forgotten file name costs no computation.
  if (!options.has("--png")) return usageError("give the picture's file with --png FILE");
  ChartInput input;
  // Any status other than 0 has already been reported on stderr and only needs passing on.
  if (const int status = readChartInput(options, &input)) return status;

  noteStandardTimeAllYear(input.place, input.date.year);
  // Draws on the running graphics mode and returns an empty result on failure, with the reason in
  // error. The picture itself is not in pass; it stays on the graphics screen for the next step.
  const auto pass =
      drawOffscreenChart(selectionFor(input.place, input.date), input.mode, input.panel, &error);
  if (!pass) return internalError(error);
  // The picture is written while the graphics mode is still open. The outcome is kept in a
  // variable so that closeGraph runs even when writing failed.
  const bool written = writeChartPng(options.value("--png"), options.has("--raw"), &error);
  platform::graphics::closeGraph();
  if (!written) return usageError(error, false);
  return 0;
}

// ---- print

// The printer a --printer value names: an index 0 to 123, or a name ignoring case and the
// padding blanks.
bool findPrinter(const std::string& text, int* index, std::string* error) {
  // The limit of three digits keeps std::stoi far from overflow. A number such as 999 reaches the
  // range message below, while 1000 is looked up as a name and reported as unknown.
  if (!text.empty() && text.size() <= 3 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    *index = std::stoi(text);
    if (*index < print::kPrinterCount) return true;
    *error = "there is no printer " + text + "; the printers are 0 to " +
             std::to_string(print::kPrinterCount - 1) + " (see biteline printers)";
    return false;
  }
  const auto lower = [](std::string_view name) {
    std::string folded;
    // Folds only the letters A to Z, independent of the locale; code page 437 characters above 127
    // have to match exactly.
    for (const char c : name) folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return folded;
  };
  for (int i = 0; i < print::kPrinterCount; ++i) {
    std::string_view name = print::printerName(i);
    // For a name of blanks alone find_last_not_of returns npos, and adding 1 wraps it to 0, which
    // gives an empty name.
    name = name.substr(0, name.find_last_not_of(' ') + 1);
    // The first match in index order wins if two printers share a name; the later one can still be
    // reached by its index.
    if (lower(name) == lower(text)) {
      *index = i;
      return true;
    }
  }
  *error = "unknown printer '" + platform::printable(text) + "' (see biteline printers)";
  return false;
}

int runPrint(std::span<char* const> words) {
  static constexpr OptionDefinition kOptions[] = {
      {"--place", true}, {"--at", true},   {"--date", true}, {"--printer", true},
      {"--panel", true}, {"--mode", true}, {"--port", true}, {"--output", true}};
  Options options;
  std::string error;
  if (!parseOptions(words, kOptions, &options, &error)) return usageError(error);
  if (!options.has("--printer")) return usageError("give the printer with --printer N|NAME");
  // Equal flags mean both or neither; the printout needs exactly one destination.
  if (options.has("--port") == options.has("--output"))
    return usageError(options.has("--port") ? "give either --port or --output, not both"
                                            : "give the printout's way with --port or --output");
  // One string carries either a port name or a file path to printChartScreen, so the two kinds
  // must not be confused: --output LPT1 becomes ./LPT1, which is no longer a port name but names
  // the same file.
  std::string target;
  if (options.has("--port")) {
    target = options.value("--port");
    // Ports are accepted in either case: lpt1 is turned into LPT1 before settingName looks it up,
    // and an empty answer means that there is no such port.
    for (char& c : target) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (platform::printer::settingName(target).empty())
      return usageError("unknown port '" + platform::printable(options.value("--port")) +
                            "'; choose LPT1 to LPT3 or COM1 to COM4",
                        false);
  } else {
    target = options.value("--output");
    if (target.empty()) return usageError("give the file with --output FILE", false);
    // A file named like a port stays a file.
    if (!platform::printer::settingName(target).empty()) target = "./" + target;
  }
  int printerIndex = 0;
  if (!findPrinter(options.value("--printer"), &printerIndex, &error))
    return usageError(error, false);
  ChartInput input;
  if (const int status = readChartInput(options, &input)) return status;
  noteStandardTimeAllYear(input.place, input.date.year);

  // As P does: the port is checked before anything is sent.
  if (options.has("--port")) {
    // An empty text means that the port is ready. Asking before the chart is drawn also spares the
    // computation when the printer cannot take it.
    const std::string problem = print::printerProblem(target);
    if (!problem.empty()) return usageError(target + ": " + problem, false);
  }
  const auto pass =
      drawOffscreenChart(selectionFor(input.place, input.date), input.mode, input.panel, &error);
  if (!pass) return internalError(error);
  // Reads the pixels from the framebuffer, so it has to run before closeGraph; the result is
  // examined afterwards, so the graphics mode is closed after a failed printout too.
  const print::PrintResult printed =
      print::printChartScreen(platform::video::framebuffer(), printerIndex, target);
  platform::graphics::closeGraph();
  if (!printed.ok()) return usageError("printing failed: " + printed.reason, false);
  return 0;
}

constexpr std::string_view kYearOption = "--year";

}  // namespace

// Help anywhere on the line goes to run, even after --year. Otherwise only the first word counts:
// --year and --year=1996 start the interactive program, while --yearly fails the test for the
// equals sign and ends in run as an unknown option. The length is compared first, so the character
// after the name is read only if there is one.
bool startsInteractiveProgram(int argc, char** argv) {
  if (argc < 2) return true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return false;
  }
  const std::string_view first = argv[1];
  return first.substr(0, kYearOption.size()) == kYearOption &&
         (first.size() == kYearOption.size() || first[kYearOption.size()] == '=');
}

int applyInteractiveSettings(int argc, char** argv) {
  // With an argc of 0 the subtraction would give a huge length, so the count is forced to 0.
  const std::span<char* const> words(argv + 1, static_cast<std::size_t>(argc > 1 ? argc - 1 : 0));
  static constexpr OptionDefinition kOptions[] = {{"--year", true}};
  Options options;
  std::string error;
  if (!parseOptions(words, kOptions, &options, &error)) return usageError(error);
  // Without the option the prediction year stays untouched. A return of 0 means that the program
  // may start; any other value is the exit status of an error already reported.
  if (options.has("--year")) {
    int year = 0;
    if (!parseYear(options.value("--year"), &year, &error)) return usageError(error, false);
    selection::setPredictionYear(year);
  }
  return 0;
}

int run(int argc, char** argv) {
  const std::span<char* const> words(argv + 1, static_cast<std::size_t>(argc > 1 ? argc - 1 : 0));
  if (words.empty()) return usageError("no command");
  // Looks at every word before any command runs, so help wins over mistakes elsewhere on the line.
  // A -h meant as an option's value also counts as a request for help.
  for (const char* word : words) {
    if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0) {
      std::fputs(kHelp, stdout);
      return finishOutput();
    }
  }
  const std::string_view command = words[0];
  // The command functions receive only the words after the command name.
  const std::span<char* const> rest = words.subspan(1);
  if (command == "--version") {
    if (!rest.empty()) return usageError("--version takes no arguments");
    std::puts("biteline " BITELINE_VERSION);
    return finishOutput();
  }
  if (command == "places") return runPlaces(rest);
  if (command == "printers") return runPrinters(rest);
  if (command == "day") return runDay(rest);
  if (command == "chart") return runChart(rest);
  if (command == "print") return runPrint(rest);
  if (command == "month") return runMonth(rest);
  // Decides just the wording of the message. substr on an empty word is allowed and gives an empty
  // text, so an empty argument is reported as an unknown command.
  if (command.substr(0, 1) == "-")
    return usageError("unknown option '" + platform::printable(command) + "'");
  return usageError("unknown command '" + platform::printable(command) + "'");
}

}  // namespace cli
