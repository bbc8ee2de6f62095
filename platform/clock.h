// The system clock and the local-time conversion. The zone comes from TZ; without one the
// program assumes United States Eastern time, five hours west, with the daylight-saving rule of
// each year: the system's time zone database for America/New_York when it is installed, else
// the built-in table of the rules by year (usEasternRule). In 1994 both give daylight time from
// 02:00 on the first Sunday of April to 02:00 on the last Sunday of October
// (EST5EDT,M4.1.0,M10.5.0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::clock {

// The 1994 rule as a TZ setting: it fixes that rule for every year.
inline constexpr const char* kDefaultZone = "EST5EDT,M4.1.0,M10.5.0";
// The zone of the database used when TZ is not set.
inline constexpr const char* kEasternZoneName = "America/New_York";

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

// Breaks a time stamp (seconds since 1970-01-01 00:00 UTC) down into local time. Safe to call
// from several threads at once: it takes the C library's lock only the first time a month is
// asked (see ZoneTable), or for a year outside the calendar's years and the one on either side.
LocalTime localTime(std::int64_t timeStamp);
// Seconds west of UTC of the zone's standard time (18000 for the default zone).
long standardOffsetSeconds();

// The zone's offsets from UTC over a span of time, read from the C library once so that the
// conversions within the span need neither the C library nor its lock. localTime keeps one such
// table for each month (of UTC) it is asked about; the tables never change once read.
struct ZoneOffset {
  std::int64_t from = 0;   // seconds since 1970 UTC: in force from here to the next entry
  long offsetSeconds = 0;  // east of UTC, as the C library's tm_gmtoff
  bool daylightSaving = false;
};
struct ZoneTable {
  std::int64_t first = 0;  // the span, [first, end)
  std::int64_t end = 0;
  std::vector<ZoneOffset> offsets;  // offsets.front().from == first, in time order
  // Every reading of the C library was the plain offset from UTC (false for a zone that counts
  // leap seconds, whose conversions the table leaves to the C library).
  bool exact = false;
};
// The C library is read every kZoneSampleSeconds and, where two readings differ, to the second
// of the switch: a zone whose offset changes and changes back within that time is read wrongly.
inline constexpr std::int64_t kZoneSampleSeconds = 6 * 3600;
// The table of [first, end) under the zone the C library has now (TZ, after tzset()).
ZoneTable readZoneTable(std::int64_t first, std::int64_t end);
// `timeStamp` in local time by the table; the C library's conversion for an instant outside the
// table's span or a table that is not exact.
LocalTime localTimeIn(const ZoneTable& table, std::int64_t timeStamp);

// The local times of instants that follow one another, such as the columns of a chart, each as
// localTime (or localTimeIn its table) gives it: the zone's offset is looked up once for the
// span of time it holds over, and within that span the clock fields are carried forward from one
// instant to the next instead of being broken down anew. A plain value the caller keeps; it
// points at the table it converts by (none: the run's zone), which must outlive it.
struct ClockCursor {
  std::int64_t timeStamp = 0;
  LocalTime local;  // the local time of timeStamp
  // What carries the fields forward: the offset (east of UTC) in force over [spanFirst,
  // spanEnd), an empty span where the C library converts each instant, the local clock seconds
  // of timeStamp and their day count.
  std::int64_t spanFirst = 0, spanEnd = 0;
  long offsetSeconds = 0;
  std::int64_t localSeconds = 0;
  std::int64_t localDay = 0;
  const ZoneTable* table = nullptr;
  bool byRule = false;  // the built-in Eastern rule, whatever the run's zone
};
// The cursor at `timeStamp` in the run's zone, as localTime converts.
ClockCursor clockCursor(std::int64_t timeStamp);
// The cursor at `timeStamp` by the table, as localTimeIn converts.
ClockCursor clockCursorIn(const ZoneTable& table, std::int64_t timeStamp);
// The cursor at `timeStamp` by the built-in Eastern rule, as easternTimeByRule converts.
ClockCursor easternCursorByRule(std::int64_t timeStamp);
// Moves the cursor `seconds` on (or back, for a negative count): its local time is then that of
// its new time stamp.
void advanceClock(ClockCursor& cursor, std::int64_t seconds);

// The first ten characters of the standard date-and-time text of a local time ("Sat Jan 01").
std::string dateText(const LocalTime& time);

struct MonthDay {
  int month = 0;  // 0 = January
  int day = 1;
};
// Today's local month and day; BITELINE_TODAY=MM-DD fixes them for reproducible runs (and
// BITELINE_TODAY=YYYY-MM-DD the year as well).
MonthDay today();
// The local year of today.
int thisYear();
// Parses "MM-DD" (01-12, 01-31); false when the text is not of that form.
bool parseMonthDay(const std::string& text, MonthDay* result);

// Daylight saving time of one year in US Eastern time, as New York kept it: from 02:00 standard
// time on the start date to 02:00 daylight time on the end date. The 1942-1945 war time ran
// through the year ends; so do start or end dates that fall in another year.
struct DaylightSavingRule {
  bool observed = false;
  bool fromYearStart = false;  // daylight time already in force on 1 January
  int startMonth = 0;          // 0 = January; when not fromYearStart
  int startDay = 0;
  bool toYearEnd = false;  // still in force on 31 December
  int endMonth = 0;        // when not toYearEnd
  int endDay = 0;
};
// The built-in rule of `year` (1901-2099; the years around take the nearest rule of the table).
DaylightSavingRule usEasternRule(int year);
// The built-in conversion: Eastern standard time with usEasternRule of the year.
LocalTime easternTimeByRule(std::int64_t timeStamp);

// Whether the zone is the one TZ names (not the Eastern time used without it).
bool zoneFromEnvironment();
// Whether local time is daylight-saving time on some day of `year`.
bool daylightSavingInYear(int year);

// Applies the zone rule once (TZ, the database's America/New_York, or the built-in table).
// Called by localTime and friends.
void ensureZone();

}  // namespace platform::clock
