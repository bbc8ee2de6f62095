// The location menus: regions, areas and places in three pop-up menus side by side from the top
// line of the screen. They open straight onto the current choice, so one keystroke confirms it;
// Right and Left step between the menus.
#pragma once

#include <string>
#include <vector>

namespace places {

// Positions of a menu in a cascade of three, for its paging arrows.
inline constexpr int kFirstMenuLevel = 0;   // nothing to the left
inline constexpr int kMiddleMenuLevel = 1;  // menus on both sides
inline constexpr int kLastMenuLevel = 2;    // nothing to the right

// The two arrows over a "   More   " footer: the left arrow at `column` and the right arrow seven
// columns further, on screen row `row`. An arrow that leads to another menu blinks.
void drawPagingArrows(int column, int row, int level);

// Lets the user choose a place; a choice is written into the selection state and applied. The
// caller redraws what shows the selection.
void pickLocation();

// The own places' names as menu entries, always plain entries that can be chosen: a name that
// begins with "#" or "-" is shown as typed rather than as a heading or a separator.
std::vector<std::string> specialPlaceEntries();

}  // namespace places
