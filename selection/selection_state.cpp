/*
 * Holds the program's one selection record and reads its dates against the prediction year, so a
 * year change must be followed by setMonth to refresh firstWeekday.
 */
#include "selection/selection_state.h"

namespace selection {

namespace {

SelectionState theSelection;

}  // namespace

SelectionState& current() { return theSelection; }

Date dateOf(const SelectionState& state) { return {predictionYear(), state.month, state.day}; }

Date selectedDate() { return dateOf(theSelection); }

void setMonth(SelectionState& state, int month) {
  state.month = static_cast<std::int16_t>(month);
  state.firstWeekday = static_cast<std::int16_t>(weekday({predictionYear(), month, 1}));
}

}  // namespace selection
