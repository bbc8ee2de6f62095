#include "tides/tide_prediction.h"

#include <array>
#include <cmath>

#include "app/selection_state.h"
#include "tides/tide_station.h"

namespace tides {

float localMeanLevel = 0.0f;

namespace {

constexpr float kTurn = static_cast<float>(kTurnUnits);
constexpr float kTurnUnitsPerDegree = 22.755556f;  // 8192 / 360
constexpr float kColumnsPerHour = 10.0f;           // 6-minute columns

constexpr std::array<int, 12> kDaysBeforeMonth = {0,   31,  59,  90,  120, 151,
                                                  181, 212, 243, 273, 304, 334};

// Rebuilt by every prepareTide; no phase survives from one chart to the next.
std::array<ActiveConstituent, kConstituentCount> active{};
int activeCount = 0;

// The nearest table index of a non-negative value of at most 2048.
inline int nearest(float v) { return static_cast<int>(v + 0.5f); }

inline float lookUp(const std::array<float, kQuarterWaveSize>& q, float phase) {
  if (phase <= 2048.0f) return q[nearest(phase)];
  if (phase <= 4096.0f) return -q[nearest(4096.0f - phase)];
  if (phase <= 6144.0f) return -q[nearest(phase - 4096.0f)];
  return q[nearest(kTurn - phase)];
}

}  // namespace

int dayOfYear(int month, int day) {
  const int leapDay = month >= 2 && app::isLeapYear(app::predictionYear) ? 1 : 0;
  return kDaysBeforeMonth[month] + day - 1 + leapDay;
}

float timeDifferenceHours(std::int16_t tideTimeDifference) {
  const float hundreds = static_cast<float>(tideTimeDifference) / 100.0f;
  const float hours = std::trunc(hundreds);
  return hours + (hundreds - hours) / 0.6f;
}

float firstSampleHours(int month, int day, std::int16_t tideTimeDifference) {
  return 24.0f * static_cast<float>(dayOfYear(month, day)) - 8.0f -
         timeDifferenceHours(tideTimeDifference);
}

float turnCosine(float phase) { return lookUp(quarterWaveCosine(), phase); }

int prepareTide() {
  activeCount = 0;
  const app::SelectionState& s = app::selection;
  if (s.tideReference == nullptr || s.month < 0 || s.month > 11 || s.day < 1 || s.day > 31) {
    return -1;
  }
  const TideReferenceRecord& station = *s.tideReference;
  const float t0 = firstSampleHours(s.month, s.day, s.tideTimeDifference);
  for (int k = 0; k < kConstituentCount; ++k) {
    const int h = station.amplitude[k];
    if (h == 0) continue;
    const Constituent& c = constituents[k];
    float e = static_cast<float>(c.equilibriumArgument - station.epoch[k]) / 10.0f;
    if (e < 0.0f) e += 360.0f;
    const float p = e * kTurnUnitsPerDegree;
    // A year of M8 is some 2.3 million turn units, more than a float holds to a unit: the
    // product and its reduction are formed in double, only the result is kept as a float.
    double reduced = std::fmod(static_cast<double>(c.speed) * t0 + p, kTurnUnits);
    if (reduced < 0.0) reduced += kTurnUnits;
    float phase = static_cast<float>(reduced);
    if (phase >= kTurn) phase -= kTurn;  // a remainder just below 0 rounds up to a whole turn
    active[activeCount++] = {static_cast<std::int16_t>(k),
                             static_cast<float>(h * c.nodeFactor) / 1.0e6f, phase,
                             c.speed / kColumnsPerHour};
  }
  return 0;
}

float nextTideHeight() {
  const std::array<float, kQuarterWaveSize>& q = quarterWaveCosine();
  float sum = 0.0f;
  for (int i = 0; i < activeCount; ++i) {
    ActiveConstituent& c = active[i];
    sum += c.amplitude * lookUp(q, c.phase);
    c.phase += c.step;
    while (c.phase >= kTurn) c.phase -= kTurn;
  }
  return sum + localMeanLevel;
}

std::span<const ActiveConstituent> activeConstituents() {
  return {active.data(), static_cast<std::size_t>(activeCount)};
}

}  // namespace tides
