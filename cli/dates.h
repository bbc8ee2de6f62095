// The dates of the command line as people say them: today, tomorrow, days from today, the next
// weekday, a day of a year or of this year; a month as this, next, of a year or of this year.
// The words are read against a today the caller gives, so that reading them is pure.
#pragma once

#include <string>
#include <string_view>

#include "calendar/calendar.h"

namespace cli {

// What a date's words are read against.
struct DateContext {
  calendar::Date today;
  int year = 0;  // --year: the year of MM-DD and MM; 0 when not given
};

// The forms --date takes, for the messages.
inline constexpr const char* kDayForms =
    "today, tomorrow, +N or -N days, a weekday (mon ... sun, the next one, today included), "
    "YYYY-MM-DD or MM-DD";
inline constexpr const char* kMonthForms = "this, next, YYYY-MM or MM";

// The day --date names. MM-DD is of the context's year, else of today's.
bool dayFromWords(std::string_view text, const DateContext& context, calendar::Date* out,
                  std::string* error);
// Whether the day `text` names depends on today: every form but YYYY-MM-DD does, so that a
// command given one need not read the clock.
bool dayNeedsToday(std::string_view text);
// The first day of the month --date names. MM is of the context's year, else of today's.
bool monthFromWords(std::string_view text, const DateContext& context, calendar::Date* out,
                    std::string* error);
// The day of a command without --date: today, or with --year today's month and day in that year
// (the 29th of February becomes the 28th where the year has none).
calendar::Date dayWithoutWords(const DateContext& context);

// Today's date in a zone `zoneHours` west of Greenwich, as the program's clock times run there
// (the standard time of the zone, and the daylight-saving rule of the clock's zone); a fixed
// BITELINE_TODAY (MM-DD or YYYY-MM-DD) stands in for the clock. False, with the reason, when
// BITELINE_TODAY is no day or the day lies outside the program's years.
bool todayInZone(int zoneHours, calendar::Date* out, std::string* error);

}  // namespace cli
