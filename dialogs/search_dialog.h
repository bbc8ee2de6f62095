// The search of the place database by a name that sounds like the one typed, offered as a menu
// from which the user picks the new current place.
#pragma once

#include "selection/selection_state.h"

namespace dialogs {

// Asks for a name, finds the places whose names sound alike, narrows them to what one menu holds
// (" More! " on its frame says that the list was cut) and makes the chosen one the selection's
// place, as the location menus do. Esc, or a name that sounds like none, changes nothing; the
// status lines are the caller's to redraw.
void searchPlaceByName(selection::SelectionState& selection);

}  // namespace dialogs
