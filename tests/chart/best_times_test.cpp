#include "chart/best_times.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart_fixture.h"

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

using namespace chart::testing;

class ChartDayRatingTest : public ChartTest {};

// On real charts: the values are where the white curve stands on the chart's 0-100 scale, the
// day is the chosen date's columns from midnight to midnight, and the periods are the runs of
// the day at or above four fifths of its peak.
TEST_F(ChartDayRatingTest, ReadsTheChosenDayOffTheDrawnCurve) {
  struct Case {
    const char* what;
    PlaceIndex place;
    int month, day;
    ChartContent content;
    int firstColumn;  // midnight of the chosen date: 81 in standard time, 71 in daylight time
  };
  for (const Case& c :
       {Case{"Boston, tide panel, June", kBoston, 5, 21, ChartContent::tidePanel, 71},
        Case{"Boston, saltwater species", kBoston, 5, 21, ChartContent::coastalSpecies, 71},
        Case{"Amherst, January", kAmherst, 0, 10, ChartContent::inlandSpecies, 81},
        Case{"Amherst, plain, December 31", kAmherst, 11, 31, ChartContent::inlandPlain, 81}}) {
    SCOPED_TRACE(c.what);
    const ScreenValues screen = startMode("vga");
    const auto pass = drawChart(chartOf(c.place, c.month, c.day, screen, c.content));
    const auto [first, last] = chosenDayColumns(*pass);
    EXPECT_EQ(first, c.firstColumn);
    EXPECT_EQ(last, first + 239);  // 24 hours of 6-minute columns
    EXPECT_STREQ(pass->timeLabels[static_cast<std::size_t>(first - 1)].data(), "0:00");
    EXPECT_STREQ(pass->timeLabels[static_cast<std::size_t>(last)].data(), "0:00");

    const auto values = chartScaleValues(*pass);
    const double curveScale = pass->frame.layout.curveScale;
    for (int x = 1; x <= kLastColumn; ++x)
      ASSERT_NEAR(values[static_cast<std::size_t>(x)],
                  pass->curve[static_cast<std::size_t>(x)] / curveScale * 100.0, 1e-3)
          << "column " << x;

    const DayRating day = rateDay(*pass);
    double peak = 0.0;
    for (int x = first; x <= last; ++x) peak = std::max(peak, values[static_cast<std::size_t>(x)]);
    EXPECT_EQ(day.rating, static_cast<int>(std::lround(peak)));
    EXPECT_GT(day.rating, 20);
    ASSERT_FALSE(day.periods.empty());
    std::vector<bool> inPeriod(kChartColumns, false);
    for (const BestPeriod& period : day.periods) {
      EXPECT_LE(first, period.start);
      EXPECT_LE(period.start, period.peak);
      EXPECT_LE(period.peak, period.end);
      EXPECT_LE(period.end, last);
      for (int x = period.start; x <= period.end; ++x) {
        inPeriod[static_cast<std::size_t>(x)] = true;
        EXPECT_LE(values[static_cast<std::size_t>(x)],
                  values[static_cast<std::size_t>(period.peak)]);
      }
    }
    for (int x = first; x <= last; ++x)
      EXPECT_EQ(inPeriod[static_cast<std::size_t>(x)],
                values[static_cast<std::size_t>(x)] >= kBestShare * peak)
          << "column " << x;
    // Two periods are never neighbours: a run ends where the curve drops below the share.
    for (std::size_t i = 1; i < day.periods.size(); ++i)
      EXPECT_GT(day.periods[i].start, day.periods[i - 1].end + 1);
    platform::graphics::closeGraph();
  }
}

}  // namespace
}  // namespace chart
