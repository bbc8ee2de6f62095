/*
 * Turns miles into minutes of arc and adds them to packed coordinates, sharing one
 * borrow-and-carry step.
 */
#include "places/coordinates.h"

#include <cmath>
#include <cstdint>

#include "units/packed_units.h"

namespace places {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

}  // namespace

int addMinutes(int coordinate, int sign, double minutes) {
  int k = coordinate;
  int m = static_cast<int>(std::floor(minutes + 0.5));
  // Whole degrees go first, leaving at most 59 minutes, so one borrow or carry suffices.
  for (; m > 59; m -= 60) k += sign * 100;
  // 4010 less 20 minutes: 3970 here, then 3950.
  if (sign < 0 && k % 100 < m) k -= 40;       // a degree borrowed as 60 minutes
  if (sign > 0 && k % 100 + m > 59) k += 40;  // 60 minutes carried into a degree
  return k + sign * m;
}

int movedLatitude(int latitude, int sign, int miles) {
  return addMinutes(latitude, sign, miles * kMinutesPerMile);
}

int movedLongitude(int longitude, int latitude, int sign, int miles) {
  const double degrees =
      units::DegreesMinutes{static_cast<std::int16_t>(latitude)}.decimalDegrees();
  // Meridians converge, so at latitude 60 a mile spans twice the minutes.
  return addMinutes(longitude, sign,
                    miles * kMinutesPerMile / std::cos(degrees * kRadiansPerDegree));
}

}  // namespace places
