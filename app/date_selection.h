// The date dialog of the main menu: a month menu, then the month's calendar of the record's year
// beside a day field. Arrow keys (or the mouse) walk a highlighted day through the calendar,
// across months but never out of the year; PgUp and PgDn step the year itself. A typed day is
// checked against the month shown.
#pragma once

#include "selection/selection_state.h"

namespace app {

// A day of the prediction year: month 0 = January, day 1..31.
struct CalendarDate {
  int month = 0;
  int day = 1;
};

// One step of the calendar's highlight in `year` for the arrow code 72, 80, 77 or 75 (up, down,
// right, left): a week or a day, into the neighbouring month at either end of a month, and held
// on January 1 and December 31 at the ends of the year. Other codes leave the date as it is.
CalendarDate calendarStep(int year, CalendarDate date, int arrowCode);

// Today's month and day from the system clock become the record's date (with firstWeekday), in
// the record's year.
void setDateToToday(selection::SelectionState& chosen);

// The dialog: writes year, month, day and firstWeekday of the record, or leaves them as they were
// when the month menu is left with Esc; then redraws the selection status lines from it.
void pickDate(selection::SelectionState& chosen);

}  // namespace app
