// The prediction of other years against an independent prediction of Boston's tide from the
// station's published constants: the year's node factors, the time origin of the year and the
// leap days all show in the times and heights of high and low water.
#include "tests/tides/reference/boston_extremes.inc"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tides/tide_prediction.h"
#include "tides/tide_station.h"

namespace {

// Reference station 2 is Boston Harbor's ("Boston" there has time difference 0 and ratio 100).
constexpr int kBostonStation = 1;
constexpr int kColumns = 638;
constexpr double kFirstColumnHours = -8.0;  // 16:00 EST the day before
constexpr double kColumnHours = 0.1;
constexpr double kTimeToleranceHours = 6.0 / 60.0;
constexpr double kHeightToleranceFeet = 0.35;

struct Extreme {
  bool high;
  double hours;  // after 00:00 EST of the date
  double feet;   // above the station's mean level
};

// The turning points of the chart's curve, each refined by the parabola through its column and
// the two beside it.
std::vector<Extreme> curveExtremes(const calendar::Date& date) {
  const tides::TideReferenceRecord& station = tides::referenceStations[kBostonStation];
  tides::TidePrediction prediction = tides::prepareTide(station, date, {});
  std::vector<double> h(kColumns);
  for (double& height : h) height = tides::nextTideHeight(prediction) - prediction.meanLevel;
  std::vector<Extreme> extremes;
  for (int i = 1; i + 1 < kColumns; ++i) {
    const bool high = h[i] > h[i - 1] && h[i] >= h[i + 1];
    const bool low = h[i] < h[i - 1] && h[i] <= h[i + 1];
    if (!high && !low) continue;
    const double curvature = h[i - 1] - 2 * h[i] + h[i + 1];
    const double offset = 0.5 * (h[i - 1] - h[i + 1]) / curvature;
    extremes.push_back({high, kFirstColumnHours + kColumnHours * (i + offset),
                        h[i] - 0.25 * (h[i - 1] - h[i + 1]) * offset});
  }
  return extremes;
}

TEST(BostonExtremesTest, HighAndLowWatersAgreeWithAnIndependentPrediction) {
  for (const ReferenceExtreme& r : kBostonExtremes) {
    // The reference's first and last turns may lie just outside the curve's inner columns.
    if (r.hours < kFirstColumnHours + 0.3 || r.hours > kFirstColumnHours + 63.4) continue;
    const calendar::Date date{r.year, r.month - 1, r.day};
    SCOPED_TRACE(testing::Message()
                 << r.year << '-' << r.month << '-' << r.day << " at " << r.hours << " h");
    const std::vector<Extreme> ours = curveExtremes(date);
    const Extreme* nearest = nullptr;
    for (const Extreme& e : ours) {
      if (e.high == r.high &&
          (!nearest || std::fabs(e.hours - r.hours) < std::fabs(nearest->hours - r.hours)))
        nearest = &e;
    }
    ASSERT_NE(nearest, nullptr);
    // The stations' constants and the published ones come from different analyses: in 1994,
    // where both use their own year's factors, they differ by up to 2.2 minutes and 0.22 foot.
    // Other years stay within that kind of difference; a day or a factor astray would move a
    // turn by tens of minutes.
    EXPECT_NEAR(nearest->hours, r.hours, kTimeToleranceHours);
    EXPECT_NEAR(nearest->feet, r.feet, kHeightToleranceFeet);
  }
}

}  // namespace
