/*
 * Checks the built-in tide tables: the three reference stations' constants, the constituents they
 * refer to by position, and the quarter-wave cosine table. Some checks compare single entries with
 * known numbers, while others go through a whole table and test ranges, rounding or order.
 * Constituents are looked up by name, so those checks do not depend on where a row stands.
 */
#include "tides/tide_station.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

namespace {

using tides::constituents;
using tides::kConstituentCount;
using tides::referenceStations;

// Gives -1 for an unknown name, which must not be used as an index.
int constituentIndex(const char* name) {
  for (int k = 0; k < kConstituentCount; ++k) {
    if (std::strcmp(constituents[k].name, name) == 0) return k;
  }
  return -1;
}

TEST(TideStationTest, StationsUseTheirOwnSetsOfConstituents) {
  const int expectedActive[3] = {30, 29, 19};
  for (int s = 0; s < 3; ++s) {
    int active = 0;
    // The comparison adds 1 for a constituent the station uses and 0 for one it doesn't.
    for (int k = 0; k < kConstituentCount; ++k) active += referenceStations[s].amplitude[k] != 0;
    EXPECT_EQ(active, expectedActive[s]) << "station " << s + 1;
  }
  // These have a row in the table but amplitude 0 at the three stations, so a prediction skips
  // them.
  for (const char* unused : {"S4", "S6", "MM", "MSF", "MF", "M3"}) {
    const int k = constituentIndex(unused);
    ASSERT_GE(k, 0) << unused;
    for (int s = 0; s < 3; ++s) EXPECT_EQ(referenceStations[s].amplitude[k], 0) << unused;
  }
}

TEST(TideStationTest, AmplitudesAndAnglesStayInTheirRanges) {
  int largest = 0;
  int largestStation = -1;
  int largestConstituent = -1;
  for (int s = 0; s < 3; ++s) {
    for (int k = 0; k < kConstituentCount; ++k) {
      const auto& station = referenceStations[s];
      EXPECT_GE(station.amplitude[k], 0);
      EXPECT_GE(station.epoch[k], 0) << "station " << s + 1 << ' ' << constituents[k].name;
      // Angles are in tenths of a degree, so 3599 is the last value before a full turn.
      EXPECT_LE(station.epoch[k], 3599) << "station " << s + 1 << ' ' << constituents[k].name;
      // Strictly greater, so the first of equal amplitudes is kept.
      if (station.amplitude[k] > largest) {
        largest = station.amplitude[k];
        largestStation = s;
        largestConstituent = k;
      }
    }
  }
  EXPECT_EQ(largest, 4577);
  // Index 1 is the second station.
  EXPECT_EQ(largestStation, 1);
  EXPECT_STREQ(constituents[largestConstituent].name, "M2");
  for (const auto& c : constituents) {
    EXPECT_GE(c.equilibriumArgument, 0) << c.name;
    EXPECT_LE(c.equilibriumArgument, 3599) << c.name;
    // Node factors are in thousandths and stay near 1: the limits are 0.6 and 1.3.
    EXPECT_GT(c.nodeFactor, 600) << c.name;
    EXPECT_LT(c.nodeFactor, 1300) << c.name;
  }
}

TEST(TideStationTest, BlocksHoldTheirStationsConstants) {
  // Mean range, then mean level.
  const int expected[3][2] = {{91, 49}, {95, 51}, {35, 19}};
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(referenceStations[s].meanRange, expected[s][0]);
    EXPECT_EQ(referenceStations[s].meanLevel, expected[s][1]);
  }
  struct Constant {
    int station;
    const char* constituent;
    int amplitude, epoch;
  };
  // Stations are numbered from 1 here, hence the - 1 when the table is read. Amplitude 4478 is
  // 4.478 and epoch 3179 is 317.9 degrees.
  const Constant constants[] = {
      {1, "M2", 4478, 3179}, {3, "M2", 1735, 2164}, {2, "L2", 195, 133},
      {1, "2SM2", 13, 3006}, {2, "M8", 19, 186},    {3, "SA", 184, 1431},
  };
  for (const Constant& c : constants) {
    const int k = constituentIndex(c.constituent);
    ASSERT_GE(k, 0) << c.constituent;
    EXPECT_EQ(referenceStations[c.station - 1].amplitude[k], c.amplitude) << c.constituent;
    EXPECT_EQ(referenceStations[c.station - 1].epoch[k], c.epoch) << c.constituent;
  }
  // A factor of 0.937 and an angle of 18.0 degrees.
  EXPECT_EQ(constituents[constituentIndex("K1")].nodeFactor, 937);
  EXPECT_EQ(constituents[constituentIndex("K1")].equilibriumArgument, 180);
}

TEST(TideStationTest, StoredSpeedsAreTheNearestFloatsInTurnUnits) {
  EXPECT_STREQ(constituents.front().name, "M2");
  EXPECT_STREQ(constituents.back().name, "MS4");
  EXPECT_EQ(constituents[0].speed, 659.54938f);
  for (const auto& c : constituents) {
    // Speeds are in 8192nds of a turn per hour. M2's roughly 28.984 degrees an hour times 8192 /
    // 360 is about 659.549.
    const long double exact = static_cast<long double>(c.degreesPerHour) * 8192.0L / 360.0L;
    const long double error = std::fabs(static_cast<long double>(c.speed) - exact);
    // The stored value is the nearest float if neither neighbour is closer to the exact one; a tie
    // passes.
    const float below = std::nextafter(c.speed, 0.0f);
    const float above = std::nextafter(c.speed, 1.0e9f);
    EXPECT_LE(error, std::fabs(static_cast<long double>(below) - exact)) << c.name;
    EXPECT_LE(error, std::fabs(static_cast<long double>(above) - exact)) << c.name;
  }
}

TEST(TideStationTest, QuarterWaveTableHoldsRoundedCosines) {
  const auto& q = tides::quarterWaveCosine();
  EXPECT_EQ(q[0], 1.0f);
  // Entry k is the cosine of k / 8192 of a turn: 1024 is 45 degrees and 2048 is 90.
  EXPECT_EQ(q[1024], 0.707107f);
  EXPECT_EQ(q[2048], 0.0f);
  for (int k = 0; k < tides::kQuarterWaveSize; ++k) {
    const double exact = std::cos(2.0 * std::numbers::pi * k / 8192.0);
    // Six decimals, then the float nearest to them.
    EXPECT_NEAR(q[k], exact, 5.0e-7 + 6.0e-8) << k;
    // Scaled by a million, a value with six decimals is nearly whole. Storing it as a float moves
    // it by about 0.03 at most, while an unrounded cosine could be off by up to 0.5.
    const double sixDecimals = static_cast<double>(q[k]) * 1.0e6;
    EXPECT_NEAR(sixDecimals, std::round(sixDecimals), 0.07) << k;
    if (k > 0) {
      // Equal neighbours are allowed: the cosine at entry 1 is about 0.9999997, which rounds to 1
      // just like entry 0.
      EXPECT_LE(q[k], q[k - 1]) << k;
    }
  }
}

}  // namespace
