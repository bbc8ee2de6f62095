// What must hold of the profile's reader and writer for any input, however broken: shared by
// the fuzzer and the replay of its corpus in the ordinary test run.
#pragma once

#include <string>
#include <string_view>

namespace app::testing {

// The properties that `input` breaks, one description per line; empty when it breaks none.
// The profile read from any text has a known printer and port, at most 21 places, each in the
// state with a time zone of the state and a name of at most 20 characters without blanks at
// its ends; its text has a line 1 of 43 characters and reads back as the same profile.
std::string profileFormatFaults(std::string_view input);

}  // namespace app::testing
