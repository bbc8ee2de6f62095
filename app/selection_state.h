// The one program-wide record of what the next chart is for: the chosen place, as indices into
// the place database and as the place's copied data, and the chosen date; with the date
// constants of the prediction year.
#pragma once

#include <array>
#include <cstdint>

#include "tides/tide_station.h"

namespace app {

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

// The single instance, read and written directly by every module.
extern SelectionState selection;

inline constexpr int predictionYear = 1994;
extern const std::array<const char*, 12> monthNames;
// February becomes 29 at start-up if the prediction year is a leap year (it is not).
extern std::array<std::int16_t, 12> daysInMonth;

// The Gregorian leap-year rule.
constexpr bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
// Sets February's length for the prediction year.
void fixFebruaryLength();
// Weekday (0 = Sunday) of the 1st of `month` (0 = January) of the prediction year.
int weekdayOfFirst(int month);
// Today's month and day from the system clock become the selected date (with firstWeekday).
void setDateToToday();

}  // namespace app
