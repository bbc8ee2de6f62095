/*
 * Checks that a graphics screen survives being turned into a PNG. The first test draws through the
 * graphics calls, writes the framebuffer to a file, decodes it and compares pixels, palette size
 * and bit depth. The other two skip drawing and fill a Framebuffer by hand, to check how
 * screenPicture stretches rows to 480 and that encodeScreenPng gives the same bytes as encodePng
 * on the stretched picture. The first test depends on order: the adapter variable is set before
 * initGraph, and the screen is read before closeGraph.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/video.h"
#include "tests/png_picture.h"

namespace platform {
namespace {

// The header fields of a PNG file: bit depth and colour type of IHDR, entries of PLTE.
struct PngHeader {
  // No PNG field can be -1, so a header that was not recognised fails the comparisons in the test.
  int bitDepth = -1, colourType = -1, paletteEntries = -1;
};
// Reads fixed offsets instead of walking the chunks, so PLTE must directly follow IHDR; any other
// layout returns the -1 defaults.
PngHeader readHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A file that
  // cannot be opened gives no bytes and fails the size check below.
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  PngHeader header;
  if (bytes.size() < 41 || std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR" ||
      std::string(bytes.begin() + 37, bytes.begin() + 41) != "PLTE")
    return header;
  // IHDR data starts at byte 16, after the 8-byte signature, the chunk length and the chunk type;
  // width and height take 8 bytes, which puts the bit depth at 24.
  header.bitDepth = bytes[24];
  header.colourType = bytes[25];
  const unsigned length = bytes[33] << 24 | bytes[34] << 16 | bytes[35] << 8 | bytes[36];
  // A palette entry is three bytes, so a PLTE length of 48 means 16 entries.
  header.paletteEntries = static_cast<int>(length / 3);
  return header;
}

TEST(PngTest, TheWrittenScreenReadsBackPixelForPixel) {
  using namespace graphics;
  registerBuiltinDriver(kVga);
  registerBuiltinDriver(kCga);
  registerBuiltinFont(kTriplexFont);
  struct Case {
    const char* adapter;
    int bitDepth, paletteEntries;
  };
  for (const Case& c : {Case{"vga", 4, 16}, Case{"ega", 4, 16}, Case{"cga", 1, 2}}) {
    const char* adapter = c.adapter;
    SCOPED_TRACE(adapter);
    setenv("BITELINE_GRAPHICS", adapter, 1);
    // Detection is requested so that the adapter named in the environment decides the mode; driver
    // is read back below, where a negative value counts as failure.
    int driver = kDetect, mode = 0;
    initGraph(driver, mode);
    ASSERT_GE(driver, 0);
    for (int colour = 0; colour < 16; ++colour) {
      setFillStyle(kSolidFill, colour);
      // Sixteen bands of 40 pixels span the 640 columns: colour 15 covers 600 to 639.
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
    // With two colours the index is not looked up in kPalette: zero is expected as black and
    // anything else as white.
    const bool twoColours = fb.colours == 2;
    int mismatches = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint8_t index = fb.at(x, y);
        const std::uint32_t expected = twoColours ? (index ? 0xFFFFFF : 0x000000) : kPalette[index];
        // Mismatches are counted so that a wrong picture reports one failure, not one for each
        // pixel.
        mismatches += rgb[static_cast<std::size_t>(y) * width + x] != expected;
      }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(rgb[50], twoColours ? 0xFFFFFFu : kPalette[1]);  // colour 1 in the second band
    const PngHeader header = readHeader(path);
    EXPECT_EQ(header.colourType, 3);  // a palette image
    EXPECT_EQ(header.bitDepth, c.bitDepth);
    EXPECT_EQ(header.paletteEntries, c.paletteEntries);
    std::remove(path.c_str());
    closeGraph();
  }
  unsetenv("BITELINE_GRAPHICS");
}

// The screen shows every mode as 640 x 480: the rows of the EGA and CGA modes are repeated, each
// kept, in order, as evenly as whole rows allow; the columns stay as they are.
TEST(ScreenPictureTest, EveryModeFillsTheFourByThreeScreenRowByRow) {
  struct Case {
    int biosMode, height, colours;
  };
  for (const Case& c : {Case{kVgaMode, 480, 16}, Case{kEgaMode, 350, 16}, Case{kCgaMode, 200, 2}}) {
    SCOPED_TRACE(c.height);
    Framebuffer fb;
    fb.width = 640, fb.height = c.height, fb.colours = c.colours, fb.biosMode = c.biosMode;
    // Row y holds y in binary, bit x % 9 at column x, so that every row is told apart.
    for (int y = 0; y < fb.height; ++y)
      for (int x = 0; x < fb.width; ++x)
        fb.pixels.push_back(static_cast<std::uint8_t>((y >> (x % 9) & 1) * (c.colours - 1)));
    const Framebuffer shown = screenPicture(fb);
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);
    EXPECT_EQ(shown.colours, c.colours);
    ASSERT_EQ(shown.pixels.size(), 640u * 480u);
    std::vector<int> repeats(static_cast<std::size_t>(fb.height), 0);
    int previous = 0;
    for (int y = 0; y < shown.height; ++y) {
      const auto row = shown.pixels.begin() + y * 640;
      const int source = [&] {
        int value = 0;
        // Rebuilds the source row number from the first nine columns: pixels set at columns 0 and
        // 2 give 1 + 4 = row 5. Nine bits reach 511, enough for the tallest mode's last row, 479.
        for (int bit = 0; bit < 9; ++bit) value |= (row[bit] != 0) << bit;
        return value;
      }();
      // Must stop the test here, since source indexes both fb.pixels and repeats below.
      ASSERT_LT(source, fb.height) << "row " << y;
      EXPECT_TRUE(std::equal(row, row + 640, fb.pixels.begin() + source * 640)) << "row " << y;
      EXPECT_GE(source, previous) << "row " << y;
      previous = source;
      ++repeats[static_cast<std::size_t>(source)];
    }
    // The floor and ceiling of 480 / height. For 350 rows they are 1 and 2, so 130 rows appear
    // twice; for 200 rows they are 2 and 3, so 80 rows appear three times.
    const int fewest = 480 / c.height, most = (480 + c.height - 1) / c.height;
    for (int r = 0; r < fb.height; ++r) {
      EXPECT_GE(repeats[static_cast<std::size_t>(r)], fewest) << "source row " << r;
      EXPECT_LE(repeats[static_cast<std::size_t>(r)], most) << "source row " << r;
    }
  }
}

// The screen picture's PNG made row by row from the framebuffer is the PNG of the picture made
// whole, byte for byte: in every mode, and for a framebuffer narrower than the picture, whose
// columns are scaled too.
TEST(ScreenPictureTest, ItsPngIsMadeRowByRowWithTheSameBytes) {
  struct Case {
    int biosMode, width, height, colours;
  };
  for (const Case& c : {Case{kVgaMode, 640, 480, 16}, Case{kEgaMode, 640, 350, 16},
                        Case{kCgaMode, 640, 200, 2}, Case{kEgaMode, 320, 350, 16}}) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    Framebuffer fb;
    fb.width = c.width, fb.height = c.height, fb.colours = c.colours, fb.biosMode = c.biosMode;
    // The pattern varies along both axes, so a misplaced row or column shows up in the encoded
    // bytes.
    for (int y = 0; y < fb.height; ++y)
      for (int x = 0; x < fb.width; ++x)
        fb.pixels.push_back(static_cast<std::uint8_t>((x * 7 + y * 3 + x * y / 5) % c.colours));
    std::vector<std::uint8_t> whole, byRows;
    std::string error;
    ASSERT_TRUE(encodePng(screenPicture(fb), &whole, &error)) << error;
    ASSERT_TRUE(encodeScreenPng(fb, &byRows, &error)) << error;
    EXPECT_EQ(byRows, whole);
  }
  // Filled beforehand so that the final check proves a failed call empties the output.
  std::vector<std::uint8_t> png{1, 2, 3};
  std::string error;
  EXPECT_FALSE(encodeScreenPng(Framebuffer{}, &png, &error));
  EXPECT_EQ(error, "no graphics mode is active");
  EXPECT_TRUE(png.empty());
}

}  // namespace
}  // namespace platform
