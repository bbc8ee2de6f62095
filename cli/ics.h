// The days as an iCalendar file (RFC 5545) for a calendar program: one event a best period, in
// UTC, and with `tides` the date's high and low waters as events without duration. The same days
// give the same bytes: the identifiers and time stamps come from the data, not the clock.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cli/day_record.h"
#include "cli/place_query.h"

namespace cli {

// The calendar of the days (lines end in CRLF, folded at 75 octets).
std::string icsCalendar(const Place& place, std::span<const DayRecord* const> days, bool tides);
// Its pieces, for writing it day by day: the lines before the events, a day's events (those of
// its best periods and, with `tides`, its waters), the closing line.
std::string icsBegin(const Place& place);
std::string icsDayEvents(const Place& place, const DayRecord& day, bool tides);
std::string icsEnd();

// The pieces, for the tests: a time stamp as "YYYYMMDDTHHMMSSZ"; TEXT escaped as a property
// value (backslash, semicolon, comma, line end); a content line folded (CRLF, then a blank
// starting each continuation), never inside a UTF-8 character.
std::string icsUtc(std::int64_t instant);
std::string icsEscaped(std::string_view text);
std::string icsFolded(std::string_view line);

}  // namespace cli
