/*
 * Edits the date part of a selection record, with setMonth as the one place that recomputes
 * firstWeekday.
 */
#include "selection/selection_state.h"

namespace selection {

calendar::Date dateOf(const SelectionState& state) { return {state.year, state.month, state.day}; }

void setMonth(SelectionState& state, int month) {
  state.month = static_cast<std::int16_t>(month);
  state.firstWeekday = static_cast<std::int16_t>(calendar::weekday({state.year, month, 1}));
}

bool setYear(SelectionState& state, int year) {
  if (!calendar::isPredictedYear(year)) return false;
  state.year = static_cast<std::int16_t>(year);
  setMonth(state, state.month);
  return true;
}

void setDate(SelectionState& state, const calendar::Date& date) {
  // The year goes in before setMonth, which reads it back from the record to find the weekday.
  state.year = static_cast<std::int16_t>(date.year);
  setMonth(state, date.month);
  state.day = static_cast<std::int16_t>(date.day);
}

}  // namespace selection
