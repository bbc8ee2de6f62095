/*
 * Turns image bytes into what the printer is sent and passes them to the sink's put or putBytes.
 * Each route runs a byte through transformImageByte and doubles a nonzero result that equals
 * doubledByte, so a doubledByte of 0 turns doubling off. The OutputPath methods stop once status
 * is set, while transformedImageBytes only fills a vector for sendTransformed to send as it is.
 */
#include "print/output_path.h"

#include <algorithm>
#include <array>

namespace print {

ByteTransform transformOf(const PrinterRecord& record) {
  return {record.bitsPerByte, record.reverseBits, record.shiftCount,
          record.orMask,      record.addValue,    record.doubledByte};
}

std::uint8_t transformImageByte(const ByteTransform& transform, std::uint8_t byte) {
  unsigned value = byte;
  if (transform.reverseBits) {
    // A width outside 1 to 8 counts as 8. With width 6, 0x01 becomes 0x20.
    const int width =
        transform.bitsPerByte >= 1 && transform.bitsPerByte <= 8 ? transform.bitsPerByte : 8;
    unsigned reversed = value & ~((1u << width) - 1u);  // bits above the dots stay
    for (int bit = 0; bit < width; ++bit) reversed |= ((value >> bit) & 1u) << (width - 1 - bit);
    value = reversed;
  }
  // A shift of 8 or more clears the dots, but orMask and addValue still apply.
  value = transform.shiftCount < 8 ? (value << transform.shiftCount) & 0xFFu : 0u;
  value |= transform.orMask;
  // The sum wraps at 8 bits: 0xFF plus 1 is sent as 0.
  value = (value + transform.addValue) & 0xFFu;
  return static_cast<std::uint8_t>(value);
}

void transformedImageBytes(const ByteTransform& transform, const std::uint8_t* bytes,
                           std::size_t count, std::vector<std::uint8_t>* sent) {
  sent->clear();
  for (std::size_t b = 0; b < count; ++b) {
    const std::uint8_t byte = transformImageByte(transform, bytes[b]);
    sent->push_back(byte);
    if (byte != 0 && byte == transform.doubledByte) sent->push_back(byte);
  }
}

void OutputPath::imageByte(std::uint8_t byte) {
  const std::uint8_t sent = transformImageByte(transform, byte);
  if (status == 0) put(sent);
  // A sink may fail on the first copy; the second then goes nowhere either.
  if (sent != 0 && sent == transform.doubledByte && status == 0) put(sent);
}

void OutputPath::repeatedImageBytes(const std::uint8_t* bytes, std::size_t count, int times) {
  // One repeat transformed (a doubled byte twice), then sent `times` times.
  std::array<std::uint8_t, 256> sent;
  if (count == 0 || times <= 0) return;
  // Each byte may double, so more than 128 could overrun the buffer and go out singly instead.
  if (2 * count > sent.size()) {
    for (int i = 0; i < times && status == 0; ++i)
      for (std::size_t b = 0; b < count; ++b) imageByte(bytes[b]);
    return;
  }
  std::size_t length = 0;
  for (std::size_t b = 0; b < count; ++b) {
    const std::uint8_t byte = transformImageByte(transform, bytes[b]);
    sent[length++] = byte;
    if (byte != 0 && byte == transform.doubledByte) sent[length++] = byte;
  }
  // As many repeats as the buffer holds go out together.
  const int perPiece = std::min(times, static_cast<int>(sent.size() / length));
  // Each byte copies the one a whole repeat earlier. With length 100 and times 5, perPiece is 2
  // and the pieces carry 2, 2 and 1 repeats.
  for (std::size_t at = length; at < length * static_cast<std::size_t>(perPiece); ++at)
    sent[at] = sent[at - length];
  for (int left = times; left > 0 && status == 0; left -= perPiece)
    putBytes(sent.data(), length * static_cast<std::size_t>(std::min(left, perPiece)));
}

}  // namespace print
