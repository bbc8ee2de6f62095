// Reading back the PNG pictures the program writes, for comparing them pixel by pixel.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/video.h"

namespace biteline::testing {

// A picture as 0xRRGGBB per pixel; empty when the file cannot be read as PNG.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  bool operator==(const Picture&) const = default;
  bool empty() const { return rgb.empty(); }
};

// The rest of a read begun on `image`.
inline Picture finishPicture(png_image& image) {
  Picture picture;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
    picture.rgb.push_back(static_cast<std::uint32_t>(bytes[i]) << 16 | bytes[i + 1] << 8 |
                          bytes[i + 2]);
  return picture;
}

inline Picture readPicture(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  return finishPicture(image);
}

// A PNG held in memory (an image a terminal was sent).
inline Picture readPicture(const std::vector<std::uint8_t>& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png.empty() || !png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  return finishPicture(image);
}

// A 16-colour picture back in the colour indices of the standard palette, as the 640 x 480
// screen held them when it was written; false when a pixel is no colour of the palette.
inline bool framebufferOf(const Picture& picture, platform::Framebuffer* screen) {
  screen->width = picture.width;
  screen->height = picture.height;
  screen->colours = 16;
  screen->biosMode = platform::kVgaMode;
  screen->pixels.resize(picture.rgb.size());
  for (std::size_t i = 0; i < picture.rgb.size(); ++i) {
    int index = 0;
    while (index < 16 && platform::kPalette[index] != picture.rgb[i]) ++index;
    if (index == 16) return false;
    screen->pixels[i] = static_cast<std::uint8_t>(index);
  }
  return !picture.empty();
}

}  // namespace biteline::testing
