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

// NOAA's published offsets of a few subordinate stations (high and low water time differences in
// minutes, height ratios), and their turns: the reference station's own turns, each moved and
// scaled by the offsets of its kind.
// Two searches of one turn on different grids agree to the refinement's tolerance.
constexpr double kSameTurnHours = 1e-3;

TEST(StationModelTest, SubordinateTurnsAreTheReferencesShiftedByItsOffsets) {
  const struct {
    const char* id;
    const char* reference;
    int highMinutes, lowMinutes;
    double highRatio, lowRatio;
  } cases[] = {
      {"8448376", "8452660", 80, 75, 0.97, 0.93},    // Cuttyhunk, unequal ratios
      {"8448208", "8452660", 239, 227, 0.50, 0.71},  // Oak Bluffs
      {"8447939", "8452660", 32, 141, 0.40, 0.40},   // Little Harbor: low 109 minutes later
      {"8448566", "8443970", 43, 28, 0.32, 0.32},    // Great Point, on Boston
      {"8444012", "8443970", 1, 0, 0.97, 0.97},      // Deer Island
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const tides::NoaaStation& s = station(c.id);
    ASSERT_EQ(s.kind, tides::NoaaStationKind::subordinate);
    EXPECT_STREQ(s.referenceId, c.reference);
    EXPECT_EQ(s.offsets.highMinutes, c.highMinutes);
    EXPECT_EQ(s.offsets.lowMinutes, c.lowMinutes);
    EXPECT_NEAR(s.offsets.highHeight, c.highRatio, 1e-6);
    EXPECT_NEAR(s.offsets.lowHeight, c.lowRatio, 1e-6);
    ASSERT_TRUE(s.offsets.ratio);

    // The reference predicted as a station of its own, over 30 days of 2026.
    const tides::StationPrediction own = tides::prepareStation(station(c.reference), 2026);
    const std::vector<TideTurn> reference = tides::stationTurns(own, 0.0, 30 * 24.0);
    const tides::StationPrediction sub = tides::prepareStation(s, 2026);
    const std::vector<TideTurn> turns = tides::stationTurns(sub, -6.0, 30 * 24.0 + 6.0);
    std::size_t matched = 0;
    for (const TideTurn& r : reference) {
      const double hours = r.hours + (r.high ? c.highMinutes : c.lowMinutes) / 60.0;
      const double feet = r.feet * (r.high ? c.highRatio : c.lowRatio);
      const auto it = std::find_if(turns.begin(), turns.end(), [&](const TideTurn& t) {
        return t.high == r.high && std::fabs(t.hours - hours) < kSameTurnHours;
      });
      ASSERT_NE(it, turns.end()) << (r.high ? "high" : "low") << " at " << r.hours;
      EXPECT_NEAR(it->feet, feet, 1e-3);
      ++matched;
    }
    EXPECT_EQ(matched, reference.size());
    EXPECT_GE(reference.size(), 50u);  // two tides a day
    // Nothing else: every turn of the station is one of the reference's, moved.
    const double last =
        30 * 24.0 + (c.highMinutes > c.lowMinutes ? c.highMinutes : c.lowMinutes) / 60.0;
    for (const TideTurn& t : turns) {
      if (t.hours < 5.0 || t.hours > last - 5.0) continue;
      const auto it = std::find_if(reference.begin(), reference.end(), [&](const TideTurn& r) {
        return r.high == t.high &&
               std::fabs(r.hours + (r.high ? c.highMinutes : c.lowMinutes) / 60.0 - t.hours) <
                   kSameTurnHours;
      });
      EXPECT_NE(it, reference.end()) << "an extra turn at " << t.hours;
    }
  }
}

// The chart's curve and turns in the station model: every turn of the window lies where the
// curve's samples turn (within a column), and its height is the curve's there.
TEST(StationModelTest, ChartTideTurnsLieOnItsCurve) {
  for (const char* id : {"8443970", "8448376", "8447930"}) {
    SCOPED_TRACE(id);
    const tides::ChartStationTide tide = tides::stationTideFrom(station(id), 2026, 4000.0);
    ASSERT_EQ(tide.heights.size(), static_cast<std::size_t>(tides::kChartTideColumns));
    ASSERT_GE(tide.turns.size(), 8u);
    for (const TideTurn& t : tide.turns) {
      const double column = (t.hours - 4000.0) / tides::kChartColumnHours;
      const auto i = static_cast<std::size_t>(std::lround(column));
      ASSERT_LT(i, tide.heights.size());
      EXPECT_NEAR(tide.heights[i], t.feet, 0.05) << t.hours;
      if (i > 0 && i + 1 < tide.heights.size()) {
        // The nearest sample is at least as high (low) as one neighbour beyond it.
        const double h = tide.heights[i];
        if (t.high)
          EXPECT_TRUE(h >= tide.heights[i - 1] || h >= tide.heights[i + 1]) << t.hours;
        else
          EXPECT_TRUE(h <= tide.heights[i - 1] || h <= tide.heights[i + 1]) << t.hours;
      }
    }
  }
}

}  // namespace

namespace {

// The curve between the turns: a harmonic station's sum, and a subordinate station's reference
// curve mapped onto its own turns, against the independent prediction every half hour.
TEST(StationModelTest, HeightsFollowTheIndependentPrediction) {
  for (const ReferenceHeights& r : kReferenceHeights) {
    SCOPED_TRACE(r.station);
    const tides::StationPrediction p = tides::prepareStation(station(r.station), r.year);
    const std::vector<double> ours = tides::stationHeights(p, r.from, r.step, 144);
    double worst = 0.0;
    for (int i = 0; i < 144; ++i) worst = std::max(worst, std::fabs(ours[i] - r.feet[i]));
    // The year's node factors against the package's daily ones show at Boston's large range; at
    // a subordinate station the mapping of its reference's curve shows.
    const bool subordinate = p.subordinate;
    EXPECT_LE(worst, subordinate ? 0.015 : 0.1);
  }
}

}  // namespace
