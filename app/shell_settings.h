// What the interactive program takes from the settings file beside its profile: the year it
// starts on (the one the user last moved the date dialog to, unless --year names another) and
// the calendar's look (BITELINE_CALENDAR before the file); and the year kept there at the end.
#pragma once

#include <optional>
#include <string>

#include "app/date_selection.h"
#include "calendar/calendar.h"

namespace app {

struct ShellSettings {
  int year = calendar::kDefaultYear;  // the year the run starts on
  CalendarLook calendar = CalendarLook::ratings;
  // The settings file, where the year the run ends on is kept; empty for none (a profile called
  // `settings` would be the same file).
  std::string settingsPath;
};

// The run's settings: `yearOption` (--year) before the file's year before 1994;
// BITELINE_CALENDAR (`environmentCalendar`, unset or empty counting as unset) before the file's
// calendar before ratings. The file's notes go to stderr, one line each; a file that cannot be
// read counts as none. False, with the one line naming the bad value in *error, when
// BITELINE_CALENDAR takes no value it names.
bool readShellSettings(const std::string& profilePath, std::optional<int> yearOption,
                       std::optional<std::string> environmentCalendar, ShellSettings* settings,
                       std::string* error);

// The year the run ends on kept as the file's `year`, when it is not the year the run started
// on (the user moved to it); every other line of the file stays. Empty, or the one line of why
// it was not kept.
std::string keepYear(const ShellSettings& settings, int endYear);

}  // namespace app
