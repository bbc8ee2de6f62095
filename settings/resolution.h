// The effective value of a setting and where it came from. Everywhere the same order: the
// command-line option, then the environment, then the settings file, then the default.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/keys.h"
#include "settings/settings_text.h"

namespace settings {

enum class Source { option, environment, settingsFile, byDefault };
// "option", "environment", "settings file", "default".
std::string_view sourceName(Source source);

// What the caller found above the file.
struct Given {
  std::optional<std::string> option;  // the command line's value, when the option was given
  // The value of the key's environment variable; unset or empty counts as unset, and a key
  // without a variable (year, printout) has none.
  std::optional<std::string> environment;
  // How the option is named in a message; "--" and the key's name when empty.
  std::string optionName;
};

struct Resolved {
  std::optional<std::string> value;  // normalised; none only for year with nothing setting it
  Source source = Source::byDefault;
};

// The key's effective value. A bad option or environment value is no reason to look further
// down: false, with the one line that names the setting and what it takes in *error. A bad value
// in the file was noted when the file was read and gives way to the default.
bool resolve(Key key, const Given& given, const SettingsText& file, Resolved* resolved,
             std::string* error);

}  // namespace settings
