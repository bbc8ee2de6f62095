// What the terminal backend draws, worked out apart from the terminal: the terminal colours and
// video attributes of a PC text attribute, the place of the chart in the terminal, the chart
// scaled to a size, and the chart as coloured Unicode quadrant blocks with its texts as
// characters for terminals that show no images.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text_screen.h"
#include "platform/video.h"

namespace platform::terminal {

// What the terminal can show: no colours, 8 (bold brightens the foreground), 16, the xterm
// 256-colour palette (whose colour cube holds the PC colours almost exactly), or direct RGB.
enum class ColourDepth { None, Eight, Sixteen, Palette256, Direct };
ColourDepth colourDepth(int colours, bool directColour);

// What the environment says of the terminal beyond TERM.
struct TerminalHints {
  bool inTmux = false;      // TMUX is set: tmux takes 256 colours and fits them to its client
  bool inScreen = false;    // STY is set: so does GNU screen
  bool trueColour = false;  // COLORTERM is truecolor or 24bit
};
TerminalHints terminalHints(const char* tmux, const char* sty, const char* colorterm);

// The terminal descriptions to try, in order, for a TERM whose own description has `colours`
// colours, when the terminal can show more: the 256-colour variants of TERM and of the
// multiplexer the program runs in. Empty when TERM is to be used as it is (it has 256 colours or
// more, none at all, or nothing says the terminal has more).
std::vector<std::string> richerTerminalTypes(const std::string& term, int colours,
                                             const TerminalHints& hints);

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
//
// The 8 and 16 colours of a terminal are the ANSI colours, whose shades differ from terminal
// to terminal: brown, cyan and green are light in most palettes (xterm's brown is a strong
// yellow), so a light foreground on them (the menus' yellow-on-brown frames, the white-on-brown
// status boxes) is drawn black there, which reads in every common palette. Without colours the
// attribute shows as on a PC's monochrome display: black on a colour, and any colour on light
// grey, as reverse video (the menus' items), everything else normal (their highlight), bright
// foregrounds bold.
CellLook cellLook(std::uint8_t attribute, ColourDepth depth, bool monochrome);

// The smallest terminal the program runs in: 80 x 24, the default size of most terminals, which
// shows the 80 x 25 screen less one row.
inline constexpr int kMinimumRows = 24;

// The row of the screen that a terminal of `rows` rows leaves out, or -1 when all 25 fit. It is
// the bottom row, which holds only the main screen's frame line (and shadows falling on it),
// unless that row carries text and the top row does not. Frame and block characters and blanks
// are not text.
int hiddenRow(const TextScreen& screen, int rows);

// The chart's place: a 4:3 picture as large as fits into `columns` x `rows` cells of
// `cellWidth` x `cellHeight` pixels, centred, its corner on a cell.
struct ChartPlacement {
  int column = 0, row = 0;    // top left cell
  int columns = 0, rows = 0;  // cells covered
  int width = 0, height = 0;  // pixels
};
// `wholeFactor`: a picture of at least 640 x 480 is a whole multiple of it, so that the
// strokes of a 640 x 480 chart stay even.
ChartPlacement placeChart(int columns, int rows, int cellWidth, int cellHeight,
                          bool wholeFactor = false);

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

// The block picture with the picture's texts (Framebuffer::texts) as characters, so that every
// text the chart draws reads in a terminal of 80 x 24: each text stands in its colour on the
// colour around it, at the cells of its place, and what is not text stays blocks.
//
// The rows of such a picture are not all alike. Texts whose boxes lie apart, one above the
// other, get rows of their own (the chart's moon times, sun times and moon line stand within
// 30 pixel rows) and the rest of the rows share the picture between them, each line of texts as
// near its place as the rows allow. `edges` says which framebuffer rows each half of a terminal
// row shows: half k (the top half of row k / 2, or its bottom half) shows rows edges[k] to
// edges[k + 1] (at least one), so that there are 2 * rows + 1 of them.
std::vector<int> uniformRowEdges(int framebufferHeight, int rows);
std::vector<int> textRowEdges(const Framebuffer& framebuffer, int columns, int rows);
// Whether `edges` still gives every text of the picture a place: texts that end up in one row
// stand side by side, with a blank between them, or on the same pixel rows. A picture whose
// texts change (the readout box, the message line) keeps its rows while they fit.
bool textsFitRows(const Framebuffer& framebuffer, int columns, const std::vector<int>& edges);
// `columns` x (edges.size() / 2) cells, row by row. In a row, texts closer than two cells stand
// one blank apart (" 5:08" after "Rise" reads "Rise 5:08"), as they read in the picture; blanks
// at the ends of a text are not part of it.
std::vector<BlockCell> blockPicture(const Framebuffer& framebuffer, int columns,
                                    const std::vector<int>& edges);

// What the block picture keeps of the frame before, so that the next one resamples only the
// picture pixels whose framebuffer pixels changed (a cursor move changes two columns and the
// readout). The same cells as blockPicture without it. It belongs to the caller; a framebuffer
// of another size or colours, or other columns or rows, starts it afresh.
struct BlockPictureCache {
  int columns = 0;
  std::vector<int> edges;
  int width = 0, height = 0, colours = 0;
  std::vector<std::uint8_t> pixels;          // the framebuffer as last sampled
  std::array<long, 16> frequency{};          // how many of its pixels have each colour
  std::vector<int> xEdges;                   // picture column x shows framebuffer columns
                                             // xEdges[x] to xEdges[x + 1]
  std::vector<int> firstColumn, lastColumn;  // the picture columns a framebuffer column is in
  std::vector<int> firstRow, lastRow;        // the picture rows a framebuffer row is in
  std::vector<std::uint8_t> sampled;         // the picture's colours, row by row
  // The colour counts of the picture pixels that cover more than one colour (mixedIndex[i] into
  // mixedCounts, or -1), for a new choice of colour when the picture's frequencies change.
  struct ColourCounts {
    std::array<int, 16> counts{};
    std::uint16_t present = 0;  // a bit for each colour counted
    std::size_t pixel = 0;      // the picture pixel counted
    int listed = -1;            // its place in `several`, or -1
  };
  std::vector<int> mixedIndex;
  std::vector<ColourCounts> mixedCounts;
  // The mixedCounts that hold more than one colour: only their choice can move, and only when the
  // frequency of one of their colours does.
  std::vector<int> several;
  std::vector<BlockCell> quadrants;  // the cells before the texts are placed
  // The colours under each cell, for a text placed there, and the cells each framebuffer column
  // and row is under.
  std::vector<std::array<int, 16>> cellCounts;
  std::vector<int> cellFirstColumn, cellLastColumn, cellFirstRow, cellLastRow;
};
// `changes`: where the framebuffer may differ from the one the cache saw last (by default
// anywhere); only those pixels are compared with it.
std::vector<BlockCell> blockPicture(const Framebuffer& framebuffer, int columns,
                                    const std::vector<int>& edges, BlockPictureCache& cache,
                                    const PixelChanges& changes = {});

}  // namespace platform::terminal
