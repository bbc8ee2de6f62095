// The date dialog of the main menu: a month menu, then the month's calendar of the record's year
// beside a day field. Arrow keys (or the mouse) walk a highlighted day through the calendar,
// across months but never out of the year; PgUp and PgDn step the year itself. A typed day is
// checked against the month shown.
//
// With ratings the calendar colours each day by its rating (the one the day's chart gives, as the
// command line's `month` reports it) in one of five steps, shows the steps' legend on its top
// frame line and names the month's best day on its bottom one; plain, it is the calendar alone.
#pragma once

#include <array>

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

enum class CalendarLook { ratings, plain };

// The five steps of the ratings: the lowest rating of steps 1 to 4 (step 0 is everything below),
// and the attribute of each step's days and legend label on a colour display (legible with the
// 8 colours of a terminal: black on light colours, bright white on magenta) and on a monochrome
// one (reverse, bright reverse, normal, underline, bright underline), none of them the
// highlighted day's.
inline constexpr std::array<int, 4> kRatingStepStarts = {45, 55, 65, 75};
inline constexpr std::array<int, 5> kRatingColours = {0x70, 0x30, 0x20, 0x60, 0x5F};
inline constexpr std::array<int, 5> kRatingMonochrome = {0x70, 0x78, 0x07, 0x01, 0x09};

// The step 0..4 of a rating.
int ratingStep(int rating);

// Today's month and day from the system clock become the record's date (with firstWeekday), in
// the record's year.
void setDateToToday(selection::SelectionState& chosen);

// The dialog: writes year, month, day and firstWeekday of the record, or leaves them as they were
// when the month menu is left with Esc; then redraws the selection status lines from it. With
// ratings, a month's ratings are computed (side by side) when the calendar first shows it and
// kept until the dialog ends.
void pickDate(selection::SelectionState& chosen, CalendarLook look);

}  // namespace app
