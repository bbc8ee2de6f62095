/*
 * Rates one day of a chart pass and finds its best periods. The pass is scaled and the day's
 * columns are looked up first; the span overload then scans them twice, once for the peak and once
 * for the runs near it. An empty column range comes out as a rating of 0 without periods.
 */
#include "chart/best_times.h"

#include <algorithm>
#include <cmath>

namespace chart {

DayRating rateDay(std::span<const double> values, int first, int last) {
  DayRating day;
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(values.size()) - 1);
  if (first > last) return day;
  const auto value = [&](int x) { return values[static_cast<std::size_t>(x)]; };
  day.peakValue = value(first);
  for (int x = first; x <= last; ++x) day.peakValue = std::max(day.peakValue, value(x));
  day.rating = static_cast<int>(std::lround(day.peakValue));
  // A day without any activity has no period that stands out.
  if (!(day.peakValue > 0.0)) return day;
  const double threshold = kBestShare * day.peakValue;
  for (int x = first; x <= last; ++x) {
    if (value(x) < threshold) continue;
    BestPeriod period{x, x, x};
    // With a peak of 90 the threshold is 72. The run stops on a column below it, which the outer
    // ++x can skip untested.
    for (; x <= last && value(x) >= threshold; ++x) {
      if (value(x) > value(period.peak)) period.peak = x;
      period.end = x;
    }
    day.periods.push_back(period);
  }
  return day;
}

std::array<double, kChartColumns> chartScaleValues(const ChartPass& pass) {
  const double factor = 100.0 * curveHeightFactor(pass.content);
  std::array<double, kChartColumns> values{};
  for (std::size_t x = 0; x < values.size(); ++x) values[x] = pass.smoothed[x] * factor;
  return values;
}

std::pair<int, int> chosenDayColumns(const ChartPass& pass) {
  // The scan starts at column 1, so 0 can stand for no match yet.
  int first = 0, last = -1;
  for (int x = 1; x <= kLastColumn; ++x) {
    if (pass.columns[static_cast<std::size_t>(x)].dayIndex != 1) continue;
    if (first == 0) first = x;
    last = x;
  }
  return {first, last};
}

DayRating rateDay(const ChartPass& pass) {
  const auto [first, last] = chosenDayColumns(pass);
  return rateDay(chartScaleValues(pass), first, last);
}

}  // namespace chart
