// The location menus: regions, areas and places in three pop-up menus side by side from the top
// line of the screen. They open straight onto the current choice, so one keystroke confirms it;
// Right and Left step between the menus.
#pragma once

#include <string>
#include <vector>

#include "selection/selection_state.h"

namespace dialogs {

// Lets the user choose a place, opening on the record's place; a choice is written into `selection`
// and applied (places::applySelection), Esc leaves it as it was. The caller redraws what shows
// the selection.
void pickLocation(selection::SelectionState& selection);

// The own places' names as menu entries, always plain entries that can be chosen: a name that
// begins with "#" or "-" is shown as typed rather than as a heading or a separator.
std::vector<std::string> specialPlaceEntries();

}  // namespace dialogs
