// The non-interactive commands: place lookup, day reports and chart export.
#pragma once

namespace cli {

// Runs the command the arguments name; returns the exit status.
int run(int argc, char** argv);

// Whether the arguments start the interactive program: none, or its settings (--year first).
bool startsInteractiveProgram(int argc, char** argv);
// Applies the interactive program's settings (--year YYYY|now); returns 0, or the exit status 2
// after a one-line message.
int applyInteractiveSettings(int argc, char** argv);

}  // namespace cli
