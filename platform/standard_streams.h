// The standard input, output and error of the process.
#pragma once

namespace platform {

// Makes sure descriptors 0, 1 and 2 are open, opening /dev/null for any that is closed. Called
// first thing in main: a program started with one of them closed would otherwise get that
// number for the next file it opens, and its messages would be written into that file.
void openStandardStreams();

}  // namespace platform
