// Floats and doubles in their shortest round-trip form, byte for byte as std::to_chars(first,
// last, value) writes them with no format argument, at a fraction of its cost: the digits come
// from fmt's Dragonbox, the layout follows to_chars' own rules.
#pragma once

#include <cstddef>

namespace cli {

// The room a writer needs at `first`. The text is at most 24 characters
// ("-2.2250738585072014e-308"), but the writers copy their digits in fixed-size blocks and may
// change bytes up to 40 past `first`, beyond the end they return.
inline constexpr std::size_t kShortestRoom = 40;

// Writes `value` and returns the end of the text. The forms are to_chars': the shorter of fixed
// ("0.001", "123456") and scientific ("1e-05", "1.5e+16"), fixed on a tie; "0" and "-0"; "inf",
// "-inf", "nan" and "-nan".
char* writeShortest(char* first, double value);
char* writeShortest(char* first, float value);

}  // namespace cli
