#include "astro/astronomy_days.h"

#include "astro/moon_phase.h"
#include "astro/time_base.h"
#include "platform/clock.h"

namespace astro {

namespace {

// An event that does not occur on the day: a rise at 0.0 (the body is up from midnight), a set at
// 24.0 (it stays up until midnight). A day without events at all gets both.
double riseTime(const RiseSetResult& result) {
  return result.riseFailed || result.noEvent ? 0.0 : result.rise;
}
double setTime(const RiseSetResult& result) {
  return result.setFailed || result.noEvent ? 24.0 : result.set;
}

}  // namespace

AstronomyDays computeAstronomyDays(const Observer& place, const calendar::Date& date,
                                   std::int64_t chartStart, const Progress& progress) {
  AstronomyDays days{};
  ClockOffset offset = startClockOffset(place.timeZone);
  const double longitude = -place.longitude.classicDegrees() * kRadiansPerDegree;  // east positive
  const double latitude = place.latitude.classicDegrees() * kRadiansPerDegree;
  // 14:24 UT of the day before the chosen date: with the offset removed it selects the right
  // calendar day for every offset between -9.6 and +14.4 hours.
  double dayNumber = dayNumberFromDate(date.month + 1, date.day, date.year) - 0.4;

  for (std::size_t i = 0; i < days.size(); ++i) {
    AstronomyDay& day = days[i];
    day.illuminationPercent = static_cast<float>(moonIllumination(dayNumber));
    const std::int64_t dayStamp = chartStart + static_cast<std::int64_t>(i) * 86400;
    applyDaylightSaving(offset, platform::clock::localTime(dayStamp).daylightSaving);

    const RiseSetResult sun =
        dayRiseSet(Body::sun, dayNumber, offset.utOffsetHours, longitude, latitude, progress);
    day.sunrise = riseTime(sun);
    day.sunset = setTime(sun);

    const RiseSetResult moon =
        dayRiseSet(Body::moon, dayNumber, offset.utOffsetHours, longitude, latitude, progress);
    day.moonNearness = static_cast<float>(nearnessIndex(moon.moonParallax));
    day.moonrise = riseTime(moon);
    day.moonset = setTime(moon);

    dayNumber = dayNumber + 1.0;
  }
  return days;
}

}  // namespace astro
