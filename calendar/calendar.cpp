#include "calendar/calendar.h"

namespace calendar {

namespace {

constexpr std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr std::array<int, 12> kDaysBeforeMonth = [] {
  std::array<int, 12> before{};
  for (int month = 1; month < 12; ++month)
    before[month] = before[month - 1] + kMonthLengths[month - 1];
  return before;
}();

// Days from 1970-01-01 to the first of March of the year (counted from March, so that the leap
// day ends the counted year); valid for every year of the Gregorian calendar.
constexpr std::int64_t daysToMarchFirst(std::int64_t year) {
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfEra = 365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

const std::array<const char*, 12> monthNames = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};

int monthLength(int year, int month) {
  if (month < 0 || month > 11) return 0;
  return month == 1 && isLeapYear(year) ? 29 : kMonthLengths[month];
}

int daysBeforeMonth(int year, int month) {
  if (month < 0) return 0;
  if (month > 11) return isLeapYear(year) ? 366 : 365;
  return kDaysBeforeMonth[month] + (month >= 2 && isLeapYear(year) ? 1 : 0);
}

int dayOfYear(const Date& date) { return daysBeforeMonth(date.year, date.month) + date.day - 1; }

std::int64_t daysSince1970(const Date& date) {
  // The year starts on the first of March of the year before; January 1 lies 306 days after it.
  return daysToMarchFirst(static_cast<std::int64_t>(date.year) - 1) + 306 + dayOfYear(date);
}

Date dateFromDaysSince1970(std::int64_t days) {
  // Counted in eras of 400 years (146097 days) from 0000-03-01, with years that start on the
  // first of March, so that the leap day ends the counted year: the year of the era, the day of
  // that year and its month follow by division.
  const std::int64_t fromMarch = days + 719468;  // days since 0000-03-01
  const std::int64_t era = (fromMarch >= 0 ? fromMarch : fromMarch - 146096) / 146097;
  const std::int64_t dayOfEra = fromMarch - era * 146097;  // 0..146096
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // 0..399
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;  // 0 = March .. 11 = February
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month =
      static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 2 : monthFromMarch - 10);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 1 ? 1 : 0));
  return {year, month, day};
}

int weekday(const Date& date) {
  const std::int64_t days = daysSince1970(date);
  const std::int64_t shifted = (days % 7 + 7 + 4) % 7;  // 1970-01-01 was a Thursday
  return static_cast<int>(shifted);
}

bool isValidDate(const Date& date) {
  return date.month >= 0 && date.month <= 11 && date.day >= 1 &&
         date.day <= monthLength(date.year, date.month);
}

}  // namespace calendar
