#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/video.h"
#include "tests/png_picture.h"

namespace platform {
namespace {

TEST(PngTest, TheWrittenScreenReadsBackPixelForPixel) {
  using namespace graphics;
  registerBuiltinDriver(kVga);
  registerBuiltinDriver(kCga);
  registerBuiltinFont(kTriplexFont);
  for (const char* adapter : {"vga", "cga"}) {
    SCOPED_TRACE(adapter);
    setenv("BITELINE_GRAPHICS", adapter, 1);
    int driver = kDetect, mode = 0;
    initGraph(driver, mode);
    ASSERT_GE(driver, 0);
    for (int colour = 0; colour < 16; ++colour) {
      setFillStyle(kSolidFill, colour);
      bar(colour * 40, 0, colour * 40 + 39, 100);
    }
    setColor(14);
    setTextStyle(kTriplexFont, kHorizontalDirection, 4);
    outTextXY(10, 120, "Biteline Prediction");
    setLineStyle(kDottedLine, 0, kThickWidth);
    line(0, getMaxY(), getMaxX(), 110);

    const std::string path = ::testing::TempDir() + "graphics_png_" + adapter + ".png";
    std::string error;
    ASSERT_TRUE(writePng(video::framebuffer(), path, &error)) << error;
    const biteline::testing::Picture picture = biteline::testing::readPicture(path);
    ASSERT_FALSE(picture.empty());
    const int width = picture.width, height = picture.height;
    const std::vector<std::uint32_t>& rgb = picture.rgb;
    const Framebuffer& fb = video::framebuffer();
    ASSERT_EQ(width, fb.width);
    ASSERT_EQ(height, fb.height);
    const bool twoColours = fb.colours == 2;
    int mismatches = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint8_t index = fb.at(x, y);
        const std::uint32_t expected = twoColours ? (index ? 0xFFFFFF : 0x000000) : kPalette[index];
        mismatches += rgb[static_cast<std::size_t>(y) * width + x] != expected;
      }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(rgb[50], twoColours ? 0xFFFFFFu : kPalette[1]);  // colour 1 in the second band
    std::remove(path.c_str());
    closeGraph();
  }
  unsetenv("BITELINE_GRAPHICS");
}

}  // namespace
}  // namespace platform
