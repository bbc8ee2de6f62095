// The day's rating and best periods, read off the smoothed activity curve of its chart.
//
// Both are taken on the chart's own scale: a value of 100 stands at the top of the middle panel,
// 0 on the curve's base line (the percentages of the "Best" scale), which is where the white
// curve is drawn. The rating is the highest value of the day's columns, rounded; a best period is
// a run of consecutive columns of the day whose value is at least kBestShare of that highest
// value, with the column of its highest value.
#pragma once

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "chart/activity.h"

namespace chart {

// The share of the day's peak a best period stays at or above.
inline constexpr double kBestShare = 0.8;

struct BestPeriod {
  int start = 0, peak = 0, end = 0;  // columns; the peak is the first of its highest value
  bool operator==(const BestPeriod&) const = default;
};

struct DayRating {
  double peakValue = 0.0;  // the day's highest value on the chart's scale
  int rating = 0;          // peakValue rounded to the nearest whole number
  std::vector<BestPeriod> periods;
};

// The rating of the columns first..last (inclusive) of `values`, one value per column on the
// chart's scale.
DayRating rateDay(std::span<const double> values, int first, int last);

// The chart's scale: 100 x the smoothed value, times the curve's height factor of the content.
std::array<double, kChartColumns> chartScaleValues(const ChartPass& pass);
// The columns of the chosen date (astronomy day 1), from its first to its last; {0, -1} when the
// window holds none.
std::pair<int, int> chosenDayColumns(const ChartPass& pass);
// The rating of the pass's chosen date.
DayRating rateDay(const ChartPass& pass);

}  // namespace chart
