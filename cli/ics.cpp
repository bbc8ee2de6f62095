/*
 * Writes day records as an iCalendar text: a calendar head, an event for each best period and, on
 * request, each high and low water, then the closing line. icsCalendar does it in one go; a caller
 * can also write icsBegin, icsDayEvents for each day and icsEnd in that order. Content lines pass
 * through icsFolded, which limits their length and ends them in CR LF.
 */
#include "cli/ics.h"

#include <ctime>

#include "chart/activity.h"
#include "cli/text_format.h"
#include "platform/cp437.h"

#ifndef BITELINE_VERSION
#define BITELINE_VERSION "unknown"
#endif

namespace cli {

namespace {

// Counted in bytes, without the CR LF.
constexpr std::size_t kLineOctets = 75;

// Columns count from 1, so column 1 is chartStart itself.
std::int64_t columnInstant(const DayRecord& day, int column) {
  return day.chartStart + static_cast<std::int64_t>(column - 1) * chart::kColumnSeconds;
}

// The place in an identifier: its indices, or its position and zone.
std::string placeKey(const Place& place) {
  // `own` is tested first for the prefix, so that an own place and a database entry with equal
  // indices differ: 6, 4, 4 gives `own6-4-4` or `place6-4-4`.
  if (place.fromDatabase || place.own)
    return format("%s%d-%d-%d", place.own ? "own" : "place", place.region, place.area, place.index);
  return format("at%dN%dW%d", int{place.latitude.packed}, int{place.longitude.packed},
                place.timeZone);
}

void line(std::string& out, std::string_view text) { out += icsFolded(text); }

}  // namespace

std::string icsUtc(std::int64_t instant) {
  const std::time_t t = static_cast<std::time_t>(instant);
  std::tm utc{};
  gmtime_r(&t, &utc);
  return format("%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
}

// For text values only, and before folding. The semicolon in GEO separates two numbers and must
// stay bare. Dropping '\r' turns a CR LF into a single \n.
std::string icsEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

std::string icsFolded(std::string_view text) {
  std::string out;
  std::size_t used = 0;  // octets on the current physical line
  for (std::size_t i = 0; i < text.size();) {
    // One UTF-8 character: its lead byte and the continuation bytes after it.
    std::size_t length = 1;
    while (i + length < text.size() &&
           (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
      ++length;
    // A character is moved whole, never split between lines. The blank that marks a continuation
    // counts, hence used = 1: 160 ASCII characters become lines of 75, 75 and 12 bytes.
    if (used + length > kLineOctets) {
      out += "\r\n ";
      used = 1;
    }
    out.append(text.substr(i, length));
    used += length;
    i += length;
  }
  return out + "\r\n";
}

std::string icsBegin(const Place& place) {
  // Converted first, because folding relies on UTF-8.
  const std::string where = platform::cp437ToUtf8(place.name() + ", " + place.areaName);
  std::string out;
  line(out, "BEGIN:VCALENDAR");
  line(out, "VERSION:2.0");
  line(out, "PRODID:-//Biteline Prediction//biteline " BITELINE_VERSION "//EN");
  line(out, "CALSCALE:GREGORIAN");
  line(out, "X-WR-CALNAME:" + icsEscaped("Biteline: " + where));
  return out;
}

std::string icsDayEvents(const Place& place, const DayRecord& day, bool tides) {
  const std::string name = platform::cp437ToUtf8(place.name());
  const std::string where = platform::cp437ToUtf8(place.name() + ", " + place.areaName);
  // Place counts longitude positive to the west, GEO to the east: 71.5 is written as -71.500000.
  const std::string geo =
      format("GEO:%.6f;%.6f", place.latitude.decimalDegrees(), -place.longitude.decimalDegrees());
  std::string out;
  // Taken from the chart's start, not the clock, so that the same record gives the same bytes
  // whenever it is written.
  const std::string stamp = "DTSTAMP:" + icsUtc(day.chartStart);
  const std::string date =
      format("%04d-%02d-%02d", day.date.year, day.date.month + 1, day.date.day);
  for (const PeriodRecord& period : day.bestPeriods) {
    const std::int64_t start = columnInstant(day, period.startColumn);
    line(out, "BEGIN:VEVENT");
    // Start and place make the identifier, so writing the period again repeats it.
    line(out, "UID:" + icsUtc(start) + "-" + placeKey(place) + "@biteline");
    line(out, stamp);
    line(out, "DTSTART:" + icsUtc(start));
    line(out, "DTEND:" + icsUtc(columnInstant(day, period.endColumn)));
    line(out, "SUMMARY:" + icsEscaped(format("Best time, rating %d", day.rating) + " - " + name));
    line(out, "DESCRIPTION:" + icsEscaped(date + " " + period.start + "-" + period.end + " (peak " +
                                          period.peak + "), local clock; the day's rating " +
                                          std::to_string(day.rating) + " of 100 at " + where));
    line(out, "LOCATION:" + icsEscaped(where));
    line(out, geo);
    line(out, "TRANSP:TRANSPARENT");
    line(out, "END:VEVENT");
  }
  if (!tides || !place.coastal) return out;
  for (const TideTurnRecord& turn : day.tideTurns) {
    // Turns outside the chosen date are left out; otherwise consecutive days could list the same
    // water twice.
    if (!turn.onChosenDate) continue;
    const char* kind = turn.high ? "High water" : "Low water";
    line(out, "BEGIN:VEVENT");
    // The kind keeps a water's identifier apart from that of a best period starting at the same
    // instant.
    line(out, "UID:" + icsUtc(turn.instant) + "-" + (turn.high ? "high-" : "low-") +
                  placeKey(place) + "@biteline");
    line(out, stamp);
    line(out, "DTSTART:" + icsUtc(turn.instant));
    line(out, "DURATION:PT0S");
    line(out, "SUMMARY:" + icsEscaped(format("%s %+.1f ft", kind, turn.feet) + " - " + name));
    line(out, "DESCRIPTION:" + icsEscaped(format("%s at %s local clock, %.2f feet at ", kind,
                                                 turn.clock.c_str(), turn.feet) +
                                          where));
    line(out, "LOCATION:" + icsEscaped(where));
    line(out, geo);
    line(out, "TRANSP:TRANSPARENT");
    line(out, "END:VEVENT");
  }
  return out;
}

std::string icsEnd() {
  std::string out;
  line(out, "END:VCALENDAR");
  return out;
}

// The pointers must not be null. Without days the result is still a complete calendar, with no
// events.
std::string icsCalendar(const Place& place, std::span<const DayRecord* const> days, bool tides) {
  std::string out = icsBegin(place);
  for (const DayRecord* day : days) out += icsDayEvents(place, *day, tides);
  return out + icsEnd();
}

}  // namespace cli
