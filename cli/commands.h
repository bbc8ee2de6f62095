// The non-interactive commands: place lookup, day reports and chart export.
#pragma once

namespace cli {

// Runs the command the arguments name; returns the exit status.
int run(int argc, char** argv);

}  // namespace cli
