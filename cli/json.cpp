/*
 * Appends JSON text to one growing buffer: a call reserves the longest form its value can take,
 * writes through a raw pointer and then records where the text really ended. Values and names
 * first pass through beforeValue(), which writes the comma that comma_ says is due; closing
 * brackets skip it. Nesting is held only as a depth count, so the caller must give each name
 * before its value and end what it begins, innermost first.
 */
#include "cli/json.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>

namespace cli {

namespace {

// The letter of the escape JSON has for each byte below 0x20 and for '"' and '\\', or 0 where the
// byte stands as it is (UTF-8 passes unchanged); 'u' stands for \u00XX.
struct EscapeTable {
  char letter[256];
};

constexpr EscapeTable escapeTable() {
  EscapeTable table{};
  for (int c = 0; c < 0x20; ++c) table.letter[c] = 'u';
  const char named[][2] = {{'"', '"'},  {'\\', '\\'}, {'\n', 'n'}, {'\r', 'r'},
                           {'\t', 't'}, {'\b', 'b'},  {'\f', 'f'}};
  // Runs after the loop, so that the short forms such as \n replace the 'u' set there.
  for (const auto& [c, letter] : named) table.letter[static_cast<int>(c)] = letter;
  return table;
}

constexpr EscapeTable kEscapes = escapeTable();

// The cast keeps UTF-8 bytes from 0x80 up from becoming negative indexes where char is signed.
char escapeOf(char c) { return kEscapes.letter[static_cast<unsigned char>(c)]; }

// The at most 6 characters that stand for `c` in a JSON string.
char* writeEscaped(char* out, char c) {
  const char escape = escapeOf(c);
  if (escape == 0) {
    *out = c;
    return out + 1;
  }
  out[0] = '\\';
  out[1] = escape;
  if (escape != 'u') return out + 2;
  const auto byte = static_cast<unsigned char>(c);
  std::memcpy(out + 2, "00", 2);
  out[4] = "0123456789abcdef"[byte >> 4];
  out[5] = "0123456789abcdef"[byte & 15];
  return out + 6;
}

}  // namespace

void JsonWriter::grow(std::size_t count) {
  // At least doubling keeps the number of reallocations low: with 4090 of 4096 characters used,
  // asking for 20 more gives 8192, not 4110.
  const std::size_t capacity = std::max({size_ + count, 2 * capacity_, std::size_t{4096}});
  char* grown = static_cast<char*>(std::realloc(buffer_.get(), capacity));
  if (grown == nullptr) throw std::bad_alloc();
  // After a successful realloc the old pointer is no longer valid, so it is let go without being
  // freed. A failed one has thrown before this, with the old block still owned.
  static_cast<void>(buffer_.release());
  buffer_.reset(grown);
  capacity_ = capacity;
}

void JsonWriter::quoted(std::string_view utf8, bool colon) {
  char* start = beforeValue(utf8.size() + 3);
  char* p = start;
  *p++ = '"';
  for (const char c : utf8) {
    if (escapeOf(c)) return escapedQuoted(start, utf8, colon);
    *p++ = c;
  }
  *p++ = '"';
  if (colon) {
    *p++ = ':';
    // beforeValue() has just set comma_ for the next member; left so, it would put a comma between
    // the colon and the value.
    comma_ = false;  // the value follows the colon
  }
  endAt(p);
}

void JsonWriter::escapedQuoted(char* start, std::string_view utf8, bool colon) {
  // This must come before room(), which may move the buffer and leave `start` dangling.
  endAt(start);  // the comma, if one was due
  char* p = room(6 * utf8.size() + 3);
  *p++ = '"';
  for (const char c : utf8) p = writeEscaped(p, c);
  *p++ = '"';
  if (colon) {
    *p++ = ':';
    comma_ = false;
  }
  endAt(p);
}

void JsonWriter::open(char bracket) {
  char* p = beforeValue(1);
  *p++ = bracket;
  endAt(p);
  ++depth_;
  comma_ = false;
}

void JsonWriter::close(char bracket) {
  char* p = room(1);
  *p++ = bracket;
  endAt(p);
  --depth_;
  // The closed object or array was itself an element of the one around it; at depth 0 nothing
  // encloses it.
  comma_ = depth_ != 0;
}

void JsonWriter::beginObject() { open('{'); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray() { open('['); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::notFinite() {
  allFinite_ = false;
  null();
}

void JsonWriter::number(std::int64_t value) {
  constexpr std::size_t kLongest = 20;  // -9223372036854775808
  char* p = beforeValue(kLongest);
  endAt(std::to_chars(p, p + kLongest, value).ptr);
}

void JsonWriter::boolean(bool value) {
  char* p = beforeValue(5);
  // For "true" the fifth byte copied is the terminating zero, which endAt() leaves outside the
  // text.
  std::memcpy(p, value ? "true" : "false", 5);
  endAt(p + (value ? 4 : 5));
}

void JsonWriter::null() {
  char* p = beforeValue(4);
  std::memcpy(p, "null", 4);
  endAt(p + 4);
}

}  // namespace cli
