// What the terminal backend draws, worked out apart from the terminal: the terminal colours and
// video attributes of a PC text attribute, the place of the chart in the terminal, the chart
// scaled to a size, and the chart as coloured Unicode quadrant blocks for terminals without
// sixel graphics.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video.h"

namespace platform::terminal {

// What the terminal can show: no colours, 8 (bold brightens the foreground), 16, the xterm
// 256-colour palette (whose colour cube holds the PC colours almost exactly), or direct RGB.
enum class ColourDepth { None, Eight, Sixteen, Palette256, Direct };
ColourDepth colourDepth(int colours, bool directColour);

// The terminal's colour number for a PC colour 0..15 (-1 with no colours).
int terminalColour(int pcColour, ColourDepth depth);

struct CellLook {
  int foreground = 7;  // terminal colour numbers
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
  bool invisible = false;  // show a blank
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// How a PC text attribute shows. Bit 7 blinks the character (A_BLINK), as on a PC whose
// adapter is left in its default blink mode; the background takes bits 4-6 only. In the
// monochrome mode (7) the attribute means what it means on a monochrome adapter: underline for
// foreground 1, reverse for 0x70, invisible for 0x00, bold for the intensity bit.
CellLook cellLook(std::uint8_t attribute, ColourDepth depth, bool monochrome);

// The chart's place: a 4:3 picture as large as fits into `columns` x `rows` cells of
// `cellWidth` x `cellHeight` pixels, centred, its corner on a cell.
struct ChartPlacement {
  int column = 0, row = 0;    // top left cell
  int columns = 0, rows = 0;  // cells covered
  int width = 0, height = 0;  // pixels
};
ChartPlacement placeChart(int columns, int rows, int cellWidth, int cellHeight);

// The framebuffer scaled to `width` x `height`, for the pixels [left, right) x [top, bottom) of
// that picture, row by row, as colour indices (a 2-colour mode gives 0 and 15). Where a picture
// pixel covers several framebuffer pixels it takes the colour that is commonest there relative
// to how common it is in the whole picture, so that thin lines and small text survive shrinking
// instead of vanishing into the areas around them.
std::vector<std::uint8_t> scaleChart(const Framebuffer& framebuffer, int width, int height,
                                     int left, int top, int right, int bottom);

// One terminal cell of 2 x 2 picture pixels: a quadrant character in a foreground and a
// background PC colour. A cell whose four pixels have more than two colours keeps the two
// commonest and shows each other pixel in the nearer of them.
struct BlockCell {
  char32_t glyph = U' ';
  std::uint8_t foreground = 0;
  std::uint8_t background = 0;
  friend bool operator==(const BlockCell&, const BlockCell&) = default;
};
std::vector<BlockCell> blockCells(const Framebuffer& framebuffer, int columns, int rows);

}  // namespace platform::terminal
