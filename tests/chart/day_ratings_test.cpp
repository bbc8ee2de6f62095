// The ratings of a month's days computed side by side against each day's own pass one after
// another, for a coastal and an inland place, with fewer, as many and more threads than days.
#include "chart/day_ratings.h"

#include <gtest/gtest.h>

#include <vector>

#include "calendar/calendar.h"
#include "chart/best_times.h"
#include "places/place_database.h"
#include "selection/selection_state.h"

namespace chart {
namespace {

struct PlaceCase {
  const char* name;
  int region, area, place;
  int year, month;
};

TEST(MonthRatings, SideBySideAreTheDaysOneAfterAnother) {
  const PlaceCase cases[] = {
      {"Boston Harbor in November, daylight time ending", 6, 2, 5, 1994, 10},
      {"the first inland place in a leap February", 0, 0, 0, 2024, 1},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    selection::SelectionState chosen;
    chosen.regionIndex = static_cast<std::int16_t>(c.region);
    chosen.areaIndex = static_cast<std::int16_t>(c.area);
    chosen.placeIndex = static_cast<std::int16_t>(c.place);
    ASSERT_EQ(places::applySelection(chosen), 0);
    // The record's own date is no part of it: only its place counts.
    selection::setDate(chosen, {2001, 6, 4});

    std::vector<int> oneByOne;
    for (int day = 1; day <= calendar::monthLength(c.year, c.month); ++day) {
      selection::SelectionState date = chosen;
      selection::setDate(date, {c.year, c.month, day});
      oneByOne.push_back(rateDay(dayChartPass(date)).rating);
    }
    ASSERT_EQ(static_cast<int>(oneByOne.size()), calendar::monthLength(c.year, c.month));
    for (const int threads : {1, 4, 31, 64}) {
      SCOPED_TRACE(threads);
      EXPECT_EQ(monthRatings(chosen, c.year, c.month, threads), oneByOne);
    }
  }
}

}  // namespace
}  // namespace chart
