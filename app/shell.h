// The application shell: start-up, the main menu loop and shutdown.
#pragma once

#include "app/shell_settings.h"

namespace app {

// Runs the interactive program on the started display backend, its selection on the settings'
// year (one of calendar::kFirstYear..kLastYear), its calendar in their look, and gives the
// display back; returns the exit status: 0, or 1 when the profile cannot be opened for writing
// (the menu is never run) or could not be saved at the end, or the year the user moved to could
// not be kept in the settings file. The messages are printed after the display was given back.
int runShell(const ShellSettings& settings);

}  // namespace app
