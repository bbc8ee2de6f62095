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
    for (; x <= last && value(x) >= threshold; ++x) {
      if (value(x) > value(period.peak)) period.peak = x;
      period.end = x;
    }
    day.periods.push_back(period);
  }
  return day;
}

}  // namespace chart
