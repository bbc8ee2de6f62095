// The editor of the user's own places: adding a place by its distance in miles from the current
// place or by degrees, minutes and time zone, and deleting places. The places themselves live
// with the place database's memory side (places/place_database.h); the profile reads and saves
// them.
#pragma once

#include "selection/selection_state.h"

namespace dialogs {

// Lets the user add own places (at most 21, inside the state's bounds) and delete them, asking
// every question in a message box while the "Locations" list of the own places stands on the
// screen. Distances are measured from the selection's place. A selection that names an own
// place follows it to its new slot after a deletion, and falls back to the first place of the
// first area of its region when its place is deleted; the status lines are the caller's to
// redraw.
void editSpecialPlaces(selection::SelectionState& selection);

}  // namespace dialogs
