/*
 * Finds when the Sun or the Moon rises and sets on one local day. dayRiseSet evaluates the body at
 * local noon, then refineEvent moves each event to a new estimate and evaluates the body again
 * there until two estimates agree. One EvaluationState carries the sidereal times from each
 * evaluation to the next step, so the noon evaluation has to come before both searches. Failed
 * searches and days without events come back as flags.
 */
#include "astro/rise_set.h"

#include <algorithm>
#include <cmath>

#include "astro/moon.h"
#include "astro/sun.h"
#include "astro/time_base.h"

namespace astro {

namespace {

constexpr double kSolarPerSiderealHour = 0.9972695677;
constexpr double kSiderealDayHours = 23.9344696248;
constexpr double kConvergenceHours = 0.004166666666666667;  // 15 seconds
constexpr int kEvaluationLimit = 5;
constexpr double kMoonSemidiameterFactor = 0.27249;

void report(const Progress& progress) {
  if (progress) progress();
}

}  // namespace

SiderealRiseSet riseSetSiderealTimes(double rightAscension, double declination, double latitude,
                                     double shift) {
  const double sinLatitude = std::sin(latitude);
  const double cosLatitude = std::cos(latitude);
  SiderealRiseSet result;
  const double cosDeclination = std::cos(declination);
  if (std::fabs(cosDeclination * cosLatitude) < 1e-10) {
    result.status = kDegenerate;
    return result;
  }
  // The quotient passes 1 when latitude and declination together exceed 90 degrees: 70 and 23 give
  // about 1.02. Without the clamp acos would return NaN.
  const double q = std::clamp(sinLatitude / cosDeclination, -1.0, 1.0);
  const double psi = std::acos(q);
  const double cosH = -sinLatitude * std::tan(declination + shift * q) / cosLatitude;
  if (cosH < -1.0) {
    result.status = kNeverSets;
    return result;
  }
  if (cosH > 1.0) {
    result.status = kNeverRises;
    return result;
  }
  const double h = std::acos(cosH) + shift * std::sin(psi);
  // The 24 keeps the value positive before the wrap: right ascension 0 with an hour angle of 90
  // degrees 50' gives -6.06 + 24 = 17.94 hours.
  result.rise = wrapToRange((rightAscension - h) * kDegreesPerRadian / 15.0 + 24.0, 24.0);
  result.set = wrapToRange((rightAscension + h) * kDegreesPerRadian / 15.0, 24.0);
  return result;
}

void evaluateBody(EvaluationState& state, Body body, double dayNumber, double latitude) {
  ++state.evaluations;
  const EclipticFrame frame = eclipticFrame(dayNumber);
  EquatorialPosition position;
  double shift = kSunHorizonShift;
  if (body == Body::sun) {
    position = eclipticToEquatorial(frame, sunApparentLongitude(dayNumber, frame.nutation), 0.0);
  } else {
    const MoonPosition moon = moonPosition(dayNumber);
    position =
        eclipticToEquatorial(frame, moon.longitude + frame.nutation.longitude, moon.latitude);
    shift = kSunHorizonShift + kMoonSemidiameterFactor * std::sin(moon.parallax) - moon.parallax;
    state.moonParallax = static_cast<float>(moon.parallax);
  }
  const SiderealRiseSet times =
      riseSetSiderealTimes(position.rightAscension, position.declination, latitude, shift);
  state.status = times.status;
  if (times.status == kRisesAndSets) {
    state.riseSiderealTime = times.rise;
    state.setSiderealTime = times.set;
  }
}

EventEstimate refineEvent(EvaluationState& state, Body body, Event event, double noonSiderealTime,
                          double noonDayNumber, double latitude, const Progress& progress) {
  EventEstimate estimate;
  // Far from any possible estimate, so the first step cannot count as agreement and at least one
  // more evaluation follows while the body still rises and sets.
  double previous = 1000.0;
  int count = 1;
  while (count <= kEvaluationLimit) {
    report(progress);
    const double eventSidereal =
        event == Event::rise ? state.riseSiderealTime : state.setSiderealTime;
    // Sidereal hours become solar hours before the fold. With noon at 20 h and the event at 2 h,
    // -18 becomes -17.95, and the fold turns it into 5.98 hours after noon.
    double dt = (eventSidereal - noonSiderealTime) * kSolarPerSiderealHour;
    // Fold into the local day about noon.
    if (dt > 12.0) {
      dt = dt - kSiderealDayHours;
    } else if (dt < -12.0) {
      dt = dt + kSiderealDayHours;
    }
    estimate.offsetHours = dt;
    evaluateBody(state, body, noonDayNumber + dt / 24.0, latitude);
    report(progress);
    // When the body has no rise or set at the new instant, the search ends with the estimate just
    // made, and failed stays false.
    if (state.status != kRisesAndSets) return estimate;
    if (std::fabs(dt - previous) < kConvergenceHours) return estimate;
    previous = dt;
    count = count + 1;
  }
  estimate.failed = true;
  return estimate;
}

RiseSetResult dayRiseSet(Body body, double dayNumber, double utOffsetHours, double longitude,
                         double latitude, const Progress& progress) {
  RiseSetResult result;
  EvaluationState state;
  // Removing the offset picks the local date, and adding it back places local noon in UT: 14:24 UT
  // with an offset of 5 is 09:24 local, so noon is 17:00 UT of that date.
  const double noon = zeroHoursUt(dayNumber - utOffsetHours / 24.0) + (12.0 + utOffsetHours) / 24.0;
  const double noonSidereal = localSiderealTime(noon, longitude);
  evaluateBody(state, body, noon, latitude);
  // Copied before the status test so that a day without events still returns the noon values;
  // after both searches they are replaced.
  result.moonParallax = state.moonParallax;
  result.evaluations = state.evaluations;
  if (state.status != kRisesAndSets) {
    result.noEvent = true;
    return result;
  }
  // The set starts from the sidereal times of the rise's last evaluation.
  const EventEstimate rise =
      refineEvent(state, body, Event::rise, noonSidereal, noon, latitude, progress);
  if (rise.failed) {
    result.riseFailed = true;
  } else {
    result.rise = 12.0 + rise.offsetHours;
  }
  const EventEstimate set =
      refineEvent(state, body, Event::set, noonSidereal, noon, latitude, progress);
  if (set.failed) {
    result.setFailed = true;
  } else {
    result.set = 12.0 + set.offsetHours;
  }
  result.moonParallax = state.moonParallax;
  result.evaluations = state.evaluations;
  return result;
}

}  // namespace astro
