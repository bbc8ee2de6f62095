// How the terminal backend shows the pictures of the graphics modes as images: which image
// protocol the terminal speaks (from its own answers first, from its names only where it gives
// none), how the images reach the terminal outside tmux, and the escape sequences of the kitty
// graphics protocol and of iTerm2's inline images. Worked out apart from the terminal.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video.h"

namespace platform::terminal {

enum class ImageProtocol { blocks, sixel, kitty, iterm };

// The queries of what the terminal shows, sent at start-up in this order: the terminal answers
// them in turn, so that once the device attributes (asked last) have come, every other answer
// it was going to give has come too. The kitty query is left out where a multiplexer would take
// it for a title (tmux and GNU screen set the pane's title from such strings).
inline constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
inline constexpr std::string_view kVersionQuery = "\x1b[>0q";
inline constexpr std::string_view kAttributesQuery = "\x1b[c";

// What the terminal answered.
struct TerminalAnswers {
  bool attributes = false;     // the device attributes came: every earlier answer is in
  bool sixel = false;          // they list sixel graphics
  bool kittyGraphics = false;  // the kitty graphics query was answered "OK"
  std::string version;         // XTVERSION's answer ("kitty(0.26.5)", "tmux 3.3a"), or ""
};

// What tmux says of the pane and of the terminal it runs in, asked with
// `tmux display-message -p -t PANE kTmuxFormat`.
struct TmuxState {
  bool known = false;               // tmux answered
  bool passthrough = false;         // allow-passthrough is on (or tmux is older than the option)
  int paneRow = 0, paneColumn = 0;  // the pane's top left cell in the terminal outside
  std::string outerVersion;         // that terminal's XTVERSION answer as tmux got it
  std::string outerTerm;            // and its TERM
  bool outerSixel = false;          // tmux found sixel graphics there
};
extern const char* const kTmuxFormat;
TmuxState parseTmuxState(std::string_view answer);

// What the environment says.
struct GraphicsEnvironment {
  std::string forced;       // BITELINE_TERMINAL_GRAPHICS: sixel, kitty, iterm or blocks
  std::string termProgram;  // TERM_PROGRAM
  std::string term;         // TERM
  bool inTmux = false;      // TMUX is set, or the terminal named itself tmux
  bool inScreen = false;    // GNU screen (STY), which passes no images
};

struct GraphicsChoice {
  ImageProtocol protocol = ImageProtocol::blocks;
  bool throughTmux = false;  // the images are wrapped for tmux to pass on
  std::string note;          // for the chart's last row, once a run; "" for none
};

// The protocol, in this order: a forced one (inside a tmux without passthrough only sixel when
// tmux shows it itself, else blocks and the note on passthrough); inside tmux, the sixel images
// tmux shows itself, or with passthrough the protocol of the terminal outside (its XTVERSION
// answer, tmux's sixel feature, its TERM; blocks with a note naming the setting when none
// tells), and without passthrough blocks and a note on how to allow it; elsewhere
// the kitty query's "OK", the XTVERSION answer, the sixel attribute, then TERM_PROGRAM and TERM
// (for the kitty protocol only when the terminal answered nothing, since a kitty terminal
// answers the query).
GraphicsChoice chooseGraphics(const GraphicsEnvironment& environment,
                              const TerminalAnswers& answers, const TmuxState& tmux);
// The protocol a terminal speaks by its XTVERSION name (kitty, ghostty: kitty; iTerm2, WezTerm,
// mintty: iTerm2's), or by TERM_PROGRAM and TERM; blocks when the name says nothing.
ImageProtocol protocolByVersion(std::string_view version);
ImageProtocol protocolByNames(std::string_view termProgram, std::string_view term);

std::string base64(std::span<const std::uint8_t> bytes);

// The kitty graphics protocol, quietly (no answers): a PNG transmitted as image `id` and shown
// at the cursor over `columns` x `rows` cells, scaled to fill them, the cursor left where it is;
// a PNG written into the shown frame of image `id` at pixel (x, y); image `id` deleted.
std::string kittyImage(std::span<const std::uint8_t> png, int id, int columns, int rows);
std::string kittyFrameEdit(std::span<const std::uint8_t> png, int id, int x, int y);
std::string kittyDelete(int id);
// iTerm2's inline image: a PNG shown at the cursor over `columns` x `rows` cells.
std::string itermImage(std::span<const std::uint8_t> png, int columns, int rows);
// A sequence wrapped for tmux to pass to the terminal outside it.
std::string tmuxPassthrough(std::string_view sequence);

// A rectangle of pixels, right and bottom excluded.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
// Where the picture differs from `before` (pixels of the same size), as a few rectangles: the
// rows that changed, in bands, and within each band the columns that did, changes less than
// kChangeGap pixels apart taken together; the whole bounding box when that would make more than
// kChangePieces. Empty when nothing changed.
inline constexpr int kChangeGap = 8;
inline constexpr int kChangePieces = 8;
std::vector<PixelRect> changedRectangles(const Framebuffer& now,
                                         const std::vector<std::uint8_t>& before);
// The part of the picture inside `rect`.
Framebuffer cropPicture(const Framebuffer& picture, const PixelRect& rect);

}  // namespace platform::terminal
