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
  // Read before the strings are built, since their allocations could change errno.
  const int code = errno;
  pngFailure = std::string(message) + (code != 0 ? std::string(": ") + std::strerror(code) : "");
  // libpng requires that an error handler does not return to it.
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
  // Only the flag changes: the framebuffer keeps its size, pixels and texts until the next
  // graphics mode is set.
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

// The framebuffer row and column under the centre of a screen picture's row and column.
int sourceRow(const Framebuffer& fb, int y) {
  return static_cast<int>((2LL * y + 1) * fb.height / (2LL * kScreenPictureHeight));
}
int sourceColumn(const Framebuffer& fb, int x) {
  return static_cast<int>((2LL * x + 1) * fb.width / (2LL * kScreenPictureWidth));
}

// The modes are all as wide as the picture, so that a picture row is a framebuffer row.
bool sameColumns(const Framebuffer& fb) { return fb.width == kScreenPictureWidth; }

// Picture row y into `row` (kScreenPictureWidth entries), for a framebuffer of another width.
void scaleRow(const Framebuffer& fb, int y, std::uint8_t* row) {
  const int sourceY = sourceRow(fb, y);
  for (int x = 0; x < kScreenPictureWidth; ++x) row[x] = fb.at(sourceColumn(fb, x), sourceY);
}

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
  // Each picture pixel takes the framebuffer pixel under its centre; a row is a copy where the
  // columns are the same, and a row under the same source row as the one above repeats it.
  const std::size_t rowSize = static_cast<std::size_t>(shown.width);
  int previousY = -1;
  for (int y = 0; y < shown.height; ++y) {
    const int sourceY = sourceRow(fb, y);
    std::uint8_t* row = &shown.at(0, y);
    if (sourceY == previousY) {
      std::memcpy(row, row - rowSize, rowSize);
    } else if (sameColumns(fb)) {
      std::memcpy(row, fb.pixels.data() + static_cast<std::size_t>(sourceY) * fb.width, rowSize);
    } else {
      scaleRow(fb, y, row);
    }
    previousY = sourceY;
  }
  return shown;
}

namespace {

void appendPngBytes(png_structp writer, png_bytep data, png_size_t length) {
  // The pointer is the output vector that encodePng registered with png_set_write_fn.
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(writer));
  bytes->insert(bytes->end(), data, data + length);
}

// Two colours take one bit a pixel, sixteen four.
int pngBitDepth(const Framebuffer& fb) { return fb.colours == 2 ? 1 : 4; }

// What a PNG is made of: the framebuffer itself, or its screen picture read row by row from it
// (scaled into the scratch row where the widths differ), which is never held whole.
struct PngPicture {
  const Framebuffer* framebuffer;
  bool screen;
  int width() const { return screen ? kScreenPictureWidth : framebuffer->width; }
  int height() const { return screen ? kScreenPictureHeight : framebuffer->height; }
  const std::uint8_t* row(int y, std::uint8_t* scratch) const {
    const Framebuffer& fb = *framebuffer;
    if (screen && !sameColumns(fb)) {
      scaleRow(fb, y, scratch);
      return scratch;
    }
    const int sourceY = screen ? sourceRow(fb, y) : y;
    return fb.pixels.data() +
           static_cast<std::size_t>(sourceY) * static_cast<std::size_t>(fb.width);
  }
};

// The header, the palette and the rows. A libpng failure leaves through the longjmp, so nothing
// here needs a destructor: the row buffers (one packed row, one scratch row of the picture) are
// the caller's.
[[gnu::noinline]] void writePngImage(png_structp png, png_infop info, const PngPicture& picture,
                                     png_bytep row, std::size_t rowBytes, std::uint8_t* scratch) {
  const Framebuffer& fb = *picture.framebuffer;
  const int bits = pngBitDepth(fb);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()),
               static_cast<png_uint_32>(picture.height()), bits, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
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
  const std::size_t width = static_cast<std::size_t>(picture.width());
  for (int y = 0; y < picture.height(); ++y) {
    const std::uint8_t* pixel = picture.row(y, scratch);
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
bool guardedPngWrite(png_structp png, png_infop info, const PngPicture& picture, png_bytep row,
                     std::size_t rowBytes, std::uint8_t* scratch) {
  if (setjmp(png_jmpbuf(png))) return false;
  writePngImage(png, info, picture, row, rowBytes, scratch);
  return true;
}

bool encodePicture(const PngPicture& picture, std::vector<std::uint8_t>* out, std::string* error) {
  auto fail = [&](const std::string& why) {
    out->clear();
    if (error) *error = why;
    return false;
  };
  const Framebuffer& fb = *picture.framebuffer;
  if (fb.width <= 0 || fb.height <= 0) return fail("no graphics mode is active");
  out->clear();
  const int perByte = 8 / pngBitDepth(fb);
  std::vector<png_byte> row(static_cast<std::size_t>((picture.width() + perByte - 1) / perByte));
  std::vector<std::uint8_t> scratch(
      picture.screen && !sameColumns(fb) ? static_cast<std::size_t>(picture.width()) : 0);
  pngFailure.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (!png) return fail("out of memory");
  png_infop info = png_create_info_struct(png);
  bool written = false;
  if (info) {
    png_set_write_fn(png, out, appendPngBytes, nullptr);
    written = guardedPngWrite(png, info, picture, row.data(), row.size(), scratch.data());
  }
  png_destroy_write_struct(&png, &info);
  if (!written) return fail(pngFailure.empty() ? "out of memory" : pngFailure);
  return true;
}

}  // namespace

bool encodePng(const Framebuffer& fb, std::vector<std::uint8_t>* out, std::string* error) {
  return encodePicture({&fb, false}, out, error);
}

bool encodeScreenPng(const Framebuffer& fb, std::vector<std::uint8_t>* out, std::string* error) {
  return encodePicture({&fb, true}, out, error);
}

bool writePng(const Framebuffer& fb, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::vector<std::uint8_t> bytes;
  std::string why;
  // Encoded in full before the file is opened, so a failed encoding leaves an existing file at
  // that path untouched.
  if (!encodePng(fb, &bytes, &why)) return fail(why);
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return fail("cannot create " + printable(path) + ": " + std::strerror(errno));
  // fwrite may leave bytes in the stream's buffer; flushing brings out a write failure, such as a
  // full disk, while it can still be reported.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
      std::fflush(file.get()) != 0)
    return fail("cannot write " + printable(path) + ": " + std::strerror(errno));
  return true;
}

}  // namespace platform
