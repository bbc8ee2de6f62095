// biteline settings [KEY VALUE | --reset]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "platform/printable.h"
#include "settings/keys.h"
#include "settings/resolution.h"
#include "settings/settings_file.h"

namespace cli {

namespace {

// Each key, its value and where it came from; the command line sets none of them here.
int listSettings(const std::string& path) {
  const settings::SettingsText& file = settingsFile();
  std::string text;
  for (const settings::Key key : settings::kKeys) {
    settings::Given given;
    const std::string_view variable = settings::environmentVariable(key);
    if (!variable.empty()) {
      // getenv needs a terminated string, which a string_view does not promise, hence the copy. A
      // variable that is set but empty is still handed to resolve.
      if (const char* value = std::getenv(std::string(variable).c_str())) given.environment = value;
    }
    settings::Resolved resolved;
    std::string error;
    std::string source;
    // A key that cannot be resolved is reported on the standard error and left out; the keys after
    // it are still listed.
    if (!settings::resolve(key, given, file, &resolved, &error)) {
      std::fprintf(stderr, "biteline: %s\n", error.c_str());
      continue;
    }
    switch (resolved.source) {
      // The variable's own name is shown here, and the file's path in the next case, so the user
      // can see where to change the value.
      case settings::Source::environment:
        source = std::string(variable);
        break;
      case settings::Source::settingsFile:
        source = "settings file " + platform::printable(path);
        break;
      default:
        source = std::string(settings::sourceName(resolved.source));
        break;
    }
    const std::string value = resolved.value ? platform::printable(*resolved.value) : "(not set)";
    char line[256];
    std::snprintf(line, sizeof line, "%-9s %-16s %s\n", std::string(settings::keyName(key)).c_str(),
                  value.c_str(), source.c_str());
    text += line;
  }
  std::fputs(text.c_str(), stdout);
  return finishOutput();
}

// Key and value are checked before the disk is touched, so a mistyped command leaves no new
// directory behind.
int setSetting(const std::string& path, std::string_view name, std::string_view value,
               bool makeDirectory) {
  const std::optional<settings::Key> key = settings::keyNamed(name);
  if (!key) return usageError(settings::unknownKeyMessage(name), false);
  // Only whether a normalised form exists matters here; changeSetting is given the value as typed.
  if (!settings::normalisedValue(*key, value))
    return usageError(settings::badValueMessage(name, *key, value), false);
  if (makeDirectory) {
    std::error_code ignored;  // a failure shows when the file is written
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  }
  const std::string problem = settings::changeSetting(path, name, value);
  if (!problem.empty()) return usageError(problem, false);
  return finishOutput();
}

}  // namespace

int runSettings(std::span<char* const> words) {
  // The options go by the command table; KEY and VALUE are the words that are none.
  std::vector<char*> optionWords;
  // These are views into the command's words, not copies, so the words must outlast the call to
  // setSetting.
  std::vector<std::string_view> values;
  for (char* word : words) {
    // Only two dashes make an option: "-5" is kept as a value, while "--5" goes to
    // readCommandOptions.
    if (std::string_view(word).substr(0, 2) == "--")
      optionWords.push_back(word);
    else
      values.emplace_back(word);
  }
  Options options;
  if (!readCommandOptions("settings", optionWords, &options)) return kUsageError;
  const std::optional<std::string> path = settingsFilePath();
  if (!path)
    return usageError(
        "the profile is itself named settings; name it otherwise with "
        "BITELINE_PROFILE",
        false);
  // --reset is dealt with before the words are counted, as having no words would otherwise mean a
  // listing.
  if (options.has("--reset")) {
    if (!values.empty()) return usageError("--reset takes no key or value");
    const std::string problem = settings::removeSettings(*path);
    if (!problem.empty()) return usageError(problem, false);
    return finishOutput();
  }
  if (values.empty()) return listSettings(*path);
  // No words have already led to the listing, so this refuses one word or more than two, and
  // values[0] and values[1] exist below.
  if (values.size() != 2) return usageError("give settings KEY VALUE, one key and its value");
  return setSetting(*path, values[0], values[1], settingsFileInConfigDirectory());
}

}  // namespace cli
