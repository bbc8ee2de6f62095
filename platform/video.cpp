#include "platform/video.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/printable.h"
#include "platform/setting_words.h"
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
  theFramebuffer.texts.clear();
  theFramebuffer.changes = {};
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
  if (!setting || !*setting || isSettingWord(setting, "vga")) return kVgaMode;
  if (isSettingWord(setting, "ega")) return kEgaMode;
  if (isSettingWord(setting, "cga")) return kCgaMode;
  return -1;
}

}  // namespace video

namespace {

// The area held back written into the rows.
void writeArea(PixelChanges& changes) {
  const int left = changes.areaLeft, right = changes.areaRight;
  if (left >= right) return;
  int* lefts = changes.left.data();
  int* rights = changes.right.data();
  for (int y = changes.areaTop; y < changes.areaBottom; ++y) {
    lefts[y] = std::min(lefts[y], left);
    rights[y] = std::max(rights[y], right);
  }
  changes.top = std::min(changes.top, changes.areaTop);
  changes.bottom = std::max(changes.bottom, changes.areaBottom);
  changes.areaLeft = changes.areaRight = 0;
}

long areaOf(int left, int top, int right, int bottom) {
  return static_cast<long>(right - left) * (bottom - top);
}

}  // namespace

void markAreaChanged(Framebuffer& fb, int left, int top, int right, int bottom) {
  PixelChanges& changes = fb.changes;
  if (changes.everything) return;
  left = std::max(left, 0);
  right = std::min(right, fb.width);
  top = std::max(top, 0);
  bottom = std::min(bottom, fb.height);
  if (left >= right || top >= bottom) return;
  if (changes.areaLeft < changes.areaRight) {
    const int l = std::min(left, changes.areaLeft), t = std::min(top, changes.areaTop);
    const int r = std::max(right, changes.areaRight), b = std::max(bottom, changes.areaBottom);
    const long apart =
        areaOf(left, top, right, bottom) +
        areaOf(changes.areaLeft, changes.areaTop, changes.areaRight, changes.areaBottom);
    if (areaOf(l, t, r, b) <= 2 * apart) {
      changes.areaLeft = l, changes.areaTop = t, changes.areaRight = r, changes.areaBottom = b;
      return;
    }
    writeArea(changes);
  }
  changes.areaLeft = left, changes.areaTop = top, changes.areaRight = right;
  changes.areaBottom = bottom;
}

PixelChanges takeChanges(Framebuffer& fb) {
  if (!fb.changes.everything) writeArea(fb.changes);
  PixelChanges taken = std::move(fb.changes);
  PixelChanges& next = fb.changes;
  next.everything = false;
  next.top = std::max(fb.height, 0);
  next.bottom = 0;
  next.left.assign(static_cast<std::size_t>(next.top), fb.width);
  next.right.assign(static_cast<std::size_t>(next.top), 0);
  next.areaLeft = next.areaRight = 0;
  return taken;
}

Framebuffer screenPicture(const Framebuffer& fb) {
  Framebuffer shown;
  shown.width = kScreenPictureWidth;
  shown.height = kScreenPictureHeight;
  shown.colours = fb.colours;
  shown.biosMode = fb.biosMode;
  if (fb.width <= 0 || fb.height <= 0) return shown;
  shown.pixels.resize(static_cast<std::size_t>(shown.width) * shown.height);
  // Each picture pixel takes the framebuffer pixel under its centre. The modes are all as wide as
  // the picture, so a row is a copy; a row under the same source row as the one above repeats it.
  std::vector<int> sourceX(static_cast<std::size_t>(shown.width));
  bool sameColumns = fb.width == shown.width;
  for (int x = 0; x < shown.width; ++x) {
    sourceX[static_cast<std::size_t>(x)] =
        static_cast<int>((2LL * x + 1) * fb.width / (2LL * shown.width));
    sameColumns = sameColumns && sourceX[static_cast<std::size_t>(x)] == x;
  }
  const std::size_t rowSize = static_cast<std::size_t>(shown.width);
  int previousY = -1;
  for (int y = 0; y < shown.height; ++y) {
    const int sourceY = static_cast<int>((2LL * y + 1) * fb.height / (2LL * shown.height));
    std::uint8_t* row = &shown.at(0, y);
    if (sourceY == previousY) {
      std::memcpy(row, row - rowSize, rowSize);
    } else if (sameColumns) {
      std::memcpy(row, fb.pixels.data() + static_cast<std::size_t>(sourceY) * fb.width, rowSize);
    } else {
      for (int x = 0; x < shown.width; ++x)
        row[x] = fb.at(sourceX[static_cast<std::size_t>(x)], sourceY);
    }
    previousY = sourceY;
  }
  return shown;
}

namespace {

void appendPngBytes(png_structp writer, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(writer));
  bytes->insert(bytes->end(), data, data + length);
}

// Two colours take one bit a pixel, sixteen four.
int pngBitDepth(const Framebuffer& fb) { return fb.colours == 2 ? 1 : 4; }

// The header, the palette and the rows. A libpng failure leaves through the longjmp, so nothing
// here needs a destructor: the row buffer (one packed row) is the caller's.
[[gnu::noinline]] void writePngImage(png_structp png, png_infop info, const Framebuffer& fb,
                                     png_bytep row, std::size_t rowBytes) {
  const int bits = pngBitDepth(fb);
  png_set_IHDR(png, info, static_cast<png_uint_32>(fb.width), static_cast<png_uint_32>(fb.height),
               bits, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  const int entries = 1 << bits;
  for (int i = 0; i < entries; ++i) {
    const std::uint32_t rgb = fb.colours == 2 ? (i == 0 ? 0x000000 : 0xFFFFFF) : kPalette[i];
    palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                  static_cast<png_byte>(rgb)};
  }
  png_set_PLTE(png, info, palette, entries);
  // Chosen by measuring the charts of every mode: the pictures are long runs of a few colours,
  // which deflate's fastest levels find as well as its default does at a third of the work, and
  // which filtering only lengthens (level 2 without filters: 40 % more bytes than the defaults,
  // 2.7 times fewer instructions; RLE or Huffman-only strategies are both larger and slower).
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 2);
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_write_info(png, info);
  const std::size_t width = static_cast<std::size_t>(fb.width);
  for (int y = 0; y < fb.height; ++y) {
    const std::uint8_t* pixel = fb.pixels.data() + static_cast<std::size_t>(y) * width;
    // Packed from the high end of each byte, as PNG stores them.
    if (bits == 4) {
      std::size_t x = 0;
      if constexpr (std::endian::native == std::endian::little) {
        // Eight pixels at a time: each byte's nibble beside the next one's, every other byte kept.
        for (; x + 8 <= width; x += 8) {
          std::uint64_t eight;
          std::memcpy(&eight, pixel + x, sizeof eight);
          eight &= 0x0F0F0F0F0F0F0F0Full;
          const std::uint64_t pairs = eight << 4 | eight >> 8;
          const std::uint32_t four =
              static_cast<std::uint32_t>((pairs & 0xFF) | (pairs >> 8 & 0xFF00) |
                                         (pairs >> 16 & 0xFF0000) | (pairs >> 24 & 0xFF000000));
          std::memcpy(row + x / 2, &four, sizeof four);
        }
      }
      for (; x + 1 < width; x += 2)
        row[x / 2] = static_cast<png_byte>((pixel[x] & 0x0Fu) << 4 | (pixel[x + 1] & 0x0Fu));
      if (width % 2 != 0) row[width / 2] = static_cast<png_byte>((pixel[width - 1] & 0x0Fu) << 4);
    } else {
      std::memset(row, 0, rowBytes);
      for (std::size_t x = 0; x < width; ++x)
        if (pixel[x] != 0) row[x / 8] |= static_cast<png_byte>(0x80u >> (x % 8));
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
}

// False when libpng failed (its message in pngFailure).
bool guardedPngWrite(png_structp png, png_infop info, const Framebuffer& fb, png_bytep row,
                     std::size_t rowBytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  writePngImage(png, info, fb, row, rowBytes);
  return true;
}

}  // namespace

bool encodePng(const Framebuffer& fb, std::vector<std::uint8_t>* out, std::string* error) {
  auto fail = [&](const std::string& why) {
    out->clear();
    if (error) *error = why;
    return false;
  };
  if (fb.width <= 0 || fb.height <= 0) return fail("no graphics mode is active");
  out->clear();
  const int perByte = 8 / pngBitDepth(fb);
  std::vector<png_byte> row(static_cast<std::size_t>((fb.width + perByte - 1) / perByte));
  pngFailure.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (!png) return fail("out of memory");
  png_infop info = png_create_info_struct(png);
  bool written = false;
  if (info) {
    png_set_write_fn(png, out, appendPngBytes, nullptr);
    written = guardedPngWrite(png, info, fb, row.data(), row.size());
  }
  png_destroy_write_struct(&png, &info);
  if (!written) return fail(pngFailure.empty() ? "out of memory" : pngFailure);
  return true;
}

bool writePng(const Framebuffer& fb, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!encodePng(fb, &bytes, &why)) return fail(why);
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return fail("cannot create " + printable(path) + ": " + std::strerror(errno));
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
      std::fflush(file.get()) != 0)
    return fail("cannot write " + printable(path) + ": " + std::strerror(errno));
  return true;
}

}  // namespace platform
