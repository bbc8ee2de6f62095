/*
 * Settles one setting by going through its sources in falling priority and stopping at the first
 * that supplies something. Option and environment values arrive raw and go through `take`, which
 * normalises or rejects them; a value from the file is already normalised and is copied as it is.
 */
#include "settings/resolution.h"

namespace settings {

std::string_view sourceName(Source source) {
  switch (source) {
    case Source::option:
      return "option";
    case Source::environment:
      return "environment";
    case Source::settingsFile:
      return "settings file";
    case Source::byDefault:
      return "default";
  }
  return {};
}

bool resolve(Key key, const Given& given, const SettingsText& file, Resolved* resolved,
             std::string* error) {
  const auto take = [&](const std::string& value, Source source, std::string_view setting) {
    std::optional<std::string> normalised = normalisedValue(key, value);
    // A bad value leaves *resolved as it was.
    if (!normalised) {
      *error = badValueMessage(setting, key, value);
      return false;
    }
    *resolved = {std::move(normalised), source};
    return true;
  };
  if (given.option) {
    const std::string option =
        given.optionName.empty() ? "--" + std::string(keyName(key)) : given.optionName;
    return take(*given.option, Source::option, option);
  }
  // An empty variable falls through to the file, whereas an empty option counts as given and is
  // judged by normalisedValue.
  if (!environmentVariable(key).empty() && given.environment && !given.environment->empty())
    return take(*given.environment, Source::environment, environmentVariable(key));
  if (const std::optional<std::string>& value = fileValue(file, key)) {
    *resolved = {*value, Source::settingsFile};
    return true;
  }
  const std::optional<std::string_view> fallback = defaultValue(key);
  *resolved = {fallback ? std::optional<std::string>(*fallback) : std::nullopt, Source::byDefault};
  return true;
}

}  // namespace settings
