// The editor of the user's own places: adding a place by its distance in miles from the current
// place or by degrees, minutes and time zone, and deleting places. The places themselves live
// with the place database's memory side; the profile reads and saves them.
#pragma once

#include "selection/selection_state.h"

namespace places {

// Lets the user add own places (at most 21, inside the state's bounds) and delete them, asking
// every question in a message box while the "Locations" list of the own places stands on the
// screen. Distances are measured from the selection's place. A selection that names an own
// place follows it to its new slot after a deletion, and falls back to the first place of the
// first area of its region when its place is deleted; the status lines are the caller's to
// redraw.
void editSpecialPlaces(selection::SelectionState& selection);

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
