// Code page 437, the PC character set of every text the program shows, and its Unicode
// equivalents, used only where characters leave the program (displays, dumps, exports).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character of a code page 437 byte; 0x00 shows as a blank.
char32_t cp437ToUnicode(std::uint8_t code);
// Appends the UTF-8 form of a code page 437 byte.
void appendUtf8(std::string& out, std::uint8_t code);
// A code page 437 text as UTF-8.
std::string cp437ToUtf8(std::string_view text);
// UTF-8 encoding of one Unicode character.
void appendUtf8Codepoint(std::string& out, char32_t codepoint);

}  // namespace platform
