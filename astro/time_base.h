// The day-number time base shared by every astronomical computation: calendar dates, Universal
// Time of day, sidereal time, the wrapping of angles and hours, and the clock offset between local
// time and Universal Time.
#pragma once

namespace astro {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kRadiansPerDegree = kPi / 180.0;
inline constexpr double kDegreesPerRadian = 180.0 / kPi;

// A date of the civil calendar: Julian up to 1582 October 4, Gregorian from October 15. Years
// before 1 are counted without a year zero (the year before 1 is -1).
struct CalendarDate {
  int month = 1;     // 1..12
  double day = 1.0;  // day of the month, may carry a fraction of a day
  int year = 1900;
};

// Days since 1900 January 0.5 UT (Julian Date - 2415020). A fraction of .5 falls on 0h UT.
double dayNumberFromDate(int month, double day, int year);
CalendarDate dateFromDayNumber(double dayNumber);

// Day number of the latest 0h UT at or before `dayNumber`.
double zeroHoursUt(double dayNumber);
// Universal Time of day in hours, [0, 24).
double hoursSinceZeroUt(double dayNumber);

// Greenwich sidereal time at the 0h UT `zeroHoursDayNumber`, in hours, not wrapped.
double siderealTimeAtZeroUt(double zeroHoursDayNumber);
// Greenwich sidereal time in hours, [0, 24), at `universalTime` hours after the 0h UT
// `zeroHoursDayNumber`.
double greenwichSiderealTime(double zeroHoursDayNumber, double universalTime);
// Local sidereal time in hours, [0, 24); longitude in radians, east positive.
double localSiderealTime(double dayNumber, double longitude);

// `value` moved by whole periods into [0, period). A value that is not finite comes back as it
// is; one of a million periods or more is first reduced by the remainder of the division, so no
// value can keep the loops going.
double wrapToRange(double value, double period);

// The hours to add to local clock time to obtain Universal Time, for the consecutive days of one
// computation. It starts at the place's standard time zone and may drop by one hour when daylight
// saving time is first seen, and rise again once when it is seen to have ended, in that order.
struct ClockOffset {
  double utOffsetHours = 0.0;
  bool enteredDaylightSaving = false;
  bool leftDaylightSaving = false;
};
ClockOffset startClockOffset(int timeZoneHours);
// Adjusts the offset for the next day, whose local time reports `daylightSaving`.
void applyDaylightSaving(ClockOffset& offset, bool daylightSaving);

}  // namespace astro
