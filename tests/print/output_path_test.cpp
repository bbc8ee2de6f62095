// The output path: image data bytes are transformed and perhaps doubled, template bytes are not,
// and nothing is written once the job has failed.
#include "print/output_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using print::ByteTransform;
using Bytes = std::vector<std::uint8_t>;

// `out` lists the bytes that one image byte turns into, so a doubled byte shows as two entries.
struct TransformCase {
  const char* what;
  ByteTransform transform;
  std::uint8_t in;
  Bytes out;
};

// Fields left out of a transform keep their defaults, which pass the byte through as 8 bits. The
// order rows are chosen so that another order gives a different byte: 0x01 reversed is 0x80,
// shifted by 1 is 0x00, or-ed with 0x80 is 0x80, while shifting first would end in 0xC0. With 7
// bits, 0x01 reverses to 0x40, and or-ing 0x80 gives 0xC0.
const TransformCase kTransformCases[] = {
    {"none", {}, 0xA5, {0xA5}},
    {"reverse low bit", {.reverseBits = 1}, 0x01, {0x80}},
    {"reverse pattern", {.reverseBits = 1}, 0x35, {0xAC}},
    {"shift drops high bits", {.shiftCount = 1}, 0x81, {0x02}},
    {"shift of eight clears", {.shiftCount = 8}, 0xFF, {0x00}},
    {"or", {.orMask = 0x40}, 0x05, {0x45}},
    {"add wraps", {.addValue = 0x20}, 0xF0, {0x10}},
    // Order: reverse, shift, or, add.
    {"shift before or", {.shiftCount = 2, .orMask = 0x01}, 0x40, {0x01}},
    {"or before add", {.orMask = 0x80, .addValue = 0x80}, 0x00, {0x00}},
    {"reverse before shift", {.reverseBits = 1, .shiftCount = 1, .orMask = 0x80}, 0x01, {0x80}},
    {"reverse then add", {.reverseBits = 1, .addValue = 63}, 0x80, {0x40}},
    // Six and seven dots turn within their bits: the first pin, highest, ends in bit 0.
    {"six bits: first pin", {.bitsPerByte = 6, .reverseBits = 1}, 0x20, {0x01}},
    {"six bits: last pin", {.bitsPerByte = 6, .reverseBits = 1}, 0x01, {0x20}},
    {"sixel range top", {.bitsPerByte = 6, .reverseBits = 1, .addValue = 63}, 0x3F, {126}},
    {"genicom", {.bitsPerByte = 6, .reverseBits = 1, .orMask = 0x40}, 0x30, {0x43}},
    {"seven bits: two top pins doubled",
     {.bitsPerByte = 7, .reverseBits = 1, .doubledByte = 0x03},
     0x60,
     {0x03, 0x03}},
    {"tandy: last pin", {.bitsPerByte = 7, .reverseBits = 1, .orMask = 0x80}, 0x01, {0xC0}},
    {"seikosha", {.bitsPerByte = 7, .reverseBits = 1, .addValue = 128}, 0x7F, {0xFF}},
    // Doubling looks at the transformed byte.
    {"doubled after reverse", {.reverseBits = 1, .doubledByte = 0x03}, 0xC0, {0x03, 0x03}},
    {"not doubled", {.reverseBits = 1, .doubledByte = 0x03}, 0x03, {0xC0}},
    {"zero never doubled", {}, 0x00, {0x00}},
};

TEST(OutputPath, ImageBytesAreTransformedAndDoubled) {
  for (const TransformCase& c : kTransformCases) {
    SCOPED_TRACE(c.what);
    print::ByteVectorOutput out;
    out.transform = c.transform;
    out.imageByte(c.in);
    EXPECT_EQ(out.bytes, c.out);
    // front() on an empty vector is undefined, so an empty expectation has to stop the test here.
    // transformImageByte returns the single byte before doubling, hence the comparison with the
    // first one.
    ASSERT_FALSE(c.out.empty());
    EXPECT_EQ(print::transformImageByte(c.transform, c.in), c.out.front());
  }
}

TEST(OutputPath, TemplateBytesPassUnchanged) {
  print::ByteVectorOutput out;
  // The steps are set so that a transform applied by mistake would show: 0x00 would come out as
  // 0x83, and 0x1B is the byte to double, yet it must appear once.
  out.transform = {
      .reverseBits = 1, .shiftCount = 1, .orMask = 0x80, .addValue = 3, .doubledByte = 0x1B};
  for (std::uint8_t byte : {0x1B, 0x00, 0x03, 0xFF}) out.templateByte(byte);
  EXPECT_EQ(out.bytes, (Bytes{0x1B, 0x00, 0x03, 0xFF}));
}

TEST(OutputPath, TransformComesFromTheRecord) {
  const print::PrinterRecord& tandy = *print::findPrinterRecord(128);
  const ByteTransform t = print::transformOf(tandy);
  EXPECT_EQ(t.bitsPerByte, 7);
  EXPECT_EQ(t.reverseBits, 1);
  EXPECT_EQ(t.shiftCount, 0);
  EXPECT_EQ(t.orMask, 0x80);
  EXPECT_EQ(t.addValue, 0);
  EXPECT_EQ(t.doubledByte, 0);
  const ByteTransform ids = print::transformOf(*print::findPrinterRecord(74));
  EXPECT_EQ(ids.doubledByte, 0x03);
}

TEST(OutputPath, NothingIsWrittenAfterAFailureAndTheFirstCauseStays) {
  print::ByteVectorOutput out;
  out.templateByte('a');
  out.fail(print::kStatusBadToken);
  out.fail(print::kStatusShortWrite);
  out.templateByte('b');
  out.imageByte('c');
  EXPECT_EQ(out.bytes, Bytes{'a'});
  EXPECT_EQ(out.status, print::kStatusBadToken);
}

// A sink that takes a limited number of bytes, as a full disk would, and notes any byte offered
// after the job has failed.
struct ShortSink final : print::OutputPath {
  Bytes bytes;
  // Total capacity in bytes; 0 makes the very first byte fail.
  std::size_t room = 0;
  int offeredAfterFailure = 0;

 protected:
  void put(std::uint8_t byte) override {
    // Counted before the room check, so a byte offered too late is noticed even when it would be
    // refused anyway. The base class is expected to hold such bytes back.
    if (status != 0) ++offeredAfterFailure;
    if (bytes.size() == room) {
      fail(print::kStatusShortWrite);
      return;
    }
    bytes.push_back(byte);
  }
};

TEST(OutputPath, SinkFailureStopsTheDoubledCopy) {
  ShortSink out;
  out.room = 0;
  out.transform.doubledByte = 0x03;
  // 0x03 is the doubled byte, so two puts are due. The first one fails, and the second, like the
  // template byte after it, must not reach put.
  out.imageByte(0x03);
  out.templateByte('x');
  EXPECT_TRUE(out.bytes.empty());
  EXPECT_EQ(out.status, print::kStatusShortWrite);
  EXPECT_EQ(out.offeredAfterFailure, 0);
}

// A run of dots: its bytes repeated give what imageByte gives for each byte in turn, for every
// transform above, across the repeat counts that fill the repeat buffer exactly, split it and
// overrun it, and with a sink that fills up part-way.
TEST(OutputPath, RepeatedBytesAreTheBytesOneByOne) {
  const Bytes dot = {0x03, 0xC0, 0x60};
  for (const TransformCase& c : kTransformCases) {
    for (int times : {0, 1, 2, 42, 43, 85, 86, 300}) {
      for (std::size_t count : {std::size_t{1}, dot.size()}) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(times) + " x " +
                     std::to_string(count));
        print::ByteVectorOutput expected, repeated;
        expected.transform = repeated.transform = c.transform;
        for (int i = 0; i < times; ++i)
          for (std::size_t b = 0; b < count; ++b) expected.imageByte(dot[b]);
        repeated.repeatedImageBytes(dot.data(), count, times);
        EXPECT_EQ(repeated.bytes, expected.bytes);
        ShortSink full;
        full.room = 100;
        full.transform = c.transform;
        full.repeatedImageBytes(dot.data(), count, times);
        EXPECT_EQ(full.bytes,
                  Bytes(expected.bytes.begin(),
                        expected.bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                     100, expected.bytes.size()))));
        EXPECT_EQ(full.status, expected.bytes.size() > 100 ? print::kStatusShortWrite : 0);
        EXPECT_EQ(full.offeredAfterFailure, 0);
      }
    }
  }
}

}  // namespace
