// The shortest numbers of the JSON writer: every float and double comes out byte for byte as
// std::to_chars writes it with no format, on hand-picked edges and on a sweep of bit patterns.
#include "cli/shortest_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace cli {
namespace {

template <typename Float>
std::string standard(Float value) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The writer's text, written at the very end of a heap block of exactly kShortestRoom bytes, so
// that AddressSanitizer reports a write past the room it claims.
class Writer {
 public:
  Writer() : block_(std::make_unique<char[]>(kShortestRoom)) {}
  template <typename Float>
  std::string operator()(Float value) {
    const char* start = block_.get();
    const char* end = writeShortest(block_.get(), value);
    EXPECT_LE(end - start, 24);
    return std::string(start, end);
  }

 private:
  std::unique_ptr<char[]> block_;
};

template <typename Float>
std::vector<Float> edges() {
  using Limits = std::numeric_limits<Float>;
  std::vector<Float> values = {0,
                               Limits::denorm_min(),
                               2 * Limits::denorm_min(),
                               Limits::min(),
                               std::nextafter(Limits::min(), Float{0}),  // the largest subnormal
                               Limits::max(),
                               std::nextafter(Limits::max(), Float{0}),
                               Limits::epsilon(),
                               Float(0.1),
                               Float(0.2) + Float(0.1),
                               Float(1) / 3,
                               Float(5.128),
                               Float(8.772662),
                               Float(85.667175),
                               Float(-0.096428394),
                               Float(0.0001234),  // 1234e-7: fixed, as long as scientific
                               Float(0.00001234),
                               Float(1.5e-5),
                               Float(123456),
                               Float(1234567),
                               Float(12345678),
                               Float(123456789),  // not a float: 123456792
                               Float(1e5),        // one digit: 1e+05, not 100000
                               Float(12e5),
                               Float(123e5),
                               Float(1234e5),
                               Float(123456e5),
                               Float(9.5),
                               Float(0.5),
                               Float(1.5e10),
                               Float(3.4e38)};
  // Powers of ten across the switch between fixed and scientific, and their neighbours.
  for (int power = Limits::min_exponent10 - 1; power <= Limits::max_exponent10; ++power) {
    const Float ten = std::pow(Float{10}, static_cast<Float>(power));
    values.insert(values.end(), {ten, std::nextafter(ten, Float{0}),
                                 std::nextafter(ten, Limits::infinity()), 3 * ten, 25 * ten});
  }
  // Every whole number to 2^16, then powers of two and their neighbours up to where the type
  // has no fraction left and beyond it (2^24 for a float, 2^53 for a double), past 2^64.
  for (int i = 1; i <= 65536; ++i) values.push_back(static_cast<Float>(i));
  for (int bits = 16; bits <= 80; ++bits) {
    const Float two = std::ldexp(Float{1}, bits);
    values.insert(values.end(),
                  {two, two - 1, two + 1, two + 2, two - 2, two * 3, std::nextafter(two, Float{0}),
                   std::nextafter(two, Limits::infinity())});
  }
  const std::size_t positives = values.size();
  for (std::size_t i = 0; i < positives; ++i) values.push_back(-values[i]);
  return values;
}

TEST(ShortestNumber, EdgeFloatsAreWrittenAsToCharsWritesThem) {
  Writer write;
  for (const float value : edges<float>()) EXPECT_EQ(write(value), standard(value)) << value;
}

TEST(ShortestNumber, EdgeDoublesAreWrittenAsToCharsWritesThem) {
  Writer write;
  for (const double value : edges<double>()) EXPECT_EQ(write(value), standard(value)) << value;
  // Whole numbers of 2^64 and more are written exactly, not as shortest digits and zeros.
  EXPECT_EQ(write(0x1p70), "1180591620717411303424");
  EXPECT_EQ(write(1e23), "1e+23");
}

TEST(ShortestNumber, NonFiniteValuesAreWrittenAsToCharsWritesThem) {
  Writer write;
  const double infinity = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double value : {infinity, -infinity, nan, -nan}) {
    EXPECT_EQ(write(value), standard(value));
    EXPECT_EQ(write(static_cast<float>(value)), standard(static_cast<float>(value)));
  }
  EXPECT_EQ(write(-0.0), "-0");
  EXPECT_EQ(write(-0.0f), "-0");
}

// Bit patterns drawn at random: a `Bits`-wide word whole (most fall far from 1, in scientific
// form), and one with its exponent between 2^-30 and 2^80, where fixed and scientific meet and
// whole numbers are written exactly.
template <typename Float, typename Bits>
void sweep(int count, std::uint64_t seed) {
  constexpr int kSignificandBits = std::numeric_limits<Float>::digits - 1;
  constexpr int kBias = std::numeric_limits<Float>::max_exponent - 1;
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> exponents(kBias - 30, kBias + 80);
  Writer write;
  int mismatches = 0;
  for (int i = 0; i < count && mismatches < 10; ++i) {
    Bits bits = static_cast<Bits>(random());
    if (i % 2) {
      bits &= ~(((Bits{1} << (sizeof(Bits) * 8 - 1 - kSignificandBits)) - 1) << kSignificandBits);
      bits |= static_cast<Bits>(exponents(random)) << kSignificandBits;
    }
    const Float value = std::bit_cast<Float>(bits);
    const std::string expected = standard(value);
    const std::string written = write(value);
    if (written != expected) {
      ++mismatches;
      ADD_FAILURE() << "bits " << std::hex << bits << ": " << written << ", to_chars " << expected;
    }
  }
}

TEST(ShortestNumber, FloatsOfRandomBitsAreWrittenAsToCharsWritesThem) {
  sweep<float, std::uint32_t>(4'000'000, 0x5eed'f10a);
}

TEST(ShortestNumber, DoublesOfRandomBitsAreWrittenAsToCharsWritesThem) {
  sweep<double, std::uint64_t>(2'000'000, 0x5eed'd0b1);
}

}  // namespace
}  // namespace cli
