// The text of the settings file: one `key = value` a line, kept line by line so that a rewrite
// changes only the line of the key that was set. Unknown keys, comments (`#` first), blank lines,
// the line ends (LF or CR LF) and a UTF-8 byte-order mark stay as they were. Keys are matched
// case-insensitively, as values are; blanks around the key and the value do not count, and a `#`
// after a value is part of it (no value of a key holds one, so such a line is broken).
//
// A broken line (no '=', nothing before it, a known key with a value it does not take, or a key
// that a later line sets again) gives no value and one note, and stays in the file. Of a key
// given on more lines the last counts, as with a line added at the end by hand; setting the key
// rewrites that line. Unknown keys give no note: they may be a later version's.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/keys.h"

namespace settings {

struct SettingsText {
  bool byteOrderMark = false;
  // The lines as they are in the file, each with its line end ("\n" or "\r\n"; the last line
  // may have none).
  std::vector<std::string> lines;
  // Of each key (in the order of kKeys): its value, when the line that counts has a valid one,
  // normalised; and that line's index in `lines`, whatever its value.
  std::array<std::optional<std::string>, kKeyCount> values;
  std::array<std::optional<std::size_t>, kKeyCount> lineOf;
};

struct ParsedSettings {
  SettingsText text;
  // One line each, for stderr: "NAME, line N ignored: 'LINE' (REASON)", name and line escaped.
  std::vector<std::string> notes;
};

// `shownName` names the file in the notes (the settings path).
ParsedSettings parseSettings(std::string_view text, std::string_view shownName);
// The text again: byte for byte what parseSettings read, with the changes setValue made.
std::string serializeSettings(const SettingsText& text);

// The file's valid value of the key.
const std::optional<std::string>& fileValue(const SettingsText& text, Key key);

// Sets the key named `name` (case-insensitively) to `value`: the value of the line that counts
// is replaced in place (the key's spelling, the blanks and the line end stay), or a line
// "key = value" is appended. The value is stored normalised. Empty, or the one-line reason
// nothing changed (an unknown key, a value the key does not take).
std::string setValue(SettingsText& text, std::string_view name, std::string_view value);

}  // namespace settings
