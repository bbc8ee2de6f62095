/*
 * Gathers the run's settings from the year option, the environment and the settings file, and
 * stores the final year when the run ends. The path found at the start travels inside the
 * settings, so keepYear later changes the same file that was read.
 */
#include "app/shell_settings.h"

#include <cstdio>
#include <string>

#include "settings/keys.h"
#include "settings/resolution.h"
#include "settings/settings_file.h"

namespace app {

bool readShellSettings(const std::string& profilePath, std::optional<int> yearOption,
                       std::optional<std::string> environmentCalendar, ShellSettings* settings,
                       std::string* error) {
  // Filled locally and copied to *settings only at the end, so a false return leaves the caller's
  // settings as they were.
  ShellSettings read;
  settings::LoadedSettings loaded;
  if (const std::optional<std::string> path = settings::settingsPath(profilePath)) {
    read.settingsPath = *path;
    loaded = settings::readSettings(*path);
    for (const std::string& note : loaded.notes)
      std::fprintf(stderr, "biteline: %s\n", note.c_str());
  }

  settings::Given given;
  given.environment = std::move(environmentCalendar);
  settings::Resolved calendar;
  if (!settings::resolve(settings::Key::calendar, given, loaded.text, &calendar, error))
    return false;
  read.calendar = calendar.value == "plain" ? CalendarLook::plain : CalendarLook::ratings;

  if (yearOption) {
    read.year = *yearOption;
  } else if (const std::optional<std::string>& year =
                 settings::fileValue(loaded.text, settings::Key::year)) {
    read.year = std::stoi(*year);  // four digits of a predicted year, checked when read
  }
  *settings = read;
  return true;
}

std::string keepYear(const ShellSettings& settings, int endYear) {
  // The comparison is with the starting year, not the file's: started with --year 1996 and ended
  // on 1996, a file naming 1995 keeps 1995.
  if (endYear == settings.year || settings.settingsPath.empty()) return {};
  return settings::changeSetting(settings.settingsPath, settings::keyName(settings::Key::year),
                                 std::to_string(endYear));
}

}  // namespace app
