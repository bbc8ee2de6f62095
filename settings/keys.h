// The keys of the settings file, the values each takes, and how a value given anywhere (the
// command line, the environment, the file) is matched: the same way everywhere, case-insensitively,
// with blanks around it left out.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

enum class Key {
  tides,     // classic | noaa
  year,      // the interactive program's last year, its start year next time: YYYY
  calendar,  // ratings | plain
  printout,  // classic | pdf-file | queue:default | queue:NAME
};
inline constexpr std::size_t kKeyCount = 4;
inline constexpr std::array<Key, kKeyCount> kKeys = {Key::tides, Key::year, Key::calendar,
                                                     Key::printout};

// The key's name in the file and on the command line ("tides").
std::string_view keyName(Key key);
// The key a name stands for, matched case-insensitively; none for a name no key has.
std::optional<Key> keyNamed(std::string_view name);
// "unknown setting 'NAME'; choose tides, year, calendar or printout".
std::string unknownKeyMessage(std::string_view name);

// The environment variable that sets the key ("BITELINE_TIDES"); empty for a key without one.
std::string_view environmentVariable(Key key);
// The value a key has when nothing sets it; none for year, whose default is the interactive
// program's own.
std::optional<std::string_view> defaultValue(Key key);

// The key's value as it is stored and compared: the blanks (spaces and tabs) around it left out
// and lower-cased, except that the NAME of queue:NAME keeps its case (queue:default is the
// system's default queue, however it is written). None when the key does not take the value.
std::optional<std::string> normalisedValue(Key key, std::string_view value);
// What the key takes, for messages: "classic or noaa", "a year 1901 to 2099".
std::string acceptedValues(Key key);
// The one line that reports a bad value of a setting: "SETTING takes ACCEPTED, not 'VALUE'",
// the value shown escaped. `setting` names where it was given: "--tides", "BITELINE_TIDES".
std::string badValueMessage(std::string_view setting, Key key, std::string_view value);

}  // namespace settings
