#include "cli/shortest_number.h"

#include <bit>
#include <cstdint>
#include <cstring>

// The full table of Dragonbox's powers of ten (10 KB) instead of the compressed one, which
// recomputes each power and costs a double half again as much. It takes effect only where fmt is
// compiled in from its headers (fmt's library has its own); this file is fmt's only user in the
// program, so the setting cannot disagree with another's.
#ifndef FMT_HEADER_ONLY
#error "fmt is to be compiled in from its headers: link fmt::fmt-header-only"
#endif
#define FMT_USE_FULL_CACHE_DRAGONBOX 1
#include <fmt/format.h>

// fmt's public formatting lays numbers out its own way (100000 where to_chars writes 1e+05,
// 0.0001 for 1e-04), and reading its text back for the digits costs more than to_chars itself.
// Its Dragonbox step, declared for fmt's own use, gives the digits and the exponent directly; the
// tests hold the result to std::to_chars.
static_assert(FMT_VERSION >= 80000, "fmt's dragonbox::to_decimal came with fmt 8");

namespace cli {

namespace {

constexpr std::uint64_t kPowersOfTen[20] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull,
                                            100000000000000000ull,
                                            1000000000000000000ull,
                                            10000000000000000000ull};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

int decimalLength(std::uint64_t n) {
  // bits * log10(2), rounded down, is the length or one less.
  const int guess = (std::bit_width(n | 1) * 1233) >> 12;
  return guess + (n >= kPowersOfTen[guess]);
}

void writePair(char* out, unsigned n) { std::memcpy(out, kDigitPairs + 2 * n, 2); }

// n < 10^8 as eight digits, zeros first: all eight at once, one to a byte of a 64-bit word (the
// halves, then the quarters, then the digits, each split by a multiply and a shift).
void writeEight(char* out, std::uint32_t n) {
  std::uint64_t x = (n / 10000) | (std::uint64_t{n % 10000} << 32);
  std::uint64_t q = ((x * 10486) >> 20) & 0x0000007F0000007Full;  // each half / 100
  x = q | ((x - q * 100) << 16);
  q = ((x * 103) >> 10) & 0x000F000F000F000Full;  // each quarter / 10
  x = q | ((x - q * 10) << 8);
  x |= 0x3030303030303030ull;
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  std::memcpy(out, &x, 8);
}

// n < 10^9 as nine digits, zeros first.
void writeNine(char* out, std::uint64_t n) {
  const auto high = static_cast<std::uint32_t>(n / 100000000);
  out[0] = static_cast<char>('0' + high);
  writeEight(out + 1, static_cast<std::uint32_t>(n - std::uint64_t{high} * 100000000));
}

// n < 10^17 as seventeen digits, zeros first.
void writeSeventeen(char* out, std::uint64_t n) {
  const std::uint64_t high = n / 100000000;
  writeNine(out, high);
  writeEight(out + 9, static_cast<std::uint32_t>(n - high * 100000000));
}

// All of n's digits, ending at `end`.
void writeDigitsBefore(char* end, std::uint64_t n) {
  while (n >= 100) {
    end -= 2;
    writePair(end, static_cast<unsigned>(n % 100));
    n /= 100;
  }
  if (n >= 10)
    writePair(end - 2, static_cast<unsigned>(n));
  else
    end[-1] = static_cast<char>('0' + n);
}

// A whole number, exactly.
char* writeWhole(char* out, std::uint64_t n) {
  const int length = decimalLength(n);
  writeDigitsBefore(out + length, n);
  return out + length;
}

// A whole double of 2^64 or more, exactly: to_chars writes the value itself, not the shortest
// digits padded with zeros (1180591620717411303424, not 1180591620717411300000).
char* writeWideWhole(char* out, double magnitude) {
  __extension__ using Wide = unsigned __int128;
  constexpr std::uint64_t kTenToNineteen = 10000000000000000000ull;
  const auto n = static_cast<Wide>(magnitude);
  out = writeWhole(out, static_cast<std::uint64_t>(n / kTenToNineteen));
  std::memset(out, '0', 19);
  writeDigitsBefore(out + 19, static_cast<std::uint64_t>(n % kTenToNineteen));
  return out + 19;
}

// The layout of the shortest digits `significand` (no trailing zeros) times 10^exponent, the
// value being `magnitude`, as to_chars chooses it.
template <typename Float>
char* layOut(char* out, std::uint64_t significand, int exponent, Float magnitude) {
  // The digits at the end of a block of their type's most, with room to copy 16 from anywhere.
  constexpr int kMost = sizeof(Float) == 4 ? 9 : 17;
  char block[kMost + 16];
  if constexpr (kMost == 9)
    writeNine(block, significand);
  else
    writeSeventeen(block, significand);
  const int length = decimalLength(significand);
  const char* digits = block + kMost - length;

  // Fixed where it is no longer than scientific: with one digit from 0.001 to 10000 (1e-03 and
  // 1e+04 are as long), with more from 0.000ddd to ddd00000.
  const bool fixed = exponent >= 0 ? exponent <= (length == 1 ? 4 : 5)
                                   : exponent >= (length == 1 ? -3 : -(length + 3));
  if (!fixed) {
    out[0] = digits[0];
    char* p = out + 1;
    if (length > 1) {
      p[0] = '.';
      std::memcpy(p + 1, digits + 1, 16);
      p += length;
    }
    int power = exponent + length - 1;
    p[0] = 'e';
    p[1] = power < 0 ? '-' : '+';
    if (power < 0) power = -power;
    p += 2;
    if (power >= 100) {
      *p++ = static_cast<char>('0' + power / 100);
      power %= 100;
    }
    writePair(p, static_cast<unsigned>(power));
    return p + 2;
  }
  if (exponent >= 0) {
    // A whole number (no value with a fraction has whole shortest digits), written exactly.
    if (sizeof(Float) == 4 || magnitude < 18446744073709551616.0)
      return writeWhole(out, static_cast<std::uint64_t>(magnitude));
    return writeWideWhole(out, static_cast<double>(magnitude));
  }
  const int whole = length + exponent;  // digits before the point
  if (whole <= 0) {
    std::memcpy(out, "0.000", 5);  // "0." and the zeros after it, three at most
    char* start = out + 2 - whole;
    std::memcpy(start, digits, 16);
    if constexpr (kMost > 16) start[16] = digits[16];
    return start + length;
  }
  std::memcpy(out, digits, 16);  // at most 16 whole digits, as one at least follows the point
  out[whole] = '.';
  std::memcpy(out + whole + 1, digits + whole, 16);
  return out + length + 1;
}

template <typename Float, typename Bits>
char* writeAny(char* out, Float value) {
  constexpr int kSignificandBits = sizeof(Float) == 4 ? 23 : 52;
  constexpr Bits kExponentMask =
      (Bits{1} << (sizeof(Float) * 8 - 1)) - (Bits{1} << kSignificandBits);
  const Bits bits = std::bit_cast<Bits>(value);
  if (bits >> (sizeof(Float) * 8 - 1)) *out++ = '-';
  const Bits magnitudeBits = bits & ~(Bits{1} << (sizeof(Float) * 8 - 1));
  if ((magnitudeBits & kExponentMask) == kExponentMask) {
    const bool nan = magnitudeBits != kExponentMask;
    std::memcpy(out, nan ? "nan" : "inf", 3);
    return out + 3;
  }
  if (magnitudeBits == 0) {
    *out = '0';
    return out + 1;
  }
  const Float magnitude = std::bit_cast<Float>(magnitudeBits);
  const auto decimal = fmt::detail::dragonbox::to_decimal(magnitude);
  return layOut(out, decimal.significand, decimal.exponent, magnitude);
}

}  // namespace

char* writeShortest(char* first, double value) {
  return writeAny<double, std::uint64_t>(first, value);
}

char* writeShortest(char* first, float value) {
  return writeAny<float, std::uint32_t>(first, value);
}

}  // namespace cli
