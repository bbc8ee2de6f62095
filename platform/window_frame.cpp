/*
 * Turns the text screen or the graphics framebuffer into an image of 32-bit colours and does the
 * arithmetic that fits it into a window. The backend composes an image, places the picture in the
 * output, and enlarges the image by whole factors where it would not fit exactly. Pointer
 * positions go through the same kind of placement, so that mouse movement is counted in text cells
 * or framebuffer pixels rather than window pixels. The pointer tracker's last position is the only
 * state kept between calls; images belong to the caller.
 */
#include "platform/window_frame.h"

#include <algorithm>
#include <cstring>

#include "platform/fonts.h"
#include "platform/setting_words.h"

namespace platform::window {

namespace {

struct CellLook {
  int foreground = 7;
  int background = 0;
  bool underline = false;
  bool blink = false;
};

CellLook colourLook(std::uint8_t attribute) {
  // Bits 0-3 are the foreground, 4-6 the background and 7 the blink: 0x9E gives 14 on 1, blinking.
  return {attribute & 0x0F, (attribute >> 4) & 0x07, false, (attribute & 0x80) != 0};
}

// The monochrome adapter knows a few looks only: reverse video, invisible, underlined and
// normal, each possibly bright and blinking.
CellLook monochromeLook(std::uint8_t attribute) {
  CellLook look;
  look.blink = (attribute & 0x80) != 0;
  const int bright = attribute & 0x08;
  // The mask drops the blink and bright bits, so 0x78 is reverse video like 0x70, and 0x08 is as
  // invisible as 0x00.
  switch (attribute & 0x77) {
    case 0x70:
      look.foreground = 0, look.background = 7;
      break;
    case 0x00:
      look.foreground = 0, look.background = 0;
      break;
    default:
      look.foreground = bright ? 15 : 7;
      look.underline = (attribute & 0x07) == 0x01;
      break;
  }
  return look;
}

}  // namespace

bool anyBlinking(const TextScreen& screen) {
  return std::any_of(screen.cells.begin(), screen.cells.end(),
                     [](const TextCell& cell) { return (cell.attribute & 0x80) != 0; });
}

void composeText(const TextScreen& screen, bool blinkVisible, Image& image) {
  image.width = kTextColumns * kCellWidth;
  image.height = kTextRows * kCellHeight;
  // Nothing is cleared, as the loops below write every pixel.
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  const bool mono = screen.videoMode == kMonochromeTextMode;
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = screen.at(row, column);
      const CellLook look = mono ? monochromeLook(cell.attribute) : colourLook(cell.attribute);
      const std::uint32_t fg = kPalette[look.foreground], bg = kPalette[look.background];
      const bool showForeground = blinkVisible || !look.blink;
      const auto& glyph = fonts::kConsole8x16[cell.character];
      std::uint32_t* out = &image.pixels[static_cast<std::size_t>(row * kCellHeight) * image.width +
                                         column * kCellWidth];
      for (int line = 0; line < kCellHeight; ++line, out += image.width) {
        // In the hidden half of the blink the whole cell is background, the underline included.
        std::uint8_t bits = showForeground ? glyph[line] : 0;
        if (look.underline && line == kCellHeight - 2 && showForeground) bits = 0xFF;
        for (int b = 0; b < kCellWidth; ++b) out[b] = bits & (0x80 >> b) ? fg : bg;
      }
    }
  }
  if (!screen.cursorVisible()) return;
  const int cellLines = mono ? 14 : 8;
  const int start = screen.cursorStartLine & 0x1F,
            end = std::min(screen.cursorEndLine & 0x1F, cellLines - 1);
  // Only the end is clamped, so a start below the cell's last line draws no cursor.
  if (start > end) return;
  const int first = start * kCellHeight / cellLines;
  const int last = (end + 1) * kCellHeight / cellLines - 1;
  const TextCell& cell = screen.at(screen.cursorRow, screen.cursorColumn);
  const CellLook look = mono ? monochromeLook(cell.attribute) : colourLook(cell.attribute);
  // An invisible cell (black on black) still shows the cursor, in the normal colour.
  const int colour = look.foreground == look.background ? 7 : look.foreground;
  for (int line = first; line <= last; ++line) {
    std::uint32_t* out =
        &image
             .pixels[static_cast<std::size_t>(screen.cursorRow * kCellHeight + line) * image.width +
                     screen.cursorColumn * kCellWidth];
    std::fill(out, out + kCellWidth, kPalette[colour]);
  }
}

void composeGraphics(const Framebuffer& framebuffer, Image& image) {
  image.width = framebuffer.width;
  image.height = framebuffer.height;
  image.pixels.resize(framebuffer.pixels.size());
  std::uint32_t palette[16];
  for (int i = 0; i < 16; ++i)
    palette[i] = framebuffer.colours == 2 ? (i == 0 ? kPalette[0] : kPalette[15]) : kPalette[i];
  // The mask keeps any pixel value within the 16 entries.
  std::transform(framebuffer.pixels.begin(), framebuffer.pixels.end(), image.pixels.begin(),
                 [&](std::uint8_t p) { return palette[p & 0x0F]; });
}

bool parseScaling(const char* text, Scaling* scaling) {
  if (!text || !*text || isSettingWord(text, "fit")) {
    *scaling = Scaling::fit;
  } else if (isSettingWord(text, "integer")) {
    *scaling = Scaling::integer;
  } else {
    // Leaves `scaling` untouched. Null never gets here, so the caller can put the text into its
    // message.
    return false;
  }
  return true;
}

Viewport placePicture(int windowWidth, int windowHeight, Scaling scaling) {
  Viewport v;
  // Zero when the window is smaller than the picture in either direction; integer scaling then
  // falls back to fit.
  const int scale = std::min(windowWidth / kPictureWidth, windowHeight / kPictureHeight);
  if (scaling == Scaling::integer && scale >= 1) {
    v.width = scale * kPictureWidth;
    v.height = scale * kPictureHeight;
  } else if (static_cast<long>(windowWidth) * kPictureHeight <=
             static_cast<long>(windowHeight) * kPictureWidth) {
    v.width = windowWidth;
    v.height = windowWidth * kPictureHeight / kPictureWidth;
  } else {
    // The window is wider than 4:3: 1000 x 600 gives a picture of 800 x 600 with 100 columns free
    // on each side.
    v.height = windowHeight;
    v.width = windowHeight * kPictureWidth / kPictureHeight;
  }
  v.x = (windowWidth - v.width) / 2;
  v.y = (windowHeight - v.height) / 2;
  return v;
}

Prescale prescaleFor(int width, int height, const Viewport& picture) {
  Prescale p;
  if (width <= 0 || height <= 0) return p;
  // Rounded up, so that smoothing only ever shrinks: 640 x 350 shown at 1280 x 960 is enlarged to
  // 1280 x 1050 first.
  const int factorX = std::max(1, (picture.width + width - 1) / width);
  const int factorY = std::max(1, (picture.height + height - 1) / height);
  p.width = factorX * width;
  p.height = factorY * height;
  p.smooth = p.width != picture.width || p.height != picture.height;
  return p;
}

namespace {
// The unit of the picture's `units` under window coordinate `at`, rounded down also left of or
// above the picture.
int unitAt(int at, int origin, int length, int units) {
  const long long scaled = static_cast<long long>(at - origin) * units;
  const long long size = std::max(1, length);
  // Plain division rounds towards zero and would merge the units on both sides of the edge. With
  // 80 units over 640 pixels, one pixel left of the origin is unit -1.
  return static_cast<int>(scaled >= 0 ? scaled / size : -((-scaled + size - 1) / size));
}
}  // namespace

void PointerTracker::moveTo(int x, int y, const Viewport& picture, int columns, int rows, int& dx,
                            int& dy) {
  dx = dy = 0;
  if (known_) {
    // Subtracting units, not pixels, loses no slow movement: with cells 8 pixels wide, going from
    // 7 to 8 counts as one.
    dx = unitAt(x, picture.x, picture.width, columns) -
         unitAt(x_, picture.x, picture.width, columns);
    dy = unitAt(y, picture.y, picture.height, rows) - unitAt(y_, picture.y, picture.height, rows);
  }
  known_ = true;
  x_ = x;
  y_ = y;
}

}  // namespace platform::window
