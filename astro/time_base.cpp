/*
 * Converts calendar dates to day numbers and back, and builds the hours of Universal and sidereal
 * time on top of them. A local sidereal time is reached by splitting the day number at 0h UT,
 * taking the Greenwich time for the two parts, adding the longitude and wrapping the sum. The
 * conversions hold no state; the clock offset is the exception, as its caller keeps it and passes
 * it in day by day, in date order.
 */
#include "astro/time_base.h"

#include <cmath>
#include <cstdint>

namespace astro {

double dayNumberFromDate(int month, double day, int year) {
  int y = year < 0 ? year + 1 : year;  // no year zero
  int mm = month;
  // January and February count as months 13 and 14 of the year before, so a leap day falls at the
  // end of the counted year.
  if (month < 3) {
    mm = month + 12;
    y = y - 1;
  }
  // The Julian calendar ends on 1582 October 4, the Gregorian begins on October 15.
  int b = 0;
  const bool julian =
      year < 1582 || (year == 1582 && month < 10) || (year == 1582 && month == 10 && day < 15.0);
  if (!julian) {
    const int a = y / 100;
    b = 2 - a + a / 4;
  }
  const double years = 365.25 * y;
  // Truncation goes toward zero, so years below zero first lose 0.75 to round down: -365.25
  // becomes -366, while -1461 stays -1461.
  const std::int32_t n =
      static_cast<std::int32_t>(std::trunc(y < 0 ? years - 0.75 : years)) - 694025;
  const int e = static_cast<int>(std::trunc(30.6001 * (mm + 1)));
  return b + n + e + day - 0.5;
}

CalendarDate dateFromDayNumber(double dayNumber) {
  const double x = dayNumber + 0.5;
  double i = std::floor(x);
  double f = x - i;
  if (f == 1.0) {
    f = 0.0;
    i = i + 1.0;
  }
  // From 1582 October 15 (i = -115859) the days the Gregorian calendar dropped are added back, 10
  // at that date, so the steps below need only Julian leap years.
  if (i > -115860.0) {
    const double a = std::floor(i / 36524.25 + 0.9983573) + 14.0;
    i = i + 1.0 + a - std::floor(a / 4.0);
  }
  const double b = std::floor(i / 365.25 + 0.802601);
  const double k = i - std::floor(365.25 * b + 0.750001) + 416.0;
  const double g = std::floor(k / 30.6001);
  CalendarDate date;
  date.month = static_cast<int>(std::trunc(g - 1.0));
  date.day = k - std::floor(30.6001 * g) + f;
  date.year = static_cast<int>(std::trunc(b + 1899.0));
  // g runs to 14 and 15 for January and February, which belong to the year after the counted one.
  if (g > 13.5) date.month = static_cast<int>(std::trunc(g - 13.0));
  if (date.month < 2.5) date.year = static_cast<int>(std::trunc(b + 1900.0));
  if (date.year < 1) date.year = date.year - 1;
  return date;
}

double zeroHoursUt(double dayNumber) { return std::floor(dayNumber - 0.5) + 0.5; }

double hoursSinceZeroUt(double dayNumber) { return (dayNumber - zeroHoursUt(dayNumber)) * 24.0; }

double siderealTimeAtZeroUt(double zeroHoursDayNumber) {
  const int year = dateFromDayNumber(zeroHoursDayNumber).year;
  const double january0 = dayNumberFromDate(1, 0.0, year);
  const double t = january0 / 36525.0;
  const double r = 6.6460656 + (0.051262 + 0.00002581 * t) * t;
  // 24 - R - 2400 T + 24 (Y - 1900), arranged so that the large terms cancel first.
  const double b = 24.0 - r - 2400.0 * (t - (year - 1900) / 100.0);
  return 0.0657098 * (zeroHoursDayNumber - january0) - b;
}

double greenwichSiderealTime(double zeroHoursDayNumber, double universalTime) {
  return wrapToRange(1.002737908 * universalTime + siderealTimeAtZeroUt(zeroHoursDayNumber), 24.0);
}

double localSiderealTime(double dayNumber, double longitude) {
  const double greenwich =
      greenwichSiderealTime(zeroHoursUt(dayNumber), hoursSinceZeroUt(dayNumber));
  return wrapToRange(greenwich + longitude * kDegreesPerRadian / 15.0, 24.0);
}

double wrapToRange(double value, double period) {
  if (!std::isfinite(value) || !(period > 0.0)) return value;
  // Repeated steps are exact enough for the few periods real arguments span; far larger values
  // would make the steps too slow or, once a period is below their precision, endless.
  if (std::fabs(value) >= 1.0e6 * period) value = std::fmod(value, period);
  while (value < 0.0) value += period;
  while (value >= period) value -= period;
  // The subtracting loop must come last: a tiny negative value plus the period can round to the
  // period itself, and it then becomes 0.
  return value;
}

ClockOffset startClockOffset(int timeZoneHours) {
  ClockOffset offset;
  offset.utOffsetHours = timeZoneHours;
  return offset;
}

// Each flag is set once and never cleared, so a zone of 5 goes to 4 and back to 5, and daylight
// time reported after that changes nothing.
void applyDaylightSaving(ClockOffset& offset, bool daylightSaving) {
  if (daylightSaving && !offset.enteredDaylightSaving && !offset.leftDaylightSaving) {
    offset.enteredDaylightSaving = true;
    offset.utOffsetHours -= 1.0;
  }
  if (offset.enteredDaylightSaving && !daylightSaving && !offset.leftDaylightSaving) {
    offset.leftDaylightSaving = true;
    offset.utOffsetHours += 1.0;
  }
}

}  // namespace astro
