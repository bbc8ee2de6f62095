#include "app/selection_state.h"

#include <algorithm>

#include "platform/clock.h"

namespace app {

SelectionState selection;

const std::array<const char*, 12> monthNames = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};

std::array<std::int16_t, 12> daysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

void fixFebruaryLength() { daysInMonth[1] = isLeapYear(predictionYear) ? 29 : 28; }

int weekdayOfFirst(int month) {
  // Sakamoto's day-of-week rule for the Gregorian calendar.
  static constexpr int kMonthOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  const int year = month < 2 ? predictionYear - 1 : predictionYear;
  return (year + year / 4 - year / 100 + year / 400 + kMonthOffsets[month] + 1) % 7;
}

void setDateToToday() {
  const platform::clock::MonthDay today = platform::clock::today();
  selection.month = static_cast<std::int16_t>(today.month);
  // Limited to the month's length in the prediction year: on a 29 February the clock names a
  // day 1994 does not have, and the status line and a chart drawn before the date dialog is
  // used would otherwise show it.
  selection.day = static_cast<std::int16_t>(std::min<int>(today.day, daysInMonth[today.month]));
  selection.firstWeekday = static_cast<std::int16_t>(weekdayOfFirst(today.month));
}

}  // namespace app
