/*
 * Checks the chart's tide curve for 1994 against a plain harmonic sum worked out here in double
 * precision. A prediction is prepared for one station, date and time difference, then read column
 * by column, and each height is compared with the direct sum at the hour that column stands for.
 * The prediction carries its own position along the curve, so a curve must be read in order from a
 * freshly prepared one. Further tests hold the parts beneath: packed time differences, the first
 * sample's hour, the list of active constituents, dates that do not exist, and the cosine lookup.
 */
#include "tides/tide_prediction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "calendar/calendar.h"
#include "tides/tide_station.h"

namespace {

constexpr int kSamples = 638;  // the chart's columns
constexpr double kDegree = std::numbers::pi / 180.0;

// The prediction for reference station `station` (0 to 2) at a chart of 1994.
class TidePredictionTest : public ::testing::Test {
 protected:
  // Months count from 0 and days from 1, so (1, 0, 1) is the second station on 1 January. The date
  // goes through unchecked, which lets a test pass one that does not exist.
  static tides::TidePrediction prepare(int station, int month, int day,
                                       std::int16_t timeDifference) {
    return tides::prepareTide(tides::referenceStations[station], {1994, month, day},
                              {timeDifference});
  }

  static std::vector<float> curve(int station, int month, int day, std::int16_t timeDifference) {
    tides::TidePrediction prediction = prepare(station, month, day, timeDifference);
    // An ASSERT cannot stand in a function that returns a value, so a bad status is recorded as a
    // failure and the curve is still filled.
    EXPECT_EQ(prediction.status, 0);
    std::vector<float> heights(kSamples);
    // Each call gives the next column's height and moves the prediction on by one column, 0.1
    // hour.
    for (float& h : heights) h = tides::nextTideHeight(prediction);
    return heights;
  }

  // The harmonic sum in double precision with std::cos at `hours` after 1994-01-01 00:00.
  static double directHeight(int station, double hours) {
    const auto& s = tides::referenceStations[station];
    double sum = s.meanLevel / 10.0;
    for (int k = 0; k < tides::kConstituentCount; ++k) {
      const auto& c = tides::constituents[k];
      // Node factor and amplitude are both stored in thousandths, hence the two divisions.
      const double amplitude = c.nodeFactor / 1000.0 * s.amplitude[k] / 1000.0;
      // The argument and the epoch are in tenths of a degree, while the speed here is in whole
      // degrees per hour. Hours may be negative, before the year begins.
      const double degrees = c.degreesPerHour * hours + (c.equilibriumArgument - s.epoch[k]) / 10.0;
      sum += amplitude * std::cos(degrees * kDegree);
    }
    return sum;
  }

  // Hours from the start of the year to 16:00 on the day before the date.
  static double chartStartHours(int month, int day) {
    // The day of the year must count from 0: 1 January gives -8, and 1 March gives 24 * 59 - 8 =
    // 1408.
    return 24.0 * calendar::dayOfYear({1994, month, day}) - 8.0;
  }

  static double exactHours(std::int16_t timeDifference) {
    // Division and remainder both truncate towards zero, so the sign reaches both parts: -107
    // gives -1 and -7, that is -1.1167 hours.
    return timeDifference / 100 + (timeDifference % 100) / 60.0;
  }
};

TEST_F(TidePredictionTest, TimeDifferencesBecomeHours) {
  struct Case {
    std::int16_t stored;
    float hours;
  };
  const Case cases[] = {{22, 0.3667f}, {211, 2.1833f}, {-107, -1.1167f},
                        {0, 0.0f},     {-45, -0.75f},  {258, 2.9667f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(units::HoursMinutes{c.stored}.classicHours(), c.hours, 5.0e-5) << c.stored;
  }
}

TEST_F(TidePredictionTest, FirstSampleLiesAtFourPmOfThePreviousDayLessTheDifference) {
  struct Case {
    int month, day;
    std::int16_t timeDifference;
    float hours;
  };
  const Case cases[] = {
      {0, 1, 0, -8.0f},
      {0, 1, 258, -10.9667f},
      {0, 1, -107, -6.8833f},
      {0, 2, 0, 16.0f},
      {2, 1, 0, 24.0f * 59 - 8},
      {8, 1, 0, 24.0f * 243 - 8},
      {11, 31, 211, 24.0f * 364 - 10.1833f},
  };
  for (const Case& c : cases) {
    // Late in the year a float near 8726 hours has steps of about 0.001, so the tolerance is some
    // two steps.
    EXPECT_NEAR(tides::firstSampleHours({1994, c.month, c.day}, {c.timeDifference}), c.hours,
                2.0e-3)
        << c.month << '/' << c.day << ' ' << c.timeDifference;
  }
}

TEST_F(TidePredictionTest, OnlyConstituentsOfTheStationTakePartInTableOrder) {
  for (int s = 0; s < 3; ++s) {
    const tides::TidePrediction prediction = prepare(s, 5, 15, 0);
    ASSERT_EQ(prediction.status, 0);
    EXPECT_FLOAT_EQ(prediction.meanLevel, tides::referenceStations[s].meanLevel / 10.0f);
    const auto state = prediction.active();
    const auto& station = tides::referenceStations[s];
    // Position in the packed list of active constituents; it moves only for those with an
    // amplitude, while k walks the whole table.
    int next = 0;
    for (int k = 0; k < tides::kConstituentCount; ++k) {
      if (station.amplitude[k] == 0) continue;
      // Stops the test before the list is read past its end.
      ASSERT_LT(next, static_cast<int>(state.size())) << "station " << s + 1;
      const auto& a = state[next++];
      const auto& c = tides::constituents[k];
      EXPECT_EQ(a.index, k);
      EXPECT_FLOAT_EQ(a.amplitude, station.amplitude[k] * c.nodeFactor / 1.0e6f) << c.name;
      EXPECT_FLOAT_EQ(a.step, c.speed / 10.0f) << c.name;
      // Phases are in units of 8192 to the turn, and must start within one turn.
      EXPECT_GE(a.phase, 0.0f) << c.name;
      EXPECT_LT(a.phase, 8192.0f) << c.name;
    }
    // A surplus entry at the end of the list would show only here.
    EXPECT_EQ(next, static_cast<int>(state.size())) << "station " << s + 1;
  }
  // M2 of station 2 with its node factor.
  const tides::TidePrediction boston = prepare(1, 0, 1, 0);
  // A failed preparation leaves the list empty, so entry 0 may be read only after this check.
  ASSERT_EQ(boston.status, 0);
  EXPECT_NEAR(boston.active()[0].amplitude, 4.686848f, 1.0e-6f);
}

TEST_F(TidePredictionTest, TableSumFollowsTheDirectHarmonicSum) {
  struct Case {
    int month, day;
  };
  const Case dates[] = {{0, 1}, {2, 1}, {6, 4}, {8, 15}, {11, 31}};
  for (int s = 0; s < 3; ++s) {
    for (const Case& d : dates) {
      const std::vector<float> heights = curve(s, d.month, d.day, 0);
      const double start = chartStartHours(d.month, d.day);
      double worst = 0.0;
      for (int k = 0; k < kSamples; ++k) {
        worst = std::max(worst, std::fabs(heights[k] - directHeight(s, start + 0.1 * k)));
      }
      EXPECT_LT(worst, 0.01) << "station " << s + 1 << ", " << d.month + 1 << '/' << d.day;
    }
  }
}

TEST_F(TidePredictionTest, TimeDifferenceDelaysTheReferenceCurve) {
  // 211 is 2 h 11 min, 21.8 columns; the place's tide at a clock time is the reference
  // station's tide that much earlier.
  for (const std::int16_t difference : {std::int16_t{211}, std::int16_t{-107}, std::int16_t{45}}) {
    const std::vector<float> heights = curve(1, 3, 20, difference);
    // A positive difference moves the start earlier and a negative one later: -107 starts the
    // reference curve 1.1167 hours after 16:00.
    const double start = chartStartHours(3, 20) - exactHours(difference);
    double worst = 0.0;
    for (int k = 0; k < kSamples; ++k) {
      worst = std::max(worst, std::fabs(heights[k] - directHeight(1, start + 0.1 * k)));
    }
    EXPECT_LT(worst, 0.01) << difference;
  }
}

TEST_F(TidePredictionTest, JanuaryFirstStartsBeforeTheYearAndStaysSmooth) {
  const float t0 = tides::firstSampleHours({1994, 0, 1}, {211});
  EXPECT_LT(t0, -6.0f);
  EXPECT_GT(t0, -11.0f);
  const std::vector<float> heights = curve(0, 0, 1, 211);
  // No column may move further than every constituent turning at full speed allows, plus the
  // lookup's half-unit error at both ends.
  float limit = 0.0f;
  const tides::TidePrediction prediction = prepare(0, 0, 1, 211);
  for (const auto& a : prediction.active()) {
    // The step becomes radians per column. Half a unit is pi / 8192, about 3.83e-4, so both ends
    // together need 7.67e-4, rounded up to 8.0e-4.
    limit += a.amplitude * (a.step * 2.0f * std::numbers::pi_v<float> / 8192.0f + 8.0e-4f);
  }
  for (int k = 1; k < kSamples; ++k) {
    EXPECT_LE(std::fabs(heights[k] - heights[k - 1]), limit) << "column " << k;
  }
  // The year begins at column 80 + 21.8; the curve passes it as it passes any other time.
  const double start = chartStartHours(0, 1) - exactHours(211);
  // These columns straddle the new year at 101.8, from about 0.7 hour before it to 0.7 hour after.
  for (int k = 95; k < 110; ++k) {
    EXPECT_NEAR(heights[k], directHeight(0, start + 0.1 * k), 0.01) << "column " << k;
  }
}

TEST_F(TidePredictionTest, EveryChartStartsAfresh) {
  const std::vector<float> first = curve(2, 8, 9, 139);
  const std::vector<float> again = curve(2, 8, 9, 139);  // nothing survives the first
  EXPECT_EQ(first, again);
}

TEST_F(TidePredictionTest, ADateThatDoesNotExistGivesTheMeanLevelAlone) {
  for (const auto& [month, day] :
       {std::pair{12, 1}, std::pair{-1, 10}, std::pair{4, 0}, std::pair{4, 32}}) {
    tides::TidePrediction prediction = prepare(0, month, day, 0);
    EXPECT_EQ(prediction.status, -1) << month << '/' << day;
    EXPECT_TRUE(prediction.active().empty());
    // With no active constituents the sum is the mean level alone, so the floats are compared
    // exactly.
    EXPECT_EQ(tides::nextTideHeight(prediction), tides::referenceStations[0].meanLevel / 10.0f);
  }
}

TEST(TurnCosineTest, FollowsTheCosineAllRoundTheCircle) {
  // Rounding the phase to a table entry costs at most half a unit, pi / 8192 in the cosine.
  const double bound = std::numbers::pi / 8192.0 + 1.0e-6;
  for (float phase = 0.0f; phase < 8192.0f; phase += 0.37f) {
    const double exact = std::cos(2.0 * std::numbers::pi * phase / 8192.0);
    EXPECT_NEAR(tides::turnCosine(phase), exact, bound) << phase;
  }
  // The last two phases lie just short of a table entry: 8191.9 rounds to 8192, which must wrap
  // round to the entry for 0, and 4095.7 rounds to 4096.
  const float edges[][2] = {{0.0f, 1.0f},    {2048.0f, 0.0f}, {4096.0f, -1.0f},
                            {6144.0f, 0.0f}, {8191.9f, 1.0f}, {4095.7f, -1.0f}};
  for (const auto& e : edges) EXPECT_FLOAT_EQ(tides::turnCosine(e[0]), e[1]) << e[0];
}

}  // namespace
