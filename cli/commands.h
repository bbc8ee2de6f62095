// The non-interactive commands: place lookup, day reports and chart export.
#pragma once

#include <optional>

#include "calendar/calendar.h"

namespace cli {

// Runs the command the arguments name; returns the exit status.
int run(int argc, char** argv);

// Whether the arguments start the interactive program: none, or its settings (--year first).
bool startsInteractiveProgram(int argc, char** argv);
// The interactive program's settings.
struct InteractiveSettings {
  std::optional<int> year;  // the prediction year it starts on, when --year gives one
};
// Reads the interactive program's settings (--year YYYY|now) into `settings`; returns 0, or the
// exit status 2 after a one-line message.
int readInteractiveSettings(int argc, char** argv, InteractiveSettings* settings);

}  // namespace cli
