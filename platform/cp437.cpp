/*
 * Converts between code page 437 bytes, Unicode characters and UTF-8. Two tables and a few special
 * cases give the character of a byte, and the reverse lookup is built from that same function, so
 * a change to a table reaches both directions. Code page text becomes UTF-8 one byte at a time by
 * way of Unicode. Decoding stops at the Unicode character, and finding its code is a separate
 * call. The one piece of state kept between calls is the reverse table, filled at first use and
 * constant afterwards.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {
// 0x00-0x1F and 0x7F show their PC glyphs; 0x00 is a blank.
constexpr char32_t kLow[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Indexed by code - 0x80: 0xE1 is entry 0x61, U+00DF. No character may appear twice across the
// tables, or the reverse lookup would find just the lowest of its codes.
constexpr char32_t kHigh[128] = {
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }
}  // namespace

char32_t cp437ToUnicode(std::uint8_t code) {
  if (code < 0x20) return kLow[code];
  if (code == 0x7F) return U'\u2302';
  if (code < 0x80) return code;
  return kHigh[code - 0x80];
}

int unicodeToCp437(char32_t c) {
  // Printable ASCII maps to itself and needs no search.
  if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
  // Every other code by its character, sorted for a binary search; the blank of 0x00 is left
  // out, so that a blank is 0x20.
  using Entry = std::pair<char32_t, int>;
  // 31 + 129 = 160 entries. The count must match the filter in the loop below: a smaller one would
  // write past the array, a larger one would leave zero entries that match U+0000.
  constexpr std::size_t kOtherCodes = 0x1F + 0x81;  // 0x01-0x1F and 0x7F-0xFF
  static const std::array<Entry, kOtherCodes> table = [] {
    std::array<Entry, kOtherCodes> t{};
    std::size_t n = 0;
    for (int code = 0x01; code < 256; ++code)
      if (code < 0x20 || code >= 0x7F)
        t[n++] = {cp437ToUnicode(static_cast<std::uint8_t>(code)), code};
    // Pairs order by character first, which is the key the search uses.
    std::sort(t.begin(), t.end());
    return t;
  }();
  // Codes in the table start at 1, so a probe with code 0 sorts just before the entry of the same
  // character and the search lands on it. A real control character such as U+0007 has no entry and
  // gives -1.
  const auto found = std::lower_bound(table.begin(), table.end(), Entry{c, 0});
  return found != table.end() && found->first == c ? found->second : -1;
}

int typedCp437(char32_t c) {
  const int code = unicodeToCp437(c);
  // The -1 of a failed lookup is below 0x20 too, so the same test passes it on.
  return code >= 0x20 && code != 0x7F ? code : -1;
}

void appendUtf8Codepoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+2588 becomes E2 96 88: the top 4 bits, then two groups of 6.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void appendUtf8(std::string& out, std::uint8_t code) {
  appendUtf8Codepoint(out, cp437ToUnicode(code));
}

std::string cp437ToUtf8(std::string_view text) {
  std::string out;
  // A lower bound: characters beyond ASCII take two or three bytes, and the string grows for them.
  out.reserve(text.size());
  for (char c : text) appendUtf8(out, static_cast<std::uint8_t>(c));
  return out;
}

Utf8Character decodeUtf8(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Where plain char is signed, bytes from 0x80 up would be negative and fail the range tests.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  // The range of the second byte: narrower after the leads that could give an overlong form, a
  // surrogate (0xED) or a value beyond U+10FFFF (0xF4).
  unsigned char low = 0x80, high = 0xBF;
  // 0xC0 and 0xC1 are left out because they could only encode values below 0x80, which have a
  // one-byte form.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // One byte is taken, so a caller stepping by the length moves on.
    return {kNotUtf8, 1, false};
  }
  // Keeps the payload bits of the lead: 5, 4 or 3 for lengths 2, 3 and 4.
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    // Checked byte by byte, so that a break is reported before a shortage: E2 41 is invalid with
    // length 1, while E2 96 alone is unfinished with length 0.
    if (i >= bytes.size()) return {};
    const unsigned char b = byte(i);
    const bool fits = i == 1 ? b >= low && b <= high : continuation(b);
    // The offending byte is not taken, since it may start the next character: E2 96 41 takes two
    // bytes and leaves 41 to be decoded.
    if (!fits) return {kNotUtf8, i, false};
    value = value << 6 | (b & 0x3F);
  }
  return {value, length, true};
}

}  // namespace platform
