#include "platform/printable.h"

#include <cstdint>
#include <cstdio>

namespace platform {

namespace {

// The length of the valid UTF-8 sequence at the start of `text` and its character; 0 when the
// first byte does not begin one (a stray continuation byte, an overlong form, a surrogate, a
// value beyond U+10FFFF or a sequence cut short).
std::size_t decodeUtf8(std::string_view text, char32_t* character) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  char32_t value = 0, lowest = 0;
  if (lead < 0x80) {
    *character = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = value << 6 | (byte(i) & 0x3F);
  }
  if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *character = value;
  return length;
}

std::string hexEscape(const char* pattern, unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

// The shown form of one character: itself, or its escape.
std::string shownCharacter(char32_t c, std::string_view bytes) {
  switch (c) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\\':
      return "\\\\";
    default:
      break;
  }
  if (c < 0x20 || c == 0x7F) return hexEscape("\\x%02x", static_cast<unsigned>(c));
  if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029)
    return hexEscape("\\u%04x", static_cast<unsigned>(c));
  return std::string(bytes);
}

}  // namespace

std::string printable(std::string_view value, std::size_t limit) {
  static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
  std::string shown;
  std::size_t characters = 0;  // in `shown`
  std::string_view rest = value;
  // The pieces that still fit when an ellipsis must follow: kept while the rest is unknown.
  std::size_t cutBytes = 0;
  bool cut = false;
  while (!rest.empty()) {
    char32_t c = 0;
    const std::size_t length = decodeUtf8(rest, &c);
    const std::string piece = length == 0 ? hexEscape("\\x%02x", static_cast<std::uint8_t>(rest[0]))
                                          : shownCharacter(c, rest.substr(0, length));
    rest.remove_prefix(length == 0 ? 1 : length);
    // An escape is as many characters as its ASCII bytes; a shown character is one.
    const std::size_t width = piece.size() > 1 && piece[0] == '\\' ? piece.size() : 1;
    if (characters + width + 1 <= limit) cutBytes = shown.size() + piece.size();
    if (characters + width > limit) {
      cut = true;
      break;
    }
    shown += piece;
    characters += width;
  }
  if (!cut) return shown;
  shown.resize(cutBytes);
  shown += kEllipsis;
  return shown;
}

}  // namespace platform
