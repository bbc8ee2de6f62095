// What the window shows, worked out apart from SDL: the emulated screen as true-colour pixels,
// the place of the 4:3 picture in the window, and window motion turned into mickeys.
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
// Where the picture stands, centred in the window: the largest whole multiple of 640 x 480 that
// fits with integerScaling (when even 1x does not fit, as with fitting), else the largest 4:3
// rectangle.
Viewport placePicture(int windowWidth, int windowHeight, bool integerScaling);

// Turns pointer motion in window pixels into mickeys: one text cell of the picture (1/80 of its
// width, 1/25 of its height) gives the driver's speed in mickeys, as on the PC, whatever the
// window's size. Fractions are carried to the next motion.
class MickeyCounter {
 public:
  void add(int dx, int dy, const Viewport& picture, int speedX, int speedY, int& mickeysX,
           int& mickeysY);

 private:
  // Mickeys times the picture's width (height) not handed out yet.
  long long restX_ = 0, restY_ = 0;
};

}  // namespace platform::window
