// The printer descriptions: 124 models in menu order, each with its id and the record that says
// how its image bytes are packed and which commands wrap a printout.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace print {

inline constexpr int kPrinterCount = 124;
// Used when the profile names no printer, or one outside the list: Epson MX-80.
inline constexpr int kDefaultPrinterIndex = 46;
inline constexpr int kPrinterNameLength = 24;
inline constexpr int kTemplateFieldCount = 9;
inline constexpr char kFieldEnd = '\xff';

// The nine template fields, in their stored order.
enum class TemplateField : int {
  jobStart,
  jobEnd,
  graphicsStart,
  graphicsEnd,
  lineStart,
  lineEnd,
  pageEject,
  positioning,
  reset,
};

struct PrinterRecord {
  // The nine fields, each ended by kFieldEnd; may hold 0x00 bytes, so its length is
  // templatesLength.
  const char* templates = nullptr;
  std::int16_t printerId = 0;        // models sharing a record: the id of the first of them
  std::int16_t templatesLength = 0;  // bytes of `templates`, separators included
  std::int16_t reserved = 0;         // 16 in every record; nothing reads it
  std::uint8_t colourCount = 0;      // 2 for black and white, 8 or 16 for colour
  // Applied in this order to image data bytes only.
  std::uint8_t reverseBits = 0;  // 1: bit 0 becomes bit 7
  std::uint8_t shiftCount = 0;   // shifted left by this many bits
  std::uint8_t orMask = 0;
  std::uint8_t addValue = 0;
  std::uint8_t doubledByte = 0;  // a nonzero result equal to this is sent twice
  std::uint8_t bitsPerByte = 0;  // image dots per data byte: 6, 7 or 8
  std::uint8_t dotsPerPass = 0;  // dot rows per head pass; 1 for a page printer
  std::int16_t horizontalDpi = 0;
  std::int16_t verticalDpi = 0;
};

using PrinterName = std::array<char, kPrinterNameLength>;

// Three parallel tables indexed by the printer index; the records end with a null entry. Models
// that share a description point at the same record.
extern const std::array<PrinterName, kPrinterCount> printerNames;
extern const std::array<std::int16_t, kPrinterCount> printerIds;
extern const std::array<const PrinterRecord*, kPrinterCount + 1> printerRecords;

// The 24-character, blank-padded name; empty for an index outside the list.
std::string_view printerName(int printerIndex);
// The id at that index; -1 for an index outside the list.
int printerIdAt(int printerIndex);
// The record of the first model in list order with that id; nullptr when none has it.
const PrinterRecord* findPrinterRecord(int printerId);
// The bytes of field `fieldNumber` (0 to 8) up to its end byte, found by counting end bytes from
// the start; empty for a field number outside 0 to 8.
std::string_view templateField(const PrinterRecord& record, int fieldNumber);
inline std::string_view templateField(const PrinterRecord& record, TemplateField field) {
  return templateField(record, static_cast<int>(field));
}

}  // namespace print
