// The station model against an independent prediction of NOAA's published constants and offsets,
// the subordinate rule over every subordinate station, and the chart's grid.
#include "tides/station_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "tests/tides/reference/station_extremes.inc"
#include "tides/noaa_stations.h"

namespace {

using tides::TideTurn;

struct TurnErrors {
  std::vector<double> minutes;
  std::vector<double> feet;
  double maxMinutes = 0.0;  // over the turns that are not ambiguous (below)
  int ambiguous = 0;
};

// Where two predictors may rightly list different turns: one of a flat double high or low water
// (its nearest counterpart of its kind within four hours and 0.15 foot), or one of a ripple near
// the threshold below which turns are dropped (a neighbour within 0.15 foot), as at Woods Hole.
constexpr double kAmbiguousFeet = 0.15;
bool flatDouble(double hours, double feet) {
  return hours > 20.0 / 60.0 && hours <= 4.0 && feet <= kAmbiguousFeet;
}
template <typename Turn>
bool nearRipple(std::span<const Turn> turns, std::size_t i) {
  return (i > 0 && std::fabs(turns[i].feet - turns[i - 1].feet) < kAmbiguousFeet) ||
         (i + 1 < turns.size() && std::fabs(turns[i].feet - turns[i + 1].feet) < kAmbiguousFeet);
}

// For each of our turns, the nearest reference turn of the same kind.
TurnErrors compare(std::span<const TideTurn> ours, std::span<const ReferenceTurn> reference) {
  TurnErrors e;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    const TideTurn& t = ours[i];
    const ReferenceTurn* best = nullptr;
    for (const ReferenceTurn& r : reference) {
      if (r.high == t.high &&
          (!best || std::fabs(r.hours - t.hours) < std::fabs(best->hours - t.hours)))
        best = &r;
    }
    if (!best) continue;
    const double hours = std::fabs(best->hours - t.hours);
    const double feet = std::fabs(best->feet - t.feet);
    e.minutes.push_back(hours * 60.0);
    e.feet.push_back(feet);
    if (hours > 20.0 / 60.0 && (flatDouble(hours, feet) || nearRipple(ours, i))) {
      ++e.ambiguous;
    } else {
      e.maxMinutes = std::max(e.maxMinutes, hours * 60.0);
    }
  }
  return e;
}

// Reference turns that none of ours matches within 20 minutes, other than ambiguous ones and the
// lesser of two highs (or lows) that the reference lists with no turn between (its predictor
// drops a ripple's low alone, where a table drops the ripple's low and high).
std::vector<ReferenceTurn> missed(std::span<const ReferenceTurn> reference,
                                  std::span<const TideTurn> ours) {
  std::vector<ReferenceTurn> out;
  for (std::size_t i = 0; i < reference.size(); ++i) {
    const ReferenceTurn& r = reference[i];
    const auto lesser = [&](const ReferenceTurn& other) {
      return other.high == r.high && (r.high ? other.feet > r.feet : other.feet < r.feet);
    };
    if ((i > 0 && lesser(reference[i - 1])) ||
        (i + 1 < reference.size() && lesser(reference[i + 1])) || nearRipple(reference, i))
      continue;
    bool matched = false;
    for (const TideTurn& t : ours) {
      if (t.high != r.high) continue;
      const double hours = std::fabs(t.hours - r.hours);
      matched = matched || hours <= 20.0 / 60.0 || flatDouble(hours, std::fabs(t.feet - r.feet));
    }
    if (!matched) out.push_back(r);
  }
  return out;
}

double percentile95(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(0.95 * static_cast<double>(v.size())))];
}

const tides::NoaaStation& station(const char* id) {
  const tides::NoaaStation* s = tides::findNoaaStation(id);
  EXPECT_NE(s, nullptr) << id;
  return *s;
}

TEST(StationModelTest, TurnsAgreeWithAnIndependentPredictionOfNoaasData) {
  for (const ReferenceSpan& span : kReferenceSpans) {
    SCOPED_TRACE(testing::Message() << span.station << " in " << span.year);
    const tides::StationPrediction p = tides::prepareStation(station(span.station), span.year);
    const std::span<const ReferenceTurn> reference(kReferenceTurns + span.first,
                                                   static_cast<std::size_t>(span.count));
    // The reference's first and last turns may fall just outside the span.
    std::vector<TideTurn> ours = tides::stationTurns(p, span.from - 3.0, span.to + 3.0);
    std::erase_if(ours, [&](const TideTurn& t) {
      return t.hours < reference.front().hours - 0.2 || t.hours > reference.back().hours + 0.2;
    });
    const TurnErrors e = compare(ours, reference);
    ASSERT_FALSE(e.minutes.empty());
    // The figures for a place at its NOAA point, with the same data on both sides.
    EXPECT_LE(percentile95(e.minutes), 6.0);
    EXPECT_LE(percentile95(e.feet), 0.3);
    // Nor a single turn astray: an hour's or a constituent's fault shows here.
    EXPECT_LE(e.maxMinutes, 20.0);
    // Ambiguous turns are rare, found only at a double tide: they must not hide a fault.
    EXPECT_LE(e.ambiguous, static_cast<int>(ours.size()) / 50);
    // No turn of the reference dropped (a ripple threshold too coarse, a turn missed).
    for (const ReferenceTurn& r : missed(reference, ours)) {
      ADD_FAILURE() << (r.high ? "high" : "low") << " water at " << r.hours << " h, " << r.feet
                    << " ft, missed";
    }
  }
}

}  // namespace
