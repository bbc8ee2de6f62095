/*
 * Splits the settings text into whole lines and fills two tables indexed by key, one with the
 * values and one with the lines that count. parseSettings goes over the lines twice, because an
 * earlier line can be reported as overridden only once the last one for its key is known. setValue
 * edits or appends a single line and must keep both tables in step with `lines`; serializeSettings
 * joins the lines and does not look at the tables. Parsing and editing both split lines with
 * partsOf, so they agree on where a value lies.
 */
#include "settings/settings_text.h"

#include "platform/printable.h"

namespace settings {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A line without its line end.
std::string_view content(std::string_view line) {
  // The '\n' has to go first, or the '\r' before it would not be at the end.
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::size_t skipBlanks(std::string_view text, std::size_t from) {
  while (from < text.size() && isBlank(text[from])) ++from;
  return from;
}

// The end never falls below `from`, so a text of nothing but blanks gives an empty part.
std::size_t endOfText(std::string_view text, std::size_t from) {
  std::size_t end = text.size();
  while (end > from && isBlank(text[end - 1])) --end;
  return end;
}

// Where a line's parts lie; `equals` is npos for a line without '='.
struct LineParts {
  bool ignored = false;  // blank or a comment
  std::size_t equals = std::string_view::npos;
  // A view into the line given to partsOf, valid only while that line is unchanged.
  std::string_view key;
  std::size_t valueBegin = 0, valueEnd = 0;
};

// For "tides = noaa" the key is "tides", equals is 6, valueBegin 8 and valueEnd 12. With nothing
// after the '=' but blanks, valueBegin and valueEnd both lie at the end of the line.
LineParts partsOf(std::string_view line) {
  LineParts parts;
  const std::size_t first = skipBlanks(line, 0);
  if (first == line.size() || line[first] == '#') {
    parts.ignored = true;
    return parts;
  }
  // The first '=' divides the line; a later one belongs to the value.
  parts.equals = line.find('=');
  if (parts.equals == std::string_view::npos) return parts;
  // '=' is no blank, so the key's first character lies at or before it.
  parts.key = line.substr(first, endOfText(line.substr(0, parts.equals), first) - first);
  parts.valueBegin = skipBlanks(line, parts.equals + 1);
  parts.valueEnd = endOfText(line, parts.valueBegin);
  return parts;
}

// Relies on the enumerators of Key counting up from 0 without gaps, below kKeyCount.
std::size_t indexOf(Key key) { return static_cast<std::size_t>(key); }

std::string note(std::string_view shownName, std::size_t index, std::string_view line,
                 const std::string& reason) {
  return platform::printable(shownName) + ", line " + std::to_string(index + 1) + " ignored: '" +
         platform::printable(line) + "' (" + reason + ")";
}

// The line end that new lines get: the file's own, LF for a file that has none.
std::string_view lineEnd(const SettingsText& text) {
  for (const std::string& line : text.lines) {
    // Tested before "\n", which a CR LF line ends with as well. In a file with mixed line ends the
    // first line decides.
    if (line.ends_with("\r\n")) return "\r\n";
    if (line.ends_with("\n")) return "\n";
  }
  return "\n";
}

}  // namespace

ParsedSettings parseSettings(std::string_view input, std::string_view shownName) {
  ParsedSettings parsed;
  SettingsText& text = parsed.text;
  if (input.starts_with(kByteOrderMark)) {
    // Taken off before splitting, since the mark would otherwise become part of the first line's
    // key or hide a '#' there.
    text.byteOrderMark = true;
    input.remove_prefix(kByteOrderMark.size());
  }
  while (!input.empty()) {
    const std::size_t newline = input.find('\n');
    // The newline stays with its line, so that joining the lines gives the input back.
    const std::size_t length = newline == std::string_view::npos ? input.size() : newline + 1;
    text.lines.emplace_back(input.substr(0, length));
    input.remove_prefix(length);
  }

  // The line that counts for each key is its last one.
  std::vector<std::optional<Key>> keyOfLine(text.lines.size());
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    const LineParts parts = partsOf(content(text.lines[i]));
    if (parts.ignored || parts.equals == std::string_view::npos) continue;
    keyOfLine[i] = keyNamed(parts.key);
    if (keyOfLine[i]) text.lineOf[indexOf(*keyOfLine[i])] = i;
  }

  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    const std::string_view line = content(text.lines[i]);
    const LineParts parts = partsOf(line);
    if (parts.ignored) continue;
    if (parts.equals == std::string_view::npos) {
      parsed.notes.push_back(note(shownName, i, line, "no '='"));
      continue;
    }
    if (parts.key.empty()) {
      parsed.notes.push_back(note(shownName, i, line, "no name before '='"));
      continue;
    }
    if (!keyOfLine[i]) continue;  // a key this version does not know, kept as it is
    const Key key = *keyOfLine[i];
    // Holds an index here, as the first pass recorded one for each key it recognised.
    const std::size_t counting = *text.lineOf[indexOf(key)];
    if (counting != i) {
      parsed.notes.push_back(note(
          shownName, i, line,
          std::string(keyName(key)) + " is set again on line " + std::to_string(counting + 1)));
      continue;
    }
    const std::string_view value = line.substr(parts.valueBegin, parts.valueEnd - parts.valueBegin);
    text.values[indexOf(key)] = normalisedValue(key, value);
    if (!text.values[indexOf(key)])
      parsed.notes.push_back(
          note(shownName, i, line, std::string(keyName(key)) + " takes " + acceptedValues(key)));
  }
  return parsed;
}

std::string serializeSettings(const SettingsText& text) {
  std::string result;
  if (text.byteOrderMark) result += kByteOrderMark;
  for (const std::string& line : text.lines) result += line;
  return result;
}

const std::optional<std::string>& fileValue(const SettingsText& text, Key key) {
  return text.values[indexOf(key)];
}

std::string setValue(SettingsText& text, std::string_view name, std::string_view value) {
  // Name and value are both checked before the first change, so an error leaves `text` as it was.
  const std::optional<Key> key = keyNamed(name);
  if (!key) return unknownKeyMessage(name);
  std::optional<std::string> normalised = normalisedValue(*key, value);
  if (!normalised) return badValueMessage(keyName(*key), *key, value);

  std::optional<std::size_t>& index = text.lineOf[indexOf(*key)];
  if (index) {
    std::string& line = text.lines[*index];
    const LineParts parts = partsOf(content(line));
    // "tides =" becomes "tides = noaa", not "tides =noaa".
    const std::string replacement =
        (parts.valueBegin == parts.equals + 1 && parts.valueBegin == parts.valueEnd ? " " : "") +
        *normalised;
    // The offsets were measured without the line end but fit the full line, as both begin at the
    // same character. "TIDES=classic" with CR LF, set to noaa, has 6 to 13 replaced and becomes
    // "TIDES=noaa" with its CR LF.
    line.replace(parts.valueBegin, parts.valueEnd - parts.valueBegin, replacement);
  } else {
    const std::string_view end = lineEnd(text);
    // Without this the new setting would run on from an unfinished last line.
    if (!text.lines.empty() && !text.lines.back().ends_with('\n')) text.lines.back() += end;
    text.lines.push_back(std::string(keyName(*key)) + " = " + *normalised + std::string(end));
    // `index` refers into lineOf, so the next setValue for this key edits the new line instead of
    // appending another.
    index = text.lines.size() - 1;
  }
  text.values[indexOf(*key)] = std::move(normalised);
  return {};
}

}  // namespace settings
