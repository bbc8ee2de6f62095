// The packed forms the place database, the selection and the profile keep angles and time
// differences in, as values that say what they hold. Every decoding goes through the named
// conversions here: the exact one, and the classic computation's own float form where the
// program's figures depend on its last bits.
#pragma once

#include <cstdint>

namespace units {

// An angle as degrees x 100 + minutes (4221 is 42 deg 21'); latitudes north and longitudes west,
// as the state's places are, so never negative there.
struct DegreesMinutes {
  std::int16_t packed = 0;

  static constexpr DegreesMinutes of(int degrees, int minutes) {
    return {static_cast<std::int16_t>(degrees * 100 + minutes)};
  }
  constexpr int degrees() const { return packed / 100; }
  constexpr int minutes() const { return packed % 100; }
  // Degrees and minutes / 60, computed exactly from the two integers.
  constexpr double decimalDegrees() const { return degrees() + minutes() / 60.0; }
  // The classic form: the whole degrees plus (packed / 100 - whole) / 0.6, in floating point.
  // It differs from decimalDegrees in the last bits, and the sun and moon times are computed
  // from it, so it keeps its own name.
  constexpr double classicDegrees() const {
    const int whole = packed / 100;
    return whole + (packed / 100.0 - whole) / 0.6;
  }

  friend constexpr bool operator==(DegreesMinutes, DegreesMinutes) = default;
};

// A signed time difference as sign and hours x 100 + minutes (-105 is 1 h 05 min earlier).
struct HoursMinutes {
  std::int16_t packed = 0;

  constexpr bool negative() const { return packed < 0; }
  // Hours and minutes of the magnitude.
  constexpr int magnitude() const { return packed < 0 ? -packed : packed; }
  constexpr int hours() const { return magnitude() / 100; }
  constexpr int minutes() const { return magnitude() % 100; }
  // Signed minutes, computed exactly.
  constexpr int totalMinutes() const { return (negative() ? -1 : 1) * (hours() * 60 + minutes()); }
  // The classic form the tide is shifted by: the hundreds in single precision, whole hours plus
  // (hundreds - whole) / 0.6. The tide's sample times follow its rounding.
  constexpr float classicHours() const {
    const float hundreds = static_cast<float>(packed) / 100.0f;
    const float whole = static_cast<float>(static_cast<int>(hundreds));
    return whole + (hundreds - whole) / 0.6f;
  }

  friend constexpr bool operator==(HoursMinutes, HoursMinutes) = default;
};

}  // namespace units
