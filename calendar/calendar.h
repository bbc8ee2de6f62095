// The calendar every module uses: the range of years the program predicts, the months' names and
// lengths, the days before a month, the day of the year, the weekday and the leap-year rule. Pure
// functions of their arguments: a date carries its own year.
#pragma once

#include <array>
#include <cstdint>

namespace calendar {

// A day of the civil (Gregorian) calendar. Months are counted 0 = January.
struct Date {
  int year = 0;
  int month = 0;  // 0 = January
  int day = 1;    // 1..31
  bool operator==(const Date&) const = default;
};

// The years the program predicts, and the one it starts on.
inline constexpr int kFirstYear = 1901;
inline constexpr int kLastYear = 2099;
inline constexpr int kDefaultYear = 1994;

// True for kFirstYear..kLastYear.
constexpr bool isPredictedYear(int year) { return year >= kFirstYear && year <= kLastYear; }

extern const std::array<const char*, 12> monthNames;

// The Gregorian leap-year rule.
constexpr bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days of `month` (0 = January) in `year`; 0 for a month outside 0..11.
int monthLength(int year, int month);
// Days of `year` before the first of `month` (0 = January).
int daysBeforeMonth(int year, int month);
// Day of the year, 0 for January 1.
int dayOfYear(const Date& date);
// Days from 1970-01-01 to the date (negative before it), and the date of such a count.
std::int64_t daysSince1970(const Date& date);
Date dateFromDaysSince1970(std::int64_t days);
// Weekday, 0 = Sunday.
int weekday(const Date& date);
// Month 0..11 and a day the month has.
bool isValidDate(const Date& date);

}  // namespace calendar
