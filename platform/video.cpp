#include "platform/video.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/text_screen.h"

namespace platform {

const std::uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

namespace {
Framebuffer theFramebuffer;
bool graphics = false;

// libpng's failures come here instead of its own message on stderr; the write then gives up
// through the longjmp to writePng's setjmp. (Not a local of writePng: a local changed between
// setjmp and longjmp would hold no defined value afterwards.)
std::string pngFailure;
void pngError(png_structp png, png_const_charp message) {
  const int code = errno;
  pngFailure = std::string(message) + (code != 0 ? std::string(": ") + std::strerror(code) : "");
  png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}
}  // namespace

namespace video {

bool inGraphics() { return graphics; }

int currentMode() { return graphics ? theFramebuffer.biosMode : textScreen().videoMode; }

bool setGraphicsMode(int biosMode) {
  int width = 640, height = 0, colours = 16;
  switch (biosMode) {
    case kVgaMode:
      height = 480;
      break;
    case kEgaMode:
      height = 350;
      break;
    case kCgaMode:
      height = 200;
      colours = 2;
      break;
    default:
      return false;
  }
  theFramebuffer.width = width;
  theFramebuffer.height = height;
  theFramebuffer.colours = colours;
  theFramebuffer.biosMode = biosMode;
  theFramebuffer.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  graphics = true;
  backend().videoModeChanged();
  return true;
}

void setTextMode() {
  graphics = false;
  resetTextScreen(configuredTextMode());
  backend().videoModeChanged();
}

Framebuffer& framebuffer() { return theFramebuffer; }

int configuredGraphicsMode() {
  const char* setting = std::getenv("BITELINE_GRAPHICS");
  if (!setting || !*setting || std::strcmp(setting, "vga") == 0) return kVgaMode;
  if (std::strcmp(setting, "ega") == 0) return kEgaMode;
  if (std::strcmp(setting, "cga") == 0) return kCgaMode;
  return -1;
}

}  // namespace video

bool writePng(const Framebuffer& fb, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (fb.width <= 0 || fb.height <= 0) return fail("no graphics mode is active");
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return fail("cannot create " + path + ": " + std::strerror(errno));
  // Everything the longjmp of a failure passes over is made before the setjmp.
  std::vector<png_byte> row(fb.width);
  pngFailure.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (!png) return fail("out of memory");
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return fail("cannot write " + path + (pngFailure.empty() ? "" : ": " + pngFailure));
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, fb.width, fb.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t rgb = fb.colours == 2 ? (i == 0 ? 0x000000 : 0xFFFFFF) : kPalette[i];
    palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                  static_cast<png_byte>(rgb)};
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < fb.height; ++y) {
    for (int x = 0; x < fb.width; ++x) row[x] = fb.at(x, y) & 0x0F;
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0)
    return fail("cannot write " + path + ": " + std::strerror(errno));
  return true;
}

}  // namespace platform
