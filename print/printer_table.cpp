#include "print/printer_table.h"

#include <cstddef>

namespace print {
namespace {

// The nine fields of a record as one string, each field followed by kFieldEnd in place of the
// literal's terminating zero. Zero bytes inside a field stay.
template <std::size_t... N>
constexpr std::array<char, (N + ...)> joinFields(const char (&... fields)[N]) {
  static_assert(sizeof...(N) == kTemplateFieldCount, "a record has nine template fields");
  std::array<char, (N + ...)> joined{};
  std::size_t at = 0;
  auto append = [&](const char* field, std::size_t size) {
    for (std::size_t i = 0; i + 1 < size; ++i) joined[at++] = field[i];
    joined[at++] = kFieldEnd;
  };
  (append(fields, N), ...);
  return joined;
}

// A name padded with blanks to 24 characters; a longer name stops the build.
constexpr PrinterName padName(std::string_view name) {
  if (name.size() > kPrinterNameLength) throw "printer name longer than 24 characters";
  PrinterName padded{};
  padded.fill(' ');
  for (std::size_t i = 0; i < name.size(); ++i) padded[i] = name[i];
  return padded;
}

struct PrinterListEntry {
  std::string_view name;
  std::int16_t printerId;
  const PrinterRecord* record;
};

#include "print/printer_table.inc"

static_assert(std::size(kPrinterList) == kPrinterCount);

}  // namespace

constexpr std::array<PrinterName, kPrinterCount> printerNames = [] {
  std::array<PrinterName, kPrinterCount> names{};
  for (int i = 0; i < kPrinterCount; ++i) names[i] = padName(kPrinterList[i].name);
  return names;
}();

constexpr std::array<std::int16_t, kPrinterCount> printerIds = [] {
  std::array<std::int16_t, kPrinterCount> ids{};
  for (int i = 0; i < kPrinterCount; ++i) ids[i] = kPrinterList[i].printerId;
  return ids;
}();

constexpr std::array<const PrinterRecord*, kPrinterCount + 1> printerRecords = [] {
  std::array<const PrinterRecord*, kPrinterCount + 1> records{};
  for (int i = 0; i < kPrinterCount; ++i) records[i] = kPrinterList[i].record;
  records[kPrinterCount] = nullptr;
  return records;
}();

std::string_view printerName(int printerIndex) {
  if (printerIndex < 0 || printerIndex >= kPrinterCount) return {};
  const PrinterName& name = printerNames[printerIndex];
  return {name.data(), name.size()};
}

int printerIdAt(int printerIndex) {
  if (printerIndex < 0 || printerIndex >= kPrinterCount) return -1;
  return printerIds[printerIndex];
}

const PrinterRecord* findPrinterRecord(int printerId) {
  // By the id table beside the records, so that every model of a shared record finds it.
  for (int i = 0; printerRecords[i] != nullptr; ++i) {
    if (printerIds[i] == printerId) return printerRecords[i];
  }
  return nullptr;
}

std::string_view templateField(const PrinterRecord& record, int fieldNumber) {
  if (fieldNumber < 0 || fieldNumber >= kTemplateFieldCount) return {};
  const std::string_view all(
      record.templates,
      record.templatesLength < 0 ? 0 : static_cast<std::size_t>(record.templatesLength));
  std::size_t start = 0;
  for (int skipped = 0; skipped < fieldNumber; ++skipped) {
    const std::size_t end = all.find(kFieldEnd, start);
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
  const std::size_t end = all.find(kFieldEnd, start);
  if (end == std::string_view::npos) return {};
  return all.substr(start, end - start);
}

}  // namespace print
