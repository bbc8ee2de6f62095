#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/video.h"

namespace platform {
namespace {

// Reads a PNG file as 0xRRGGBB pixels.
bool readPng(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgb.resize(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < rgb.size(); ++i)
    rgb[i] =
        static_cast<std::uint32_t>(bytes[3 * i]) << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i + 2];
  return true;
}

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
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    ASSERT_TRUE(readPng(path, width, height, rgb));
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
