#include "platform/clock.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

#include "calendar/calendar.h"

namespace platform::clock {
namespace {

constexpr std::int64_t kDaySeconds = 86400;
// Seconds west of UTC, so it is subtracted from UTC to get local standard time; the C library's
// `timezone` has the same sign.
constexpr long kEasternStandardOffset = 5 * 3600;

// A switch date: the nth Sunday of the month (1..4), the last one (-1), or a fixed day (0).
struct SwitchDate {
  int month;  // 0 = January
  int sunday;
  int day;  // for a fixed day
};
// A filler for a span without that switch; usEasternRule() never turns it into a day, because the
// flag beside it is set or the span is not observed.
constexpr SwitchDate kNoDate{0, 0, 0};

// The rules by year of US Eastern time as New York kept them (the system's time zone database
// holds the same history): the federal rules of 1918-1919, the city's own from 1920 to 1966, war
// time from 9 February 1942 to 30 September 1945, the uniform rule from 1967 with the energy-crisis
// winters of 1974 and 1975, and the changes of 1987 and 2007.
struct RuleSpan {
  // Both years are inclusive. `fromYearStart` and `toYearEnd` replace the `start` and `end` dates
  // beside them.
  int firstYear;
  int lastYear;
  bool observed;
  bool fromYearStart;
  SwitchDate start;
  bool toYearEnd;
  SwitchDate end;
};
// Rows stay in ascending order without gaps: usEasternRule() uses the first and last rows for
// years outside the table.
constexpr std::array<RuleSpan, 13> kRules = {{
    {1901, 1917, false, false, kNoDate, false, kNoDate},
    {1918, 1920, true, false, {2, -1, 0}, false, {9, -1, 0}},
    {1921, 1941, true, false, {3, -1, 0}, false, {8, -1, 0}},
    {1942, 1942, true, false, {1, 0, 9}, true, kNoDate},
    {1943, 1944, true, true, kNoDate, true, kNoDate},
    {1945, 1945, true, true, kNoDate, false, {8, -1, 0}},
    {1946, 1954, true, false, {3, -1, 0}, false, {8, -1, 0}},
    {1955, 1973, true, false, {3, -1, 0}, false, {9, -1, 0}},
    {1974, 1974, true, false, {0, 1, 0}, false, {9, -1, 0}},
    {1975, 1975, true, false, {1, -1, 0}, false, {9, -1, 0}},
    {1976, 1986, true, false, {3, -1, 0}, false, {9, -1, 0}},
    {1987, 2006, true, false, {3, 1, 0}, false, {9, -1, 0}},
    {2007, 2099, true, false, {2, 2, 0}, false, {10, 1, 0}},
}};

// The day a count of seconds since 1970 falls on, counted from 1970 (negative before it).
std::int64_t dayOf(std::int64_t seconds) {
  // Division truncates toward zero, so negative counts are shifted to round down: -1 gives -86400
  // / 86400 = -1, the day before 1970, and not day 0.
  return (seconds >= 0 ? seconds : seconds - (kDaySeconds - 1)) / kDaySeconds;
}

int switchDay(int year, const SwitchDate& date) {
  if (date.sunday == 0) return date.day;
  const int firstWeekday = calendar::weekday({year, date.month, 1});
  const int firstSunday = 1 + (7 - firstWeekday) % 7;
  if (date.sunday > 0) return firstSunday + 7 * (date.sunday - 1);
  int day = firstSunday;
  while (day + 7 <= calendar::monthLength(year, date.month)) day += 7;
  return day;
}

enum class ZoneSource { environment, database, table };

// The zone of the run, fixed by the first conversion; its standard offset is read from the C
// library then, before any conversion could touch it.
struct Zone {
  ZoneSource source = ZoneSource::table;
  long standardOffset = kEasternStandardOffset;
};

const Zone& zone() {
  static const Zone chosen = [] {
    Zone z;
    if (std::getenv("TZ") != nullptr) {
      tzset();
      z.source = ZoneSource::environment;
    } else {
      const char* directory = std::getenv("TZDIR");
      const std::string file =
          std::string(directory && *directory ? directory : "/usr/share/zoneinfo") + "/" +
          kEasternZoneName;
      if (access(file.c_str(), R_OK) != 0) return z;
      setenv("TZ", kEasternZoneName, 1);
      tzset();
      z.source = ZoneSource::database;
    }
    z.standardOffset = timezone;
    return z;
  }();
  return chosen;
}

ZoneSource zoneSource() { return zone().source; }

// The hours, minutes and seconds of a second of the day.
void setClockFields(LocalTime& time, int secondOfDay) {
  time.hour = secondOfDay / 3600;
  time.minute = secondOfDay / 60 % 60;
  time.second = secondOfDay % 60;
}

// Local clock seconds (seconds since 1970 as if local time were UTC) broken down.
LocalTime breakDown(std::int64_t local, bool daylight) {
  const std::int64_t days = dayOf(local);
  const calendar::Date date = calendar::dateFromDaysSince1970(days);
  LocalTime result;
  result.year = date.year;
  result.month = date.month;
  result.day = date.day;
  setClockFields(result, static_cast<int>(local - days * kDaySeconds));
  result.yearDay = calendar::dayOfYear(date);
  result.weekday = static_cast<int>((days % 7 + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  result.daylightSaving = daylight;
  return result;
}

// The local time a day later, at the same time of day.
void nextDay(LocalTime& time) {
  time.weekday = (time.weekday + 1) % 7;
  ++time.yearDay;
  if (++time.day <= calendar::monthLength(time.year, time.month)) return;
  time.day = 1;
  if (++time.month < 12) return;
  time.month = 0;
  ++time.year;
  time.yearDay = 0;
}

// The C library's conversion, under its lock; `tm_gmtoff` added for the tables.
struct Reading {
  LocalTime time;
  long offset = 0;
};
Reading cLibraryReading(std::int64_t timeStamp) {
  const std::time_t t = static_cast<std::time_t>(timeStamp);
  std::tm tm{};
  localtime_r(&t, &tm);
  Reading reading;
  LocalTime& result = reading.time;
  result.year = tm.tm_year + 1900;
  result.month = tm.tm_mon;
  result.day = tm.tm_mday;
  result.hour = tm.tm_hour;
  result.minute = tm.tm_min;
  result.second = tm.tm_sec;
  result.yearDay = tm.tm_yday;
  result.weekday = tm.tm_wday;
  result.daylightSaving = tm.tm_isdst > 0;
  reading.offset = tm.tm_gmtoff;
  return reading;
}

bool sameTime(const LocalTime& a, const LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second && a.yearDay == b.yearDay &&
         a.weekday == b.weekday && a.daylightSaving == b.daylightSaving;
}

// The months whose tables localTime keeps: those of the calendar's years and the year on either
// side (a chart of 1 January starts on the day before). Others go to the C library each time.
constexpr int kFirstTableYear = calendar::kFirstYear - 1;
constexpr int kLastTableYear = calendar::kLastYear + 1;
constexpr int kTableMonths = (kLastTableYear - kFirstTableYear + 1) * 12;

// Each month's table is read once, by the first conversion that needs it, and never changes
// after: readers on other threads see it complete through the once flag.
struct MonthTables {
  std::array<std::once_flag, kTableMonths> read;
  std::array<ZoneTable, kTableMonths> tables;
};

const ZoneTable* monthTable(std::int64_t timeStamp) {
  const calendar::Date utc = calendar::dateFromDaysSince1970(dayOf(timeStamp));
  if (utc.year < kFirstTableYear || utc.year > kLastTableYear) return nullptr;
  static MonthTables months;
  const auto index = static_cast<std::size_t>((utc.year - kFirstTableYear) * 12 + utc.month);
  std::call_once(months.read[index], [&] {
    const int next = utc.month == 11 ? 0 : utc.month + 1;
    const int nextYear = utc.month == 11 ? utc.year + 1 : utc.year;
    months.tables[index] =
        readZoneTable(calendar::daysSince1970({utc.year, utc.month, 1}) * kDaySeconds,
                      calendar::daysSince1970({nextYear, next, 1}) * kDaySeconds);
  });
  return &months.tables[index];
}

// The zone's offset at an instant and the span of time it holds over: the conversion of every
// instant of [first, end) is breakDown(instant + offset). An empty span leaves the instant to the
// C library.
struct OffsetSpan {
  std::int64_t first = 0, end = 0;
  long offset = 0;  // east of UTC
  bool daylight = false;
  bool exact() const { return first < end; }
};

OffsetSpan cLibrarySpan(std::int64_t timeStamp) { return {timeStamp, timeStamp, 0, false}; }

OffsetSpan spanIn(const ZoneTable& table, std::int64_t timeStamp) {
  if (!table.exact || timeStamp < table.first || timeStamp >= table.end)
    return cLibrarySpan(timeStamp);
  auto entry = table.offsets.begin();
  while (entry + 1 != table.offsets.end() && (entry + 1)->from <= timeStamp) ++entry;
  const std::int64_t end = entry + 1 != table.offsets.end() ? (entry + 1)->from : table.end;
  return {entry->from, end, entry->offsetSeconds, entry->daylightSaving};
}

// The rule's dates are read in standard time: daylight time from 02:00 standard time on the
// start date to 01:00 standard time (02:00 daylight time) on the end date. The span runs between
// the year's bounds and those two instants, whichever lie nearest around the time stamp.
OffsetSpan easternSpanByRule(std::int64_t timeStamp) {
  const std::int64_t standard = timeStamp - kEasternStandardOffset;
  const int year = calendar::dateFromDaysSince1970(dayOf(standard)).year;
  const DaylightSavingRule rule = usEasternRule(year);
  std::int64_t first = calendar::daysSince1970({year, 0, 1}) * kDaySeconds;
  std::int64_t end = calendar::daysSince1970({year + 1, 0, 1}) * kDaySeconds;
  bool daylight = false;
  if (rule.observed) {
    const std::int64_t start =
        rule.fromYearStart
            ? first
            : calendar::daysSince1970({year, rule.startMonth, rule.startDay}) * kDaySeconds +
                  2 * 3600;
    const std::int64_t stop =
        rule.toYearEnd
            ? end
            : calendar::daysSince1970({year, rule.endMonth, rule.endDay}) * kDaySeconds + 3600;
    daylight = standard >= start && standard < stop;
    for (const std::int64_t bound : {start, stop}) {
      if (bound <= standard) {
        first = std::max(first, bound);
      } else {
        end = std::min(end, bound);
      }
    }
  }
  return {first + kEasternStandardOffset, end + kEasternStandardOffset,
          (daylight ? 3600 : 0) - kEasternStandardOffset, daylight};
}

OffsetSpan runZoneSpan(std::int64_t timeStamp) {
  if (zoneSource() == ZoneSource::table) return easternSpanByRule(timeStamp);
  if (const ZoneTable* month = monthTable(timeStamp)) return spanIn(*month, timeStamp);
  return cLibrarySpan(timeStamp);
}

LocalTime convert(const OffsetSpan& span, std::int64_t timeStamp) {
  if (!span.exact()) return cLibraryReading(timeStamp).time;
  return breakDown(timeStamp + span.offset, span.daylight);
}

ClockCursor cursorAt(const ZoneTable* table, bool byRule, std::int64_t timeStamp) {
  const OffsetSpan span = byRule  ? easternSpanByRule(timeStamp)
                          : table ? spanIn(*table, timeStamp)
                                  : runZoneSpan(timeStamp);
  ClockCursor cursor;
  cursor.timeStamp = timeStamp;
  cursor.table = table;
  cursor.byRule = byRule;
  cursor.spanFirst = span.first;
  cursor.spanEnd = span.end;
  cursor.offsetSeconds = span.offset;
  cursor.local = convert(span, timeStamp);
  cursor.localSeconds = timeStamp + span.offset;
  cursor.localDay = dayOf(cursor.localSeconds);
  return cursor;
}

}  // namespace

ZoneTable readZoneTable(std::int64_t first, std::int64_t end) {
  ZoneTable table;
  table.first = first;
  table.end = end;
  if (end <= first) return table;
  table.exact = true;
  // Every reading must be a plain offset from UTC; a zone that counts leap seconds is not.
  const auto read = [&](std::int64_t t) {
    const Reading reading = cLibraryReading(t);
    if (!sameTime(breakDown(t + reading.offset, reading.time.daylightSaving), reading.time))
      table.exact = false;
    return ZoneOffset{t, reading.offset, reading.time.daylightSaving};
  };
  const auto differ = [](const ZoneOffset& a, const ZoneOffset& b) {
    return a.offsetSeconds != b.offsetSeconds || a.daylightSaving != b.daylightSaving;
  };
  table.offsets.push_back(read(first));
  std::int64_t known = first;  // the latest instant read with the offset in force
  while (known < end - 1) {
    const std::int64_t sample = std::min(known + kZoneSampleSeconds, end - 1);
    ZoneOffset reading = read(sample);
    // A switch lies between the two readings: find its second. Two within one step would leave
    // out the first; no zone switches that often.
    while (differ(reading, table.offsets.back())) {
      std::int64_t same = known;
      ZoneOffset changed = reading;
      while (changed.from - same > 1) {
        const ZoneOffset middle = read(same + (changed.from - same) / 2);
        if (differ(middle, table.offsets.back())) {
          changed = middle;
        } else {
          same = middle.from;
        }
      }
      table.offsets.push_back(changed);
      known = changed.from;
    }
    known = sample;
  }
  return table;
}

LocalTime localTimeIn(const ZoneTable& table, std::int64_t timeStamp) {
  return convert(spanIn(table, timeStamp), timeStamp);
}

DaylightSavingRule usEasternRule(int year) {
  // Years before the table keep the first row, which has no daylight time; years after it take the
  // last row's rule.
  const RuleSpan* span = &kRules.front();
  if (year > kRules.back().lastYear) span = &kRules.back();
  for (const RuleSpan& r : kRules) {
    if (year >= r.firstYear && year <= r.lastYear) span = &r;
  }
  DaylightSavingRule rule;
  rule.observed = span->observed;
  if (!rule.observed) return rule;
  rule.fromYearStart = span->fromYearStart;
  if (!rule.fromYearStart) {
    rule.startMonth = span->start.month;
    rule.startDay = switchDay(year, span->start);
  }
  rule.toYearEnd = span->toYearEnd;
  if (!rule.toYearEnd) {
    rule.endMonth = span->end.month;
    rule.endDay = switchDay(year, span->end);
  }
  return rule;
}

LocalTime easternTimeByRule(std::int64_t timeStamp) {
  return convert(easternSpanByRule(timeStamp), timeStamp);
}

// Makes the zone choice, including any change to TZ, without converting a time.
void ensureZone() { zoneSource(); }

bool zoneFromEnvironment() { return zoneSource() == ZoneSource::environment; }

bool daylightSavingInYear(int year) {
  const std::int64_t first = calendar::daysSince1970({year, 0, 1});
  const std::int64_t next = calendar::daysSince1970({year + 1, 0, 1});
  for (std::int64_t day = first; day < next; ++day)
    if (localTime(day * kDaySeconds + 12 * 3600).daylightSaving) return true;
  return false;
}

LocalTime localTime(std::int64_t timeStamp) { return convert(runZoneSpan(timeStamp), timeStamp); }

ClockCursor clockCursor(std::int64_t timeStamp) { return cursorAt(nullptr, false, timeStamp); }

ClockCursor clockCursorIn(const ZoneTable& table, std::int64_t timeStamp) {
  return cursorAt(&table, false, timeStamp);
}

ClockCursor easternCursorByRule(std::int64_t timeStamp) {
  return cursorAt(nullptr, true, timeStamp);
}

void advanceClock(ClockCursor& cursor, std::int64_t seconds) {
  const std::int64_t timeStamp = cursor.timeStamp + seconds;
  if (timeStamp < cursor.spanFirst || timeStamp >= cursor.spanEnd) {
    cursor = cursorAt(cursor.table, cursor.byRule, timeStamp);
    return;
  }
  // The same offset: the clock moves as far as the time stamp.
  cursor.timeStamp = timeStamp;
  cursor.localSeconds += seconds;
  const std::int64_t day = dayOf(cursor.localSeconds);
  if (day == cursor.localDay + 1) {
    nextDay(cursor.local);
  } else if (day != cursor.localDay) {
    cursor.local = breakDown(cursor.localSeconds, cursor.local.daylightSaving);
  }
  cursor.localDay = day;
  setClockFields(cursor.local, static_cast<int>(cursor.localSeconds - day * kDaySeconds));
}

long standardOffsetSeconds() { return zone().standardOffset; }

std::string dateText(const LocalTime& time) {
  static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[16];
  std::snprintf(text, sizeof text, "%s %s %02d", kDays[time.weekday % 7], kMonths[time.month % 12],
                time.day);
  return text;
}

bool parseMonthDay(const std::string& text, MonthDay* result) {
  int month = 0, day = 0;
  char extra = 0;
  // The length and the dash are checked first; `extra` then catches a leftover character, as in
  // "03-1x", where sscanf returns 3. `result` is written only on success, with the month counted
  // from 0: "03-17" gives 2 and 17.
  if (text.size() != 5 || text[2] != '-' ||
      std::sscanf(text.c_str(), "%2d-%2d%c", &month, &day, &extra) != 2)
    return false;
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  result->month = month - 1;
  result->day = day;
  return true;
}

namespace {

// BITELINE_TODAY as MM-DD, or YYYY-MM-DD with the year (4 digits) before it; 0 for no year.
bool fixedToday(MonthDay* monthDay, int* year) {
  const char* fixed = std::getenv("BITELINE_TODAY");
  if (fixed == nullptr) return false;
  const std::string text = fixed;
  *year = 0;
  // Ten characters with a dash after the fourth mean a leading year, built digit by digit: 2, 20,
  // 202, 2024. A malformed text returns false, and the callers then use the system clock.
  if (text.size() == 10 && text[4] == '-') {
    for (int i = 0; i < 4; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      *year = *year * 10 + (text[i] - '0');
    }
    return parseMonthDay(text.substr(5), monthDay);
  }
  return parseMonthDay(text, monthDay);
}

}  // namespace

MonthDay today() {
  MonthDay fixed;
  int year = 0;
  if (fixedToday(&fixed, &year)) return fixed;
  const LocalTime now = localTime(static_cast<std::int64_t>(std::time(nullptr)));
  return {now.month, now.day};
}

int thisYear() {
  MonthDay fixed;
  int year = 0;
  // A fixed date without a year leaves 0 here, so the year still comes from the clock.
  if (fixedToday(&fixed, &year) && year != 0) return year;
  return localTime(static_cast<std::int64_t>(std::time(nullptr))).year;
}

}  // namespace platform::clock
