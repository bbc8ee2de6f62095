// The `day`, `days`, `best` and `month` reports written from their day records: the text and CSV
// (code page 437, as the database's names are; lines end in '\n') and the JSON. The rows of
// `days`, `best` and `month` fit 100 columns: best periods that would pass it go on further
// lines, a coastal place's high and low waters on a line of their own.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "cli/day_record.h"
#include "cli/json.h"
#include "cli/place_query.h"

namespace cli {

// The version of the day object's members; it grows when a member changes meaning or goes.
inline constexpr int kSchemaVersion = 2;

// A day of `best`: its rank (1 first) and, ranked by a species, that species' activity.
struct RankedDay {
  const DayRecord* day = nullptr;
  int rank = 0;
  int speciesActivity = -1;  // -1: ranked by the rating
};

// The day's report: the place, the date and chart start, the rating and best periods, the four
// astronomy days, the high and low waters, the species.
std::string dayText(const Place& place, const DayRecord& day);
// The day as the JSON object of `day` (one element of `month`'s array).
// With `ranked`, `best`'s members `rank` and (by a species) `speciesActivity` end it.
void writeDayJson(JsonWriter& json, const Place& place, const DayRecord& day,
                  const RankedDay* ranked = nullptr);

// One line a day of the month (`days` is the month, first day first, never empty).
std::string monthText(const Place& place, std::span<const DayRecord> days);
// A header line, then one line a day (also the CSV of `days`).
std::string monthCsv(const Place& place, std::span<const DayRecord> days);

// The pieces of those reports, for writing them day by day: what comes before the first day's
// row (the place, the span of days, the station of the waters, which the first day's record
// names, and the column heads), then each day's row (dayListRow, csvDayLine).
std::string monthHeading(const Place& place, const DayRecord& first);
std::string daysHeading(const Place& place, const DayRecord& first, std::size_t dayCount,
                        const calendar::Date& last);
std::string dayListRow(const Place& place, const DayRecord& day);
std::string csvHeading(const Place& place, const DayRecord& first);
std::string csvDayLine(const Place& place, const DayRecord& day);
// The ranked days of `dayCount`, by the rating or by the species named (empty: the rating).
std::string bestText(const Place& place, std::span<const RankedDay> ranked, std::size_t dayCount,
                     const std::string& speciesName);
// As monthCsv, with the rank (and the species' activity) first.
std::string bestCsv(const Place& place, std::span<const RankedDay> ranked,
                    const std::string& speciesName);

}  // namespace cli
