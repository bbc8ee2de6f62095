// Whole charts compared pixel by pixel with the pictures in tests/chart/golden/: a coastal place
// with its tide panel and an inland place with its species list, in each graphics mode.
//
// After a deliberate change of the chart's looks, regenerate the pictures with
//   BITELINE_UPDATE_GOLDEN=1 ctest --test-dir BUILD -R Golden
// and look at every one of them before committing.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/activity.h"
#include "chart_fixture.h"
#include "tests/png_picture.h"

namespace chart {
namespace {

using namespace chart::testing;
using biteline::testing::Picture;
using biteline::testing::readPicture;
namespace fs = std::filesystem;

fs::path goldenPath(const std::string& name) {
  return fs::path(BITELINE_CHART_GOLDEN_DIR) / (name + ".png");
}

// What the screen shows: a 2-colour mode shows white for every colour but 0.
std::uint32_t shown(const platform::Framebuffer& fb, int x, int y) {
  const std::uint8_t value = fb.at(x, y);
  if (fb.colours == 2) return value ? 0xFFFFFF : 0x000000;
  return platform::kPalette[value & 0x0F];
}

struct GoldenCase {
  const char* name;
  PlaceIndex place;
  const char* adapter;
};

class Golden : public ChartTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(Golden, ChartMatchesThePicture) {
  const GoldenCase& c = GetParam();
  const auto pass = drawChart(chartOf(c.place, 5, 21, startMode(c.adapter)));  // June 21
  drawCursor(pass->frame, kLastColumn);

  const platform::Framebuffer& fb = platform::video::framebuffer();
  const fs::path path = goldenPath(c.name);
  if (const char* update = std::getenv("BITELINE_UPDATE_GOLDEN"); update && *update == '1') {
    std::string error;
    ASSERT_TRUE(platform::writePng(fb, path.string(), &error)) << error;
    GTEST_SKIP() << "wrote " << path;
  }

  const Picture golden = readPicture(path);
  ASSERT_EQ(golden.width, fb.width) << "cannot read " << path;
  ASSERT_EQ(golden.height, fb.height);
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < fb.height; ++y) {
    for (int x = 0; x < fb.width; ++x) {
      if (shown(fb, x, y) != golden.rgb[static_cast<std::size_t>(y) * fb.width + x]) {
        if (differing++ == 0) firstX = x, firstY = y;
      }
    }
  }
  EXPECT_EQ(differing, 0) << "first difference at (" << firstX << ", " << firstY << ")";
}

INSTANTIATE_TEST_SUITE_P(Charts, Golden,
                         ::testing::Values(GoldenCase{"boston_vga", kBoston, "vga"},
                                           GoldenCase{"boston_ega", kBoston, "ega"},
                                           GoldenCase{"boston_cga", kBoston, "cga"},
                                           GoldenCase{"amherst_vga", kAmherst, "vga"},
                                           GoldenCase{"amherst_ega", kAmherst, "ega"},
                                           GoldenCase{"amherst_cga", kAmherst, "cga"}),
                         [](const ::testing::TestParamInfo<GoldenCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace chart
