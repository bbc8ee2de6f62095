/*
 * Writes day records as text, CSV and JSON for the reports of one day, a month, a run of days and
 * a ranking. The month and day-list reports are split into a heading and a row function, so that
 * they can also be written one day at a time; monthText and monthCsv join the same pieces into one
 * string. dayRow and csvRow make the rows for the plain and the ranked lists alike. Headings take
 * the tide station and the CSV's last column from the first day, so the records of one report must
 * share their place and tide choice.
 */
#include "cli/day_writers.h"

#include <cmath>

#include "chart/best_times.h"
#include "cli/place_writers.h"
#include "cli/text_format.h"
#include "platform/cp437.h"

namespace cli {

namespace {

// hh:mm, or a blank-padded "-" where the event does not happen.
const char* textTime(const EventTime& event) {
  // Both results are five characters wide, which keeps the columns aligned. The pointer can lead
  // into the event and is good only while the event lives.
  return event.clock.empty() ? "  -  " : event.clock.c_str();
}

// "05:12-07:30 (06:18)".
std::string periodText(const PeriodRecord& period) {
  return period.start + "-" + period.end + " (" + period.peak + ")";
}

// Puts all the periods on one line, where dayRow wraps them.
std::string periodsText(const DayRecord& day) {
  std::string text;
  for (std::size_t i = 0; i < day.bestPeriods.size(); ++i)
    text += (i ? ", " : "") + periodText(day.bestPeriods[i]);
  return text;
}

// Whether the reports list the day's high and low waters: at a coastal place, or anywhere the
// station model gives the tide.
bool hasWaters(const Place& place, const DayRecord& day) {
  // The CSV's heading and rows both ask this, which keeps their numbers of fields equal.
  return place.coastal || day.tide.station.station != nullptr;
}

// Whether the peak rounds above the scale's top, where the rating stops.
bool ratingRunsOver(const DayRecord& day) { return day.ratingPeak >= 100.5; }

// A rise or set in hours, or null for one that does not happen.
void eventMember(JsonWriter& json, const char* name, const EventTime& event) {
  // The empty clock text is the mark to test, since `hours` still holds 0.0 or 24.0 for such an
  // event.
  if (event.clock.empty())
    json.member(name, nullptr);
  else
    json.member(name, event.hours);
}

// Compared before a further item is added to a line; the first item of a line goes in whatever its
// length.
constexpr std::size_t kRowWidth = 100;

// The row of a day: date, weekday, rating, sun and moon, illumination and the best periods,
// which go on further lines (under the first) where the row would pass kRowWidth; then, for a
// coastal place or a station's tide, the date's high and low waters on a line of their own.
// `prefix` comes first (a rank), `extra` after the rating (a species' activity).
std::string dayRow(const Place& place, const DayRecord& day, const std::string& prefix,
                   const std::string& extra) {
  // Index 0 is the day before the date.
  const AstronomyDayRecord& chosen = day.days[1];
  std::string line = prefix + format("%04d-%02d-%02d %-3s %6d", day.date.year, day.date.month + 1,
                                     day.date.day, day.weekday.c_str(), day.rating);
  line += extra;
  line += format("  %5s %5s  %5s %5s %5.1f%%  ", textTime(chosen.sunrise), textTime(chosen.sunset),
                 textTime(chosen.moonrise), textTime(chosen.moonset),
                 static_cast<double>(chosen.illuminationPercent));
  // Measured rather than fixed, so the further lines stay under the first period whatever the
  // widths of `prefix` and `extra`.
  const std::size_t indent = line.size();
  std::string text;
  bool first = true;
  for (const PeriodRecord& period : day.bestPeriods) {
    const std::string piece = periodText(period);
    // Without prefix and extra the periods start after 56 characters and each takes 19: one makes
    // 75, a second 75 + 2 + 19 = 96, and a third would make 117, so it starts a new line.
    if (!first && line.size() + 2 + piece.size() > kRowWidth) {
      text += line + ",\n";
      line.assign(indent, ' ');
      // The comma already closed the line before, so the next piece must not bring its own.
      first = true;
    }
    line += (first ? "" : ", ") + piece;
    first = false;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  text += line + "\n";
  if (!hasWaters(place, day)) return text;
  // 11 is the width of the date and the blank after it, which puts "waters" under the weekday.
  const std::string lead(prefix.size() + 11, ' ');
  line = lead + "waters";
  bool any = false;
  for (const TideTurnRecord& turn : day.tideTurns) {
    // The chart also holds turns of the days around the date.
    if (!turn.onChosenDate) continue;
    // "low " is padded to the length of "high", and the sign is always written, so that the
    // entries line up.
    const std::string water =
        format("%s %s %+.1f", turn.high ? "high" : "low ", turn.clock.c_str(), turn.feet);
    // `any` keeps the first water on the line that says "waters".
    if (any && line.size() + 2 + water.size() > kRowWidth) {
      text += line + "\n";
      // Six blanks, as wide as the word "waters".
      line = lead + "      ";
    }
    line += "  " + water;
    any = true;
  }
  if (!any) line += "  none";
  return text + line + "\n";
}

// The widths here must follow dayRow's format: each %-11s covers two five-character times and the
// blank between them, and %6s the percentage with its sign. The caller passes a prefix and an
// extra as wide as those of its rows.
std::string rowsHeader(const std::string& prefix, const std::string& extra) {
  return prefix + format("%-10s %-3s %6s", "Date", "Day", "Rating") + extra +
         format("  %-11s  %-11s %6s  %s\n", "Sunrise/set", "Moonrise/set", "Lit",
                "Best periods, start-end (peak)");
}

// What the station model's tide line says: the NOAA point and the datum.
std::string stationText(const TideRecord& tide) {
  // Reads the station without a test, so callers check the pointer first.
  const tides::NoaaStation& s = *tide.station.station;
  return format("feet above %s at NOAA %s %s, %s, %.1f km", tides::kNoaaDatum, s.id, s.name,
                s.kind == tides::NoaaStationKind::harmonic ? "harmonic" : "subordinate",
                tide.station.distanceKm);
}

// The line that names the station of the station model's waters, or nothing.
std::string stationLine(const DayRecord& day) {
  // The second line break leaves an empty line before the table's header.
  return day.tide.station.station ? "High and low waters in " + stationText(day.tide) + "\n\n"
                                  : std::string();
}

void writeTideJson(JsonWriter& json, const TideRecord& tide) {
  json.key("tide");
  json.beginObject();
  json.member("model", tide.model == chart::TideModel::noaa ? "noaa" : "classic");
  json.key("station");
  // Both branches write "station" and "datum", with null in the classic case, so a reader of the
  // JSON finds the same members each time.
  if (tide.station.station) {
    const tides::NoaaStation& s = *tide.station.station;
    json.beginObject();
    json.member("id", s.id);
    json.member("name", s.name);
    json.member("kind", s.kind == tides::NoaaStationKind::harmonic ? "harmonic" : "subordinate");
    json.member("reference", s.referenceId);
    // Rounds to hundredths: 12.3456 becomes 1234.56, then 1235, then 12.35.
    json.member("distanceKm", std::round(tide.station.distanceKm * 100.0) / 100.0);
    json.endObject();
    json.member("datum", tides::kNoaaDatum);
  } else {
    json.null();
    json.key("datum");
    json.null();
  }
  json.endObject();
}

}  // namespace

// The report of a single day: heading, rating and periods, the four astronomy days, the tide's
// turns and the species, in that order.
std::string dayText(const Place& place, const DayRecord& day) {
  std::string text = placeHeading(place);
  // %lld needs a long long, which std::int64_t is not on every platform, hence the cast of the
  // chart's start.
  text += format(
      "Date %04d-%02d-%02d; the chart runs from %s %s (column 1, %lld s since "
      "1970)\n\n",
      day.date.year, day.date.month + 1, day.date.day, day.chartStartDate.c_str(),
      day.chartStartClock.c_str(), static_cast<long long>(day.chartStart));

  text += format("Rating %d of 100 (the day's highest activity on the chart's scale", day.rating);
  // The printed rating stops at 100, so a higher peak is told here: 103 adds the remark with its
  // own number, while 100.4 adds none.
  text += ratingRunsOver(day) ? format(", whose top its peak of %.0f runs over)\n", day.ratingPeak)
                              : std::string(")\n");
  text += format("Best periods, start-end (peak), at %d%% of that or more: ",
                 static_cast<int>(chart::kBestShare * 100));
  text += day.bestPeriods.empty() ? "none" : periodsText(day);
  text += "\n\n";

  text += "Day              Sunrise  Sunset  Moonrise  Moonset  Illuminated  Nearness\n";
  // The first three letters of dateText are the weekday, "Tue" of "Tue Jun 21".
  for (const AstronomyDayRecord& astronomy : day.days)
    text += format("%s %-4s %7s %7s %9s %8s %11.1f%% %9.3f\n", astronomy.isoDate.c_str(),
                   astronomy.dateText.substr(0, 3).c_str(), textTime(astronomy.sunrise),
                   textTime(astronomy.sunset), textTime(astronomy.moonrise),
                   textTime(astronomy.moonset), static_cast<double>(astronomy.illuminationPercent),
                   static_cast<double>(astronomy.moonNearness));

  // Depends on the chart's panel, not on hasWaters as the rows do, and lists the turns of all the
  // chart's days, with their column and date.
  if (day.tidePanel) {
    text += day.tide.station.station
                ? "\nHigh and low waters (" + stationText(day.tide) + ")\n"
                : std::string("\nHigh and low waters (height in feet at this place)\n");
    text += "Column  Day         Time   Water  Height\n";
    for (const TideTurnRecord& turn : day.tideTurns)
      text += format("%6d  %s  %5s  %-5s  %+6.2f\n", turn.column, turn.dateText.c_str(),
                     turn.clock.c_str(), turn.high ? "high" : "low", turn.feet);
  } else {
    text += "\nNo tide: an inland place.\n";
  }

  text += place.coastal ? "\nSpecies (saltwater list, the chart's panel after T)\n"
                        : "\nSpecies (freshwater list)\n";
  // The list is already in ranked order, so the position gives the number.
  for (std::size_t i = 0; i < day.species.size(); ++i)
    text += format("%2zu. %-18s %3d\n", i + 1, day.species[i].name, day.species[i].activity);
  return text;
}

// Writes one complete object into the caller's writer and leaves the printing to the caller. A
// non-null `ranked` adds the members that only a ranking has.
void writeDayJson(JsonWriter& json, const Place& place, const DayRecord& day,
                  const RankedDay* ranked) {
  json.beginObject();
  json.member("schemaVersion", kSchemaVersion);
  json.key("place");
  writePlaceJson(json, place);
  json.member("date", format("%04d-%02d-%02d", day.date.year, day.date.month + 1, day.date.day));
  json.member("chartStart", day.chartStart);

  json.key("days");
  json.beginArray();
  for (const AstronomyDayRecord& astronomy : day.days) {
    json.beginObject();
    json.member("date", astronomy.isoDate);
    eventMember(json, "sunrise", astronomy.sunrise);
    eventMember(json, "sunset", astronomy.sunset);
    eventMember(json, "moonrise", astronomy.moonrise);
    eventMember(json, "moonset", astronomy.moonset);
    json.member("illuminationPercent", astronomy.illuminationPercent);
    json.member("moonNearness", astronomy.moonNearness);
    json.endObject();
  }
  json.endArray();

  // Entry 0 belongs to column 1, so the `column` of a turn is one more than its index here. The
  // same holds for "tideHeight".
  json.key("timeLabels");
  json.beginArray();
  for (const std::string& label : day.timeLabels) json.string(label);
  json.endArray();

  // Null, not an empty array, tells a chart without a tide panel.
  json.key("tideHeight");
  if (day.tidePanel) {
    json.beginArray();
    for (const float feet : day.tideHeights) json.number(feet);
    json.endArray();
  } else {
    json.null();
  }
  json.key("tideTurns");
  json.beginArray();
  for (const TideTurnRecord& turn : day.tideTurns) {
    json.beginObject();
    json.member("column", turn.column);
    json.member("date", turn.isoDate);
    json.member("time", turn.clock);
    json.member("kind", turn.high ? "high" : "low");
    json.member("at", turn.at);
    // To thousandths, finer than the text reports: 2.34567 becomes 2.346.
    json.member("height", std::round(turn.feet * 1000.0) / 1000.0);
    json.endObject();
  }
  json.endArray();
  writeTideJson(json, day.tide);

  json.key("activityRaw");
  json.beginArray();
  for (const float score : day.activityRaw) json.number(score);
  json.endArray();
  json.key("activitySmoothed");
  json.beginArray();
  for (const double value : day.activitySmoothed) json.number(value);
  json.endArray();

  json.key("species");
  json.beginArray();
  for (const chart::RankedSpecies& entry : day.species) {
    json.beginObject();
    // The names are held in code page 437, while JSON text is UTF-8.
    json.member("name", platform::cp437ToUtf8(entry.name));
    json.member("activity", entry.activity);
    json.endObject();
  }
  json.endArray();

  json.member("rating", day.rating);
  json.member("ratingPeak", day.ratingPeak);
  json.key("bestPeriods");
  json.beginArray();
  for (const PeriodRecord& period : day.bestPeriods) {
    json.beginObject();
    json.member("start", period.start);
    json.member("peak", period.peak);
    json.member("end", period.end);
    json.member("startColumn", period.startColumn);
    json.member("peakColumn", period.peakColumn);
    json.member("endColumn", period.endColumn);
    json.endObject();
  }
  json.endArray();
  if (ranked) {
    json.member("rank", ranked->rank);
    // A negative activity means that there is none to report, and the member is left out.
    if (ranked->speciesActivity >= 0) json.member("speciesActivity", ranked->speciesActivity);
  }
  json.endObject();
}

// Needs only the first day's record: its date names the month, and its tide the station.
std::string monthHeading(const Place& place, const DayRecord& first) {
  std::string text = placeHeading(place);
  text += format("%s %d: each day's rating (0 to 100) and best periods, start-end (peak)\n\n",
                 calendar::monthNames[static_cast<std::size_t>(first.date.month)], first.date.year);
  text += stationLine(first);
  return text + rowsHeader("", "");
}

// The number of days and the last date are passed in, so the heading can be written when only the
// first record exists.
std::string daysHeading(const Place& place, const DayRecord& first, std::size_t dayCount,
                        const calendar::Date& last) {
  std::string text = placeHeading(place);
  const calendar::Date& start = first.date;
  text += format(
      "%zu days, %04d-%02d-%02d to %04d-%02d-%02d: each day's rating (0 to 100) and "
      "best periods\n\n",
      dayCount, start.year, start.month + 1, start.day, last.year, last.month + 1, last.day);
  text += stationLine(first);
  return text + rowsHeader("", "");
}

std::string dayListRow(const Place& place, const DayRecord& day) {
  return dayRow(place, day, "", "");
}

// `days` must not be empty, as the heading is made from its first record.
std::string monthText(const Place& place, std::span<const DayRecord> days) {
  std::string text = monthHeading(place, days.front());
  for (const DayRecord& day : days) text += dayListRow(place, day);
  return text;
}

// An empty `speciesName` means a ranking by rating, which drops the activity column. `ranked` may
// be empty: the heading and the table's header are still written.
std::string bestText(const Place& place, std::span<const RankedDay> ranked, std::size_t dayCount,
                     const std::string& speciesName) {
  std::string text = placeHeading(place);
  text += format("The best %zu of %zu days by ", ranked.size(), dayCount);
  text += speciesName.empty() ? std::string("rating (0 to 100)")
                              : "the activity of " + speciesName + " on the species panel";
  text += "\n\n";
  if (!ranked.empty()) text += stationLine(*ranked.front().day);
  // Nine characters wide, as is the " %8d" of the rows below.
  const std::string extra = speciesName.empty() ? "" : format(" %8s", "Activity");
  // Four blanks match the "%2d. " of the rows for ranks up to 99.
  text += rowsHeader("    ", extra);
  for (const RankedDay& entry : ranked)
    text += dayRow(place, *entry.day, format("%2d. ", entry.rank),
                   speciesName.empty() ? "" : format(" %8d", entry.speciesActivity));
  return text;
}

namespace {

// The CSV's fields of a day after any leading ones.
std::string csvRow(const Place& place, const DayRecord& day) {
  const AstronomyDayRecord& chosen = day.days[1];
  std::string periods;
  // The order here is start-peak-end, unlike the text reports, which put the peak last in
  // brackets.
  for (const PeriodRecord& period : day.bestPeriods)
    periods += (periods.empty() ? "" : " ") + period.start + "-" + period.peak + "-" + period.end;
  // No field is quoted, which works only as long as none of them contains a comma. The order must
  // match kCsvHeader.
  std::string text = format(
      "%04d-%02d-%02d,%s,%d,%s,%s,%s,%s,%s,%.1f,%.3f", day.date.year, day.date.month + 1,
      day.date.day, day.weekday.c_str(), day.rating, periods.c_str(), chosen.sunrise.clock.c_str(),
      chosen.sunset.clock.c_str(), chosen.moonrise.clock.c_str(), chosen.moonset.clock.c_str(),
      static_cast<double>(chosen.illuminationPercent), static_cast<double>(chosen.moonNearness));
  // The field is written even when the date has no turn, so the row keeps as many fields as the
  // heading.
  if (hasWaters(place, day)) {
    std::string waters;
    for (const TideTurnRecord& turn : day.tideTurns)
      if (turn.onChosenDate)
        waters += format("%s%s %s %.2f", waters.empty() ? "" : ";", turn.high ? "high" : "low",
                         turn.clock.c_str(), turn.feet);
    text += "," + waters;
  }
  return text + "\n";
}

// Has no line break and no "tides" column; the functions that use it add both.
constexpr const char* kCsvHeader =
    "date,weekday,rating,bestPeriods,sunrise,sunset,moonrise,moonset,illuminationPercent,"
    "moonNearness";

}  // namespace

// Puts the rank, and for a species its activity, before the fields of csvRow. Without any ranked
// day there is no record to ask about waters, and the header stands alone without "tides".
std::string bestCsv(const Place& place, std::span<const RankedDay> ranked,
                    const std::string& speciesName) {
  std::string text = speciesName.empty() ? "rank," : "rank,speciesActivity,";
  text += kCsvHeader;
  text += !ranked.empty() && hasWaters(place, *ranked.front().day) ? ",tides\n" : "\n";
  for (const RankedDay& entry : ranked)
    text += (speciesName.empty() ? format("%d,", entry.rank)
                                 : format("%d,%d,", entry.rank, entry.speciesActivity)) +
            csvRow(place, *entry.day);
  return text;
}

// Ends the line itself, so that rows can follow directly.
std::string csvHeading(const Place& place, const DayRecord& first) {
  return std::string(kCsvHeader) + (hasWaters(place, first) ? ",tides\n" : "\n");
}

// The lists within a field are separated by blanks (periods) and semicolons (waters); an event
// that does not happen is an empty field.
std::string csvDayLine(const Place& place, const DayRecord& day) { return csvRow(place, day); }

// As in monthText, `days` must hold at least one record.
std::string monthCsv(const Place& place, std::span<const DayRecord> days) {
  std::string text = csvHeading(place, days.front());
  for (const DayRecord& day : days) text += csvDayLine(place, day);
  return text;
}

}  // namespace cli
