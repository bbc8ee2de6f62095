#include "chart/day_ratings.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <system_error>
#include <thread>

#include "calendar/calendar.h"
#include "chart/best_times.h"

namespace chart {

ChartPass dayChartPass(const selection::SelectionState& state, TideModel model,
                       const tides::StationChoice& station,
                       const std::optional<astro::AstronomyDays>& astronomy) {
  ChartDrawing noDrawing;
  ChartRequest request = chartRequest(state, firstChartContent(state));
  setTideModel(request, model, station);
  request.astronomy = astronomy;
  return computeChart(request, noDrawing);
}

std::vector<int> monthRatings(const selection::SelectionState& state, int year, int month,
                              int threads) {
  const std::size_t length = static_cast<std::size_t>(calendar::monthLength(year, month));
  std::vector<int> ratings(length);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    selection::SelectionState day = state;
    for (std::size_t i = next++; i < length; i = next++) {
      selection::setDate(day, {year, month, static_cast<int>(i) + 1});
      // On the heap: a pass is too large to keep on a thread's stack comfortably.
      const auto pass = std::make_unique<ChartPass>(dayChartPass(day));
      ratings[i] = rateDay(*pass).rating;
    }
  };
  const std::size_t wanted = std::min(length, static_cast<std::size_t>(std::max(threads, 1)));
  {
    std::vector<std::jthread> pool;
    try {
      for (std::size_t t = 1; t < wanted; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
      // Fewer threads than asked for (a process limit): those that started share the days.
    }
    work();
  }  // every thread joined here
  return ratings;
}

}  // namespace chart
