// The one program-wide record of what the next chart is for: the chosen place, as indices into
// the place database and as the place's copied data, and the chosen date. The dialogs write it,
// the status lines show it, the profile stores its indices, and the chart is computed from it.
#pragma once

#include <cstdint>

#include "selection/calendar.h"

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
  std::int16_t firstWeekday = 0;  // weekday of the 1st of `month`, 0 = Sunday
  const tides::TideReferenceRecord* tideReference = nullptr;
  std::int16_t tideTimeDifference = 0;  // sign and hours x 100 + minutes
  std::int16_t day = 0;                 // 1..31
  const char* areaName = nullptr;       // the stored text, never a copy
  std::int16_t latitude = 0;            // degrees x 100 + minutes, north
  std::int16_t longitude = 0;           // degrees x 100 + minutes, west
  const char* placeName = nullptr;      // the stored text, prefix included
  std::int16_t timeZone = 0;            // whole hours west of Greenwich
};

// The program's record, alive for the whole run.
SelectionState& current();

// The chosen date of the record in the prediction year.
Date dateOf(const SelectionState& state);
// The chosen date of the program's record.
Date selectedDate();

// Month and firstWeekday change together.
void setMonth(SelectionState& state, int month);

}  // namespace selection
