// The fonts built into the program: the 8 x 8 bitmap font of graphics text, the 8 x 16 console
// font of the window's text mode, and the three stroked fonts. The data is generated at build
// time from the Hershey fonts and the console fonts of the system (see font_generator.cpp).
#pragma once

#include <array>
#include <cstdint>

namespace platform::fonts {

// One row per byte, bit 7 the leftmost pixel; indexed by code page 437 code.
extern const std::array<std::array<std::uint8_t, 8>, 256> kBitmap8x8;
extern const std::array<std::array<std::uint8_t, 16>, 256> kConsole8x16;

// A stroked glyph in Hershey units: y grows downwards, capitals stand from kStrokeCapTop to
// kStrokeBaseline, and the glyph advances by right - left. Its points are pairs (x, y) in
// StrokeFont::points; a pair whose x is kPenUp lifts the pen.
struct StrokeGlyph {
  std::int8_t left = 0;
  std::int8_t right = 0;
  std::uint16_t first = 0;  // index of the first pair
  std::uint16_t count = 0;  // number of pairs
};

inline constexpr int kStrokeCapTop = -12;
inline constexpr int kStrokeBaseline = 9;
inline constexpr std::int8_t kPenUp = -128;
inline constexpr int kFirstStrokeCode = 32;  // glyphs cover the printable ASCII codes 32..126
inline constexpr int kStrokeGlyphs = 95;

struct StrokeFont {
  const StrokeGlyph* glyphs;  // kStrokeGlyphs entries
  const std::int8_t* points;
};

extern const StrokeFont kTriplex;
extern const StrokeFont kSansSerif;
extern const StrokeFont kSmall;

}  // namespace platform::fonts
