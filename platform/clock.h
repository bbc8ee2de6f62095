// The system clock and the local-time conversion. The zone comes from TZ; without one the
// program assumes United States Eastern time with the daylight-saving rule of its period
// (EST5EDT,M4.1.0,M10.5.0: five hours west, daylight time from 02:00 on the first Sunday of
// April to 02:00 on the last Sunday of October).
#pragma once

#include <cstdint>
#include <string>

namespace platform::clock {

inline constexpr const char* kDefaultZone = "EST5EDT,M4.1.0,M10.5.0";

struct LocalTime {
  int year = 0;   // e.g. 1994
  int month = 0;  // 0 = January
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int yearDay = 0;  // 0 = January 1
  int weekday = 0;  // 0 = Sunday
  bool daylightSaving = false;
};

// Breaks a time stamp (seconds since 1970-01-01 00:00 UTC) down into local time.
LocalTime localTime(std::int64_t timeStamp);
// Seconds west of UTC of the zone's standard time (18000 for the default zone).
long standardOffsetSeconds();
// The first ten characters of the standard date-and-time text of a local time ("Sat Jan 01").
std::string dateText(const LocalTime& time);

struct MonthDay {
  int month = 0;  // 0 = January
  int day = 1;
};
// Today's local month and day; BITELINE_TODAY=MM-DD fixes them for reproducible runs.
MonthDay today();
// Parses "MM-DD" (01-12, 01-31); false when the text is not of that form.
bool parseMonthDay(const std::string& text, MonthDay* result);

// Applies the zone rule once (TZ, or the default zone). Called by localTime and friends.
void ensureZone();

}  // namespace platform::clock
