/*
 * Turns a request's method and target into an HTTP response. The path picks a route, the query is
 * split and checked, and the parameters are read into a Subject by the command line's own readers.
 * The order place, date, options is fixed, because the date depends on the place's zone and the
 * tide station on both. The Subject gives a canonical cache key; on a miss the route's function
 * computes the day records or chart and a 200 answer is kept. Requests run side by side in the
 * server's pool, so the cache, the chart drawing and the clock reading each have a mutex.
 */
#include "cli/web_service.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>

#include "cli/best_ranking.h"
#include "cli/command_support.h"
#include "cli/dates.h"
#include "cli/day_outlook.h"
#include "cli/day_record.h"
#include "cli/day_writers.h"
#include "cli/ics.h"
#include "cli/json.h"
#include "cli/offscreen_chart.h"
#include "cli/text_format.h"
#include "cli/web_page.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/printable.h"

namespace cli {

namespace {

using platform::http::Response;
using Parameters = std::map<std::string, std::string, std::less<>>;

// Counted in bytes after percent-decoding, so %C3%A9 counts as two. The refusal line in parseQuery
// spells the number out, so the two must change together.
constexpr std::size_t kLongestValue = 200;

// The numeric value goes into the cache key, so each kind of answer needs its own enumerator: the
// three month forms would otherwise share one entry.
enum class Route { page, chart, dayJson, daysJson, bestJson, monthJson, monthCsv, monthIcs };

struct RouteEntry {
  const char* path;
  Route route;
};
// Paths are matched whole and by case, so "/day.json/" gets a 404. A new route also needs its case
// in answer and, if it takes more than the common parameters, a line in takes.
constexpr RouteEntry kRoutes[] = {
    {"/", Route::page},
    {"/chart.png", Route::chart},
    {"/day.json", Route::dayJson},
    {"/days.json", Route::daysJson},
    {"/best.json", Route::bestJson},
    {"/month.json", Route::monthJson},
    {"/month.csv", Route::monthCsv},
    {"/month.ics", Route::monthIcs},
};

// Month routes read the date as a month rather than a day; keyOf and answer must both ask this, or
// the key would stand for another date than the answer.
bool isMonth(Route route) {
  return route == Route::monthJson || route == Route::monthCsv || route == Route::monthIcs;
}

Response text(int status, const std::string& line) {
  return {status, "text/plain; charset=utf-8", line + "\n", {}};
}

Response badParameter(const std::string& line) { return text(400, line); }

// The parameters a route takes.
bool takes(Route route, std::string_view name) {
  // These five are common to all routes. A name refused here is answered with a 400 instead of
  // being ignored, so a misspelt parameter does not quietly give the default.
  if (name == "place" || name == "at" || name == "date" || name == "year" || name == "tides")
    return true;
  if (route == Route::bestJson && (name == "top" || name == "species")) return true;
  return (route == Route::page || route == Route::daysJson || route == Route::bestJson) &&
         name == "days";
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int length = 0;
    std::uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      length = 2, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, code = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused before its continuation bytes are read.
    if (i + static_cast<std::size_t>(length) > s.size()) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    // The least code point that needs each length, indexed by length. C3 A9 gives 3 << 6 | 0x29 =
    // 0xE9, at least 0x80, and passes; C0 AF gives 0x2F, below 0x80, and is refused as overlong.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

// Percent-decoding of a query's name or value, '+' a space.
bool decode(std::string_view in, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '+') {
      *out += ' ';
    } else if (in[i] == '%') {
      // Both digits must lie within the text: for "%2" i + 2 is 2, the size, and the decoding
      // fails. "%2F" gives 2 * 16 + 15 = 47, a slash.
      if (i + 2 >= in.size()) return false;
      const int high = hexDigit(in[i + 1]), low = hexDigit(in[i + 2]);
      if (high < 0 || low < 0) return false;
      *out += static_cast<char>(high * 16 + low);
      // Skips the two digits; the loop's own step passes the percent sign.
      i += 2;
    } else {
      *out += in[i];
    }
  }
  return true;
}

bool hasControl(std::string_view s) {
  // The cast matters where char is signed: bytes of 0x80 and above would be negative there, and
  // all non-ASCII text would count as control characters.
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// What the request is about, checked.
struct Subject {
  Place place;
  std::string placeKey;  // the place's canonical form, for the cache
  std::string ownName;   // the own place's name when the position is one
  calendar::Date date;
  int days = 7;
  int top = 0;          // best.json: how many of the days; 0 for all
  std::string species;  // best.json: the species ranked by, as the request names it
  TideChoice tide;      // the tide model and, in the station model, the place's station
};

// A database entry becomes "3/0/12", a form that place= also takes, so links and the page's
// rewritten parameter use it. A position starts with "@", which keeps the two kinds of key apart,
// and uses the packed values, so different spellings of one position share a key.
std::string placeKeyOf(const Place& place) {
  if (place.fromDatabase) return format("%d/%d/%d", place.region, place.area, place.index);
  return format("@%d,%d,%d", place.latitude.packed, place.longitude.packed, place.timeZone);
}

std::string isoDate(const calendar::Date& date) {
  // Months are stored from 0, so {2024, 1, 29} is written 2024-02-29.
  return format("%04d-%02d-%02d", date.year, date.month + 1, date.day);
}

// The options of the command line for the request's parameters, so that the command line's
// readers take them as they take a command's words.
Options commandOptions(const Parameters& parameters) {
  // Just the place and date words go this way; tides, days, top and species are read by
  // readWebOptions.
  Options options;
  for (const auto& [name, option] : {std::pair{"place", "--place"}, std::pair{"at", "--at"},
                                     std::pair{"date", "--date"}, std::pair{"year", "--year"}})
    if (const auto it = parameters.find(name); it != parameters.end())
      options.given.emplace(option, it->second);
  return options;
}

// The place of the parameters (or the profile's), as the commands read it; false with the 400
// line.
bool readWebPlace(const WebSetting& setting, const Parameters& parameters, Subject* subject,
                  std::string* error) {
  // Presence is what counts, not content: an empty place beside an at is refused as well.
  const bool named = parameters.count("place") != 0, at = parameters.count("at") != 0;
  if (named && at) {
    *error = "place, at: give either place or at, not both";
    return false;
  }
  std::string why;
  bool usage = false;
  std::vector<std::string> notes;
  if (!readPlace(commandOptions(parameters), &subject->place, &why, &usage, &notes)) {
    *error = std::string(at ? "at: " : "place: ") + why;
    return false;
  }
  subject->placeKey = placeKeyOf(subject->place);
  // Own places are matched by canonical key, not by text, so a position typed with other digits
  // still gets the name if it packs to the same values. The first match wins, and an own position
  // that does not parse is passed over.
  if (!subject->place.fromDatabase)
    for (const OwnPlace& own : setting.own) {
      Place known;
      if (parsePosition(own.position, &known, &why) && placeKeyOf(known) == subject->placeKey) {
        subject->ownName = own.name;
        break;
      }
    }
  return true;
}

// The day (or month) of the parameters as the commands read --date and --year: the words that
// count from today in the place's zone; none, today.
bool readWebDate(const Parameters& parameters, bool month, Subject* subject, std::string* error) {
  const Options options = commandOptions(parameters);
  DateContext context;
  std::string why;
  // Today comes from the clock, whose zone is read by one request at a time.
  static std::mutex clock;
  // Held just while the context is read; the words are then worked out from that context without
  // the lock. The early return releases it too.
  std::unique_lock<std::mutex> reading(clock);
  if (!readDateContext(options, subject->place, &context, &why)) {
    *error = std::string(options.has("--year") ? "year: " : "date: ") + why;
    return false;
  }
  reading.unlock();
  if (!options.has("--date")) {
    subject->date = dayWithoutWords(context);
    // With no date given, day 1 makes requests sent on different days of one month come to the
    // same cache key.
    if (month) subject->date.day = 1;
  } else if (!(month ? monthFromWords(options.value("--date"), context, &subject->date, &why)
                     : dayFromWords(options.value("--date"), context, &subject->date, &why))) {
    *error = "date: " + why;
    return false;
  }
  return true;
}

// Needs the subject's place and date already set, because the station is chosen from them. An
// absent parameter leaves the Subject's default, while an empty tides= is neither model name and
// is refused.
bool readWebOptions(const Parameters& parameters, Subject* subject, std::string* error) {
  if (const auto tides = parameters.find("tides"); tides != parameters.end()) {
    if (tides->second == "noaa") {
      subject->tide.model = chart::TideModel::noaa;
      subject->tide.station =
          chart::stationChoiceFor(selectionFor(subject->place, subject->date), subject->tide.model);
    } else if (tides->second != "classic") {
      *error = "tides: unknown tide model '" + platform::printable(tides->second) +
               "'; choose classic or noaa";
      return false;
    }
  }
  if (const auto days = parameters.find("days"); days != parameters.end()) {
    std::string why;
    if (!readCount("--days", days->second, kMostDays, &subject->days, &why)) {
      *error = "days: " + why;
      return false;
    }
  }
  if (const auto top = parameters.find("top"); top != parameters.end()) {
    std::string why;
    if (!readCount("--top", top->second, kMostDays, &subject->top, &why)) {
      *error = "top: " + why;
      return false;
    }
  }
  if (const auto species = parameters.find("species"); species != parameters.end())
    subject->species = species->second;
  return true;
}

// The date `days` after `date` (negative: before).
calendar::Date addDays(const calendar::Date& date, int days) {
  // Going through a day number carries over month ends and leap days: two days after 2024-02-28 is
  // 2024-03-01.
  return calendar::dateFromDaysSince1970(calendar::daysSince1970(date) + days);
}

Response jsonResponse(const JsonWriter& json) {
  // JSON has no way to write NaN or infinity, so such a result becomes a 500 instead of a body
  // that parsers would reject.
  if (!json.allFinite()) return text(500, "a computed value is not a finite number");
  return {200, "application/json", std::string(json.text()) + "\n", {}};
}

Response dayJson(const Subject& subject) {
  const DayRecord day =
      dayRecord(subject.place, computeDay(subject.place, subject.date, subject.tide));
  JsonWriter json;
  writeDayJson(json, subject.place, day);
  return jsonResponse(json);
}

// `days` consecutive days from the date, as `days --json` writes them.
Response daysJson(const Subject& subject) {
  std::vector<calendar::Date> dates;
  for (int i = 0; i < subject.days; ++i) dates.push_back(addDays(subject.date, i));
  // The 1 is the thread count, as in month and pageDays.
  const std::vector<DayRecord> days = dayRecords(subject.place, dates, 1, subject.tide);
  JsonWriter json;
  json.beginArray();
  for (const DayRecord& day : days) writeDayJson(json, subject.place, day);
  json.endArray();
  return jsonResponse(json);
}

// The days ranked, as `best --json` writes them.
Response bestJson(const Subject& subject) {
  std::vector<calendar::Date> dates;
  for (int i = 0; i < subject.days; ++i) dates.push_back(addDays(subject.date, i));
  const std::vector<DayRecord> days = dayRecords(subject.place, dates, 1, subject.tide);
  // The species name can be checked only once the days are computed, because findSpecies looks it
  // up in a day's record. The first word of its message is cut off and the parameter's name put in
  // its place; if there were no space, npos + 1 wraps to 0 and the whole message stays.
  std::string species, why;
  if (!subject.species.empty() && !findSpecies(days.front(), subject.species, &species, &why))
    return badParameter("species: " + why.substr(why.find(' ') + 1));
  JsonWriter json;
  json.beginArray();
  // A top of 0 stands for all the days asked for. The entry is passed along with its day so that
  // the ranking is written with the record.
  for (const RankedDay& entry :
       rankDays(days, species, subject.top == 0 ? subject.days : subject.top))
    writeDayJson(json, subject.place, *entry.day, &entry);
  json.endArray();
  return jsonResponse(json);
}

enum class MonthForm { json, csv, ics };

Response month(const Subject& subject, MonthForm form) {
  std::vector<calendar::Date> dates;
  // Days count from 1 although months count from 0. Whatever day the subject holds, the whole
  // month is computed.
  for (int d = 1; d <= calendar::monthLength(subject.date.year, subject.date.month); ++d)
    dates.push_back({subject.date.year, subject.date.month, d});
  // One thread: the server's pool is where requests run side by side.
  const std::vector<DayRecord> days = dayRecords(subject.place, dates, 1, subject.tide);
  if (form == MonthForm::csv)
    return {200, "text/csv; charset=utf-8", utf8Text(monthCsv(subject.place, days)), {}};
  if (form == MonthForm::ics) {
    // These pointers refer into days, which must stay unchanged until the calendar text is built.
    std::vector<const DayRecord*> all;
    for (const DayRecord& day : days) all.push_back(&day);
    return {200, "text/calendar; charset=utf-8", icsCalendar(subject.place, all, false), {}};
  }
  JsonWriter json;
  json.beginArray();
  for (const DayRecord& day : days) writeDayJson(json, subject.place, day);
  json.endArray();
  return jsonResponse(json);
}

Response chartPicture(WebService& service, const Subject& subject) {
  // Drawing, encoding and closing work on the one graphics state, so the lock covers all three;
  // letting go sooner would let another request draw over this picture.
  const std::lock_guard<std::mutex> one(service.chartMutex);
  std::string error;
  const auto pass =
      drawOffscreenChart(selectionFor(subject.place, subject.date), "vga", std::nullopt,
                         subject.tide.model, subject.tide.station, &error);
  if (!pass) return text(500, error);
  std::vector<std::uint8_t> png;
  const bool encoded = chartPng(false, &png, &error);
  // Closed before the result is looked at, so that a failed encoding does not leave the graphics
  // open for the next chart.
  platform::graphics::closeGraph();
  if (!encoded) return text(500, error);
  return {200, "image/png", std::string(png.begin(), png.end()), {}};
}

bool inRange(const calendar::Date& date) { return calendar::isPredictedYear(date.year); }

// The page's days: the date and those after it, within the years predicted.
std::vector<DayRecord> pageDays(const Subject& subject) {
  std::vector<calendar::Date> dates;
  for (int i = 0; i < subject.days; ++i) {
    const calendar::Date date = addDays(subject.date, i);
    // The dates run forward, so the first one outside ends the list: 7 days from 30 December of
    // the last predicted year give two records.
    if (!inRange(date)) break;
    dates.push_back(date);
  }
  // One thread: the server's pool is where requests run side by side.
  return dayRecords(subject.place, dates, 1, subject.tide);
}

// The query starts with "?", so it can follow a path or stand alone as a link to the page. For
// entry 3/0/12 it begins ?place=3%2F0%2F12&date=, which decodes to the digits and slashes that
// keyOf accepts. The longitude is written with the opposite sign to the stored one, as the at
// parameter has it. The days parameter is left out; /chart.png would refuse it.
std::string linkQuery(const Subject& subject, const calendar::Date& date) {
  return "?" + std::string(subject.place.fromDatabase ? "place=" : "at=") +
         percentEncoded(subject.place.fromDatabase
                            ? subject.placeKey
                            : format("%.4f,%.4f,%d", subject.place.latitude.decimalDegrees(),
                                     -subject.place.longitude.decimalDegrees(),
                                     subject.place.timeZone)) +
         "&date=" + isoDate(date) +
         (subject.tide.model == chart::TideModel::noaa ? "&tides=noaa" : "");
}

// What every page needs, errors and searches included: the own places and a date for the form,
// today until a request's date replaces it.
PageView pageFrame(const WebService& service) {
  PageView view;
  view.own = service.setting.own;
  view.date = service.setting.today();
  return view;
}

Response pageResponse(int status, const PageView& view) {
  return {status, "text/html; charset=utf-8", pageHtml(view), {}};
}

// "NAME, AREA" as the page's field and its search list name a database entry.
bool findNameInArea(std::string_view text, Place* out) {
  // Database text is CP437 and the request is UTF-8, so the entry is converted before comparing.
  // Headings are not places and are skipped. Without a match out is left alone.
  for (const Place& place : databasePlaces())
    if (!place.heading &&
        equalIgnoringCase(platform::cp437ToUtf8(place.name() + ", " + place.areaName),
                          trimmed(text))) {
      *out = place;
      return true;
    }
  return false;
}

// The page for a place text that names no place: what sounds like it or contains it, and the
// own places whose names contain it.
PageView searchPage(const WebService& service, const std::string& query) {
  // The choices list own places first, then the search's matches, then names that merely contain
  // the text. Links give the index form or the position, so following one does not lead to another
  // search.
  PageView view = pageFrame(service);
  view.placeField = query;
  std::vector<const Place*> found = searchPlaces(query, false).places;
  for (const Place& place : databasePlaces())
    if (!place.heading && containsIgnoringCase(platform::cp437ToUtf8(place.name()), query) &&
        std::find(found.begin(), found.end(), &place) == found.end())
      found.push_back(&place);
  for (const OwnPlace& own : service.setting.own)
    if (containsIgnoringCase(own.name, query))
      view.choices.push_back({own.name + " (your place)", "?at=" + percentEncoded(own.position)});
  for (const Place* place : found) {
    if (place->heading) continue;
    view.choices.push_back(
        {platform::cp437ToUtf8(place->name() + ", " + place->areaName),
         "?place=" + percentEncoded(format("%d/%d/%d", place->region, place->area, place->index))});
  }
  view.error = view.choices.empty() ? "No place is named or sounds like '" + query + "'."
                                    : "No place is named '" + query + "'; choose one:";
  return view;
}

// Takes its own copy of the parameters because it rewrites them: empty fields are dropped, and a
// place text is replaced by the form that readWebPlace will resolve to the same place. A text is
// tried as the commands read it, then as "NAME, AREA", then as an own place's name, and last as a
// search.
Response page(WebService& service, Parameters parameters) {
  // The form's empty fields are the defaults.
  for (const char* field : {"place", "date"})
    if (const auto it = parameters.find(field); it != parameters.end() && it->second.empty())
      parameters.erase(it);
  Subject subject;
  std::string error;
  if (const auto place = parameters.find("place"); place != parameters.end()) {
    Place found;
    std::string why;
    const std::string& name = place->second;
    if (!findPlace(name, &found, &why) && !findNameInArea(name, &found)) {
      // The user's own places by name, then a search.
      const auto own =
          std::find_if(service.setting.own.begin(), service.setting.own.end(),
                       [&](const OwnPlace& p) { return equalIgnoringCase(p.name, trimmed(name)); });
      if (own == service.setting.own.end()) {
        PageView view = searchPage(service, name);
        // A readable date is carried into the search page's form. If it cannot be read the error
        // is dropped and today's date stays, since the search itself still has an answer.
        if (readWebDate(parameters, false, &subject, &error)) view.date = subject.date;
        return pageResponse(200, view);
      }
      // The name variable refers into the map and is gone after this erase; own points into the
      // service's setting and can still be used.
      parameters.erase("place");
      parameters["at"] = own->position;
    } else if (found.fromDatabase) {
      parameters["place"] = placeKeyOf(found);
    }
  }
  PageView view = pageFrame(service);
  if (!readWebPlace(service.setting, parameters, &subject, &error) ||
      !readWebDate(parameters, false, &subject, &error) ||
      !readWebOptions(parameters, &subject, &error)) {
    view.error = error;
    if (const auto place = parameters.find("place"); place != parameters.end())
      view.placeField = place->second;
    return pageResponse(400, view);
  }
  view.days = pageDays(subject);
  view.placeName =
      subject.ownName.empty() ? platform::cp437ToUtf8(subject.place.name()) : subject.ownName;
  // The field names the place so that sending it again finds the same one.
  view.placeField = view.placeName;
  if (subject.place.fromDatabase) {
    view.areaName = platform::cp437ToUtf8(subject.place.areaName);
    Place named;
    std::string why;
    // If the bare name finds another entry, as when two areas share a name, the area is added;
    // findNameInArea reads that form back.
    if (!findPlace(view.placeName, &named, &why) || placeKeyOf(named) != subject.placeKey)
      view.placeField += ", " + view.areaName;
  }
  view.coastal = subject.place.coastal;
  view.noaaTides = subject.tide.model == chart::TideModel::noaa;
  view.date = subject.date;
  view.chartUrl = "/chart.png" + linkQuery(subject, subject.date);
  const calendar::Date before = addDays(subject.date, -1), after = addDays(subject.date, 1);
  // Left empty at the first and last predicted day, which tells the page that there is no
  // neighbour to link to.
  if (inRange(before)) view.before = linkQuery(subject, before);
  if (inRange(after)) view.after = linkQuery(subject, after);
  // Made from the records rather than from the number of days asked for, so links and days match
  // one to one even where the years end.
  for (const DayRecord& day : view.days) view.dayLinks.push_back(linkQuery(subject, day.date));
  return pageResponse(200, view);
}

// Uses the date as read, not the request's words, so an answer for today is not found again
// tomorrow. The station is left out because place, date and model determine it. Species comes last
// since it is free text: a "|" in it cannot be taken for a later field.
std::string cacheKey(Route route, const Subject& subject) {
  return format("%d|", static_cast<int>(route)) + subject.placeKey + "|" + isoDate(subject.date) +
         format("|%d|%d|%d|", subject.days, subject.top, static_cast<int>(subject.tide.model)) +
         subject.species;
}

Response answer(WebService& service, Route route, const Parameters& parameters) {
  // The page reads its parameters itself, because its place text may be a name to search for and
  // its errors are shown as HTML.
  if (route == Route::page) return page(service, parameters);
  Subject subject;
  std::string error;
  if (!readWebPlace(service.setting, parameters, &subject, &error) ||
      !readWebDate(parameters, isMonth(route), &subject, &error) ||
      !readWebOptions(parameters, &subject, &error))
    return badParameter(error);
  switch (route) {
    case Route::chart:
      return chartPicture(service, subject);
    case Route::dayJson:
      return dayJson(subject);
    case Route::monthJson:
      return month(subject, MonthForm::json);
    case Route::monthCsv:
      return month(subject, MonthForm::csv);
    case Route::monthIcs:
      return month(subject, MonthForm::ics);
    case Route::daysJson:
      return daysJson(subject);
    case Route::bestJson:
      return bestJson(subject);
    // Already answered above; the case keeps the switch complete.
    case Route::page:
      break;
  }
  return text(500, "no answer");
}

// The key of a request whose answer can be kept: the route with the canonical place and date.
std::optional<std::string> keyOf(const WebService& service, Route route,
                                 const Parameters& parameters) {
  Subject subject;
  std::string error;
  // A page for a place named by text may be a search; the page's own links give indices.
  if (const auto place = parameters.find("place");
      route == Route::page && place != parameters.end() &&
      place->second.find_first_not_of("0123456789/") != std::string::npos)
    return std::nullopt;
  if (!readWebPlace(service.setting, parameters, &subject, &error) ||
      !readWebDate(parameters, isMonth(route), &subject, &error) ||
      !readWebOptions(parameters, &subject, &error))
    return std::nullopt;
  return cacheKey(route, subject);
}

}  // namespace

// The list runs from the latest used to the least used, and the map holds iterators into it. The
// shared pointer keeps a response alive for its caller even if another thread drops the entry
// meanwhile.
std::shared_ptr<const Response> ResponseCache::find(const std::string& key) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  // splice moves the node without copying it, so the iterator held in the map stays valid.
  order_.splice(order_.begin(), order_, it->second);
  return it->second->second;
}

// Keeps used_ equal to the sum of the body sizes in the list; keys and headers are not counted.
void ResponseCache::keep(const std::string& key, std::shared_ptr<const Response> response) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // A body larger than the whole budget would push out everything else and then itself, so it is
  // not taken in.
  if (response->body.size() > budget_) return;
  // Two requests may miss on the same key and both compute it. The older entry goes first, or its
  // size would be counted twice and its node left in the list without a map entry.
  if (const auto it = entries_.find(key); it != entries_.end()) {
    used_ -= it->second->second->body.size();
    order_.erase(it->second);
    entries_.erase(it);
  }
  used_ += response->body.size();
  order_.emplace_front(key, std::move(response));
  entries_[key] = order_.begin();
  // Drops from the least used end until both limits hold. With a budget of 100, bodies of 60 and
  // 30 and a new one of 40, the total is 130; dropping the 60 leaves 70. The map entry goes before
  // the node, whose key it needs.
  while (order_.size() > capacity_ || used_ > budget_) {
    used_ -= order_.back().second->body.size();
    entries_.erase(order_.back().first);
    order_.pop_back();
  }
}

// Splits at "&" and "=" before decoding, so that %26 and %3D inside a value stay part of it. Empty
// parts, as in "a=1&&b=2", are skipped. On failure out may already hold the pairs read so far.
bool parseQuery(std::string_view query, std::vector<std::pair<std::string, std::string>>* out,
                std::string* error) {
  out->clear();
  while (!query.empty()) {
    // find gives npos for the last part; min turns it into the length, and the min below keeps
    // remove_prefix within the text.
    const std::size_t end = std::min(query.find('&'), query.size());
    const std::string_view part = query.substr(0, end);
    query.remove_prefix(std::min(end + 1, query.size()));
    if (part.empty()) continue;
    // A part without "=" is a name with an empty value.
    const std::size_t equals = std::min(part.find('='), part.size());
    std::string name, value;
    if (!decode(part.substr(0, equals), &name) || !validUtf8(name) || hasControl(name)) {
      *error = "a parameter's name is not valid percent-encoded UTF-8";
      return false;
    }
    // The name comes from the request, so it is made printable before it goes into an error line.
    const std::string shown = platform::printable(name);
    if (!decode(part.substr(std::min(equals + 1, part.size())), &value)) {
      *error = shown + ": bad percent-encoding";
      return false;
    }
    if (!validUtf8(value)) {
      *error = shown + ": not valid UTF-8";
      return false;
    }
    if (hasControl(value)) {
      *error = shown + ": a control character";
      return false;
    }
    if (value.size() > kLongestValue) {
      *error = shown + ": longer than 200 bytes";
      return false;
    }
    // Decoded names are compared, so "date" and "%64ate" count as the same. The map in
    // answerRequest relies on this, because its emplace would silently drop a second value.
    for (const auto& [given, unused] : *out)
      if (given == name) {
        *error = shown + ": given twice";
        return false;
      }
    out->emplace_back(std::move(name), std::move(value));
  }
  return true;
}

// Checks run from cheap to costly: method, path, query syntax, parameter names, then the cache,
// and only then the computing. Errors found after the route is known are given as HTML on the page
// route and as a text line elsewhere.
Response answerRequest(WebService& service, const std::string& method, const std::string& target) {
  if (method != "GET" && method != "HEAD") {
    Response refused = text(405, "only GET and HEAD are answered");
    refused.headers.emplace_back("Allow", "GET, HEAD");
    return refused;
  }
  const std::size_t mark = target.find('?');
  // Without a "?" mark is npos, and substr then takes the whole target.
  const std::string_view path = std::string_view(target).substr(0, mark);
  const auto entry = std::find_if(std::begin(kRoutes), std::end(kRoutes),
                                  [&](const RouteEntry& r) { return path == r.path; });
  if (entry == std::end(kRoutes)) return text(404, "not found");
  std::vector<std::pair<std::string, std::string>> query;
  std::string error;
  if (mark != std::string::npos &&
      !parseQuery(std::string_view(target).substr(mark + 1), &query, &error))
    return entry->route == Route::page ? pageResponse(400,
                                                      [&] {
                                                        PageView view = pageFrame(service);
                                                        view.error = error;
                                                        return view;
                                                      }())
                                       : badParameter(error);
  Parameters parameters;
  for (auto& [name, value] : query) {
    if (!takes(entry->route, name)) {
      const std::string line = platform::printable(name) + ": no such parameter here";
      if (entry->route != Route::page) return badParameter(line);
      PageView view = pageFrame(service);
      view.error = line;
      return pageResponse(400, view);
    }
    parameters.emplace(std::move(name), std::move(value));
  }
  // Because the key is canonical, a place given by name and the same place given by index share
  // one answer on the JSON, CSV, calendar and chart routes.
  const std::optional<std::string> key = keyOf(service, entry->route, parameters);
  if (key)
    if (const auto kept = service.cache.find(*key)) return *kept;
  Response response = answer(service, entry->route, parameters);
  // Headers are added before the response is kept, so an answer from the cache carries them too.
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  // Everything not listed is blocked by default-src 'none'. A page that came to load an outside
  // script or fetch data itself would need a directive here first.
  if (entry->route == Route::page)
    response.headers.emplace_back("Content-Security-Policy",
                                  "default-src 'none'; img-src 'self'; style-src 'unsafe-inline'; "
                                  "script-src 'unsafe-inline'; form-action 'self'");
  // Errors are computed anew each time; a failure that passes is therefore not repeated from the
  // cache.
  if (key && response.status == 200)
    service.cache.keep(*key, std::make_shared<const Response>(response));
  return response;
}

}  // namespace cli
