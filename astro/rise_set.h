// Rise and set times of the Sun and the Moon for one local day: the sidereal times of rising and
// setting for a fixed position, the evaluation of a body at an instant, and the iteration that
// re-evaluates the body at each new estimate of an event until two estimates agree.
#pragma once

#include <cstdint>
#include <functional>

namespace astro {

enum class Body { sun, moon };
enum class Event { rise, set };

// Status of one evaluation.
inline constexpr std::int16_t kRisesAndSets = 0;
inline constexpr std::int16_t kNeverRises = 1;  // below the horizon all day
inline constexpr std::int16_t kNeverSets = -1;  // above the horizon all day
inline constexpr std::int16_t kDegenerate = 2;  // body or observer at a pole

// 50': 34' of refraction and 16' of the Sun's semidiameter.
inline constexpr double kSunHorizonShift = 0.01454441043328608;

struct SiderealRiseSet {
  double rise = 0.0;  // local sidereal time of rising, hours [0, 24); valid for status 0
  double set = 0.0;   // of setting
  std::int16_t status = kRisesAndSets;
};
// For right ascension, declination and latitude in radians, the horizon lowered by `shift`.
SiderealRiseSet riseSetSiderealTimes(double rightAscension, double declination, double latitude,
                                     double shift);

// What the latest evaluation left for the iteration and for the day's table. The sidereal times
// change only with an evaluation of status 0. The caller owns it: the search keeps no other state.
struct EvaluationState {
  double riseSiderealTime = 0.0;
  double setSiderealTime = 0.0;
  std::int16_t status = kRisesAndSets;
  float moonParallax = 0.0f;  // radians, from the latest evaluation of the Moon
  int evaluations = 0;        // evaluations into this state so far
};

// Evaluates `body` at the instant `dayNumber` for an observer at `latitude` (radians), into
// `state`.
void evaluateBody(EvaluationState& state, Body body, double dayNumber, double latitude);

// Called twice per iteration step, so that a caller can show that the search is running (the
// chart blinks its "Working" indication). May be empty.
using Progress = std::function<void()>;

struct EventEstimate {
  double offsetHours = 0.0;  // from local noon, solar hours
  bool failed = false;       // five evaluations without two estimates agreeing
};
// Starts from the sidereal time of the event left in `state` by the latest evaluation and
// iterates from local noon (`noonSiderealTime` hours, `noonDayNumber`).
EventEstimate refineEvent(EvaluationState& state, Body body, Event event, double noonSiderealTime,
                          double noonDayNumber, double latitude, const Progress& progress = {});

struct RiseSetResult {
  double rise = 0.0;  // hours after local midnight, local clock time, when found
  double set = 0.0;
  bool riseFailed = false;
  bool setFailed = false;
  bool noEvent = false;       // the body neither rises nor sets at local noon (status != 0)
  float moonParallax = 0.0f;  // radians, from the latest evaluation of the Moon (Moon only)
  int evaluations = 0;        // of the body for the day: the one at noon and one per step
};
// The day that contains `dayNumber` once `utOffsetHours` (local clock to UT) is removed; longitude
// east positive, latitude north positive, radians.
RiseSetResult dayRiseSet(Body body, double dayNumber, double utOffsetHours, double longitude,
                         double latitude, const Progress& progress = {});

}  // namespace astro
