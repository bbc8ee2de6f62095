#include "platform/printable.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp437.h"

namespace platform {

namespace {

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
    // A byte that is not part of valid UTF-8 (a character cut short at the end included) is
    // shown by itself.
    const Utf8Character c = decodeUtf8(rest);
    const std::size_t length = c.valid ? c.length : 0;
    const std::string piece = length == 0 ? hexEscape("\\x%02x", static_cast<std::uint8_t>(rest[0]))
                                          : shownCharacter(c.character, rest.substr(0, length));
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
