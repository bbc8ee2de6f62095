// What the window shows, worked out apart from SDL: the emulated screen as true-colour pixels,
// the place and scaling of the 4:3 picture in the window, and pointer motion in the picture's
// units.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text_screen.h"
#include "platform/video.h"

namespace platform::window {

// Pixels as 0xRRGGBB, row by row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

// The text screen as 640 x 400 pixels in 8 x 16 glyphs. Colour mode: attribute bits 0-3 the
// foreground, 4-6 the background, bit 7 blink. Monochrome mode 7: the MDA's normal, bright,
// underlined, reverse and invisible attributes. While blinkVisible is false, blinking cells show
// no foreground. The cursor covers the scan lines of its shape (scaled from the mode's 8- or
// 14-line cell) in the cell's foreground colour; a start line above the end line hides it.
void composeText(const TextScreen& screen, bool blinkVisible, Image& image);
// A graphics framebuffer in the standard palette (2-colour: black and white).
void composeGraphics(const Framebuffer& framebuffer, Image& image);
// True when some cell of the screen blinks, so that the blink phase changes the picture.
bool anyBlinking(const TextScreen& screen);

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Viewport&, const Viewport&) = default;
};
inline constexpr int kPictureWidth = 640;  // every mode is shown as a 4:3 picture
inline constexpr int kPictureHeight = 480;

// How the picture fills the window (BITELINE_WINDOW_SCALE): `fit`, the largest 4:3 rectangle;
// `integer`, the largest whole multiple of 640 x 480 (fitting when even 1x does not fit).
enum class Scaling { fit, integer };
// Reads a BITELINE_WINDOW_SCALE value (empty or null: fit); false for an unknown one.
bool parseScaling(const char* text, Scaling* scaling);
// Where the picture stands, centred in the window.
Viewport placePicture(int windowWidth, int windowHeight, Scaling scaling);

// How an image of `width` x `height` pixels reaches the viewport: first enlarged by whole
// factors, each pixel repeated (nearest neighbour), to the smallest whole multiple at least as
// large as the viewport in each direction, then smoothed down to the viewport (`smooth`). An
// image that fits exactly by whole factors needs no smoothing, so its pixels stay sharp; beyond
// that only the edges between pixels are blended.
struct Prescale {
  int width = 0, height = 0;
  bool smooth = false;
  friend bool operator==(const Prescale&, const Prescale&) = default;
};
Prescale prescaleFor(int width, int height, const Viewport& picture);

// Turns the pointer's positions in the window into motion in whole units of the picture, which
// is divided into `columns` x `rows` units (the framebuffer's pixels in a graphics mode, the
// text cells in the text mode): crossing from one unit into the next is one unit of motion,
// wherever the pointer is, so the program's cursor follows it one to one. The first position
// after forget() (the pointer entered the window) only sets where the pointer is.
class PointerTracker {
 public:
  void forget() { known_ = false; }
  void moveTo(int x, int y, const Viewport& picture, int columns, int rows, int& dx, int& dy);

 private:
  bool known_ = false;
  int x_ = 0, y_ = 0;  // the last position, in window pixels
};

}  // namespace platform::window
