#include "astro/astronomy_days.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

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

constexpr std::int64_t kHour = 3600;

// The offset (hours from the local clock to UT) in force at an instant.
double offsetAt(int timeZone, std::int64_t instant) {
  return timeZone - (platform::clock::localTime(instant).daylightSaving ? 1.0 : 0.0);
}

// An event of a switch day computed with the day's offset `offset` (hours after that offset's
// midnight): its reading on the clock in force at its own instant, or none when that instant
// belongs to another day.
std::optional<double> clockReading(double hours, double offset, std::int64_t dayStart, int zone) {
  const double utHours = hours + offset;
  const auto instant = dayStart + static_cast<std::int64_t>(std::floor(utHours * kHour));
  const double own = offsetAt(zone, instant);
  if (own == offset) return hours;  // exactly the search's value
  const double reading = hours + offset - own;
  if (reading < 0.0 || reading >= 24.0) return std::nullopt;
  return reading;
}

// On the day the clock changes, each event is looked for with the offset of the day's start and
// with that of its end, and read on the clock of its own instant; of the readings that belong to
// the day the end's is kept, unless the start's is another event earlier in the day. `dayStart` is
// 00:00 UT of the local date.
RiseSetResult switchDayRiseSet(Body body, double dayNumber, double startOffset, double endOffset,
                               std::int64_t dayStart, int zone, double longitude, double latitude,
                               const Progress& progress) {
  // The end's offset first: the one the day's other values (the moon's distance) come from.
  const RiseSetResult end = dayRiseSet(body, dayNumber, endOffset, longitude, latitude, progress);
  if (end.noEvent) return end;
  const RiseSetResult start =
      dayRiseSet(body, dayNumber, startOffset, longitude, latitude, progress);
  RiseSetResult result = end;
  const auto pick = [&](double endHours, bool endFailed, double startHours, bool startFailed,
                        double* hours, bool* failed) {
    std::optional<double> best;
    if (!endFailed) best = clockReading(endHours, endOffset, dayStart, zone);
    if (!startFailed) {
      const std::optional<double> other = clockReading(startHours, startOffset, dayStart, zone);
      // The same event found with both offsets reads the end's value; an earlier one of its
      // own (the autumn day's first hour) counts first.
      if (other && (!best || *other < *best - 0.5)) best = other;
    }
    *failed = !best;
    if (best) *hours = *best;
  };
  pick(end.rise, end.riseFailed, start.rise, start.riseFailed, &result.rise, &result.riseFailed);
  pick(end.set, end.setFailed, start.set, start.setFailed, &result.set, &result.setFailed);
  return result;
}

}  // namespace

bool AstronomyDayInput::sameAs(const AstronomyDayInput& other) const {
  return dayStart == other.dayStart &&
         std::bit_cast<std::uint64_t>(dayNumber) == std::bit_cast<std::uint64_t>(other.dayNumber) &&
         std::bit_cast<std::uint64_t>(utOffsetHours) ==
             std::bit_cast<std::uint64_t>(other.utOffsetHours);
}

AstronomyDayInputs astronomyDayInputs(const Observer& place, const calendar::Date& date,
                                      std::int64_t chartStart) {
  AstronomyDayInputs inputs{};
  ClockOffset offset = startClockOffset(place.timeZone);
  // 14:24 UT of the day before the chosen date: with the offset removed it selects the right
  // calendar day for every offset between -9.6 and +14.4 hours. The days after it count on from
  // there; for the calendar's years the sums give a day the same bits in every table that holds
  // it, though the tables' users compare them rather than count on it.
  double dayNumber = dayNumberFromDate(date.month + 1, date.day, date.year) - 0.4;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    // The offset follows the daylight-saving reading of each day in turn (entered once, left
    // once): the day's value can depend on the days before it in the table.
    const std::int64_t dayStamp = chartStart + static_cast<std::int64_t>(i) * 86400;
    applyDaylightSaving(offset, platform::clock::localTime(dayStamp).daylightSaving);
    inputs[i] = {86400 * (calendar::daysSince1970(date) - 1 + static_cast<std::int64_t>(i)),
                 dayNumber, offset.utOffsetHours};
    dayNumber = dayNumber + 1.0;
  }
  return inputs;
}

AstronomyDay computeAstronomyDay(const Observer& place, const AstronomyDayInput& input,
                                 const Progress& progress) {
  AstronomyDay day;
  const double longitude = -place.longitude.classicDegrees() * kRadiansPerDegree;  // east positive
  const double latitude = place.latitude.classicDegrees() * kRadiansPerDegree;
  const double dayNumber = input.dayNumber;
  day.illuminationPercent = static_cast<float>(moonIllumination(dayNumber));

  // The offsets at the day's first and last hour differ on the days the clock changes.
  const std::int64_t dayStart = input.dayStart;
  const double startOffset = offsetAt(place.timeZone, dayStart + place.timeZone * kHour);
  const double endOffset = offsetAt(place.timeZone, dayStart + (place.timeZone + 23) * kHour);
  const bool switchDay = startOffset != endOffset;
  const auto riseSet = [&](Body body) {
    return switchDay
               ? switchDayRiseSet(body, dayNumber, startOffset, endOffset, dayStart, place.timeZone,
                                  longitude, latitude, progress)
               : dayRiseSet(body, dayNumber, input.utOffsetHours, longitude, latitude, progress);
  };

  const RiseSetResult sun = riseSet(Body::sun);
  day.sunrise = riseTime(sun);
  day.sunset = setTime(sun);

  const RiseSetResult moon = riseSet(Body::moon);
  day.moonNearness = static_cast<float>(nearnessIndex(moon.moonParallax));
  day.moonrise = riseTime(moon);
  day.moonset = setTime(moon);
  return day;
}

AstronomyDays computeAstronomyDays(const Observer& place, const calendar::Date& date,
                                   std::int64_t chartStart, const Progress& progress) {
  const AstronomyDayInputs inputs = astronomyDayInputs(place, date, chartStart);
  AstronomyDays days{};
  for (std::size_t i = 0; i < days.size(); ++i)
    days[i] = computeAstronomyDay(place, inputs[i], progress);
  return days;
}

}  // namespace astro
