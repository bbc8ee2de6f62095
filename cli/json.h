// A small JSON writer for the commands' machine-readable output: objects, arrays, strings
// (UTF-8, escaped), numbers in their shortest round-trip form, booleans and null.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "cli/shortest_number.h"

namespace cli {

// One writer writes one text in place, in a buffer of its own: it is neither copied nor moved.
class JsonWriter {
 public:
  JsonWriter() = default;
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // The name of the next member of the object being written.
  void key(std::string_view name) { quoted(name, true); }

  void string(std::string_view utf8) { quoted(utf8, false); }
  // The shortest form that reads back as the same double, or float (std::to_chars' text).
  void number(double value) {
    if (!std::isfinite(value)) return notFinite();
    endAt(writeShortest(beforeValue(kShortestRoom), value));
  }
  void number(float value) {
    if (!std::isfinite(value)) return notFinite();
    endAt(writeShortest(beforeValue(kShortestRoom), value));
  }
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

  // The text so far; complete once every object and array is ended. It lives in the writer: a
  // value written after, or the writer's end, leaves it dangling.
  std::string_view text() const { return {buffer_.get(), size_}; }
  // False once a NaN or an infinity was given: JSON has no such numbers, so it was written as
  // null, and the output does not say what was computed.
  bool allFinite() const { return allFinite_; }

 private:
  // Room for `count` more characters at the end of the text, where it returns.
  char* room(std::size_t count) {
    if (capacity_ - size_ < count) grow(count);
    return buffer_.get() + size_;
  }
  void grow(std::size_t count);
  // The comma before a value, or before a key, where one is due; then room for `count` more.
  char* beforeValue(std::size_t count) {
    char* p = room(count + 1);
    if (comma_) *p++ = ',';
    comma_ = depth_ != 0;
    return p;
  }
  void notFinite();
  void open(char bracket);
  void close(char bracket);
  // The text now ends at `end`, in the room last asked for.
  void endAt(const char* end) { size_ = static_cast<std::size_t>(end - buffer_.get()); }
  // A name or text in quotes, and the colon after a name.
  void quoted(std::string_view utf8, bool colon);
  // The same for the rare one with characters to escape, written again from `start`, where
  // quoted() began: apart, so that the common case stays a short loop.
  [[gnu::noinline]] void escapedQuoted(char* start, std::string_view utf8, bool colon);

  struct Free {
    void operator()(char* p) const { std::free(p); }
  };
  // The text is the buffer's first size_ characters; the rest is room, written over as it grows.
  // Malloc's, for realloc: with glibc a large text grows by remapping its pages, not by copying.
  std::unique_ptr<char[], Free> buffer_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  int depth_ = 0;       // objects and arrays open
  bool comma_ = false;  // an element of the innermost one was written: the next follows a comma
  bool allFinite_ = true;
};

}  // namespace cli
