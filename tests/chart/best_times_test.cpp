#include "chart/best_times.h"

#include <gtest/gtest.h>

#include <vector>

namespace chart {
namespace {

TEST(BestTimesTest, RatingIsTheDaysPeakAndPeriodsStayAtFourFifthsOfIt) {
  struct Case {
    const char* what;
    std::vector<double> values;
    int first, last;
    int rating;
    std::vector<BestPeriod> periods;
  };
  const Case cases[] = {
      {"one hump", {0, 1, 5, 9, 10, 9, 5, 1, 0}, 0, 8, 10, {{3, 4, 5}}},
      {"exactly four fifths belongs to the period", {0, 40, 50, 40, 39.9}, 0, 4, 50, {{1, 2, 3}}},
      {"two humps, the lower one above the share",
       {2, 30, 2, 2, 26, 28, 24, 2},
       0,
       7,
       30,
       {{1, 1, 1}, {4, 5, 6}}},
      {"a plateau peaks at its first column", {1, 7, 7, 7, 1}, 0, 4, 7, {{1, 1, 3}}},
      // Columns outside the day count for nothing, a run is cut at the day's ends.
      {"only the day's columns", {99, 80, 10, 2, 9, 3, 99}, 1, 5, 80, {{1, 1, 1}}},
      {"a run reaching the day's end", {99, 1, 2, 9, 10, 99}, 1, 4, 10, {{3, 4, 4}}},
      {"rounded to the nearest", {64.5, 0, 0}, 0, 2, 65, {{0, 0, 0}}},
      {"no activity, no period", {0, 0, 0}, 0, 2, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DayRating day = rateDay(c.values, c.first, c.last);
    EXPECT_EQ(day.rating, c.rating);
    EXPECT_EQ(day.periods, c.periods);
  }
}

}  // namespace
}  // namespace chart
