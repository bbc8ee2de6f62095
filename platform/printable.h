// Values the user gave (arguments, file names, script lines) as they appear inside messages: one
// line of valid UTF-8 whatever the value holds, so that a newline, an escape sequence or a stray
// byte cannot break the message or reach the terminal as a command.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Characters of a shown value at most, the ellipsis included.
inline constexpr std::size_t kPrintableLimit = 80;

// `value` with what a terminal would not show as one character escaped: the control characters
// as \n, \r, \t or \xNN (\x1b, \x7f), the C1 controls and the line and paragraph separators as
// \uNNNN, and each byte that is not part of valid UTF-8 as \xNN (\xff).
// Longer than `limit` characters, it is cut after whole characters or escapes and ends in "…".
std::string printable(std::string_view value, std::size_t limit = kPrintableLimit);

}  // namespace platform
