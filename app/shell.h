// The application shell: start-up, the main menu loop and shutdown.
#pragma once

namespace app {

// Runs the interactive program on the started display backend; returns the exit status: 0, or
// 1 when userpro.fil cannot be opened for writing (the message is printed after the display
// was given back, and the menu is never run).
int runShell();

}  // namespace app
