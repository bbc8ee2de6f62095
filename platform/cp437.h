// Code page 437, the PC character set of every text the program shows, and UTF-8, the form its
// characters take outside the program: the one place where the two meet, used by the displays
// (terminal and window), the screen dumps, the exports and the font generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character of a code page 437 byte; 0x00 shows as a blank.
char32_t cp437ToUnicode(std::uint8_t code);
// The code page 437 byte that shows as `c` (a blank is 0x20), or -1 when the code page has no
// such character. The inverse of cp437ToUnicode.
int unicodeToCp437(char32_t c);
// The code of a typed character, or -1: unicodeToCp437 for the printable codes only (0x20-0x7E,
// 0x80-0xFF). The pictures of the control codes (a smiling face is 0x01) are not typed, since
// those codes come from the keyboard as Ctrl+letter, Backspace, Tab or Enter.
int typedCp437(char32_t c);

// Appends the UTF-8 form of a code page 437 byte.
void appendUtf8(std::string& out, std::uint8_t code);
// A code page 437 text as UTF-8.
std::string cp437ToUtf8(std::string_view text);
// UTF-8 encoding of one Unicode character.
void appendUtf8Codepoint(std::string& out, char32_t codepoint);

// The replacement character that stands for bytes that are not UTF-8.
inline constexpr char32_t kNotUtf8 = U'\uFFFD';

// The character at the start of some bytes.
struct Utf8Character {
  char32_t character = kNotUtf8;
  std::size_t length = 0;  // bytes taken; 0 when there are none, or only a character's beginning
  bool valid = false;      // a whole character, not kNotUtf8 standing for broken bytes
};
// Decodes the character at the start of `bytes`. Bytes that cannot begin or continue a character
// (a stray continuation byte, an overlong form, a surrogate, a value beyond U+10FFFF, a sequence
// cut by another character) are not valid: they take the bytes up to where the sequence broke,
// at least one. When `bytes` holds only the beginning of a character, whose rest may still come,
// the length is 0.
Utf8Character decodeUtf8(std::string_view bytes);

}  // namespace platform
