/*
 * Turns command-line words into named option values, and date, month and year texts into checked
 * calendar values. parseOptions() only splits and stores: what a value means is judged later, when
 * its text is given to one of the other parsers. Those check the shape first, then the year's
 * range, then whether the day or month exists, and write their result only once all checks have
 * passed. Each function returns false with a message for the first fault it meets.
 */
#include "cli/options.h"

#include <algorithm>
#include <cctype>

#include "platform/clock.h"
#include "platform/printable.h"

namespace cli {

namespace {

const OptionDefinition* findDefinition(std::span<const OptionDefinition> definitions,
                                       std::string_view name) {
  for (const OptionDefinition& definition : definitions)
    if (name == definition.name) return &definition;
  return nullptr;
}

// std::isdigit is undefined for negative values, which a plain char can hold, hence the cast.
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool parseOptions(std::span<char* const> words, std::span<const OptionDefinition> definitions,
                  Options* out, std::string* error) {
  // Counted by index because an option may also consume the word after it.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    // The length check also refuses a bare "--", which names no option.
    if (word.size() < 3 || word.substr(0, 2) != "--") {
      *error = "unexpected argument '" + platform::printable(word) + "'";
      return false;
    }
    const std::size_t equals = word.find('=');
    // Without '=' `equals` is npos and the name is the whole word; "--date=05-01" gives "--date".
    const std::string_view name = word.substr(0, equals);
    const OptionDefinition* definition = findDefinition(definitions, name);
    if (definition == nullptr) {
      *error = "unknown option '" + platform::printable(name) + "'";
      return false;
    }
    // Options read before a failure stay in `out`, so it is complete only when the function
    // returns true.
    if (out->has(name)) {
      *error = "option " + std::string(name) + " is given twice";
      return false;
    }
    std::string value;
    if (!definition->takesValue) {
      if (equals != std::string_view::npos) {
        *error = "option " + std::string(name) + " takes no value";
        return false;
      }
    } else if (equals != std::string_view::npos) {
      // May be empty: "--place=" counts as given, with an empty value.
      value = word.substr(equals + 1);
    } else if (i + 1 < words.size() && std::string_view(words[i + 1]).substr(0, 2) != "--") {
      // Steps over the word taken as the value. A single dash may start it, as in "--at
      // -33.9,18.4", but a value starting with "--" has to be written after '='.
      value = words[++i];
    } else {
      *error = "option " + std::string(name) + " needs a value";
      return false;
    }
    out->given.emplace(std::string(name), std::move(value));
  }
  return true;
}

namespace {

// True for an empty text as well, so callers check the length themselves.
bool digits(std::string_view text) {
  for (const char c : text)
    if (!digit(c)) return false;
  return true;
}

// Expects digits only and has no overflow check; the callers pass at most four, so 9999 is the
// largest result.
int number(std::string_view text) {
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

std::string yearRange() {
  return std::to_string(calendar::kFirstYear) + "-" + std::to_string(calendar::kLastYear);
}

}  // namespace

bool parseDate(std::string_view text, int monthDayYear, calendar::Date* out, std::string* error) {
  // MM-DD, or YYYY-MM-DD with the year before it.
  const bool withYear = text.size() == 10 && digits(text.substr(0, 4)) && text[4] == '-';
  const std::string_view monthDay = withYear ? text.substr(5) : text;
  // The size is tested first, which keeps the index and both substr calls within the text.
  const bool shaped = monthDay.size() == 5 && digits(monthDay.substr(0, 2)) && monthDay[2] == '-' &&
                      digits(monthDay.substr(3));
  if (!shaped) {
    *error = "the date '" + platform::printable(text) + "' is not of the form MM-DD or YYYY-MM-DD";
    return false;
  }
  // The four digits were checked as part of `withYear`; otherwise the caller's year is used, and
  // it must pass the same range check.
  const int year = withYear ? number(text.substr(0, 4)) : monthDayYear;
  if (year < calendar::kFirstYear || year > calendar::kLastYear) {
    *error = "the date " + std::string(text) + " lies outside the years " + yearRange();
    return false;
  }
  // Months count from 0 here, so "02-29" becomes month 1, day 29, and whether it exists depends on
  // the year: it does in 2024, not in 2023.
  const calendar::Date date{year, number(monthDay.substr(0, 2)) - 1, number(monthDay.substr(3))};
  if (!calendar::isValidDate(date)) {
    *error = "the date " + std::string(text) + " does not exist in " + std::to_string(year);
    return false;
  }
  *out = date;
  return true;
}

bool parseYear(std::string_view text, int* out, std::string* error) {
  int year = 0;
  if (text == "now") {
    // The clock's year still goes through the range check below.
    year = platform::clock::thisYear();
  } else if (text.size() == 4 && digits(text)) {
    year = number(text);
  } else {
    *error = "the year '" + platform::printable(text) + "' is not of the form YYYY or now";
    return false;
  }
  if (year < calendar::kFirstYear || year > calendar::kLastYear) {
    *error = "the year " + std::to_string(year) + " lies outside " + yearRange();
    return false;
  }
  *out = year;
  return true;
}

bool parseMonth(std::string_view text, int monthYear, calendar::Date* out, std::string* error) {
  // MM, or YYYY-MM with the year before it.
  const bool withYear = text.size() == 7 && digits(text.substr(0, 4)) && text[4] == '-';
  const std::string_view month = withYear ? text.substr(5) : text;
  // With a year in front, "2024-07" leaves "07" here; a single digit such as "7" is refused.
  if (month.size() != 2 || !digits(month)) {
    *error = "the month '" + platform::printable(text) + "' is not of the form MM or YYYY-MM";
    return false;
  }
  const int year = withYear ? number(text.substr(0, 4)) : monthYear;
  if (year < calendar::kFirstYear || year > calendar::kLastYear) {
    *error = "the month " + std::string(text) + " lies outside the years " + yearRange();
    return false;
  }
  // Day 1 exists in every month, so only the month number can make this date invalid: "13" becomes
  // month 12, one past December.
  const calendar::Date first{year, number(month) - 1, 1};
  if (!calendar::isValidDate(first)) {
    *error = "there is no month " + std::string(text);
    return false;
  }
  *out = first;
  return true;
}

}  // namespace cli
