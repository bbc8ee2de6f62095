// The template language: value and format letters, the palette and colour block, failures, the
// positioning field, and the stored fields of every printer.
#include "print/printer_template.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "print/mul_div_round.h"
#include "print/printer_table.h"

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using print::TemplateField;
using print::TemplateValues;

// The iterator pair copies the whole buffer by length, so zero bytes in printer output survive
// into the string that is compared.
std::string sent(const print::ByteVectorOutput& out) {
  return {out.bytes.begin(), out.bytes.end()};
}

// Each call starts from a fresh output, so nothing carries over between cases. A failed expansion
// is reported here and the bytes sent before it are still returned. Tests that look at the status,
// the transform or the values afterwards have to build their own output instead.
std::string expanded(std::string_view field, const TemplateValues& values) {
  print::ByteVectorOutput out;
  out.values = values;
  EXPECT_EQ(print::expandTemplate(field, out), 0) << field;
  return sent(out);
}

// The parentheses matter: with braces this would be a two-character string, character 15 followed
// by a line feed, instead of fifteen line feeds.
const std::string kFifteenFeeds(15, '\n');

struct MulDivCase {
  int p, q, r, expected;
};

// The result is p * q / r taken to the nearest integer: 33 x 720 / 100 is 237.6 and gives 238, 1 x
// -3 / 2 is -1.5 and gives -2. Signs are spread over all three arguments because rounding has to
// follow the sign of the quotient: -7 x -1 / -4 is -1.75 and gives -2. The product 32767 x 32767
// checks that the intermediate value does not overflow 16 bits.
TEST(MulDivRound, RoundsToNearestWithHalvesAwayFromZero) {
  const MulDivCase cases[] = {
      {800, 72, 100, 576},
      {33, 720, 100, 238},
      {1, 1, 2, 1},
      {3, 1, 2, 2},
      {-1, 1, 2, -1},
      {1, -3, 2, -2},
      {5, 1, 4, 1},
      {7, 1, 4, 2},
      {-5, 1, 4, -1},
      {-7, 1, 4, -2},
      {7, 1, -4, -2},
      {-7, -1, -4, -2},
      {576, 1000, 640, 900},
      {359, 1000, 900, 399},
      {0, 1000, 3, 0},
      {100, 0, 7, 0},
      {32767, 32767, 1, 1073676289},
      {32767, 32767, 32767, 32767},
      {12, 34, 0, 0},  // no divisor: 0, not a fault
  };
  for (const MulDivCase& c : cases) {
    EXPECT_EQ(print::mulDivRound(c.p, c.q, c.r), c.expected) << c.p << " x " << c.q << " / " << c.r;
  }
}

struct FormatCase {
  std::string_view field;
  TemplateValues values;
  std::string expected;
};

TEST(Template, ValueAndFormatLetters) {
  // L sends two bytes low first, H high first: 640 is 0x0280 and goes out as 80 02, 1440 is 0x05A0
  // and goes out as 05 A0 under H. C sends only the low byte, so 0x1234 becomes 34. A digit is a
  // minimum width, padded with zeros but never cutting: 1234 under width 1 stays 1234. F sends as
  // many line feeds as the value says, none for 0. Expected strings holding a zero byte need the s
  // suffix, or they would end there.
  const FormatCase cases[] = {
      {"\x1b"
       "K<CL>",
       {.columns = 640},
       "\x1b"
       "K\x80\x02"},
      {"\x1bN\x1bS<C4>", {.columns = 960}, "\x1bN\x1bS0960"},
      {"\x1b*b<W>W", {.lineBytes = 180}, "\x1b*b180W"},
      {"<C4>", {.columns = 12}, "0012"},
      {"<C>", {.columns = 12}, "12"},
      {"<C>", {.columns = 0}, "0"},
      {"<C1>", {.columns = 1234}, "1234"},
      {"<C5>", {.columns = 12}, "00012"},
      {"<C>", {.columns = -5}, "-5"},
      {"<CH>", {.columns = 1440}, "\x05\xa0"},
      {"<CL>", {.columns = 1440}, "\xa0\x05"},
      {"<CC>", {.columns = 0x1234}, "\x34"},
      {"<CC>", {.columns = 0}, "\0"s},
      {"<YF>", {.positionY = 15}, kFifteenFeeds},
      {"<YF>", {.positionY = 0}, ""},
      {"<R>", {.horizontalDpi = 180}, "180"},
      {"<X3>", {.positionX = 7}, "007"},
      {"<U1>", {.screenPlanes = 4}, "4"},
      // Any other value letter stands for its own code.
      {"<<C>", {}, "<"},
      {"\x1b<<C>", {}, "\x1b<"},
      {"<%>", {}, "37"},
      {"<1C>", {}, "1"},
      {"<AC>", {}, "A"},
      // Lower case counts as upper case, and the rest of a token is ignored.
      {"<cl>", {.columns = 640}, "\x80\x02"},
      {"<wH>", {.lineBytes = 0x0102}, "\x01\x02"},
      {"<aC>", {}, "A"},
      {"<CLignored>", {.columns = 640}, "\x80\x02"},
      {"<C4xyz>a", {.columns = 9}, "0009a"},
      {"<C>-<W>", {.columns = 3, .lineBytes = 4}, "3-4"},
      // Everything outside tokens goes out as it is, zero bytes and ">" included.
      {"a>b\0|\xfe"sv, {}, "a>b\0|\xfe"s},
      {"", {}, ""},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(expanded(c.field, c.values), c.expected) << c.field;
}

// The S token compares the plane being sent with the plane count: planes 1 and 3 of 4 end in V,
// plane 4 of 4 in W. A single plane is already the last one, so it gets W.
TEST(Template, LastPlaneOfARowSendsW) {
  struct PlaneCase {
    int currentPlane, planeCount;
    std::string expected;
  };
  const PlaneCase cases[] = {
      {1, 4, "\x1b*b113V"}, {3, 4, "\x1b*b113V"}, {4, 4, "\x1b*b113W"}, {1, 1, "\x1b*b113W"}};
  for (const PlaneCase& c : cases) {
    const TemplateValues values{
        .lineBytes = 113, .planeCount = c.planeCount, .currentPlane = c.currentPlane};
    EXPECT_EQ(expanded("\x1b*b<W><S>", values), c.expected)
        << c.currentPlane << "/" << c.planeCount;
  }
}

// U does more than print a number: it also copies screenPlanes into planeCount, which the S token
// reads later. The output is built by hand because expanded() does not hand the changed values
// back.
TEST(Template, PlaneCountTokenSetsTheRasterPlanes) {
  print::ByteVectorOutput out;
  out.values.screenPlanes = 4;
  print::expandTemplate("\x1b*r<U1>U", out);
  EXPECT_EQ(sent(out), "\x1b*r4U");
  EXPECT_EQ(out.values.planeCount, 4);
}

// Builds the palette independently of the engine. The table holds eight colours, so entries 8 to
// 15 repeat 0 to 7 through i % 8.
std::string expectedPalette(int add) {
  const int rgb[8][3] = {{90, 88, 85}, {5, 6, 36},   {30, 53, 16}, {12, 39, 73},
                         {53, 8, 14},  {65, 19, 43}, {89, 85, 19}, {4, 4, 6}};
  std::string palette;
  auto command = [&](int value, char letter) {
    palette += "\x1b*v";
    // Only the number and its letter are shifted; the command prefix above stays as it is. With
    // add = 1, "90A" becomes ":1B".
    for (char c : std::to_string(value) + letter) palette += static_cast<char>(c + add);
  };
  for (int i = 0; i < 16; ++i) {
    command(rgb[i % 8][0], 'A');
    command(rgb[i % 8][1], 'B');
    command(rgb[i % 8][2], 'C');
    command(i, 'I');
  }
  return palette;
}

TEST(Template, PaletteOfSixteenColours) {
  const std::string palette = expanded("<T>", {});
  EXPECT_EQ(palette, expectedPalette(0));
  // Written out by hand, so that a mistake in expectedPalette() cannot hide a matching one in the
  // engine. Entry 15 uses table row 15 % 8 = 7, hence 4, 4, 6.
  const std::string first = "\x1b*v90A\x1b*v88B\x1b*v85C\x1b*v0I";
  const std::string last = "\x1b*v4A\x1b*v4B\x1b*v6C\x1b*v15I";
  EXPECT_EQ(palette.substr(0, first.size()), first);
  // Must stop the test: with a shorter palette the unsigned subtraction below would wrap round and
  // substr would throw.
  ASSERT_GE(palette.size(), last.size());
  EXPECT_EQ(palette.substr(palette.size() - last.size()), last);
}

// An added value of 1 shows which bytes pass through the image transform: the digits and letters
// come out shifted, the command prefix does not.
TEST(Template, PaletteNumbersAndLettersTakeTheImagePath) {
  print::ByteVectorOutput out;
  out.transform.addValue = 1;
  print::expandTemplate("<T>", out);
  EXPECT_EQ(sent(out), expectedPalette(1));
}

TEST(Template, ColourConfigurationBlock) {
  print::ByteVectorOutput out;
  out.values.screenPlanes = 4;
  out.transform.orMask = 0x80;  // template bytes: never transformed
  print::expandTemplate("<Z>", out);
  // The s suffix keeps the length of the literal; without it the string would be empty, as the
  // block begins with a zero byte.
  const std::string block = "\0\0\x04\x08\x08\x08\0\x5a\0\x58\0\x55\0\x04\0\x04\0\x06"s;
  EXPECT_EQ(sent(out), block);
  // Unlike the U token, Z leaves planeCount alone, although screenPlanes is 4.
  EXPECT_EQ(out.values.planeCount, 1);
}

// The two job starts differ in the middle: the first sets the planes with a U token, the second
// sends the configuration block, whose 18 bytes must agree with the count written in the command
// before it. Both end with the same palette.
TEST(Template, PaintJetJobStarts) {
  const TemplateValues values{.horizontalDpi = 180, .screenPlanes = 4};
  const print::PrinterRecord& paintJet = *print::findPrinterRecord(103);
  EXPECT_EQ(expanded(print::templateField(paintJet, TemplateField::jobStart), values),
            "\x1b*t180R\x1b*r4U" + expectedPalette(0));
  const print::PrinterRecord& paintJetXl = *print::findPrinterRecord(105);
  EXPECT_EQ(expanded(print::templateField(paintJetXl, TemplateField::jobStart), values),
            "\x1b*t180R\x1b*v18W\0\0\x04\x08\x08\x08\0\x5a\0\x58\0\x55\0\x04\0\x04\0\x06"s +
                expectedPalette(0));
}

TEST(Template, MalformedTokenFailsAndStopsAllOutput) {
  struct FailCase {
    std::string_view field;
    std::string before;
  };
  // Text ahead of the bad token has already gone out and stays. Widths run from 1 to 5 only, and a
  // token without its closing bracket fails even when its letter is valid. In the UB case the
  // value letter is good but the format is not, so it shows that the plane count is not set before
  // the format is accepted.
  const FailCase cases[] = {
      {"ab<CB>cd", "ab"}, {"<C0>", ""}, {"<C6>", ""},         {"<C9>", ""},      {"<Ca>", ""},
      {"<C\x1b>", ""},    {"x<C", "x"}, {"x<", "x"},          {"\x1b<", "\x1b"}, {"<>", ""},
      {"<T", ""},         {"<S", ""},   {"\x1c<WB>", "\x1c"}, {"<UB>", ""},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.field);
    print::ByteVectorOutput out;
    out.values.columns = 640;
    out.values.screenPlanes = 4;
    EXPECT_EQ(print::expandTemplate(c.field, out), print::kStatusBadToken);
    // The failure sticks to the output: a valid template and an image byte sent afterwards must
    // both leave no trace.
    print::expandTemplate("more", out);
    out.imageByte(0x55);
    EXPECT_EQ(sent(out), c.before);
    EXPECT_EQ(out.status, print::kStatusBadToken);
    EXPECT_EQ(out.values.planeCount, 1);  // a failed token changes nothing
  }
}

struct PositionCase {
  std::string_view field;
  int x, y;
  std::string expected;
  int positionX, positionY;  // the job's X and Y afterwards; both start at -7
};

TEST(Positioning, SegmentsSentOnlyWithAValue) {
  // The literal is split after the escape byte because A is a hexadecimal digit and would
  // otherwise be read as part of the escape. The bytes 0x0f and the fifteen feeds are both 15
  // units at an offset of 100.
  const std::string lq =
      "\x1bg\x1bl\x0f\x1b"
      "A\x04" +
      kFifteenFeeds;
  // Each segment's value is offset x units / 100: 50 at 300 units gives 150, 33 at 720 gives
  // 237.6, so 238. Whether a segment is sent hangs on its last token: X then W at 50 units ends in
  // W, which is 0, so nothing goes out though X is now 50; W then X ends in 50, so the whole
  // segment goes out as 0x50.
  const PositionCase cases[] = {
      {"720:\x1b&a<X>h||720:<Y>V", 100, 100, "\x1b&a720h720V", 720, 720},
      {"300:\x1b*p<X>x||300:\x1b*p<Y>Y", 100, 50, "\x1b*p300x\x1b*p150Y", 300, 150},
      {"300:\x1b*p<X>x||300:\x1b*p<Y>Y", 100, 0, "\x1b*p300x", 300, 0},
      {"15:\x1bg\x1bl<XC>||15:\x1b"
       "A\x04<YF>",
       100, 100, lq, 15, 15},
      {"12:\x1b:\x1bX<XC>\0||15:\x1b"
       "A\x04<YF>"sv,
       100, 100,
       "\x1b:\x1bX\x0c\0\x1b"
       "A\x04"s +
           kFifteenFeeds,
       12, 15},
      {"15:\x1bg\x1bl<XC>||12:\x1b"
       "A\x06<YF>",
       100, 100,
       "\x1bg\x1bl\x0f\x1b"
       "A\x06" +
           std::string(12, '\n'),
       15, 12},
      // A units prefix without a token: always sent.
      {"10:<XC>||8:\x1b"
       "A\x08",
       100, 100,
       "\x0a\x1b"
       "A\x08",
       10, -7},
      {"10:<XC>||8:\x1b"
       "A\x08",
       0, 100,
       "\x1b"
       "A\x08",
       0, -7},
      {"160:\x1b$<X>||12:\x1b"
       "A\x06",
       100, 100,
       "\x1b$160\x1b"
       "A\x06",
       160, -7},
      // No units prefix: never sent, but the tokens still set X and Y (to 0).
      {"\x1b*p<X>x<Y>Y", 100, 100, "", 0, 0},
      {"@MA <X>;@VMA <Y>;", 100, 100, "", 0, 0},
      {"12<X>", 100, 100, "", 0, -7},
      // Rounding to the nearest, blanks before the prefix, and the last token deciding.
      {"720:<X>", 33, 0, "238", 238, -7},
      {"3:<X>", 50, 1, "2", 2, -7},
      {"  300:<X>x", 100, 1, "300x", 300, -7},
      {"50:<W>w", 100, 100, "", -7, -7},
      {"50:<X>x<W>", 100, 100, "", 50, -7},
      {"50:<W>x<X>", 100, 0, "0x50", 50, -7},
      {"", 100, 100, "", -7, -7},
      // Offsets that add up to 0: the field is not looked at.
      {"300:\x1b*p<X>x||300:\x1b*p<Y>Y", 0, 0, "", -7, -7},
      {"300:\x1b*p<X>x||300:\x1b*p<Y>Y", -100, 100, "", -7, -7},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << " at " << c.x << ", " << c.y);
    print::ByteVectorOutput out;
    // No case computes -7, so finding it afterwards proves the value was never written, as
    // distinct from being set to 0.
    out.values.positionX = -7;
    out.values.positionY = -7;
    EXPECT_EQ(print::expandPositioning(c.field, c.x, c.y, out), 0);
    EXPECT_EQ(sent(out), c.expected);
    EXPECT_EQ(out.values.positionX, c.positionX);
    EXPECT_EQ(out.values.positionY, c.positionY);
  }
}

// The X value is 10, so the first segment is sent: its "a" goes out, the token fails, and the
// second segment is dropped.
TEST(Positioning, BadTokenInASentSegmentStopsTheRest) {
  print::ByteVectorOutput out;
  EXPECT_EQ(print::expandPositioning("10:a<XB>||8:b", 100, 100, out), print::kStatusBadToken);
  EXPECT_EQ(sent(out), "a");
  // In a segment that is not sent, the same token does no harm.
  print::ByteVectorOutput quiet;
  EXPECT_EQ(print::expandPositioning("10:a<XB>||8:b", 0, 100, quiet), 0);
  EXPECT_EQ(sent(quiet), "b");
}

struct PrinterFieldCase {
  int id;
  TemplateField field;
  TemplateValues values;
  std::string expected;
};

TEST(StoredTemplates, ExpandAsThePrintersExpect) {
  // The low-first and high-first printers show here: 360 is 0x0168 and ends in 68 01 for printer
  // 52, while 1440 is 0x05A0 and ends in 05 A0 for printer 129. Positioning cases are run at
  // offset 100 both ways, so the numbers sent equal the units in the stored field.
  const PrinterFieldCase cases[] = {
      {52,
       TemplateField::lineStart,
       {.columns = 360},
       "\x1b"
       "K\x68\x01"},
      {52,
       TemplateField::graphicsStart,
       {},
       "\x1b"
       "A\x08"},
      {52, TemplateField::positioning, {}, ""},
      {51, TemplateField::lineStart, {.columns = 1080}, "\x1b*\x27\x38\x04"},
      {65, TemplateField::jobStart, {.horizontalDpi = 150}, "\x1b*t150R"},
      {65, TemplateField::positioning, {}, "\x1b*p300x\x1b*p300Y"},
      {65, TemplateField::lineStart, {.lineBytes = 113}, "\x1b*b113W"},
      {129, TemplateField::lineStart, {.columns = 1440}, "\x1bI\x05\xa0"},
      {113, TemplateField::lineStart, {.columns = 900}, "\x1b\x12\n+3 \x1b\x12G3,900,1,3,1,,@"},
      {24, TemplateField::lineStart, {.horizontalDpi = 100, .lineBytes = 80}, "\x1b[80;80;100.r"},
      {135, TemplateField::lineEnd, {}, "\x1b<"},
      // The two repaired fields: the C-815 band end and the ML192/ML193 graphics start.
      {21, TemplateField::lineEnd, {}, "\x1b<"},
      {96, TemplateField::graphicsStart, {}, "\x1c"},
  };
  for (const PrinterFieldCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " field " << static_cast<int>(c.field));
    const print::PrinterRecord* record = print::findPrinterRecord(c.id);
    // The record is dereferenced below, so an unknown id has to end the test here, skipping the
    // cases after it.
    ASSERT_NE(record, nullptr);
    print::ByteVectorOutput out;
    out.values = c.values;
    const std::string_view field = print::templateField(*record, c.field);
    // The positioning field needs its own expander, since its units prefixes and segment
    // separators would go out as plain text through expandTemplate().
    if (c.field == TemplateField::positioning) {
      print::expandPositioning(field, 100, 100, out);
    } else {
      print::expandTemplate(field, out);
    }
    // Reading the status from the output covers both branches, whose return values are not looked
    // at.
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(sent(out), c.expected);
  }
}

// Checks only that expansion succeeds, not which bytes come out, so a malformed token in any
// stored field is caught even for printers without a case above.
TEST(StoredTemplates, EveryFieldOfEveryPrinterExpands) {
  for (int i = 0; i < print::kPrinterCount; ++i) {
    const print::PrinterRecord& record = *print::printerRecords[i];
    for (int field = 0; field < print::kTemplateFieldCount; ++field) {
      SCOPED_TRACE(testing::Message() << print::printerName(i) << " field " << field);
      print::ByteVectorOutput out;
      out.values = {.columns = 1080,
                    .horizontalDpi = record.horizontalDpi,
                    .lineBytes = 3240,
                    .screenPlanes = 4};
      const std::string_view bytes = print::templateField(record, field);
      if (field == static_cast<int>(TemplateField::positioning)) {
        EXPECT_EQ(print::expandPositioning(bytes, 100, 100, out), 0);
      } else {
        EXPECT_EQ(print::expandTemplate(bytes, out), 0);
      }
    }
  }
}

}  // namespace
