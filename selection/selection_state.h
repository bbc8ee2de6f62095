// The record of what a chart is for: the chosen place, as indices into the place database and as
// the place's copied data, and the chosen date. The dialogs edit the record they are handed, the
// status lines show it, the profile stores its indices, and the chart is computed from it. The
// program's one record is the shell's (app/current_selection.h); the command line builds its own.
#pragma once

#include <cstdint>

#include "calendar/calendar.h"
#include "units/packed_units.h"

namespace tides {
struct TideReferenceRecord;
}

namespace selection {

struct SelectionState {
  std::int16_t areaIndex = 0;
  std::int16_t placeIndex = 0;
  std::int16_t month = 0;  // 0 = January
  std::int16_t regionIndex = 0;
  std::int16_t tideHeightPercent = 0;
  std::int16_t firstWeekday = 0;  // weekday of the 1st of `month` in `year`, 0 = Sunday
  const tides::TideReferenceRecord* tideReference = nullptr;
  units::HoursMinutes tideTimeDifference;
  std::int16_t day = 0;             // 1..31
  const char* areaName = nullptr;   // the stored text, never a copy
  units::DegreesMinutes latitude;   // north
  units::DegreesMinutes longitude;  // west
  const char* placeName = nullptr;  // the stored text, prefix included
  std::int16_t timeZone = 0;        // whole hours west of Greenwich
  // The prediction year: calendar::kFirstYear..kLastYear.
  std::int16_t year = calendar::kDefaultYear;
};

// The chosen date of the record.
calendar::Date dateOf(const SelectionState& state);

// Month and firstWeekday change together.
void setMonth(SelectionState& state, int month);
// Year and firstWeekday change together, the month and day kept; false, and nothing changed, for
// a year outside calendar::kFirstYear..kLastYear.
bool setYear(SelectionState& state, int year);
// Year, month, firstWeekday and day of `date` (a date of a predicted year).
void setDate(SelectionState& state, const calendar::Date& date);

}  // namespace selection
