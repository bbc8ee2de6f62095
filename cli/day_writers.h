// The `day` and `month` reports written from their day records: the text and CSV (code page 437,
// as the database's names are; lines end in '\n') and the JSON.
#pragma once

#include <span>
#include <string>

#include "cli/day_record.h"
#include "cli/json.h"
#include "cli/place_query.h"

namespace cli {

// The day's report: the place, the date and chart start, the rating and best periods, the four
// astronomy days, the high and low waters, the species.
std::string dayText(const Place& place, const DayRecord& day);
// The day as the JSON object of `day` (one element of `month`'s array).
void writeDayJson(JsonWriter& json, const Place& place, const DayRecord& day);

// One line a day of the month (`days` is the month, first day first, never empty).
std::string monthText(const Place& place, std::span<const DayRecord> days);
// A header line, then one line a day.
std::string monthCsv(const Place& place, std::span<const DayRecord> days);

}  // namespace cli
