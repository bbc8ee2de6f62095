// The command line's words: options with or without a value, and the date of the prediction year.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "calendar/calendar.h"

namespace cli {

// What an option's value is, for the shell completions.
enum class ValueKind {
  none,
  text,
  place,
  date,
  month,
  year,
  count,
  file,
  printer,
  port,
  choice,
  position
};

struct OptionDefinition {
  const char* name;  // with its dashes, e.g. "--place"
  bool takesValue;
  ValueKind kind = ValueKind::none;  // what the value is, for completion
  const char* choices = nullptr;     // for ValueKind::choice: "tide|species|plain"
};

// The options given, by name; a flag's value is empty.
struct Options {
  std::map<std::string, std::string, std::less<>> given;
  bool has(std::string_view name) const { return given.find(name) != given.end(); }
  const std::string& value(std::string_view name) const { return given.find(name)->second; }
};

// Reads the words after the command: "--name value" or "--name=value" for an option with a
// value, "--name" for a flag. Unknown options, a missing value, an option given twice and words
// that are no option are refused with a message for the user.
bool parseOptions(std::span<char* const> words, std::span<const OptionDefinition> definitions,
                  Options* out, std::string* error);

// "MM-DD", two digits each, a day of `monthDayYear`; or "YYYY-MM-DD", a day of a year 1901 to
// 2099. The day must exist in its year. (cli/dates.h reads the words that count from today.)
bool parseDate(std::string_view text, int monthDayYear, calendar::Date* out, std::string* error);
// "YYYY" or "now" (the clock's year), a year 1901 to 2099.
bool parseYear(std::string_view text, int* out, std::string* error);

// "MM", a month of `monthYear`, or "YYYY-MM", a month of a year 1901 to 2099: the month's first
// day.
bool parseMonth(std::string_view text, int monthYear, calendar::Date* out, std::string* error);

}  // namespace cli
