/*
 * Builds JSON text by appending to one string. Commas and colons follow from two pieces of state:
 * a stack with one flag per open object or array, and a flag set between a key and its value.
 * Values, keys and opening brackets go through beforeValue, which reads and updates both. Callers
 * must pair begins with ends and give keys only inside objects, since the nesting is not checked.
 */
#include "cli/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace cli {

namespace {

template <typename T>
void appendShortest(std::string& out, T value) {
  char buffer[64];
  // Keeping T as float matters: 0.1f gives 0.1, while widened to double it would give
  // 0.10000000149011612. The result has no terminating zero, so it is appended by its end pointer.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace

std::string jsonQuoted(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from counting as
        // control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

void JsonWriter::beforeValue() {
  // The key has already written the comma, so its value must not add another.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

void JsonWriter::beginObject() {
  beforeValue();
  out_ += '{';
  first_.push_back(true);
}

void JsonWriter::endObject() {
  out_ += '}';
  first_.pop_back();
}

void JsonWriter::beginArray() {
  beforeValue();
  out_ += '[';
  first_.push_back(true);
}

void JsonWriter::endArray() {
  out_ += ']';
  first_.pop_back();
}

void JsonWriter::key(std::string_view name) {
  beforeValue();
  out_ += jsonQuoted(name);
  out_ += ':';
  afterKey_ = true;
}

void JsonWriter::string(std::string_view utf8) {
  beforeValue();
  out_ += jsonQuoted(utf8);
}

void JsonWriter::number(double value) {
  // null() calls beforeValue itself, so this branch returns before the call below.
  if (!std::isfinite(value)) {
    allFinite_ = false;
    null();
    return;
  }
  beforeValue();
  appendShortest(out_, value);
}

void JsonWriter::number(float value) {
  if (!std::isfinite(value)) {
    allFinite_ = false;
    null();
    return;
  }
  beforeValue();
  appendShortest(out_, value);
}

void JsonWriter::number(std::int64_t value) {
  beforeValue();
  appendShortest(out_, value);
}

void JsonWriter::boolean(bool value) {
  beforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::null() {
  beforeValue();
  out_ += "null";
}

}  // namespace cli
