// The graphics dump, checked by what it prints: whole streams of the Epson, LQ and LaserJet
// printouts, the screen read back from them by readers of the printers' own languages, and every
// printer's stream walked by its templates and unpacked into dots.
#include "print/screen_dump.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "print/printer_table.h"
#include "tests/print/printout_reader.h"

namespace {

using biteline::testing::Bytes;
using biteline::testing::Dots;
using biteline::testing::expectedDots;
using biteline::testing::Geometry;
using print::PrinterRecord;
using print::TemplateField;

constexpr int kMx80 = 52, kLq24 = 51, kLqColour = 44, kLaserJet = 65, kPaintJet = 103,
              kPaintJetXl = 105, kOkidataMl84 = 98;

const PrinterRecord& recordOf(int id) {
  const PrinterRecord* record = print::findPrinterRecord(id);
  EXPECT_NE(record, nullptr) << id;
  return *record;
}

Bytes dumped(int id, const platform::Framebuffer& screen) {
  print::ByteVectorOutput out;
  EXPECT_EQ(print::dumpScreen(recordOf(id), screen, out), 0) << id;
  return out.bytes;
}

// Colours 8 to 15 are ink on a black-and-white printer; on a 2-colour screen, colour 1.
bool vgaInk(int q) { return q >= 8; }
bool cgaInk(int q) { return q != 0; }

platform::Framebuffer filledScreen(int colour) {
  platform::Framebuffer screen = biteline::testing::vgaNoise();
  std::fill(screen.pixels.begin(), screen.pixels.end(), static_cast<std::uint8_t>(colour));
  return screen;
}

Bytes text(std::string_view s) { return {s.begin(), s.end()}; }
void append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

TEST(ScreenDump, EpsonMx80StreamIsExact) {
  const platform::Framebuffer screen = biteline::testing::vgaNoise();
  const Geometry g(recordOf(kMx80), 640, 480);
  ASSERT_EQ(g.rows, 576);
  ASSERT_EQ(g.columns, 360);
  const Dots want = expectedDots(screen, g, 8, vgaInk);
  Bytes expected = {0x1B, 'A', 0x08};
  for (int pass = 0; pass < 72; ++pass) {
    append(expected, {0x1B, 'K', 0x68, 0x01});
    for (int c = 0; c < 360; ++c) {
      std::uint8_t byte = 0;
      for (int pin = 0; pin < 8; ++pin) byte |= want.at(pass * 8 + pin, c) << (7 - pin);
      expected.push_back(byte);
    }
    append(expected, {0x0D, 0x0A});
  }
  append(expected, {0x1B, '2', 0x0C, 0x1B, '@'});
  const Bytes got = dumped(kMx80, screen);
  EXPECT_EQ(got.size(), 26360u);
  EXPECT_TRUE(got == expected);
}

struct EscPCase {
  int id;
  int pins;
  int commands;  // bit-image commands, one per pass
  std::size_t bytes;
  std::vector<std::string> otherCommands;
};

TEST(ScreenDump, EscPReaderSeesTheScreenTurnedAndScaled) {
  const platform::Framebuffer screen = biteline::testing::vgaNoise();
  const EscPCase cases[] = {
      {kMx80, 8, 72, 26360, {"A8", "2", "@"}},
      // ESC @ CR, the position (ESC g, left margin 15, 15 line feeds of 4/60 inch), 24/180 inch
      // line spacing, 60 passes, 36/180 spacing, form feed, ESC @ CR.
      {kLq24, 24, 60, 29 + 60 * (5 + 3240 + 2) + 7, {"@", "g", "l15", "A4", "324", "336", "@"}},
  };
  for (const EscPCase& c : cases) {
    SCOPED_TRACE(c.id);
    const PrinterRecord& record = recordOf(c.id);
    const Bytes stream = dumped(c.id, screen);
    EXPECT_EQ(stream.size(), c.bytes);
    const Geometry g(record, 640, 480);
    const auto printout =
        biteline::testing::readEscP(stream, c.pins, record.verticalDpi, g.columns);
    EXPECT_EQ(printout.bitImageCommands, c.commands);
    EXPECT_EQ(printout.commands, c.otherCommands);
    EXPECT_EQ(printout.formFeeds, 1);
    const Dots want = expectedDots(screen, g, c.pins, vgaInk);
    EXPECT_TRUE(printout.dots == want) << firstDifference(printout.dots, want);
  }
}

TEST(ScreenDump, EpsonLqPassesBeginWithTheirCount) {
  const Bytes stream = dumped(kLq24, biteline::testing::vgaNoise());
  const Bytes head = {0x1B, '*', 0x27, 0x38, 0x04};
  std::size_t at = 29, passes = 0;
  while (at + head.size() <= stream.size() &&
         std::equal(head.begin(), head.end(), stream.begin() + at)) {
    at += head.size() + 3240;
    ASSERT_LE(at + 2, stream.size());
    EXPECT_EQ(stream[at], 0x0D);
    EXPECT_EQ(stream[at + 1], 0x0A);
    at += 2;
    ++passes;
  }
  EXPECT_EQ(passes, 60u);
  EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 29),
            (Bytes{0x1B, '@',  0x0D, 0x1B, 'g',  0x1B, 'l',  0x0F, 0x1B, 'A',
                   0x04, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A,
                   0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x1B, '3',  0x18}));
}

TEST(ScreenDump, LaserJetRasterRowsShowTheScreen) {
  const platform::Framebuffer screen = biteline::testing::vgaNoise();
  const Bytes stream = dumped(kLaserJet, screen);
  EXPECT_EQ(stream.size(), 26u + 1200 * 120 + 7);
  const std::string start = "\x1b*t150R\x1b*p300x\x1b*p300Y\x1b*r1A\x1b*b113W";
  EXPECT_EQ(std::string(stream.begin(), stream.begin() + start.size()), start);
  const auto printout = biteline::testing::readPcl(stream);
  EXPECT_EQ(printout.commands,
            (std::vector<std::string>{"*t150R", "*p300X", "*p300Y", "*r1A", "*rB", "E"}));
  EXPECT_EQ(printout.formFeeds, 1);
  ASSERT_EQ(printout.rows.size(), 1200u);
  for (const auto& row : printout.rows) {
    ASSERT_EQ(row.size(), 1u);
    ASSERT_EQ(row[0].size(), 113u);
  }
  const Geometry g(recordOf(kLaserJet), 640, 480);
  const Dots want = expectedDots(screen, g, 1, vgaInk);
  const Dots got = printout.planeDots(0, 900);
  EXPECT_TRUE(got == want) << firstDifference(got, want);
}

// A block of ink in the screen's top right corner must print at the paper's top left: the screen
// is turned a quarter, its right edge first.
TEST(ScreenDump, TheScreensTopRightPrintsAtThePapersTopLeft) {
  platform::Framebuffer screen = filledScreen(0);
  for (int y = 0; y < 48; ++y)
    for (int x = 576; x < 640; ++x) screen.at(x, y) = 15;
  struct Corner {
    int id, pins;
  };
  for (const Corner corner : {Corner{kMx80, 8}, Corner{kLq24, 24}, Corner{kLaserJet, 1}}) {
    SCOPED_TRACE(corner.id);
    const PrinterRecord& record = recordOf(corner.id);
    const Geometry g(record, 640, 480);
    const Bytes stream = dumped(corner.id, screen);
    const Dots dots =
        corner.pins == 1
            ? biteline::testing::readPcl(stream).planeDots(0, g.columns)
            : biteline::testing::readEscP(stream, corner.pins, record.verticalDpi, g.columns).dots;
    // A tenth of the width down the paper, a tenth of the height across. (The first dot row of
    // the 180 dpi printer rounds to a column beyond the screen and stays blank.)
    const int down = g.rows / 10, across = g.columns / 10;
    EXPECT_EQ(dots.at(1, 0), 1);
    EXPECT_EQ(dots.at(down - 2, across - 2), 1);
    EXPECT_EQ(dots.at(down + 2, 0), 0);
    EXPECT_EQ(dots.at(0, across + 2), 0);
    EXPECT_EQ(dots.at(g.rows - 1, g.columns - 1), 0);
  }
}

// The records in table order, each once.
std::vector<const PrinterRecord*> distinctRecords() {
  std::vector<const PrinterRecord*> records;
  std::set<const PrinterRecord*> seen;
  for (int i = 0; i < print::kPrinterCount; ++i)
    if (seen.insert(print::printerRecords[i]).second) records.push_back(print::printerRecords[i]);
  return records;
}

// An image data byte back to its dots, first pin highest; false when the byte is outside what the
// printer's transformation can give.
bool undoTransform(const PrinterRecord& record, std::uint8_t byte, unsigned* dots) {
  unsigned value = static_cast<std::uint8_t>(byte - record.addValue);
  if ((value & record.orMask) != record.orMask) return false;
  value &= ~static_cast<unsigned>(record.orMask);
  if ((value & ((1u << record.shiftCount) - 1u)) != 0) return false;
  value >>= record.shiftCount;
  if (value >= (1u << record.bitsPerByte)) return false;
  if (record.reverseBits) {
    unsigned reversed = 0;
    for (int b = 0; b < record.bitsPerByte; ++b)
      reversed |= ((value >> b) & 1u) << (record.bitsPerByte - 1 - b);
    value = reversed;
  }
  *dots = value;
  return true;
}

// The values a template reads during a printout of a 640 x 480 screen.
print::TemplateValues valuesOf(const PrinterRecord& record, const Geometry& g, int lineBytes) {
  print::TemplateValues values;
  values.columns = g.columns;
  values.horizontalDpi = record.horizontalDpi;
  values.lineBytes = lineBytes;
  values.screenPlanes = 4;
  print::ByteVectorOutput positioned;
  positioned.values = values;
  print::expandPositioning(print::templateField(record, TemplateField::positioning), 100, 100,
                           positioned);
  values.positionX = positioned.values.positionX;
  values.positionY = positioned.values.positionY;
  return values;
}

struct BandPrintout {
  Dots dots;
  std::vector<std::uint8_t> bytes;  // every image data byte as sent (doubled ones once)
  int passes = 0;
  int doubled = 0;
  std::string failure;
};

// Walks a black-and-white head-pass printer's stream by its templates and unpacks the passes.
BandPrintout readBands(const PrinterRecord& record, const Bytes& stream, const Geometry& g) {
  using biteline::testing::expandedField;
  BandPrintout out;
  const int pins = record.dotsPerPass, bits = record.bitsPerByte;
  const int lineBytes = print::mulDivRound(g.columns, pins, bits);
  const print::TemplateValues atStart = valuesOf(record, g, 0);
  print::TemplateValues first = atStart;
  first.positionX = first.positionY = 0;
  const print::TemplateValues inPasses = valuesOf(record, g, lineBytes);
  biteline::testing::StreamWalker walk(stream, record.doubledByte);
  walk.expect(expandedField(record, TemplateField::jobStart, first), "job start");
  walk.expect(biteline::testing::expandedPositioning(record, first), "positioning");
  walk.expect(expandedField(record, TemplateField::graphicsStart, atStart), "graphics start");
  out.passes = (g.rows + pins - 1) / pins;
  out.dots = Dots(out.passes * pins, g.columns);
  for (int pass = 0; pass < out.passes && !walk.failed(); ++pass) {
    walk.expect(expandedField(record, TemplateField::lineStart, inPasses), "line start");
    int bit = 0;  // counts across the pass: pin, then column
    for (int b = 0; b < lineBytes && !walk.failed(); ++b) {
      const std::uint8_t byte = walk.value();
      out.bytes.push_back(byte);
      unsigned dots = 0;
      if (!undoTransform(record, byte, &dots)) {
        out.failure = "byte " + std::to_string(byte) + " outside the printer's range";
        return out;
      }
      for (int k = bits - 1; k >= 0; --k, ++bit)
        out.dots.at(pass * pins + bit % pins, bit / pins) = (dots >> k) & 1u;
    }
    walk.expect(expandedField(record, TemplateField::lineEnd, inPasses), "line end");
  }
  walk.expect(expandedField(record, TemplateField::graphicsEnd, inPasses), "graphics end");
  walk.expect(expandedField(record, TemplateField::pageEject, inPasses), "page eject");
  walk.expect(expandedField(record, TemplateField::jobEnd, inPasses), "job end");
  walk.expect(expandedField(record, TemplateField::reset, inPasses), "reset");
  if (walk.failed()) out.failure = walk.failure();
  if (!walk.atEnd() && out.failure.empty()) out.failure = "bytes after the reset";
  out.doubled = walk.doubledCount();
  return out;
}

TEST(ScreenDump, EveryBandPrinterPacksItsPins) {
  const platform::Framebuffer screen = biteline::testing::vgaNoise();
  int checked = 0;
  for (const PrinterRecord* record : distinctRecords()) {
    if (record->dotsPerPass == 1 || record->colourCount != 2) continue;
    SCOPED_TRACE(record->printerId);
    const Geometry g(*record, 640, 480);
    const BandPrintout printout = readBands(*record, dumped(record->printerId, screen), g);
    ASSERT_EQ(printout.failure, "");
    const Dots want = expectedDots(screen, g, record->dotsPerPass, vgaInk);
    EXPECT_TRUE(printout.dots == want) << firstDifference(printout.dots, want);
    // The printers that double 0x03 get it: two top pins of a 7-pin byte.
    if (record->doubledByte != 0) {
      EXPECT_GT(printout.doubled, 0);
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The 6- and 7-bit codes stay in the ranges the printers take them in.
TEST(ScreenDump, SixAndSevenBitCodesStayInTheirRanges) {
  struct Range {
    int id;
    int low, high;
  };
  const Range ranges[] = {
      {33, 63, 126},      // DEC sixels: 63 plus six dots, the top one in bit 0
      {26, 32, 95},       // Centronics: 32 plus six dots
      {115, 128, 255},    // Seikosha: 128 plus seven dots
      {60, 0x40, 0x7F},   // Genicom: 0x40 OR six dots
      {8, 0x40, 0x7F},    // Anadex: 0x40 OR six dots
      {128, 0x80, 0xFF},  // Tandy DMP 130: 0x80 OR seven dots
      {74, 0x00, 0x7F},   // IDS: seven dots, 0x03 doubled
      {98, 0x00, 0x7F},   // Okidata ML84
  };
  const platform::Framebuffer screen = biteline::testing::vgaNoise();
  for (const Range& range : ranges) {
    SCOPED_TRACE(range.id);
    const PrinterRecord& record = recordOf(range.id);
    const BandPrintout printout =
        readBands(record, dumped(range.id, screen), Geometry(record, 640, 480));
    ASSERT_EQ(printout.failure, "");
    const auto [low, high] = std::minmax_element(printout.bytes.begin(), printout.bytes.end());
    EXPECT_EQ(*low, range.low);  // noise sets every combination of dots
    EXPECT_EQ(*high, range.high);
  }
}

// Each of the seven pins of the Tandy DMP 130 prints, in its own bit after the 0x80 mark.
TEST(ScreenDump, TandyDmp130SendsAllSevenPins) {
  const PrinterRecord& record = recordOf(128);
  const Geometry g(record, 640, 480);
  for (int pin = 0; pin < 7; ++pin) {
    SCOPED_TRACE(pin);
    // Ink on the screen column that pin `pin` of the first pass shows, nowhere else.
    platform::Framebuffer screen = filledScreen(0);
    for (int y = 0; y < 480; ++y) screen.at(g.screenX(pin), y) = 15;
    const BandPrintout printout = readBands(record, dumped(128, screen), g);
    ASSERT_EQ(printout.failure, "");
    ASSERT_FALSE(printout.bytes.empty());
    EXPECT_EQ(printout.bytes.front(), 0x80 | (1 << pin));
  }
}

// The Okidata ML84 prints 576 rows in passes of 7: the 83rd pass has 2 live rows, its other pins
// print nothing, and the two top pins make 0x03, which goes out twice.
TEST(ScreenDump, PartialLastPassPrintsOnlyItsLiveRows) {
  const PrinterRecord& record = recordOf(kOkidataMl84);
  const Geometry g(record, 640, 480);
  ASSERT_EQ(g.rows, 576);
  const Bytes stream = dumped(kOkidataMl84, filledScreen(15));
  const BandPrintout printout = readBands(record, stream, g);
  ASSERT_EQ(printout.failure, "");
  EXPECT_EQ(printout.passes, 83);
  Bytes lastPass = {0x1C, 0x03};
  for (int c = 0; c < g.columns; ++c) append(lastPass, {0x03, 0x03});
  append(lastPass, {0x03, 0x0E, 0x03, 0x02, 0x0C});  // line end and page eject
  ASSERT_GE(stream.size(), lastPass.size());
  EXPECT_TRUE(Bytes(stream.end() - static_cast<long>(lastPass.size()), stream.end()) == lastPass);
}

// The Epson LQ Color: for each head pass seven colour passes, ESC r 0 to 6, each with the dots of
// the screen colours that ink prints and a carriage return; then the line end.
TEST(ScreenDump, EpsonLqColourMakesSevenColourPasses) {
  constexpr std::array<int, 16> kInkOf = {7, 3, 6, 2, 5, 1, 4, 7, 0, 3, 6, 2, 5, 1, 4, 7};
  const platform::Framebuffer screen = biteline::testing::vgaNoise();
  const PrinterRecord& record = recordOf(kLqColour);
  const Geometry g(record, 640, 480);
  const Bytes stream = dumped(kLqColour, screen);
  const print::TemplateValues values = valuesOf(record, g, 3240);
  biteline::testing::StreamWalker walk(stream, 0);
  print::TemplateValues first = values;
  first.positionX = first.positionY = 0;
  first.lineBytes = 0;
  walk.expect(biteline::testing::expandedField(record, TemplateField::jobStart, first), "start");
  walk.expect(biteline::testing::expandedPositioning(record, first), "positioning");
  walk.expect(text("\x1b"
                   "3\x18"),
              "graphics start");
  std::vector<Dots> inks(7, Dots(1440, 1080));
  for (int pass = 0; pass < 60; ++pass) {
    for (int k = 0; k < 7; ++k) {
      walk.expect({0x1B, 'r', static_cast<std::uint8_t>(k)}, "colour select");
      walk.expect({0x1B, '*', 0x27, 0x38, 0x04}, "line start");
      for (int c = 0; c < 1080; ++c)
        for (int b = 0; b < 3; ++b) {
          const std::uint8_t byte = walk.value();
          for (int bit = 0; bit < 8; ++bit)
            inks[k].at(pass * 24 + b * 8 + bit, c) = (byte >> (7 - bit)) & 1;
        }
      walk.expect({0x0D}, "carriage return");
    }
    walk.expect({0x0D, 0x0A}, "line end");
  }
  walk.expect(text("\x1b"
                   "3$\x0c\x1b@\x0d"),
              "end");
  ASSERT_FALSE(walk.failed()) << walk.failure();
  EXPECT_TRUE(walk.atEnd());
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    const Dots want = expectedDots(screen, g, 24, [&](int q) { return kInkOf[q] == k; });
    EXPECT_TRUE(inks[k] == want) << firstDifference(inks[k], want);
  }
}

// Every black-and-white page printer: raster rows framed by its templates, "C" the columns and
// "W" the bytes of a row, rows that repeat a screen column sent again.
TEST(ScreenDump, EveryPagePrinterSendsTheScreenRowByRow) {
  const platform::Framebuffer screen = biteline::testing::vgaNoise();
  int checked = 0;
  for (const PrinterRecord* record : distinctRecords()) {
    if (record->dotsPerPass != 1 || record->colourCount != 2) continue;
    SCOPED_TRACE(record->printerId);
    const Geometry g(*record, 640, 480);
    const int lineBytes = (g.columns + 7) / 8;
    const print::TemplateValues atStart = valuesOf(*record, g, 0);
    print::TemplateValues first = atStart;
    first.positionX = first.positionY = 0;
    const print::TemplateValues inRows = valuesOf(*record, g, lineBytes);
    const Bytes stream = dumped(record->printerId, screen);
    biteline::testing::StreamWalker walk(stream, 0);
    using biteline::testing::expandedField;
    walk.expect(expandedField(*record, TemplateField::jobStart, first), "job start");
    walk.expect(biteline::testing::expandedPositioning(*record, first), "positioning");
    walk.expect(expandedField(*record, TemplateField::graphicsStart, atStart), "graphics start");
    Dots got(g.rows, g.columns);
    for (int r = 0; r < g.rows && !walk.failed(); ++r) {
      walk.expect(expandedField(*record, TemplateField::lineStart, inRows), "line start");
      for (int b = 0; b < lineBytes; ++b) {
        const std::uint8_t byte = walk.value();
        for (int bit = 0; bit < 8 && b * 8 + bit < g.columns; ++bit)
          got.at(r, b * 8 + bit) = (byte >> (7 - bit)) & 1;
      }
      walk.expect(expandedField(*record, TemplateField::lineEnd, inRows), "line end");
    }
    walk.expect(expandedField(*record, TemplateField::graphicsEnd, inRows), "graphics end");
    walk.expect(expandedField(*record, TemplateField::pageEject, inRows), "page eject");
    walk.expect(expandedField(*record, TemplateField::jobEnd, inRows), "job end");
    walk.expect(expandedField(*record, TemplateField::reset, inRows), "reset");
    ASSERT_FALSE(walk.failed()) << walk.failure();
    EXPECT_TRUE(walk.atEnd());
    const Dots want = expectedDots(screen, g, 1, vgaInk);
    EXPECT_TRUE(got == want) << firstDifference(got, want);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The PaintJet: "<U1>" sends the screen's planes and makes every raster row that many planes,
// plane p holding bit p of each colour, all but the last sent with "V".
TEST(ScreenDump, PaintJetSendsOnePlanePerColourBit) {
  struct PlaneCase {
    platform::Framebuffer screen;
    int planes;
  };
  const PlaneCase cases[] = {
      {biteline::testing::vgaNoise(), 4},
      {biteline::testing::noiseScreen(640, 200, 2, platform::kCgaMode), 2},
  };
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(c.planes);
    const PrinterRecord& record = recordOf(kPaintJet);
    const Geometry g(record, c.screen.width, c.screen.height);
    const auto printout = biteline::testing::readPcl(dumped(kPaintJet, c.screen));
    EXPECT_EQ(printout.planesSet, c.planes);
    ASSERT_EQ(printout.rows.size(), 1440u);
    for (const auto& row : printout.rows) ASSERT_EQ(row.size(), static_cast<std::size_t>(c.planes));
    // The start: resolution, planes, then the palette of 16 entries of four commands.
    ASSERT_GE(printout.commands.size(), 2u + 64u);
    EXPECT_EQ(printout.commands[0], "*t180R");
    EXPECT_EQ(printout.commands[1], "*r" + std::to_string(c.planes) + "U");
    EXPECT_EQ(printout.commands[2], "*v90A");
    EXPECT_EQ(printout.commands[65], "*v15I");
    for (int p = 0; p < c.planes; ++p) {
      SCOPED_TRACE(p);
      const Dots want = expectedDots(c.screen, g, 1, [p](int q) { return ((q >> p) & 1) != 0; });
      const Dots got = printout.planeDots(p, g.columns);
      EXPECT_TRUE(got == want) << firstDifference(got, want);
    }
  }
}

// The PaintJet XL sends the colour block "<Z>" with the screen's planes, but without "U" its rows
// stay one plane of ink.
TEST(ScreenDump, PaintJetXlRowsStayOnePlane) {
  const platform::Framebuffer screen = biteline::testing::vgaNoise();
  const PrinterRecord& record = recordOf(kPaintJetXl);
  const auto printout = biteline::testing::readPcl(dumped(kPaintJetXl, screen));
  ASSERT_EQ(printout.configuration.size(), 18u);
  EXPECT_EQ(printout.configuration[2], 4);
  EXPECT_EQ(printout.planesSet, 0);
  ASSERT_EQ(printout.rows.size(), 1440u);
  const Geometry g(record, 640, 480);
  const Dots want = expectedDots(screen, g, 1, vgaInk);
  const Dots got = printout.planeDots(0, g.columns);
  EXPECT_TRUE(got == want) << firstDifference(got, want);
}

// What a screen prints as: colours 8 to 15 on a 16-colour screen, colour 1 on a 2-colour one; a
// screen of colours 0 to 7 only prints blank but still sends every pass.
TEST(ScreenDump, InkOfTheScreenModes) {
  struct InkCase {
    const char* what;
    platform::Framebuffer screen;
    bool (*ink)(int);
    bool blank;
  };
  platform::Framebuffer dark = biteline::testing::vgaNoise();
  for (auto& pixel : dark.pixels) pixel &= 7;
  const InkCase cases[] = {
      {"cga chart", biteline::testing::noiseScreen(640, 200, 2, platform::kCgaMode), cgaInk, false},
      {"ega", biteline::testing::noiseScreen(640, 350, 16, platform::kEgaMode), vgaInk, false},
      {"colours 0 to 7", dark, vgaInk, true},
  };
  for (const InkCase& c : cases) {
    SCOPED_TRACE(c.what);
    const PrinterRecord& mx80 = recordOf(kMx80);
    const Geometry g(mx80, c.screen.width, c.screen.height);
    ASSERT_EQ(g.columns, 360);  // 6 inches across whatever the pixels
    const Bytes stream = dumped(kMx80, c.screen);
    EXPECT_EQ(stream.size(), 26360u);
    const auto printout = biteline::testing::readEscP(stream, 8, mx80.verticalDpi, g.columns);
    EXPECT_EQ(printout.bitImageCommands, 72);
    const Dots want = expectedDots(c.screen, g, 8, c.ink);
    EXPECT_TRUE(printout.dots == want) << firstDifference(printout.dots, want);
    const bool blank = std::count(printout.dots.set.begin(), printout.dots.set.end(), 1) == 0;
    EXPECT_EQ(blank, c.blank);
    const Geometry laser(recordOf(kLaserJet), c.screen.width, c.screen.height);
    const Dots raster =
        biteline::testing::readPcl(dumped(kLaserJet, c.screen)).planeDots(0, laser.columns);
    const Dots rasterWant = expectedDots(c.screen, laser, 1, c.ink);
    EXPECT_TRUE(raster == rasterWant) << firstDifference(raster, rasterWant);
  }
}

TEST(ScreenDump, ColourPlanesOfTheModes) {
  const std::pair<int, int> cases[] = {{3, 1}, {4, 2},  {6, 2},  {7, 1},
                                       {9, 2}, {13, 4}, {16, 4}, {18, 4}};
  for (const auto& [mode, planes] : cases)
    EXPECT_EQ(print::colourPlanesOfMode(mode), planes) << mode;
}

}  // namespace
