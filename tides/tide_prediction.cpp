#include "tides/tide_prediction.h"

#include <array>
#include <cmath>

#include "tides/year_factors.h"

namespace tides {

namespace {

constexpr float kTurn = static_cast<float>(kTurnUnits);
constexpr float kTurnUnitsPerDegree = 22.755556f;  // 8192 / 360
constexpr float kColumnsPerHour = 10.0f;           // 6-minute columns

// The nearest table index of a non-negative value of at most 2048.
inline int nearest(float v) { return static_cast<int>(v + 0.5f); }

inline float lookUp(const std::array<float, kQuarterWaveSize>& q, float phase) {
  if (phase <= 2048.0f) return q[nearest(phase)];
  if (phase <= 4096.0f) return -q[nearest(4096.0f - phase)];
  if (phase <= 6144.0f) return -q[nearest(phase - 4096.0f)];
  return q[nearest(kTurn - phase)];
}

}  // namespace

float stationMeanLevel(const TideReferenceRecord& station) { return station.meanLevel / 10.0f; }

float firstSampleHours(const calendar::Date& date, units::HoursMinutes tideTimeDifference) {
  return 24.0f * static_cast<float>(calendar::dayOfYear(date)) - 8.0f -
         tideTimeDifference.classicHours();
}

float turnCosine(float phase) { return lookUp(quarterWaveCosine(), phase); }

TidePrediction prepareTide(const TideReferenceRecord& station, const calendar::Date& date,
                           units::HoursMinutes timeDifference) {
  TidePrediction prediction;
  prediction.meanLevel = stationMeanLevel(station);
  if (date.month < 0 || date.month > 11 || date.day < 1 || date.day > 31) return prediction;
  const float t0 = firstSampleHours(date, timeDifference);
  const YearFactors year = yearFactors(date.year);
  for (int k = 0; k < kConstituentCount; ++k) {
    const int h = station.amplitude[k];
    if (h == 0) continue;
    const Constituent& c = constituents[k];
    float e = static_cast<float>(year.equilibriumArgument[k] - station.epoch[k]) / 10.0f;
    if (e < 0.0f) e += 360.0f;
    const float p = e * kTurnUnitsPerDegree;
    // A year of M8 is some 2.3 million turn units, more than a float holds to a unit: the
    // product and its reduction are formed in double, only the result is kept as a float.
    double reduced = std::fmod(static_cast<double>(c.speed) * t0 + p, kTurnUnits);
    if (reduced < 0.0) reduced += kTurnUnits;
    float phase = static_cast<float>(reduced);
    if (phase >= kTurn) phase -= kTurn;  // a remainder just below 0 rounds up to a whole turn
    prediction.terms[static_cast<std::size_t>(prediction.termCount++)] = {
        static_cast<std::int16_t>(k), static_cast<float>(h * year.nodeFactor[k]) / 1.0e6f, phase,
        c.speed / kColumnsPerHour};
  }
  prediction.status = 0;
  return prediction;
}

float nextTideHeight(TidePrediction& prediction) {
  const std::array<float, kQuarterWaveSize>& q = quarterWaveCosine();
  float sum = 0.0f;
  for (int i = 0; i < prediction.termCount; ++i) {
    ActiveConstituent& c = prediction.terms[static_cast<std::size_t>(i)];
    sum += c.amplitude * lookUp(q, c.phase);
    c.phase += c.step;
    while (c.phase >= kTurn) c.phase -= kTurn;
  }
  return sum + prediction.meanLevel;
}

}  // namespace tides
