// The video mode: the text screen or one of the 640-pixel graphics modes, each with its
// framebuffer of colour indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// BIOS mode numbers of the graphics modes.
inline constexpr int kVgaMode = 18;  // 640 x 480, 16 colours
inline constexpr int kEgaMode = 16;  // 640 x 350, 16 colours
inline constexpr int kCgaMode = 6;   // 640 x 200, 2 colours

// A text the graphics library wrote into the picture: its box in pixels, its colour as the
// picture shows it (0 or 15 in the 2-colour mode) and its code page 437 characters, so that a
// display too coarse for the pixels can show the characters instead.
struct PictureText {
  int left = 0, top = 0, width = 0, height = 0;
  int colour = 15;
  std::string text;
  friend bool operator==(const PictureText&, const PictureText&) = default;
};

// Where drawing may have changed a framebuffer's pixels since a display last took the changes:
// in row y the columns [left[y], right[y]) (none where left[y] >= right[y]), every such row
// within [top, bottom). A display compares only these with what it showed instead of the whole
// frame (a cursor move changes two columns and the readout). Untracked (`everything`) until a
// display first takes the changes, and again after a mode set: then all pixels may have changed.
struct PixelChanges {
  bool everything = true;
  int top = 0, bottom = 0;
  std::vector<int> left, right;
  // The area marked last, [left, right) x [top, bottom), not yet in the rows: the next areas merge
  // into it while its box stays about as large as they are together (the columns of the chart's
  // tide fill, the cursor's two columns), so that each row is written once for them. Empty in
  // changes taken.
  int areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;
  bool none() const { return !everything && top >= bottom; }
};

struct Framebuffer {
  int width = 0;
  int height = 0;
  int colours = 0;  // 16, or 2 for the CGA mode, where every colour but 0 shows as foreground
  int biosMode = 0;
  std::vector<std::uint8_t> pixels;  // colour index per pixel, row by row
  // The texts standing in the picture, in the order they were written; a text leaves when the
  // screen is cleared or a bar covers most of it.
  std::vector<PictureText> texts;
  // Kept by every drawing operation of platform/graphics.h; anything else that writes pixels
  // marks them itself.
  PixelChanges changes;

  std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Records that the pixels [left, right) of row y (both within the framebuffer) may have changed.
inline void markRowChanged(Framebuffer& fb, int y, int left, int right) {
  PixelChanges& changes = fb.changes;
  if (changes.everything || left >= right) return;
  const auto row = static_cast<std::size_t>(y);
  if (left < changes.left[row]) changes.left[row] = left;
  if (right > changes.right[row]) changes.right[row] = right;
  if (y < changes.top) changes.top = y;
  if (y >= changes.bottom) changes.bottom = y + 1;
}
// The pixels [left, right) x [top, bottom), clipped to the framebuffer.
void markAreaChanged(Framebuffer& fb, int left, int top, int right, int bottom);
// The changes since they were last taken; from now on only later drawing counts.
PixelChanges takeChanges(Framebuffer& fb);

// The standard 16-colour palette as 0xRRGGBB.
extern const std::uint32_t kPalette[16];

namespace video {
bool inGraphics();
// The BIOS video mode now in effect: 3 or 7 in text mode, else the graphics mode's number.
int currentMode();
// Switches to a graphics mode (kVgaMode, kEgaMode or kCgaMode), cleared to colour 0. Returns
// false for any other mode number.
bool setGraphicsMode(int biosMode);
// Back to the text mode of the run; like a BIOS mode set, this blanks the text screen.
void setTextMode();
Framebuffer& framebuffer();
// The graphics mode BITELINE_GRAPHICS names (vga, ega or cga; vga when unset); -1 when the
// setting names no mode.
int configuredGraphicsMode();
}  // namespace video

// The picture as the monitor shows the mode: 640 x 480 for every mode (the 350 and 200 rows of
// the EGA and CGA modes fill the same 4:3 screen), each pixel the framebuffer pixel under its
// centre, without smoothing.
inline constexpr int kScreenPictureWidth = 640;
inline constexpr int kScreenPictureHeight = 480;
Framebuffer screenPicture(const Framebuffer& framebuffer);

// The framebuffer as a PNG palette image with the standard palette: 4 bits a pixel, or 1 bit
// (black and white) in the 2-colour mode, where every colour but 0 shows as the foreground.
// Returns false with a reason in `error`.
bool encodePng(const Framebuffer& framebuffer, std::vector<std::uint8_t>* png, std::string* error);
// encodePng of screenPicture(framebuffer), the same bytes, without holding the picture: its rows
// are read from the framebuffer one at a time.
bool encodeScreenPng(const Framebuffer& framebuffer, std::vector<std::uint8_t>* png,
                     std::string* error);
// encodePng into the file at `path`.
bool writePng(const Framebuffer& framebuffer, const std::string& path, std::string* error);

}  // namespace platform
