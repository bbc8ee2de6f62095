// Positions moved by a distance: the own places' editor places a new place so many miles north or
// south and west or east of the current one.
#pragma once

namespace places {

// Minutes of arc per mile of latitude; per mile of longitude it is this divided by the cosine of
// the latitude.
inline constexpr double kMinutesPerMile = 0.86887;

// A coordinate (degrees x 100 + minutes) moved by `minutes` of arc (not negative, rounded to the
// nearest whole minute) north or west for sign +1, south or east for -1; the result again has
// minutes 0..59, borrowing or carrying a degree as 60 minutes.
int addMinutes(int coordinate, int sign, double minutes);

// A latitude moved `miles` north (sign +1) or south (-1).
int movedLatitude(int latitude, int sign, int miles);
// A longitude moved `miles` west (sign +1) or east (-1) along the parallel of `latitude`.
int movedLongitude(int longitude, int latitude, int sign, int miles);

}  // namespace places
