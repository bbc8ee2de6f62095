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

struct Framebuffer {
  int width = 0;
  int height = 0;
  int colours = 0;  // 16, or 2 for the CGA mode, where every colour but 0 shows as foreground
  int biosMode = 0;
  std::vector<std::uint8_t> pixels;  // colour index per pixel, row by row

  std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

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

// Writes the framebuffer as an 8-bit palette PNG with the standard palette (a 2-colour mode
// shows colour 0 black and everything else white). Returns false with a reason in `error`.
bool writePng(const Framebuffer& framebuffer, const std::string& path, std::string* error);

}  // namespace platform
