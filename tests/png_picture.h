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

// A picture the program wrote back in the colour indices its screen held: a 640 x 200 one as the
// two-colour CGA screen (black 0, white 1), any other as the 16 colours of the standard palette;
// false when a pixel is no colour of its mode.
inline bool framebufferOf(const Picture& picture, platform::Framebuffer* screen) {
  const bool twoColours = picture.height == 200;
  screen->width = picture.width;
  screen->height = picture.height;
  screen->colours = twoColours ? 2 : 16;
  screen->biosMode = twoColours              ? platform::kCgaMode
                     : picture.height == 350 ? platform::kEgaMode
                                             : platform::kVgaMode;
  screen->pixels.resize(picture.rgb.size());
  for (std::size_t i = 0; i < picture.rgb.size(); ++i) {
    const std::uint32_t rgb = picture.rgb[i];
    int index = 0;
    if (twoColours) {
      if (rgb != 0 && rgb != 0xFFFFFFu) return false;
      index = rgb != 0;
    } else {
      while (index < 16 && platform::kPalette[index] != rgb) ++index;
      if (index == 16) return false;
    }
    screen->pixels[i] = static_cast<std::uint8_t>(index);
  }
  return !picture.empty();
}

}  // namespace biteline::testing
