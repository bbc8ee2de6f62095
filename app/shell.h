// The application shell: start-up, the main menu loop and shutdown.
#pragma once

namespace app {

// Runs the interactive program on the started display backend; returns the exit status.
int runShell();

}  // namespace app
