// A strict little JSON reader for the tests: the commands' output is parsed back into values
// whose kinds and members the tests inspect. Anything that is not JSON fails the parse.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli::testing {

// Turns JSON text into a tree of values and offers lookups over it. A parse starts at parseJson,
// which runs one JsonReader over the text; readValue picks a branch from the next character, and
// objects and arrays call it again for their contents. The read methods share one cursor, at_,
// which moves forward only, and a false from any of them ends the whole parse. Results are
// appended to the strings and vectors of the target value without clearing them, so pass a fresh
// value, and do not rely on its contents after a failure.
struct JsonValue {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  double number = 0.0;
  std::string text;  // the number's own characters for a number
  // A vector of the type still being defined is allowed here because std::vector accepts an
  // incomplete element type.
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;  // in their order

  // Compares each field, so member order matters, and so does the spelling of a number: 1 and 1.0
  // differ in text although number is equal.
  bool operator==(const JsonValue&) const = default;
  bool isNull() const { return kind == Kind::null; }
  bool isNumber() const { return kind == Kind::number; }
  bool isString() const { return kind == Kind::string; }
  bool isArray() const { return kind == Kind::array; }
  bool isObject() const { return kind == Kind::object; }
  bool isBoolean() const { return kind == Kind::boolean; }
  // The member of that name; a null value when there is none.
  const JsonValue& operator[](std::string_view name) const {
    // Static, so the returned reference outlives the call and lookups can be chained: v["a"]["b"]
    // gives a null value when "a" is absent. Use has() to tell an absent member from one that is
    // null.
    static const JsonValue missing;
    // With duplicate names the first one wins, while names() lists them all.
    for (const auto& [key, value] : members)
      if (key == name) return value;
    return missing;
  }
  bool has(std::string_view name) const {
    for (const auto& member : members)
      if (member.first == name) return true;
    return false;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> list;
    for (const auto& member : members) list.push_back(member.first);
    return list;
  }
};

// Holds a view, not a copy, so the text must outlive the reader. The cursor is never reset, which
// makes a reader good for one read() only.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // The one value of the text (white space around it allowed); false when it is not JSON.
  bool read(JsonValue* value) {
    skipSpace();
    if (!readValue(value, 0)) return false;
    skipSpace();
    // Anything left after the value fails the parse, so "1 2" is refused.
    return at_ == text_.size();
  }

 private:
  void skipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool literal(std::string_view word) {
    // A mismatch leaves the cursor where it was, which lets readValue try one word after another.
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool readValue(JsonValue* value, int depth) {
    // The outermost value has depth 0, so 65 nested arrays still parse and a 66th is refused. The
    // limit bounds the recursion.
    if (depth > 64 || at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return readObject(value, depth);
    if (c == '[') return readArray(value, depth);
    if (c == '"') {
      value->kind = JsonValue::Kind::string;
      return readString(&value->text);
    }
    if (literal("null")) {
      value->kind = JsonValue::Kind::null;
      return true;
    }
    for (const bool truth : {true, false}) {
      if (literal(truth ? "true" : "false")) {
        value->kind = JsonValue::Kind::boolean;
        value->boolean = truth;
        return true;
      }
    }
    // Whatever matched no other branch must be a number; a stray word or a ']' after a comma fails
    // there for want of digits.
    return readNumber(value);
  }
  bool readObject(JsonValue* value, int depth) {
    value->kind = JsonValue::Kind::object;
    ++at_;
    skipSpace();
    // The closing brace is accepted without a member only here. After a comma the loop demands a
    // quoted key, so {"a":1,} fails.
    if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
    for (;;) {
      skipSpace();
      std::string key;
      if (at_ >= text_.size() || text_[at_] != '"' || !readString(&key)) return false;
      skipSpace();
      // The bounds test comes first, so the character is read and stepped over only when there is
      // one.
      if (at_ >= text_.size() || text_[at_++] != ':') return false;
      skipSpace();
      JsonValue member;
      if (!readValue(&member, depth + 1)) return false;
      value->members.emplace_back(std::move(key), std::move(member));
      skipSpace();
      if (at_ >= text_.size()) return false;
      if (text_[at_] == '}') return ++at_, true;
      if (text_[at_++] != ',') return false;
    }
  }
  bool readArray(JsonValue* value, int depth) {
    value->kind = JsonValue::Kind::array;
    ++at_;
    skipSpace();
    if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
    for (;;) {
      skipSpace();
      JsonValue item;
      if (!readValue(&item, depth + 1)) return false;
      value->items.push_back(std::move(item));
      skipSpace();
      if (at_ >= text_.size()) return false;
      if (text_[at_] == ']') return ++at_, true;
      if (text_[at_++] != ',') return false;
    }
  }
  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Outside 0 to 15, so the caller can tell a bad character from a digit.
    return -1;
  }
  // Takes codes up to 0xFFFF, the most four hex digits can give, so three bytes are enough. For
  // 0xE9 the two-byte branch gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
  static void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  bool readString(std::string* out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // Without the cast, bytes of 0x80 and above would be negative where char is signed, and
      // UTF-8 text would be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        *out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      switch (text_[at_++]) {
        case '"':
          *out += '"';
          break;
        case '\\':
          *out += '\\';
          break;
        case '/':
          *out += '/';
          break;
        case 'b':
          *out += '\b';
          break;
        case 'f':
          *out += '\f';
          break;
        case 'n':
          *out += '\n';
          break;
        case 'r':
          *out += '\r';
          break;
        case 't':
          *out += '\t';
          break;
        case 'u': {
          // Checked once for all four digits, so the loop can index without its own test.
          if (at_ + 4 > text_.size()) return false;
          unsigned code = 0;
          for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(text_[at_++]);
            if (digit < 0) return false;
            // For 00e9 the steps are 0, 0, 14, then 14 * 16 + 9 = 233.
            code = code * 16 + static_cast<unsigned>(digit);
          }
          appendUtf8(*out, code);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }
  // The grammar of JSON numbers: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  bool readNumber(JsonValue* value) {
    const std::size_t start = at_;
    const auto digits = [&] {
      const std::size_t first = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > first;
    };
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    if (at_ < text_.size() && text_[at_] == '0') {
      // A leading zero stands alone: for 01 the number ends after the 0, and the caller then fails
      // on the 1.
      ++at_;
    } else if (!digits()) {
      return false;
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digits()) return false;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return false;
    }
    value->kind = JsonValue::Kind::number;
    value->text = std::string(text_.substr(start, at_ - start));
    // strtod needs a terminated string, hence the copy in text rather than the view. It also takes
    // forms such as hex and "inf", which the checks above have already kept out.
    value->number = std::strtod(value->text.c_str(), nullptr);
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

inline bool parseJson(std::string_view text, JsonValue* value) {
  return JsonReader(text).read(value);
}

}  // namespace cli::testing
