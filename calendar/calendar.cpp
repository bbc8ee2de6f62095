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
  // 146097 days make 400 years; the estimate is at most a year off either way.
  int year = static_cast<int>(1970 + (days * 400) / 146097);
  while (daysSince1970({year, 0, 1}) > days) --year;
  while (daysSince1970({year + 1, 0, 1}) <= days) ++year;
  const int yearDay = static_cast<int>(days - daysSince1970({year, 0, 1}));
  int month = 0;
  while (month < 11 && daysBeforeMonth(year, month + 1) <= yearDay) ++month;
  return {year, month, yearDay - daysBeforeMonth(year, month) + 1};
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
