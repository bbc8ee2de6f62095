// The numbers of a day as the command line reports them and the date dialog colours them: the
// chart pass of the record's place and date as a chart first shows it on the 640 x 480 screen,
// computed without drawing, and the ratings of every day of a month.
#pragma once

#include <optional>
#include <vector>

#include "chart/activity.h"
#include "selection/selection_state.h"

namespace chart {

// The pass of the record's place and date with the place's first content (the tide panel of a
// coastal place, the inland species otherwise) on the default screen, in the tide model given
// (the classic one unless told); with `astronomy`, the pass reads its four days from there.
ChartPass dayChartPass(const selection::SelectionState& state, TideModel model = TideModel::classic,
                       const tides::StationChoice& station = {},
                       const std::optional<astro::AstronomyDays>& astronomy = std::nullopt);

// The rating of each day of `month` (0 = January) of `year` at the record's place, index 0 for
// the 1st: rateDay of the day's pass. The days are computed side by side on up to `threads`
// threads (the engines share no state between passes); the ratings are those of one day after
// another.
std::vector<int> monthRatings(const selection::SelectionState& state, int year, int month,
                              int threads);

}  // namespace chart
