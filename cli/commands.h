// The non-interactive commands: place lookup, day reports and chart export.
#pragma once

#include <optional>
#include <string>

#include "calendar/calendar.h"

namespace cli {

// The profile found at start-up (as the interactive program finds it): the settings file lies
// beside it. `inConfigDirectory`: its directory is made when a setting is written.
void setProfileLocation(std::string path, bool inConfigDirectory);

// Runs the command the arguments name; returns the exit status.
int run(int argc, char** argv);

// Whether the arguments start the interactive program: none, or its settings (--year first).
bool startsInteractiveProgram(int argc, char** argv);
// The interactive program's settings.
struct InteractiveSettings {
  std::optional<int> year;  // the prediction year it starts on, when --year gives one
};
// Reads the interactive program's settings (--year YYYY|now) into `settings` and sets the chart
// screen's tide model (--tides, BITELINE_TIDES, the settings file); returns 0, or the
// exit status 2 after a one-line message.
int readInteractiveSettings(int argc, char** argv, InteractiveSettings* settings);

}  // namespace cli
