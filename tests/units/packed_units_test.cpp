#include "units/packed_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace units {
namespace {

TEST(DegreesMinutes, PartsAndTheExactDegrees) {
  struct Case {
    std::int16_t packed;
    int degrees, minutes;
    double decimal;
  };
  const Case cases[] = {
      {4221, 42, 21, 42.35},
      {7104, 71, 4, 71.0 + 4.0 / 60.0},
      {4100, 41, 0, 41.0},
      {4259, 42, 59, 42.0 + 59.0 / 60.0},
      {0, 0, 0, 0.0},
      // A negative field (a position east or south, before it is checked against the state).
      {-7104, -71, -4, -(71.0 + 4.0 / 60.0)},
  };
  for (const Case& c : cases) {
    const DegreesMinutes angle{c.packed};
    EXPECT_EQ(angle.degrees(), c.degrees) << c.packed;
    EXPECT_EQ(angle.minutes(), c.minutes) << c.packed;
    EXPECT_EQ(angle.decimalDegrees(), c.decimal) << c.packed;
    EXPECT_EQ(DegreesMinutes::of(c.degrees, c.minutes), angle) << c.packed;
  }
}

// The classic form is the exact value to within rounding, but not always to the last bit: that is
// why it has a name of its own and the sun and moon are computed from it.
TEST(DegreesMinutes, TheClassicFormDiffersOnlyInTheLastBits) {
  int differ = 0;
  for (int d = 41; d <= 43; ++d) {
    for (int m = 0; m < 60; ++m) {
      const DegreesMinutes angle = DegreesMinutes::of(d, m);
      EXPECT_NEAR(angle.classicDegrees(), angle.decimalDegrees(), 1e-12) << d << " " << m;
      if (angle.classicDegrees() != angle.decimalDegrees()) ++differ;
    }
  }
  EXPECT_GT(differ, 0);
  // 42 deg 21' as the classic computation has it, to the bit.
  EXPECT_EQ(DegreesMinutes{4221}.classicDegrees(), 42 + (42.21 - 42) / 0.6);
}

TEST(HoursMinutes, SignPartsMinutesAndTheTidesHours) {
  struct Case {
    std::int16_t packed;
    bool negative;
    int hours, minutes, total;
    float classic;
  };
  const Case cases[] = {
      {211, false, 2, 11, 131, 2.0f + 11.0f / 60.0f},
      {-107, true, 1, 7, -67, -(1.0f + 7.0f / 60.0f)},
      {-11, true, 0, 11, -11, -11.0f / 60.0f},
      {0, false, 0, 0, 0, 0.0f},
      {1159, false, 11, 59, 719, 11.0f + 59.0f / 60.0f},
  };
  for (const Case& c : cases) {
    const HoursMinutes difference{c.packed};
    EXPECT_EQ(difference.negative(), c.negative) << c.packed;
    EXPECT_EQ(difference.hours(), c.hours) << c.packed;
    EXPECT_EQ(difference.minutes(), c.minutes) << c.packed;
    EXPECT_EQ(difference.totalMinutes(), c.total) << c.packed;
    EXPECT_NEAR(difference.classicHours(), c.classic, 5e-6f) << c.packed;
  }
  // The single-precision steps of the classic form, to the bit.
  const float hundreds = 211.0f / 100.0f;
  EXPECT_EQ(HoursMinutes{211}.classicHours(), std::trunc(hundreds) + (hundreds - 2.0f) / 0.6f);
}

}  // namespace
}  // namespace units
