#include "platform/graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/fonts.h"
#include "platform/video.h"

namespace platform::graphics {

namespace {

struct StrokedFontInfo {
  const fonts::StrokeFont* font;
  double pixelsPerUnit;  // at the design size
};

// The stroked fonts by number. Triplex and sans-serif keep the Hershey design size (one unit per
// pixel, capitals 22 pixels high); the small font is a third of that, capitals 8 pixels high.
const StrokedFontInfo* strokedFont(int font) {
  static const StrokedFontInfo kTriplex{&fonts::kTriplex, 1.0};
  static const StrokedFontInfo kSmall{&fonts::kSmall, 1.0 / 3.0};
  static const StrokedFontInfo kSansSerif{&fonts::kSansSerif, 1.0};
  switch (font) {
    case kTriplexFont:
      return &kTriplex;
    case kSmallFont:
      return &kSmall;
    case kSansSerifFont:
      return &kSansSerif;
    default:
      return nullptr;
  }
}

// Character sizes 1..10 of the stroked fonts as fractions of the design size (size 4).
constexpr int kSizeMult[11] = {1, 3, 2, 3, 1, 4, 5, 2, 5, 3, 4};
constexpr int kSizeDiv[11] = {1, 5, 3, 4, 1, 3, 3, 1, 2, 1, 1};

constexpr unsigned kStylePatterns[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

struct State {
  bool active = false;
  int result = kOk;
  bool cgaDriver = false, egaVgaDriver = false;
  std::array<bool, 4> fontRegistered{};
  int colour = 15;
  int writeMode = kCopyPut;
  unsigned pattern = 0xFFFF;
  int lineStyle = kSolidLine;
  int thickness = kNormalWidth;
  int fillPattern = kSolidFill;
  int fillColour = 15;
  int x = 0, y = 0;  // the current position
  int font = kDefaultFont;
  int charSize = 1;
  int multX = 1, divX = 1, multY = 1, divY = 1;
  int horizontal = kLeftText, vertical = kTopText;
};
State state;

void fail(int code) { state.result = code; }

Framebuffer* screen() { return state.active ? &video::framebuffer() : nullptr; }

// The value stored for a colour in the current mode.
std::uint8_t stored(const Framebuffer& fb, int colour) {
  if (fb.colours == 2) return colour != 0 ? 1 : 0;
  return static_cast<std::uint8_t>(colour & 0x0F);
}

void resetSettings() {
  const int maxColour = getMaxColor();
  state.colour = maxColour;
  state.writeMode = kCopyPut;
  state.lineStyle = kSolidLine;
  state.pattern = 0xFFFF;
  state.thickness = kNormalWidth;
  state.fillPattern = kSolidFill;
  state.fillColour = maxColour;
  state.x = state.y = 0;
  state.font = kDefaultFont;
  state.charSize = 1;
  state.multX = state.divX = state.multY = state.divY = 1;
  state.horizontal = kLeftText;
  state.vertical = kTopText;
}

// Calls emit(x, y, step) for the pixels of the line from (x0, y0) to (x1, y1) that lie on the
// screen; step counts from (x0, y0). The pixels are the same in both directions: the line is
// walked from the end with the smaller main coordinate, the minor coordinate rounded exactly.
template <typename Emit>
void rasterLine(const Framebuffer& fb, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                std::int64_t y1, Emit&& emit) {
  // Far-away end points are first cut to a box that keeps the arithmetic within 64 bits.
  constexpr double kLimit = 1 << 28;
  if (std::max({std::llabs(x0), std::llabs(y0), std::llabs(x1), std::llabs(y1)}) > kLimit) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = static_cast<double>(x1 - x0), dy = static_cast<double>(y1 - y0);
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + kLimit, kLimit - x0, y0 + kLimit, kLimit - y0};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return;
      } else {
        const double t = q[i] / p[i];
        if (p[i] < 0)
          t0 = std::max(t0, t);
        else
          t1 = std::min(t1, t);
      }
    }
    if (t0 > t1) return;
    const std::int64_t cx0 = std::llround(x0 + t0 * dx), cy0 = std::llround(y0 + t0 * dy);
    const std::int64_t cx1 = std::llround(x0 + t1 * dx), cy1 = std::llround(y0 + t1 * dy);
    x0 = cx0, y0 = cy0, x1 = cx1, y1 = cy1;
  }
  const bool xMajor = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
  std::int64_t a0 = xMajor ? x0 : y0, a1 = xMajor ? x1 : y1;
  std::int64_t b0 = xMajor ? y0 : x0, b1 = xMajor ? y1 : x1;
  const bool reversed = a1 < a0;
  if (reversed) std::swap(a0, a1), std::swap(b0, b1);
  const std::int64_t n = a1 - a0;
  const std::int64_t db = std::llabs(b1 - b0);
  const std::int64_t sb = b1 >= b0 ? 1 : -1;
  const std::int64_t majorLimit = (xMajor ? fb.width : fb.height) - 1;
  const std::int64_t minorLimit = (xMajor ? fb.height : fb.width) - 1;
  const std::int64_t first = std::max<std::int64_t>(0, -a0);
  const std::int64_t last = std::min(n, majorLimit - a0);
  if (first > last) return;
  // The minor offset at step i is (2 i db + n) / 2n, kept as quotient and remainder.
  const std::int64_t denominator = std::max<std::int64_t>(2 * n, 1);
  std::int64_t quotient = (2 * first * db + n) / denominator;
  std::int64_t remainder = (2 * first * db + n) % denominator;
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t b = b0 + sb * quotient;
    remainder += 2 * db;
    if (remainder >= denominator) remainder -= denominator, ++quotient;
    if (b < 0 || b > minorLimit) continue;
    const int a = static_cast<int>(a0 + i);
    const int step = static_cast<int>(reversed ? n - i : i);
    if (xMajor)
      emit(a, static_cast<int>(b), step);
    else
      emit(static_cast<int>(b), a, step);
  }
}

// Calls emit(x, y) for the pixels of a line in the current style: the pattern's set pixels, three
// parallel lines across the main direction when thick.
template <typename Emit>
void styledLine(const Framebuffer& fb, int x1, int y1, int x2, int y2, Emit&& emit) {
  const unsigned pattern = state.pattern & 0xFFFF;
  const bool xMajor = std::llabs(std::int64_t{x2} - x1) >= std::llabs(std::int64_t{y2} - y1);
  const int offsets = state.thickness == kThickWidth ? 1 : 0;
  for (int o = -offsets; o <= offsets; ++o) {
    const int ox = xMajor ? 0 : o, oy = xMajor ? o : 0;
    rasterLine(fb, std::int64_t{x1} + ox, std::int64_t{y1} + oy, std::int64_t{x2} + ox,
               std::int64_t{y2} + oy, [&](int x, int y, int step) {
                 if (pattern >> (15 - (step & 15)) & 1) emit(x, y);
               });
  }
}

// Marks as changed the box of a line in the current style: that of its end points, a pixel wider
// on each side across its main direction when thick. Every pixel the line draws lies in it.
void markLineChanged(Framebuffer& fb, int x1, int y1, int x2, int y2) {
  if (fb.changes.everything) return;  // nobody takes the changes yet
  const bool xMajor = std::llabs(std::int64_t{x2} - x1) >= std::llabs(std::int64_t{y2} - y1);
  const int across = state.thickness == kThickWidth ? 1 : 0;
  const std::int64_t ox = xMajor ? 0 : across, oy = xMajor ? across : 0;
  const auto within = [](std::int64_t v, int limit) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, limit));
  };
  markAreaChanged(fb, within(std::min(x1, x2) - ox, fb.width),
                  within(std::min(y1, y2) - oy, fb.height),
                  within(std::int64_t{std::max(x1, x2)} + ox + 1, fb.width),
                  within(std::int64_t{std::max(y1, y2)} + oy + 1, fb.height));
}

// A solid, normal-width line along a row or a column: the pixels the general walk would visit,
// set or flipped with a stride instead (the chart's tide fills and ticks are such lines). A user
// pattern of all ones still takes the general walk. Returns false for any other line.
bool drawStraightLine(Framebuffer& fb, int x1, int y1, int x2, int y2, std::uint8_t value) {
  if (state.lineStyle != kSolidLine || state.thickness != kNormalWidth) return false;
  if (x1 != x2 && y1 != y2) return false;
  const bool vertical = x1 == x2 && y1 != y2;
  const int across = vertical ? x1 : y1;
  if (across < 0 || across >= (vertical ? fb.width : fb.height)) return true;
  const int limit = (vertical ? fb.height : fb.width) - 1;
  const int from = std::max(std::min(vertical ? y1 : x1, vertical ? y2 : x2), 0);
  const int to = std::min(std::max(vertical ? y1 : x1, vertical ? y2 : x2), limit);
  if (from > to) return true;
  if (vertical)
    markAreaChanged(fb, across, from, across + 1, to + 1);
  else
    markRowChanged(fb, across, from, to + 1);
  const std::size_t stride = vertical ? static_cast<std::size_t>(fb.width) : 1;
  std::uint8_t* p = vertical ? &fb.at(across, from) : &fb.at(from, across);
  const int count = to - from + 1;
  if (state.writeMode == kXorPut) {
    for (int i = 0; i < count; ++i, p += stride) *p ^= value;
  } else if (vertical) {
    for (int i = 0; i < count; ++i, p += stride) *p = value;
  } else {
    std::fill(p, p + count, value);
  }
  return true;
}

void drawLine(int x1, int y1, int x2, int y2) {
  Framebuffer* fb = screen();
  if (!fb) return;
  const std::uint8_t value = stored(*fb, state.colour);
  if (drawStraightLine(*fb, x1, y1, x2, y2, value)) return;
  markLineChanged(*fb, x1, y1, x2, y2);
  if (state.writeMode == kXorPut)
    styledLine(*fb, x1, y1, x2, y2, [&](int x, int y) { fb->at(x, y) ^= value; });
  else
    styledLine(*fb, x1, y1, x2, y2, [&](int x, int y) { fb->at(x, y) = value; });
}

// The scale of the current stroked text: pixels per font unit across and down.
struct StrokeScale {
  double x = 1.0, y = 1.0;
};

StrokeScale strokeScale(const StrokedFontInfo& info) {
  const int size = std::clamp(state.charSize, 0, 10);
  double fx = 0.0, fy = 0.0;
  if (size == kUserCharSize) {
    fx = static_cast<double>(state.multX) / state.divX;
    fy = static_cast<double>(state.multY) / state.divY;
  } else {
    fx = fy = static_cast<double>(kSizeMult[size]) / kSizeDiv[size];
  }
  return {info.pixelsPerUnit * fx, info.pixelsPerUnit * fy};
}

constexpr int kCapUnits = fonts::kStrokeBaseline - fonts::kStrokeCapTop;

// A stroked text's box starts a little above its capitals, as the classic stroked fonts did, so
// that a text set top-justified on a line keeps its capitals clear of that line: two font units,
// in whole pixels (none for the tiny scalings of the 640 x 200 chart, whose rows have no pixel to
// spare).
int strokeLeading(const StrokeScale& scale) { return static_cast<int>(2 * scale.y); }

// The glyph of a code page 437 byte in a stroked font; nullptr draws a blank as wide as a space.
// The fonts hold printable ASCII. The vertical box-drawing lines become a line as high as the
// text box (the moon line's separator stays within the text's rows), the horizontal ones '-'.
const fonts::StrokeGlyph* strokeGlyph(const fonts::StrokeFont& font, std::uint8_t code) {
  if (code == 0xC4 || code == 0xCD) code = '-';
  if (code < fonts::kFirstStrokeCode || code >= fonts::kFirstStrokeCode + fonts::kStrokeGlyphs)
    return nullptr;
  return &font.glyphs[code - fonts::kFirstStrokeCode];
}

bool isVerticalLine(std::uint8_t code) { return code == 0xB3 || code == 0xBA; }

int advanceUnits(const fonts::StrokeFont& font, std::uint8_t code) {
  const fonts::StrokeGlyph* glyph = strokeGlyph(font, isVerticalLine(code) ? '|' : code);
  if (!glyph) glyph = strokeGlyph(font, ' ');
  return glyph->right - glyph->left;
}

int bitmapSize() { return std::max(1, state.charSize); }

}  // namespace

int registerBuiltinDriver(int driver) {
  switch (driver) {
    case kCga:
      state.cgaDriver = true;
      return driver;
    case kEga:
    case kVga:
      state.egaVgaDriver = true;
      return driver;
    default:
      fail(kInvalidDriver);
      return kInvalidDriver;
  }
}

int registerBuiltinFont(int font) {
  if (!strokedFont(font)) {
    fail(kInvalidFont);
    return kInvalidFont;
  }
  state.fontRegistered[font] = true;
  return font;
}

void detectGraph(int& driver, int& mode) {
  switch (video::configuredGraphicsMode()) {
    case kVgaMode:
      driver = kVga, mode = kVgaHi;
      break;
    case kEgaMode:
      driver = kEga, mode = kEgaHi;
      break;
    case kCgaMode:
      driver = kCga, mode = kCgaHi;
      break;
    default:
      driver = kNotDetected, mode = 0;
      fail(kNotDetected);
      break;
  }
}

void initGraph(int& driver, int& mode, std::string_view /*driverPath*/) {
  if (driver == kDetect) {
    detectGraph(driver, mode);
    if (driver < 0) return;
  }
  int biosMode = 0;
  bool registered = false;
  if (driver == kVga && mode == kVgaHi) {
    biosMode = kVgaMode, registered = state.egaVgaDriver;
  } else if (driver == kEga && mode == kEgaHi) {
    biosMode = kEgaMode, registered = state.egaVgaDriver;
  } else if (driver == kCga && mode == kCgaHi) {
    biosMode = kCgaMode, registered = state.cgaDriver;
  } else {
    const int code =
        driver == kVga || driver == kEga || driver == kCga ? kInvalidMode : kInvalidDriver;
    fail(code);
    driver = code;
    return;
  }
  if (!registered) {
    fail(kFileNotFound);
    driver = kFileNotFound;
    return;
  }
  video::setGraphicsMode(biosMode);
  state.active = true;
  resetSettings();
  state.result = kOk;
}

void closeGraph() {
  if (!state.active) return;
  state.active = false;
  video::setTextMode();
}

int graphResult() {
  const int code = state.result;
  state.result = kOk;
  return code;
}

const char* graphErrorMessage(int code) {
  switch (code) {
    case kOk:
      return "No error";
    case kNoInitGraph:
      return "(BGI) graphics not installed";
    case kNotDetected:
      return "Graphics hardware not detected";
    case kFileNotFound:
      return "Device driver file not found";
    case kInvalidDriver:
      return "Invalid device driver file";
    case -5:
      return "Not enough memory to load driver";
    case -6:
      return "Out of memory in scan fill";
    case -7:
      return "Out of memory in flood fill";
    case kFontNotFound:
      return "Font file not found";
    case -9:
      return "Not enough memory to load font";
    case kInvalidMode:
      return "Invalid graphics mode for selected driver";
    case kError:
      return "Graphics error";
    case -12:
      return "Graphics I/O error";
    case kInvalidFont:
      return "Invalid font file";
    case kInvalidFontNumber:
      return "Invalid font number";
    default:
      return "Graphics error";
  }
}

void clearDevice() {
  state.x = state.y = 0;
  if (Framebuffer* fb = screen()) {
    std::fill(fb->pixels.begin(), fb->pixels.end(), 0);
    fb->texts.clear();
    markAreaChanged(*fb, 0, 0, fb->width, fb->height);
  }
}

int getMaxX() { return state.active ? video::framebuffer().width - 1 : -1; }
int getMaxY() { return state.active ? video::framebuffer().height - 1 : -1; }
int getMaxColor() { return state.active && video::framebuffer().colours == 2 ? 1 : 15; }

void setColor(int colour) { state.colour = colour & 0x0F; }
int getColor() { return state.colour; }

void setWriteMode(int mode) {
  if (mode != kCopyPut && mode != kXorPut) return fail(kError);
  state.writeMode = mode;
}

void setLineStyle(int style, unsigned pattern, int thickness) {
  if (style < kSolidLine || style > kUserBitLine ||
      (thickness != kNormalWidth && thickness != kThickWidth))
    return fail(kError);
  state.lineStyle = style;
  state.pattern = style == kUserBitLine ? pattern & 0xFFFF : kStylePatterns[style];
  state.thickness = thickness;
}

void setFillStyle(int pattern, int colour) {
  if (pattern != kEmptyFill && pattern != kSolidFill) return fail(kError);
  state.fillPattern = pattern;
  state.fillColour = colour & 0x0F;
}

void line(int x1, int y1, int x2, int y2) { drawLine(x1, y1, x2, y2); }

void moveTo(int x, int y) {
  state.x = x;
  state.y = y;
}

void lineTo(int x, int y) {
  drawLine(state.x, state.y, x, y);
  moveTo(x, y);
}

void lineRel(int dx, int dy) { lineTo(state.x + dx, state.y + dy); }

int getX() { return state.x; }
int getY() { return state.y; }

void rectangle(int left, int top, int right, int bottom) {
  Framebuffer* fb = screen();
  if (!fb) return;
  // The sides share their corners (and, thick, more): each pixel is gathered once.
  std::vector<std::size_t> pixels;
  const auto gather = [&](int x, int y) {
    pixels.push_back(static_cast<std::size_t>(y) * fb->width + x);
  };
  styledLine(*fb, left, top, right, top, gather);
  styledLine(*fb, right, top, right, bottom, gather);
  styledLine(*fb, right, bottom, left, bottom, gather);
  styledLine(*fb, left, bottom, left, top, gather);
  std::sort(pixels.begin(), pixels.end());
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
  const std::uint8_t value = stored(*fb, state.colour);
  for (std::size_t p : pixels)
    fb->pixels[p] = state.writeMode == kXorPut ? fb->pixels[p] ^ value : value;
  markLineChanged(*fb, left, top, right, top);
  markLineChanged(*fb, right, top, right, bottom);
  markLineChanged(*fb, right, bottom, left, bottom);
  markLineChanged(*fb, left, bottom, left, top);
}

void bar(int left, int top, int right, int bottom) {
  Framebuffer* fb = screen();
  if (!fb) return;
  const int x0 = std::max(std::min(left, right), 0);
  const int x1 = std::min(std::max(left, right), fb->width - 1);
  const int y0 = std::max(std::min(top, bottom), 0);
  const int y1 = std::min(std::max(top, bottom), fb->height - 1);
  if (x0 > x1 || y0 > y1) return;
  const std::uint8_t value = stored(*fb, state.fillPattern == kEmptyFill ? 0 : state.fillColour);
  for (int y = y0; y <= y1; ++y) std::fill(&fb->at(x0, y), &fb->at(x1, y) + 1, value);
  markAreaChanged(*fb, x0, y0, x1 + 1, y1 + 1);
  // A text most of whose box the bar covers is gone from the picture (the message line and the
  // readout box are cleared this way); one it only grazes stays.
  std::erase_if(fb->texts, [&](const PictureText& t) {
    const long across = std::max(0, std::min(x1 + 1, t.left + t.width) - std::max(x0, t.left));
    const long down = std::max(0, std::min(y1 + 1, t.top + t.height) - std::max(y0, t.top));
    return 2 * across * down >= static_cast<long>(t.width) * t.height;
  });
}

void putPixel(int x, int y, int colour) {
  Framebuffer* fb = screen();
  if (!fb || !fb->contains(x, y)) return;
  fb->at(x, y) = stored(*fb, colour);
  markRowChanged(*fb, y, x, x + 1);
}

int getPixel(int x, int y) {
  Framebuffer* fb = screen();
  return fb && fb->contains(x, y) ? fb->at(x, y) : 0;
}

void setTextStyle(int font, int direction, int size) {
  if (font < kDefaultFont || font > kSansSerifFont) return fail(kInvalidFontNumber);
  if (font != kDefaultFont && !state.fontRegistered[font]) return fail(kFontNotFound);
  if (direction != kHorizontalDirection || size < 0 || size > 10) return fail(kError);
  state.font = font;
  state.charSize = size;
}

void setUserCharSize(int multX, int divX, int multY, int divY) {
  if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0) return fail(kError);
  state.multX = multX, state.divX = divX, state.multY = multY, state.divY = divY;
}

void setTextJustify(int horizontal, int vertical) {
  if (horizontal < kLeftText || horizontal > kRightText || vertical < kBottomText ||
      vertical > kTopText)
    return fail(kError);
  state.horizontal = horizontal;
  state.vertical = vertical;
}

int textWidth(std::string_view text) {
  if (const StrokedFontInfo* info = strokedFont(state.font)) {
    int units = 0;
    for (char c : text) units += advanceUnits(*info->font, static_cast<std::uint8_t>(c));
    return static_cast<int>(std::lround(units * strokeScale(*info).x));
  }
  return static_cast<int>(text.size()) * 8 * bitmapSize();
}

int textHeight(std::string_view /*text*/) {
  if (const StrokedFontInfo* info = strokedFont(state.font)) {
    const StrokeScale scale = strokeScale(*info);
    return strokeLeading(scale) + static_cast<int>(std::lround(kCapUnits * scale.y)) + 1;
  }
  return 8 * bitmapSize();
}

void outTextXY(int x, int y, std::string_view text) {
  Framebuffer* fb = screen();
  if (!fb || text.empty()) return;
  const int width = textWidth(text), height = textHeight(text);
  const int left = state.horizontal == kLeftText     ? x
                   : state.horizontal == kCentreText ? x - width / 2
                                                     : x - width + 1;
  const int top = state.vertical == kTopText      ? y
                  : state.vertical == kCentreText ? y - height / 2
                                                  : y - height + 1;
  const std::uint8_t value = stored(*fb, state.colour);
  if (left < fb->width && top < fb->height && left + width > 0 && top + height > 0)
    fb->texts.push_back({left, top, width, height,
                         fb->colours == 2 ? (value != 0 ? 15 : 0) : state.colour,
                         std::string(text)});

  if (const StrokedFontInfo* info = strokedFont(state.font)) {
    const StrokeScale scale = strokeScale(*info);
    const auto column = [&](int units) {
      return left + static_cast<int>(std::lround(units * scale.x));
    };
    const auto row = [&](int units) {
      return top + strokeLeading(scale) +
             static_cast<int>(std::lround((units - fonts::kStrokeCapTop) * scale.y));
    };
    // The strokes reach below the box (the descenders) and may pass its sides: the box of the
    // pixels drawn is marked as changed at the end.
    const bool tracked = !fb->changes.everything;
    int drawnLeft = fb->width, drawnTop = fb->height, drawnRight = -1, drawnBottom = -1;
    const auto draw = [&](int px, int py) {
      if (!fb->contains(px, py)) return;
      fb->at(px, py) = value;
      if (!tracked) return;
      drawnLeft = std::min(drawnLeft, px), drawnRight = std::max(drawnRight, px);
      drawnTop = std::min(drawnTop, py), drawnBottom = std::max(drawnBottom, py);
    };
    const auto stroke = [&](int x1, int y1, int x2, int y2) {
      rasterLine(*fb, column(x1), row(y1), column(x2), row(y2),
                 [&](int px, int py, int) { draw(px, py); });
    };
    int pen = 0;  // in font units from the left of the text
    for (char c : text) {
      const auto code = static_cast<std::uint8_t>(c);
      if (isVerticalLine(code)) {
        const int middle = pen + advanceUnits(*info->font, code) / 2;
        const int barX = column(middle);
        for (int py = top; py <= row(fonts::kStrokeBaseline); ++py) draw(barX, py);
      } else if (const fonts::StrokeGlyph* glyph = strokeGlyph(*info->font, code)) {
        const std::int8_t* p = info->font->points + 2 * glyph->first;
        for (int i = 1; i < glyph->count; ++i) {
          const std::int8_t* a = p + 2 * (i - 1);
          const std::int8_t* b = p + 2 * i;
          if (a[0] == fonts::kPenUp || b[0] == fonts::kPenUp) continue;
          stroke(pen + a[0] - glyph->left, a[1], pen + b[0] - glyph->left, b[1]);
        }
      }
      pen += advanceUnits(*info->font, code);
    }
    markAreaChanged(*fb, drawnLeft, drawnTop, drawnRight + 1, drawnBottom + 1);
    return;
  }

  const auto set = [&](int px, int py) {
    if (fb->contains(px, py)) fb->at(px, py) = value;
  };
  const int n = bitmapSize();
  int cellLeft = left;
  for (char c : text) {
    const auto& glyph = fonts::kBitmap8x8[static_cast<std::uint8_t>(c)];
    for (int r = 0; r < 8; ++r)
      for (int b = 0; b < 8; ++b)
        if (glyph[r] & (0x80 >> b))
          for (int dy = 0; dy < n; ++dy)
            for (int dx = 0; dx < n; ++dx) set(cellLeft + b * n + dx, top + r * n + dy);
    cellLeft += 8 * n;
  }
  // The glyphs' cells fill the box.
  markAreaChanged(*fb, left, top, left + width, top + height);
}

}  // namespace platform::graphics
