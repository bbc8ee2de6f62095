#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform::clock {

void ensureZone() {
  static const bool done = [] {
    const char* zone = std::getenv("TZ");
    if (!zone) setenv("TZ", kDefaultZone, 1);
    tzset();
    return true;
  }();
  (void)done;
}

LocalTime localTime(std::int64_t timeStamp) {
  ensureZone();
  const std::time_t t = static_cast<std::time_t>(timeStamp);
  std::tm tm{};
  localtime_r(&t, &tm);
  LocalTime result;
  result.year = tm.tm_year + 1900;
  result.month = tm.tm_mon;
  result.day = tm.tm_mday;
  result.hour = tm.tm_hour;
  result.minute = tm.tm_min;
  result.second = tm.tm_sec;
  result.yearDay = tm.tm_yday;
  result.weekday = tm.tm_wday;
  result.daylightSaving = tm.tm_isdst > 0;
  return result;
}

long standardOffsetSeconds() {
  ensureZone();
  return timezone;
}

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
  if (text.size() != 5 || text[2] != '-' ||
      std::sscanf(text.c_str(), "%2d-%2d%c", &month, &day, &extra) != 2)
    return false;
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  result->month = month - 1;
  result->day = day;
  return true;
}

MonthDay today() {
  if (const char* fixed = std::getenv("BITELINE_TODAY"); fixed && *fixed) {
    MonthDay result;
    if (parseMonthDay(fixed, &result)) return result;
  }
  const LocalTime now = localTime(static_cast<std::int64_t>(std::time(nullptr)));
  return {now.month, now.day};
}

}  // namespace platform::clock
