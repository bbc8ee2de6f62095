/*
 * Turns setting names and values into one canonical spelling and supplies the texts that explain a
 * refusal. keyNamed maps a name to a Key; normalisedValue trims the value and hands it to that
 * key's rule, which returns the spelling to use or nullopt. Nothing here keeps state. The switches
 * over Key have no default label, so a new key needs a case in each, and the accepted words are
 * spelled out again by hand in the messages.
 */
#include "settings/keys.h"

#include <algorithm>

#include "calendar/calendar.h"
#include "platform/printable.h"
#include "platform/printer_port.h"

namespace settings {

namespace {

constexpr std::string_view kQueuePrefix = "queue:";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's text, not a copy, and is empty when the text is all
// blanks.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// ASCII only: a letter outside it is no part of any value and stays as it is.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

// Returns the listed spelling rather than the caller's, so "PDF-File" comes back as "pdf-file".
std::optional<std::string> oneOf(std::string_view value, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (sameWord(value, word)) return std::string(word);
  return std::nullopt;
}

std::optional<std::string> yearValue(std::string_view value) {
  // Exactly four digits, so the sum below is at most 9999 and cannot overflow; a sign or a fifth
  // digit is refused.
  if (value.size() != 4 ||
      !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int year = 0;
  for (char c : value) year = year * 10 + (c - '0');
  if (year < calendar::kFirstYear || year > calendar::kLastYear) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> printoutValue(std::string_view value) {
  if (auto word = oneOf(value, {"classic", "pdf-file"})) return word;
  // The size test also refuses a bare "queue:", which names no queue.
  if (value.size() <= kQueuePrefix.size() ||
      !sameWord(value.substr(0, kQueuePrefix.size()), kQueuePrefix))
    return std::nullopt;
  const std::string_view queue = value.substr(kQueuePrefix.size());
  // The word "default" is folded to lower case, while a queue name keeps its own: "QUEUE:Office"
  // becomes "queue:Office".
  if (sameWord(queue, "default")) return std::string(kQueuePrefix) + "default";
  // Checked as the printer ports' lp:QUEUE names are, so that either reaches lp the same way.
  if (!platform::printer::validQueueName(queue)) return std::nullopt;
  return std::string(kQueuePrefix) + std::string(queue);
}

}  // namespace

std::string_view keyName(Key key) {
  switch (key) {
    case Key::tides:
      return "tides";
    case Key::year:
      return "year";
    case Key::calendar:
      return "calendar";
    case Key::printout:
      return "printout";
  }
  return {};
}

// Ignores case but does not trim, so a name with blanks around it matches no key.
std::optional<Key> keyNamed(std::string_view name) {
  for (Key key : kKeys)
    if (sameWord(name, keyName(key))) return key;
  return std::nullopt;
}

std::string unknownKeyMessage(std::string_view name) {
  return "unknown setting '" + platform::printable(name) +
         "'; choose tides, year, calendar or printout";
}

// Empty for a key that has no environment variable.
std::string_view environmentVariable(Key key) {
  switch (key) {
    case Key::tides:
      return "BITELINE_TIDES";
    case Key::calendar:
      return "BITELINE_CALENDAR";
    case Key::year:
    case Key::printout:
      break;
  }
  return {};
}

// The year has no fixed default, so callers must be ready for nullopt.
std::optional<std::string_view> defaultValue(Key key) {
  switch (key) {
    case Key::tides:
    case Key::printout:
      return "classic";
    case Key::calendar:
      return "ratings";
    case Key::year:
      break;
  }
  return std::nullopt;
}

std::optional<std::string> normalisedValue(Key key, std::string_view value) {
  // Trimmed first because the rules compare lengths: " 2000 " reaches yearValue as four
  // characters, not six.
  value = trimmed(value);
  switch (key) {
    case Key::tides:
      return oneOf(value, {"classic", "noaa"});
    case Key::year:
      return yearValue(value);
    case Key::calendar:
      return oneOf(value, {"ratings", "plain"});
    case Key::printout:
      return printoutValue(value);
  }
  return std::nullopt;
}

std::string acceptedValues(Key key) {
  switch (key) {
    case Key::tides:
      return "classic or noaa";
    case Key::year:
      return "a year " + std::to_string(calendar::kFirstYear) + " to " +
             std::to_string(calendar::kLastYear);
    case Key::calendar:
      return "ratings or plain";
    case Key::printout:
      return "classic, pdf-file, queue:default or queue:NAME (NAME: letters, digits, '-', '_' "
             "and '.', 127 at most)";
  }
  return {};
}

std::string badValueMessage(std::string_view setting, Key key, std::string_view value) {
  return std::string(setting) + " takes " + acceptedValues(key) + ", not '" +
         platform::printable(value) + "'";
}

}  // namespace settings
