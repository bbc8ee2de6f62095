// The application shell: start-up, the main menu loop and shutdown.
#pragma once

namespace app {

// Runs the interactive program on the started display backend, its selection on `year` (one of
// calendar::kFirstYear..kLastYear), and gives the display back; returns the exit status: 0, or 1
// when the profile cannot be opened for writing (the menu is never run) or could not be saved at
// the end. The messages are printed after the display was given back.
int runShell(int year);

}  // namespace app
