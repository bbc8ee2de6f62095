// The printer list and its descriptions: names, ids, shared records and the stored fields.
#include "print/printer_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;
using print::PrinterRecord;
using print::TemplateField;

// One expected menu entry, with the name before padding. Ids are not positions: id 46 stands at
// position 22, between ids 22 and 23.
struct ListedPrinter {
  int id;
  std::string_view name;
};

// The menu as the user sees it, in order.
constexpr std::array<ListedPrinter, print::kPrinterCount> kListed = {{
    {1, "AMT Office Printer"},
    {2, "ATT 475"},
    {3, "Alps ALQ200"},
    {4, "Alps ALQ300"},
    {5, "Alps P2000"},
    {6, "Alps P2100"},
    {7, "Alps P2400C"},
    {8, "Anadex DP-6500"},
    {9, "Anadex DP-9000 Series"},
    {10, "Anadex WP-6000"},
    {11, "Apple Imagewriter II"},
    {12, "Brother HL-8"},
    {13, "Brother M-1009"},
    {14, "Brother M-1109"},
    {15, "C. Itoh 1550"},
    {16, "C. Itoh 8510 Prowriter"},
    {17, "C. Itoh 8600"},
    {18, "C. Itoh C-310 CP"},
    {19, "C. Itoh C-310 EP/CXP"},
    {20, "C. Itoh C-715F"},
    {21, "C. Itoh C-815"},
    {22, "C. Itoh Prowriter II"},
    {46, "Canon BJ 10-e Bubble Jet"},
    {23, "Canon LBP-8 A1/A2"},
    {24, "Canon LBP-8II/8IIT"},
    {25, "Canon PW-1156A"},
    {26, "Centronix - Most Models"},
    {27, "Citizen 120D"},
    {28, "Citizen MSP-10/15"},
    {29, "Citizen MSP-20/25"},
    {30, "Citizen Tribute 224"},
    {31, "Commodore MPS 1250"},
    {32, "Cordata LP300/300X"},
    {33, "DEC LA100"},
    {34, "DEC LA50"},
    {35, "DECwriter IV"},
    {36, "Dataproducts 8052C"},
    {37, "Dataproducts LZR-1230"},
    {38, "Destiny Laseract I"},
    {39, "Diconix 150"},
    {40, "Epson EX-800"},
    {41, "Epson FX-100"},
    {42, "Epson FX-286e"},
    {43, "Epson FX-80"},
    {44, "Epson LQ Series - Color"},
    {51, "Epson LQ Series 24-pin"},
    {52, "Epson MX-80"},
    {53, "Fortis/Dynax DM1310"},
    {54, "Fortis/Dynax DM2015"},
    {55, "Fujitsu DL-2400C"},
    {56, "Fujitsu DL-2600"},
    {57, "Fujitsu DL-3400"},
    {58, "Fujitsu DX-2200 Series"},
    {60, "Genicom 3180/3184"},
    {61, "Genicom 3304/3404"},
    {62, "HP DeskJet"},
    {65, "HP LaserJet"},
    {103, "HP PaintJet"},
    {105, "HP PaintJet XL"},
    {68, "HP QuietJet Plus"},
    {69, "HP ThinkJet"},
    {70, "IBM PC Graphics Printer"},
    {71, "IBM Proprinter"},
    {72, "IBM Quietwriter II/III"},
    {74, "IDS IDS-480"},
    {75, "IDS IDS-560"},
    {76, "IDS P132"},
    {77, "IDS P80"},
    {78, "JDL-850"},
    {79, "Kyocera F-1000/F-1010"},
    {80, "Kyocera F-2010"},
    {81, "Kyocera F-3010"},
    {82, "LaserImage 1000"},
    {83, "LaserPro Silver Express"},
    {84, "MT Spirit-80"},
    {85, "Mannesmann Tally MT-290"},
    {87, "NEC Pinwriter P2200"},
    {88, "NEC Pinwriter P5/P6/P7"},
    {89, "NEC Silentwriter LC-860+"},
    {90, "NLQ SC-1200"},
    {91, "NLQ SC-1500"},
    {92, "Okidata 2350/2410"},
    {93, "Okidata 2410 (IBM)"},
    {94, "Okidata 393/393C"},
    {95, "Okidata Laserline 6"},
    {96, "Okidata ML192/ML193"},
    {97, "Okidata ML292 (IBM)"},
    {98, "Okidata ML84"},
    {99, "Okidata ML92/ML93"},
    {100, "Okidata Okimate 20 (IBM)"},
    {101, "Olympia Laserstar 6"},
    {102, "Panasonic KX-P10XX"},
    {106, "Panasonic KX-P1524"},
    {107, "Panasonic KX-P1592"},
    {108, "Panasonic KX-P1595"},
    {109, "Panasonic KX-P4450"},
    {110, "Printronix S7024"},
    {111, "QMS Kiss Plus"},
    {112, "Qume LaserTen Plus"},
    {113, "Ricoh PC Laser6000 - 100"},
    {114, "Ricoh PC Laser6000 - 300"},
    {115, "Seikosha GP-100A"},
    {116, "Seikosha SP-1000A"},
    {117, "Star Micronix Delta 10"},
    {118, "Star Micronix Gemini 10x"},
    {119, "Star Micronix Gemini 15x"},
    {120, "Star Micronix NB-15"},
    {121, "Star Micronix ND-15"},
    {122, "Star Micronix NX-1000"},
    {123, "Star Micronix Radix 10"},
    {124, "TI 850"},
    {125, "TI 855"},
    {126, "TI 857"},
    {127, "TI OmniLaser 2015"},
    {128, "Tandy DMP 130"},
    {129, "Tandy DMP 440"},
    {130, "Tandy DMP-2100 (IBM)"},
    {131, "Tandy DMP-430 (IBM)"},
    {132, "Tandy LP-1000"},
    {133, "Toshiba 1351 24-pin mode"},
    {134, "Toshiba 1351 8-pin mode"},
    {135, "Toshiba P321, P321SL/SX"},
    {136, "Toshiba P351/P351C"},
    {137, "Toshiba PageLaser 12"},
}};

// Models that share one description, by id.
const std::vector<std::vector<int>> kSharedDescriptions = {
    {1},
    {2, 15, 17, 22},
    {3, 4, 7},
    {5, 6},
    {8, 9},
    {10},
    {11},
    {12, 37, 38, 62, 68, 79, 80, 81, 82, 83, 89, 95, 101, 109, 127},
    {13, 14},
    {16},
    {18},
    {19},
    {20},
    {21},
    {46},
    {23},
    {24},
    {25, 84},
    {26},
    {27},
    {28, 29},
    {30},
    {31},
    {32},
    {33, 34, 35},
    {36},
    {39},
    {40},
    {41, 42, 43, 107, 108, 122},
    {44},
    {51},
    {52, 117, 118, 119, 123},
    {53},
    {54},
    {55, 56, 57},
    {58},
    {60, 61},
    {65},
    {103},
    {105},
    {69},
    {70},
    {71},
    {72},
    {74, 75, 76, 77},
    {78},
    {85, 110},
    {87, 88},
    {90, 91},
    {92},
    {93},
    {94},
    {96},
    {97, 100},
    {98, 99},
    {102},
    {106},
    {111},
    {112},
    {113},
    {114},
    {115},
    {116},
    {120},
    {121},
    {124},
    {125, 126},
    {128},
    {129},
    {130, 131},
    {132},
    {133},
    {134},
    {135, 136},
    {137},
};

// Finds the position by a walk over the expected list, not the program's own tables, so the lookup
// under test is measured against something independent. Gives -1 for an id that is not listed.
int indexOfId(int id) {
  for (int i = 0; i < print::kPrinterCount; ++i) {
    if (kListed[i].id == id) return i;
  }
  return -1;
}

TEST(PrinterList, EveryIndexHasItsIdAndPaddedName) {
  for (int i = 0; i < print::kPrinterCount; ++i) {
    SCOPED_TRACE(i);
    // Names come back at a fixed width, so the expected one is filled with blanks to
    // kPrinterNameLength. resize would also cut a longer name, so the entries of kListed have to
    // fit that width.
    std::string padded(kListed[i].name);
    padded.resize(print::kPrinterNameLength, ' ');
    EXPECT_EQ(print::printerName(i), padded);
    EXPECT_EQ(print::printerIdAt(i), kListed[i].id);
  }
}

TEST(PrinterList, DefaultIsTheEpsonMx80) {
  // The trailing blanks belong to the name as returned; code that compares names has to allow for
  // them.
  EXPECT_EQ(print::printerName(print::kDefaultPrinterIndex), "Epson MX-80             ");
  EXPECT_EQ(print::printerIdAt(print::kDefaultPrinterIndex), 52);
}

TEST(PrinterList, IndexOutsideTheListGivesNothing) {
  // The positions next to either end, and one far beyond.
  for (int index : {-1, print::kPrinterCount, 1000}) {
    EXPECT_TRUE(print::printerName(index).empty()) << index;
    // -1 cannot be mistaken for a printer, because ids start at 1.
    EXPECT_EQ(print::printerIdAt(index), -1) << index;
  }
}

TEST(PrinterList, IdsAreUniqueWithinOneTo137) {
  std::set<int> seen;
  for (int i = 0; i < print::kPrinterCount; ++i) {
    const int id = print::printerIds[i];
    EXPECT_GE(id, 1);
    EXPECT_LE(id, 137);
    // insert reports false in `second` when the id is already there, so a repeated id fails at its
    // second appearance. The range has gaps, 45 for one, so the highest id is not the number of
    // printers.
    EXPECT_TRUE(seen.insert(id).second) << "id " << id << " twice";
  }
}

TEST(PrinterList, RecordsEndWithANullEntry) {
  for (int i = 0; i < print::kPrinterCount; ++i) EXPECT_NE(print::printerRecords[i], nullptr) << i;
  // The array has one entry more than there are printers; code that walks the records can stop at
  // the null instead of counting.
  EXPECT_EQ(print::printerRecords[print::kPrinterCount], nullptr);
}

TEST(PrinterList, LookupFindsEveryListedIdAndNoOther) {
  // Runs past both ends of 1 to 137 and over the gaps inside it: 45 has no position and must give
  // null, 46 is at position 22 and must give printerRecords[22].
  for (int id = -2; id <= 140; ++id) {
    SCOPED_TRACE(id);
    const int index = indexOfId(id);
    if (index < 0) {
      EXPECT_EQ(print::findPrinterRecord(id), nullptr);
    } else {
      EXPECT_EQ(print::findPrinterRecord(id), print::printerRecords[index]);
    }
  }
}

TEST(PrinterList, GroupedModelsShareOneRecordAndGroupsDiffer) {
  // `records` collects one pointer per group and `covered` each id met, so the checks work in both
  // directions: no record serves two groups, no id sits in two, and together the groups account
  // for the whole list.
  std::set<const PrinterRecord*> records;
  std::set<int> covered;
  for (const auto& group : kSharedDescriptions) {
    SCOPED_TRACE(group.front());
    const PrinterRecord* shared = print::findPrinterRecord(group.front());
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(records.insert(shared).second) << "two groups share a record";
    // The record carries the id of the first model that uses it.
    EXPECT_EQ(shared->printerId, group.front());
    for (int id : group) {
      EXPECT_EQ(print::findPrinterRecord(id), shared) << id;
      EXPECT_TRUE(covered.insert(id).second);
    }
  }
  EXPECT_EQ(covered.size(), static_cast<std::size_t>(print::kPrinterCount));
  // end() - 1 leaves out the closing null. Equal sets mean that no record in the array lies
  // outside the groups.
  const std::set<const PrinterRecord*> used(print::printerRecords.begin(),
                                            print::printerRecords.end() - 1);
  EXPECT_EQ(used, records);
}

TEST(PrinterList, EveryRecordHasNineFieldsAndSoundNumbers) {
  for (int i = 0; i < print::kPrinterCount; ++i) {
    const PrinterRecord& record = *print::printerRecords[i];
    SCOPED_TRACE(record.printerId);
    // Has to come before the view below: a negative length would turn into a huge one, and back()
    // needs at least one character.
    ASSERT_GT(record.templatesLength, 0);
    const std::string_view all(record.templates, record.templatesLength);
    // An end byte closes each field, empty ones included, so nine fields mean exactly nine end
    // bytes. With the last character also an end byte, nothing trails after the ninth field.
    EXPECT_EQ(std::count(all.begin(), all.end(), print::kFieldEnd), print::kTemplateFieldCount);
    EXPECT_EQ(all.back(), print::kFieldEnd);
    EXPECT_EQ(record.reserved, 16);
    EXPECT_TRUE(record.colourCount == 2 || record.colourCount == 8 || record.colourCount == 16);
    EXPECT_TRUE(record.bitsPerByte >= 6 && record.bitsPerByte <= 8);
    const std::set<int> passes = {1, 6, 7, 8, 16, 24};
    EXPECT_TRUE(passes.count(record.dotsPerPass)) << int{record.dotsPerPass};
    EXPECT_GT(record.horizontalDpi, 0);
    EXPECT_GT(record.verticalDpi, 0);
  }
}

struct StoredField {
  int id;
  TemplateField field;
  // Holds the bytes with their length. Entries with a zero byte need the sv suffix, since a view
  // made from a plain literal ends at its first zero: "\x1b*\0<CL>" would shrink to two
  // characters.
  std::string_view bytes;
};

// Fields whose bytes are easy to get wrong: escapes next to hex digits, zero bytes, backslashes,
// trailing blanks, and the two fields repaired by us.
const StoredField kStoredFields[] = {
    {1, TemplateField::jobStart, ""},
    {1, TemplateField::lineStart,
     "\x1b"
     "K<CL>"},
    {11, TemplateField::lineStart, "\x1bn\x1bT16\r\n\x1bG<C4>"},
    {20, TemplateField::lineStart, "\x1b*\0<CL>"sv},
    {21, TemplateField::lineStart, "\x1b>\r\n\x1b;<C4>"},
    {21, TemplateField::lineEnd, "\x1b<<C>"},
    {24, TemplateField::lineStart, "\x1b[<W>;<W>;<R>.r"},
    {24, TemplateField::positioning, "\x1b[<X>`\x1b[<Y>d"},
    {30, TemplateField::jobStart, "\x1b\rP\x1b\x0b\t\x1b\t\x0c"},
    {32, TemplateField::positioning, "@MA <X>;@VMA <Y>;"},
    {32, TemplateField::reset, "@RESET;"},
    {33, TemplateField::graphicsEnd, "\x1b\\-"},
    {46, TemplateField::positioning,
     "12:\x1b:\x1bX<XC>\0||15:\x1b"
     "A\x04<YF>"sv},
    {58, TemplateField::positioning,
     "160:\x1b$<X>||12:\x1b"
     "A\x06"},
    {60, TemplateField::lineEnd, "\n\x1b\\"},
    {65, TemplateField::positioning, "300:\x1b*p<X>x||300:\x1b*p<Y>Y"},
    {71, TemplateField::positioning,
     "10:<XC>||8:\x1b"
     "A\x08"},
    {96, TemplateField::graphicsStart, "\x1c"},
    {98, TemplateField::lineStart, "\x1c\x03"},
    {103, TemplateField::jobStart, "\x1b*t<R>R\x1b*r<U1>U<T>"},
    {105, TemplateField::jobStart, "\x1b*t<R>R\x1b*v18W<Z><T>"},
    {105, TemplateField::lineStart, "\x1b*b<W><S>"},
    {105, TemplateField::positioning, "720:\x1b&a<X>h||720:<Y>V"},
    {113, TemplateField::jobStart, "\x1b\x12Q3 "},
    {113, TemplateField::jobEnd, "\x1b\x1f\r\x1b\x1e\t"},
    {114, TemplateField::lineStart, "\x1b\x12\n+1 \x1b\x12G3,<C>,1,1,1,,@"},
    {115, TemplateField::lineEnd, "\x0f\n\r"},
    {120, TemplateField::lineStart, "\x1b* <CL>"},
    {133, TemplateField::reset, "\x1b\x1aI"},
    {135, TemplateField::lineEnd, "\x1b<<C>"},
    {137, TemplateField::positioning, "\x1b*z<X>,<Y>Z"},
};

TEST(PrinterList, StoredFieldsHoldTheirCommands) {
  for (const StoredField& expected : kStoredFields) {
    SCOPED_TRACE(testing::Message()
                 << expected.id << " field " << static_cast<int>(expected.field));
    const PrinterRecord* record = print::findPrinterRecord(expected.id);
    // ASSERT leaves the whole test function, so a missing record also skips the entries after it;
    // the trace tells which id and field it was.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(print::templateField(*record, expected.field), expected.bytes);
  }
}

struct StoredNumbers {
  int id;
  // The initialisers below are positional, so this order must match their columns. The row for 74
  // reads: 2 colours, bits reversed, shift 0, or mask 0, add 0, byte 0x03 doubled, 7 bits per
  // byte, 7 dots per pass, 84 by 84 dpi.
  int colours, reverse, shift, orMask, add, doubled, bits, dots, across, down;
};

// A row holds for each model that shares the record: the one for 12 also covers 62 and 127. Bits
// per byte and dots per pass are separate numbers, as in 44 with 8 bits and 24 dots.
const StoredNumbers kStoredNumbers[] = {
    {1, 2, 0, 0, 0, 0, 0, 8, 8, 84, 84},      {2, 2, 1, 0, 0, 0, 0, 8, 8, 80, 72},
    {8, 2, 0, 0, 0x40, 0, 0, 6, 6, 72, 72},   {12, 2, 0, 0, 0, 0, 0, 8, 1, 100, 100},
    {26, 2, 1, 0, 0, 32, 0, 6, 6, 72, 72},    {33, 2, 1, 0, 0, 63, 0, 6, 6, 144, 72},
    {44, 8, 0, 0, 0, 0, 0, 8, 24, 180, 180},  {55, 2, 0, 0, 0, 0, 0, 8, 24, 90, 180},
    {60, 2, 1, 0, 0x40, 0, 0, 6, 6, 72, 72},  {74, 2, 1, 0, 0, 0, 0x03, 7, 7, 84, 84},
    {103, 16, 0, 0, 0, 0, 0, 8, 1, 180, 180}, {115, 2, 1, 0, 0, 128, 0, 7, 7, 60, 60},
    {128, 2, 1, 0, 0x80, 0, 0, 7, 7, 60, 72}, {129, 2, 1, 0, 0, 0, 0, 8, 16, 120, 144},
    {134, 2, 0, 0, 0, 0, 0, 6, 8, 180, 180},
};

TEST(PrinterList, StoredNumbersDescribeThePrinters) {
  for (const StoredNumbers& expected : kStoredNumbers) {
    SCOPED_TRACE(expected.id);
    const PrinterRecord* record = print::findPrinterRecord(expected.id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->colourCount, expected.colours);
    EXPECT_EQ(record->reverseBits, expected.reverse);
    EXPECT_EQ(record->shiftCount, expected.shift);
    EXPECT_EQ(record->orMask, expected.orMask);
    EXPECT_EQ(record->addValue, expected.add);
    EXPECT_EQ(record->doubledByte, expected.doubled);
    EXPECT_EQ(record->bitsPerByte, expected.bits);
    EXPECT_EQ(record->dotsPerPass, expected.dots);
    EXPECT_EQ(record->horizontalDpi, expected.across);
    EXPECT_EQ(record->verticalDpi, expected.down);
  }
}

// Builds a record with the templates alone; the other fields are zero. It keeps a pointer to the
// caller's bytes, so these must outlive the record.
PrinterRecord recordWith(std::string_view templates) {
  PrinterRecord record{};
  record.templates = templates.data();
  // The length travels beside the pointer because the templates may hold zero bytes. It is a
  // signed 16-bit number, so a test string has to stay within 32767 bytes.
  record.templatesLength = static_cast<std::int16_t>(templates.size());
  return record;
}

TEST(TemplateField, WalksTheEndBytesFromTheStart) {
  // Nine end bytes in all. The first closes "a", the second an empty field 1, the third "b\0c"
  // with its zero byte kept; five more leave fields 3 to 7 empty, and the last closes "d" as field
  // 8. The literal is split because b and d would be read as further digits of \xff.
  const std::string_view templates =
      "a\xff\xff"
      "b\0c\xff\xff\xff\xff\xff\xff"
      "d\xff"sv;
  const PrinterRecord record = recordWith(templates);
  const std::string_view expected[] = {"a", "", "b\0c"sv, "", "", "", "", "", "d"};
  for (int field = 0; field < print::kTemplateFieldCount; ++field) {
    EXPECT_EQ(print::templateField(record, field), expected[field]) << field;
  }
}

TEST(TemplateField, AllEmptyRecordAndBadNumbersGiveEmptyFields) {
  // The string needs a name of its own: a temporary passed to recordWith would be gone before the
  // first lookup.
  const std::string nineEnds(9, print::kFieldEnd);
  const PrinterRecord empty = recordWith(nineEnds);
  // -1 and kTemplateFieldCount are invalid numbers and must give an empty field just as the valid
  // ones do here.
  for (int field = -1; field <= print::kTemplateFieldCount; ++field) {
    EXPECT_TRUE(print::templateField(empty, field).empty()) << field;
  }
  // The same bad numbers on a record whose fields are not all empty, where a lookup that ran off
  // the fields could return real bytes.
  const PrinterRecord& amt = *print::findPrinterRecord(1);
  EXPECT_TRUE(print::templateField(amt, -1).empty());
  EXPECT_TRUE(print::templateField(amt, 9).empty());
}

TEST(TemplateField, ShortStringStopsAtItsLength) {
  // Two fields only, and a third without its end byte: nothing is read past the length.
  const std::string_view templates =
      "ab\xff"
      "cd\xff"
      "ef"sv;
  const PrinterRecord record = recordWith(templates);
  EXPECT_EQ(print::templateField(record, 0), "ab");
  EXPECT_EQ(print::templateField(record, 1), "cd");
  // Field 2 has the bytes "ef" but no end byte, so it counts as absent and comes back empty, not
  // as "ef"; fields 3 to 8 have no bytes at all.
  for (int field = 2; field < print::kTemplateFieldCount; ++field) {
    EXPECT_TRUE(print::templateField(record, field).empty()) << field;
  }
}

}  // namespace
