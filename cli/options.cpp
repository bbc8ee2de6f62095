#include "cli/options.h"

#include <cctype>

#include "platform/clock.h"

namespace cli {

namespace {

const OptionDefinition* findDefinition(std::span<const OptionDefinition> definitions,
                                       std::string_view name) {
  for (const OptionDefinition& definition : definitions)
    if (name == definition.name) return &definition;
  return nullptr;
}

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

bool parseOptions(std::span<char* const> words, std::span<const OptionDefinition> definitions,
                  Options* out, std::string* error) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (word.size() < 3 || word.substr(0, 2) != "--") {
      *error = "unexpected argument '" + std::string(word) + "'";
      return false;
    }
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const OptionDefinition* definition = findDefinition(definitions, name);
    if (definition == nullptr) {
      *error = "unknown option '" + std::string(name) + "'";
      return false;
    }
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
      value = word.substr(equals + 1);
    } else if (i + 1 < words.size() && std::string_view(words[i + 1]).substr(0, 2) != "--") {
      value = words[++i];
    } else {
      *error = "option " + std::string(name) + " needs a value";
      return false;
    }
    out->given.emplace(std::string(name), std::move(value));
  }
  return true;
}

bool parseDate(std::string_view text, selection::Date* out, std::string* error) {
  platform::clock::MonthDay parsed;
  const bool shaped = text.size() == 5 && digit(text[0]) && digit(text[1]) && text[2] == '-' &&
                      digit(text[3]) && digit(text[4]);
  if (!shaped) {
    *error = "the date '" + std::string(text) + "' is not of the form MM-DD";
    return false;
  }
  const int year = selection::predictionYear();
  if (!platform::clock::parseMonthDay(std::string(text), &parsed) ||
      !selection::isValidDate({year, parsed.month, parsed.day})) {
    *error = "the date " + std::string(text) + " does not exist in " + std::to_string(year);
    return false;
  }
  *out = {year, parsed.month, parsed.day};
  return true;
}

}  // namespace cli
