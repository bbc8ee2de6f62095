/*
 * Adapts image data bytes to the printer: a printer record's fields become a ByteTransform, which
 * imageByte applies before handing the result to the sink's put().
 */
#include "print/output_path.h"

namespace print {

ByteTransform transformOf(const PrinterRecord& record) {
  return {record.bitsPerByte, record.reverseBits, record.shiftCount,
          record.orMask,      record.addValue,    record.doubledByte};
}

std::uint8_t transformImageByte(const ByteTransform& transform, std::uint8_t byte) {
  unsigned value = byte;
  if (transform.reverseBits) {
    // A width outside 1 to 8 counts as 8. With width 6, 0x01 reverses to 0x20.
    const int width =
        transform.bitsPerByte >= 1 && transform.bitsPerByte <= 8 ? transform.bitsPerByte : 8;
    unsigned reversed = value & ~((1u << width) - 1u);  // bits above the dots stay
    for (int bit = 0; bit < width; ++bit) reversed |= ((value >> bit) & 1u) << (width - 1 - bit);
    value = reversed;
  }
  value = transform.shiftCount < 8 ? (value << transform.shiftCount) & 0xFFu : 0u;
  value |= transform.orMask;
  // The sum wraps within a byte: 0xFF plus 1 gives 0, which imageByte then never doubles.
  value = (value + transform.addValue) & 0xFFu;
  return static_cast<std::uint8_t>(value);
}

void OutputPath::imageByte(std::uint8_t byte) {
  const std::uint8_t sent = transformImageByte(transform, byte);
  if (status == 0) put(sent);
  // A sink may fail on the first copy; the second then goes nowhere either.
  if (sent != 0 && sent == transform.doubledByte && status == 0) put(sent);
}

}  // namespace print
