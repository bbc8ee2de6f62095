// The graphics library of the chart, in the shape of the PC's classic graphics interface: a
// graphics mode started with adapter detection, lines with styles and write modes, bars,
// pixels, and justified text in a bitmap font and three stroked fonts, all drawn into the
// framebuffer of platform/video.h with clipping at the screen edge.
//
// Operations that fail record an error code that graphResult() hands out (and resets);
// graphErrorMessage() gives its text.
//
// In the 2-colour mode (640 x 200) every colour but 0 is stored as colour 1, the foreground, so
// that drawing, exclusive-or and getPixel() see the same two values the screen shows.
#pragma once

#include <string_view>

namespace platform::graphics {

// Error codes.
inline constexpr int kOk = 0;
inline constexpr int kNoInitGraph = -1;
inline constexpr int kNotDetected = -2;
inline constexpr int kFileNotFound = -3;
inline constexpr int kInvalidDriver = -4;
inline constexpr int kFontNotFound = -8;
inline constexpr int kInvalidMode = -10;
inline constexpr int kError = -11;
inline constexpr int kInvalidFont = -13;
inline constexpr int kInvalidFontNumber = -14;

// Drivers and their modes.
inline constexpr int kDetect = 0;
inline constexpr int kCga = 1;  // mode kCgaHi: 640 x 200, 2 colours
inline constexpr int kEga = 3;  // mode kEgaHi: 640 x 350, 16 colours
inline constexpr int kVga = 9;  // mode kVgaHi: 640 x 480, 16 colours
inline constexpr int kCgaHi = 4;
inline constexpr int kEgaHi = 1;
inline constexpr int kVgaHi = 2;

// Fonts.
inline constexpr int kDefaultFont = 0;  // 8 x 8 bitmap, size n draws 8n x 8n cells
inline constexpr int kTriplexFont = 1;
inline constexpr int kSmallFont = 2;
inline constexpr int kSansSerifFont = 3;
inline constexpr int kHorizontalDirection = 0;
inline constexpr int kUserCharSize = 0;  // the size that selects setUserCharSize's scaling

// Text justification.
inline constexpr int kLeftText = 0;
inline constexpr int kCentreText = 1;
inline constexpr int kRightText = 2;
inline constexpr int kBottomText = 0;
inline constexpr int kTopText = 2;

// Write modes of lines and rectangles.
inline constexpr int kCopyPut = 0;
inline constexpr int kXorPut = 1;

// Line styles (patterns of 16 pixels, the high bit first) and widths.
inline constexpr int kSolidLine = 0;   // 0xFFFF
inline constexpr int kDottedLine = 1;  // 0xCCCC
inline constexpr int kCentreLine = 2;  // 0xFC78
inline constexpr int kDashedLine = 3;  // 0xF8F8
inline constexpr int kUserBitLine = 4;
inline constexpr int kNormalWidth = 1;
inline constexpr int kThickWidth = 3;

// Fill patterns of bar().
inline constexpr int kEmptyFill = 0;  // the background colour 0
inline constexpr int kSolidFill = 1;  // the fill colour

// Registers a driver (kCga, or kEga/kVga for the EGA/VGA driver) or a stroked font held in the
// program. Returns the driver or font number, or kInvalidDriver / kInvalidFont for anything
// else. initGraph() needs the driver of its mode, setTextStyle() a stroked font registered:
// there are no driver or font files to load instead.
int registerBuiltinDriver(int driver);
int registerBuiltinFont(int font);

// The adapter: BITELINE_GRAPHICS (vga, ega, cga; vga when unset) stands in for the hardware.
// Sets driver to kNotDetected when the setting names no adapter.
void detectGraph(int& driver, int& mode);
// Starts a graphics mode: kDetect picks the adapter's best mode, otherwise driver and mode
// choose one. On failure driver holds the error code, graphResult() too, and the screen stays
// in text mode. Driver files would be looked for in driverPath; none is ever found.
void initGraph(int& driver, int& mode, std::string_view driverPath = "");
// Back to the text mode of the run.
void closeGraph();

// The error code of the last failing operation (kOk when none); reading it resets it.
int graphResult();
const char* graphErrorMessage(int code);

// Clears the screen to colour 0 and moves the current position to (0, 0).
void clearDevice();
int getMaxX();
int getMaxY();
int getMaxColor();

void setColor(int colour);  // 0..15
int getColor();
void setWriteMode(int mode);
// style kSolidLine..kUserBitLine (pattern is used by kUserBitLine), thickness 1 or 3. A thick
// line is 3 pixels wide across its main direction.
void setLineStyle(int style, unsigned pattern, int thickness);
void setFillStyle(int pattern, int colour);

// Lines include both end points; in exclusive-or mode no pixel of one line is flipped twice.
void line(int x1, int y1, int x2, int y2);
void moveTo(int x, int y);
void lineTo(int x, int y);
void lineRel(int dx, int dy);
int getX();
int getY();
// The outline in the line style and write mode; each of its pixels is drawn once.
void rectangle(int left, int top, int right, int bottom);
// The filled area in the fill style, without an outline, always in copy mode.
void bar(int left, int top, int right, int bottom);
void putPixel(int x, int y, int colour);
int getPixel(int x, int y);  // 0 outside the screen

// font kDefaultFont..kSansSerifFont, direction kHorizontalDirection, size 1..10 or
// kUserCharSize. Stroked fonts have their design size at size 4 (capitals 22 pixels high in
// triplex and sans-serif, 8 in the small font) and scale by 3/5, 2/3, 3/4, 1, 4/3, 5/3, 2, 5/2,
// 3, 4 for sizes 1..10; the bitmap font draws size 0 as size 1. A refused style leaves the
// previous one in effect (an unknown font: kInvalidFontNumber; a stroked font not registered:
// kFontNotFound; another direction or size: kError).
void setTextStyle(int font, int direction, int size);
// The scaling of size kUserCharSize for the stroked fonts: width x multX/divX, height x
// multY/divY of the design size.
void setUserCharSize(int multX, int divX, int multY, int divY);
void setTextJustify(int horizontal, int vertical);
// Draws code page 437 text in the current colour, always in copy mode and with solid strokes,
// and records it with its box in the framebuffer's texts (clearDevice() forgets them all, bar()
// those whose box it mostly covers).
// The text box is textWidth x textHeight: justified left, centre or right on x and top, centre
// or bottom on y; a stroked font's descenders hang below the box.
void outTextXY(int x, int y, std::string_view text);
int textWidth(std::string_view text);
// The height of the box: 8 x size for the bitmap font; for a stroked font its capitals and a
// little room above them.
int textHeight(std::string_view text);

}  // namespace platform::graphics
