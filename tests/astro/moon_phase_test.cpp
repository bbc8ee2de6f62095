#include "astro/moon_phase.h"

#include <gtest/gtest.h>

#include "astro/time_base.h"

namespace astro {
namespace {

TEST(MoonIlluminationTest, AtTheFullMoonOfJune1994) {
  // 3.2 deg from the ecliptic the elongation cannot reach 180 deg.
  const double percent = moonIllumination(34506.98);
  EXPECT_NEAR(percent, 98.2, 0.05);
  EXPECT_EQ(moonIllumination(34506.98), percent);
}

TEST(MoonIlluminationTest, RunsFromNewToFullMoonOverJune1994) {
  // New moon June 9, 08:26 UT; full moon June 23, 11:33 UT.
  double lowest = 100.0, highest = 0.0, lowestAt = 0.0, highestAt = 0.0;
  for (double n = dayNumberFromDate(6, 1.0, 1994); n < dayNumberFromDate(7, 1.0, 1994); n += 0.01) {
    const double percent = moonIllumination(n);
    ASSERT_GE(percent, 0.0);
    ASSERT_LE(percent, 100.0);
    if (percent < lowest) lowest = percent, lowestAt = n;
    if (percent > highest) highest = percent, highestAt = n;
  }
  // The extremes fall up to an hour off the syzygies, where the Moon's changing latitude
  // outweighs its last degree of longitude.
  EXPECT_NEAR(lowestAt, dayNumberFromDate(6, 9.0 + 8.43 / 24.0, 1994), 0.05);
  EXPECT_NEAR(highestAt, dayNumberFromDate(6, 23.0 + 11.55 / 24.0, 1994), 0.05);
  // The Moon was 2.2 deg and 3.2 deg from the ecliptic.
  EXPECT_NEAR(lowest, 2.18 / 1.8, 0.05);
  EXPECT_NEAR(highest, 100.0 - 3.23 / 1.8, 0.05);
}

TEST(NearnessIndexTest, ScalesTheParallaxWithoutClamping) {
  struct Case {
    double parallax, index;
  };
  for (const Case& c : {Case{0.0156, 0.0}, Case{0.0179, 1.0}, Case{0.01675, 0.5},
                        Case{0.0150, -0.6 / 2.3}, Case{0.0185, 2.9 / 2.3}}) {
    EXPECT_NEAR(nearnessIndex(c.parallax), c.index, 1e-12) << c.parallax;
  }
}

}  // namespace
}  // namespace astro
