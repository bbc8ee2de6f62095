// A small JSON writer for the commands' machine-readable output: objects, arrays, strings
// (UTF-8, escaped), numbers in their shortest round-trip form, booleans and null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class JsonWriter {
 public:
  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // The name of the next member of the object being written.
  void key(std::string_view name);

  void string(std::string_view utf8);
  void number(double value);
  void number(float value);  // shortest form that reads back as the same float
  void number(std::int64_t value);
  void number(int value) { number(static_cast<std::int64_t>(value)); }
  void boolean(bool value);
  void null();

  // One member of the object being written: its name, then its value.
  void member(std::string_view name, std::string_view utf8) {
    key(name);
    string(utf8);
  }
  void member(std::string_view name, const char* utf8) { member(name, std::string_view(utf8)); }
  void member(std::string_view name, double value) {
    key(name);
    number(value);
  }
  void member(std::string_view name, float value) {
    key(name);
    number(value);
  }
  void member(std::string_view name, std::int64_t value) {
    key(name);
    number(value);
  }
  void member(std::string_view name, int value) { member(name, static_cast<std::int64_t>(value)); }
  void member(std::string_view name, bool value) {
    key(name);
    boolean(value);
  }
  void member(std::string_view name, std::nullptr_t) {
    key(name);
    null();
  }

  // The text so far; complete once every object and array is ended.
  const std::string& text() const { return out_; }
  // False once a NaN or an infinity was given: JSON has no such numbers, so it was written as
  // null, and the output does not say what was computed.
  bool allFinite() const { return allFinite_; }

 private:
  void beforeValue();
  std::string out_;
  std::vector<bool> first_;  // per open object or array: no element written yet
  bool afterKey_ = false;
  bool allFinite_ = true;
};

// The text as a JSON string literal, quotes included.
std::string jsonQuoted(std::string_view utf8);

}  // namespace cli
