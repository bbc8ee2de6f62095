// Where expanded templates and image data go: a byte sink with the job's values that the
// templates read, the printer's image byte transformation and the job's status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "print/printer_table.h"

namespace print {

// The job's status: 0 while all is well. Once it is set nothing more is written.
inline constexpr int kStatusNoRecord = 1;       // the chosen printer's id has no record
inline constexpr int kStatusNoRunTable = 6;     // no memory for the run table
inline constexpr int kStatusCannotCreate = 15;  // the output cannot be created
inline constexpr int kStatusBadToken = 513;     // a template token with an undefined format
inline constexpr int kStatusShortWrite = 516;   // the output took fewer bytes than given

// What the template tokens read of the job they are sent in.
struct TemplateValues {
  int columns = 0;        // "C": dot columns of the current head pass or raster row
  int horizontalDpi = 0;  // "R"
  int lineBytes = 0;      // "W": image data bytes of the current pass, row or plane
  int positionX = 0;      // "X": set by the positioning field
  int positionY = 0;      // "Y": set by the positioning field
  int screenPlanes = 1;   // colour planes of the screen mode: "U" and the "<Z>" block
  int planeCount = 1;     // planes the raster dump sends per row; "U" sets it to screenPlanes
  int currentPlane = 1;   // the plane being sent, counted from 1: "<S>"
};

// The printer's treatment of image data bytes, applied in field order. The dots of a byte sit in
// its low bitsPerByte bits, the first pin highest; reversing turns them within those bits, so that
// the first pin ends in bit 0 and the 6- and 7-bit codes stay in their ranges.
struct ByteTransform {
  std::uint8_t bitsPerByte = 8;
  std::uint8_t reverseBits = 0;
  std::uint8_t shiftCount = 0;
  std::uint8_t orMask = 0;
  std::uint8_t addValue = 0;
  std::uint8_t doubledByte = 0;
};

ByteTransform transformOf(const PrinterRecord& record);
// What imageByte sends for each of `count` bytes, into *sent (replaced).
void transformedImageBytes(const ByteTransform& transform, const std::uint8_t* bytes,
                           std::size_t count, std::vector<std::uint8_t>* sent);
// An image data byte as the printer wants it (the doubling is the output path's).
std::uint8_t transformImageByte(const ByteTransform& transform, std::uint8_t byte);

// The output of one printout. A sink provides put(); the dump engine's sink buffers and writes to
// the device or file and sets kStatusShortWrite when a write falls short.
struct OutputPath {
  TemplateValues values;
  ByteTransform transform;
  int status = 0;

  virtual ~OutputPath() = default;

  // A command byte of a template: sent unchanged.
  void templateByte(std::uint8_t byte) {
    if (status == 0) put(byte);
  }
  // An image data byte, or a digit or letter of the "<T>" palette: transformed, and sent twice
  // when the result is nonzero and equals doubledByte.
  void imageByte(std::uint8_t byte);
  // The image data bytes `bytes` sent `times` times over, each transformed once: the same bytes
  // as imageByte on each of them in turn.
  void repeatedImageBytes(const std::uint8_t* bytes, std::size_t count, int times);
  // Bytes already transformed and doubled (see transformedImageBytes), sent unchanged.
  void sendTransformed(const std::vector<std::uint8_t>& bytes) {
    if (status == 0) putBytes(bytes.data(), bytes.size());
  }
  // Records a failure; the first one stays.
  void fail(int code) {
    if (status == 0) status = code;
  }

 protected:
  // Called only while status is 0.
  virtual void put(std::uint8_t byte) = 0;
  // `count` bytes in turn, stopping once status is set; a sink with a buffer copies them at once.
  virtual void putBytes(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count && status == 0; ++i) put(bytes[i]);
  }
};

// A sink that keeps every byte, for tests and measurements.
struct ByteVectorOutput final : OutputPath {
  std::vector<std::uint8_t> bytes;

 protected:
  void put(std::uint8_t byte) override { bytes.push_back(byte); }
  void putBytes(const std::uint8_t* data, std::size_t count) override {
    bytes.insert(bytes.end(), data, data + count);
  }
};

}  // namespace print
