#include "app/date_selection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/status_lines.h"
#include "calendar/calendar.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "selection/selection_state.h"
#include "textui/menu.h"
#include "textui/number_entry.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace app {

namespace {

namespace scan = platform::keyboard::scan;

constexpr int kJanuary = 0;
constexpr int kDecember = 11;

// The month menu.
constexpr int kMenuRow = 5;
constexpr int kMenuColumn = 8;
constexpr int kMenuStyle = 4;  // single horizontal, double vertical lines
constexpr const char* kMenuTitle = "\xB6 Month ? \xC7";

// The calendar window and its lines.
constexpr int kCalendarTop = 11;
constexpr int kCalendarLeft = 48;
constexpr int kCalendarBottom = 20;
constexpr int kCalendarRight = 71;
constexpr int kCalendarStyle = 1;
constexpr int kCalendarWidth = kCalendarRight - kCalendarLeft - 1;  // the inner columns
constexpr int kMonthLineRow = 12;
constexpr int kHeaderRow = 13;
constexpr int kFirstWeekRow = 14;
constexpr int kWeekRows = 6;
constexpr int kLineColumn = 49;
constexpr int kFirstCellColumn = 50;
constexpr int kCellWidth = 3;
constexpr const char* kHeader = " Su Mo Tu We Th Fr Sa ";

constexpr int kNormalDay = 0x70;       // black on light grey
constexpr int kHighlightedDay = 0x4E;  // yellow on red

// The prompt window, with the day field on its only inner row.
constexpr int kPromptTop = 11;
constexpr int kPromptLeft = 12;
constexpr int kPromptBottom = 13;
constexpr int kPromptRight = 44;
constexpr int kPromptStyle = 2;  // double horizontal, single vertical lines
constexpr int kPromptRow = 0;
constexpr int kPromptColumn = 2;
constexpr const char* kPrompt = "Enter the beginning day: ";
constexpr int kFieldColumn = 28;
constexpr int kFieldWidth = 2;

// Days of `month` in the record's year.
int monthLength(const selection::SelectionState& chosen, int month) {
  return calendar::monthLength(chosen.year, month);
}

// The two-character number of a day, a blank before a single digit.
std::string dayNumber(int day) {
  char text[8];
  std::snprintf(text, sizeof text, "%2d", day);
  return text;
}

void writeAt(int row, int column, const std::string& text, int attribute) {
  textui::setCursorPosition(row, column);
  textui::putText(text, attribute);
}

// The calendar is written straight to the screen: the prompt window above it in the stack does
// not overlap it, and bringing the calendar to the front would reorder the dialog's windows.
int calendarTextAttribute = kNormalDay;

void drawDay(const selection::SelectionState& chosen, int day, int attribute) {
  const int cell = chosen.firstWeekday + day - 1;
  writeAt(kFirstWeekRow + cell / 7, kFirstCellColumn + cell % 7 * kCellWidth, dayNumber(day),
          textui::monoAttribute(attribute));
}

// The month's name, with the year when it is not the one the program starts on.
std::string monthLine(int year, int month) {
  std::string line = calendar::monthNames[month];
  if (year != calendar::kDefaultYear) line += " " + std::to_string(year);
  return line;
}

void drawCalendar(selection::SelectionState& chosen) {
  selection::setMonth(chosen, chosen.month);
  writeAt(kMonthLineRow, kLineColumn,
          textui::centerText(monthLine(chosen.year, chosen.month), kCalendarWidth),
          calendarTextAttribute);
  writeAt(kHeaderRow, kLineColumn, kHeader, calendarTextAttribute);
  const int length = monthLength(chosen, chosen.month);
  for (int week = 0; week < kWeekRows; ++week) {
    std::string line = " ";
    for (int weekday = 0; weekday < 7; ++weekday) {
      const int day = 7 * week + weekday - chosen.firstWeekday + 1;
      line += day >= 1 && day <= length ? dayNumber(day) + " " : std::string(kCellWidth, ' ');
    }
    writeAt(kFirstWeekRow + week, kLineColumn, line, calendarTextAttribute);
  }
}

// The calendar side of the day field.
void showHighlight(const selection::SelectionState& chosen) {
  drawDay(chosen, chosen.day, kHighlightedDay);
}

// PgUp and PgDn: the year before or after, the month and day kept (29 February becoming the
// 28th in a year without it); nothing at the ends of the range.
void stepYear(selection::SelectionState& chosen, int arrowCode) {
  const int year = chosen.year + (arrowCode == scan::kPageUp ? -1 : 1);
  if (!calendar::isPredictedYear(year)) return;
  drawDay(chosen, chosen.day, kNormalDay);  // where the year before laid it out
  selection::setYear(chosen, year);
  chosen.day =
      static_cast<std::int16_t>(std::min<int>(chosen.day, monthLength(chosen, chosen.month)));
  drawCalendar(chosen);
  showHighlight(chosen);
}

void moveHighlight(selection::SelectionState& chosen, int arrowCode) {
  if (arrowCode == scan::kPageUp || arrowCode == scan::kPageDown) {
    stepYear(chosen, arrowCode);
    return;
  }
  drawDay(chosen, chosen.day, kNormalDay);
  const CalendarDate next = calendarStep(chosen.year, {chosen.month, chosen.day}, arrowCode);
  const bool newMonth = next.month != chosen.month;
  chosen.month = static_cast<std::int16_t>(next.month);
  chosen.day = static_cast<std::int16_t>(next.day);
  if (newMonth) drawCalendar(chosen);
  showHighlight(chosen);
}

// One pass of the calendar and the day field for the month chosen; false when the day entry was
// left with Esc (the month and day then stay where the highlight left them).
bool enterDay(selection::SelectionState& chosen) {
  const textui::CalendarLink link = {
      [&] { showHighlight(chosen); },
      [&](int arrowCode) { moveHighlight(chosen, arrowCode); },
      [&] { return static_cast<int>(chosen.day); },
      [&] { return monthLength(chosen, chosen.month); },
  };
  // The cells under the calendar, put back after both windows have closed.
  const std::vector<textui::TextCell> kept =
      textui::saveRegion(kCalendarTop, kCalendarLeft, kCalendarBottom, kCalendarRight);
  const int calendar = textui::openShadowedWindow(kCalendarTop, kCalendarLeft, kCalendarBottom,
                                                  kCalendarRight, kCalendarStyle);
  if (calendar == -1) return false;
  calendarTextAttribute = textui::windowTable()[calendar].textAttribute;
  drawCalendar(chosen);

  const int prompt = textui::openShadowedWindow(kPromptTop, kPromptLeft, kPromptBottom,
                                                kPromptRight, kPromptStyle);
  std::optional<int> entered;
  if (prompt != -1) {
    textui::windowWriteAt(prompt, kPromptRow, kPromptColumn, kPrompt);
    const int length = monthLength(chosen, chosen.month);
    if (chosen.day > length) chosen.day = static_cast<std::int16_t>(length);
    int day = chosen.day;
    entered = textui::enterNumberInRange(prompt, kPromptRow, kFieldColumn, kFieldWidth, day, 1,
                                         length, chosen.day, &link);
    if (entered) chosen.day = static_cast<std::int16_t>(*entered);
  }

  textui::closeShadowedWindow(calendar);
  if (prompt != -1) textui::closeShadowedWindow(prompt);
  textui::restoreRegion(kCalendarTop, kCalendarLeft, kCalendarBottom, kCalendarRight, kept);
  return entered.has_value();
}

}  // namespace

CalendarDate calendarStep(int year, CalendarDate date, int arrowCode) {
  const int length = calendar::monthLength(year, date.month);
  switch (arrowCode) {
    case scan::kUp:
      if (date.day > 7) {
        date.day -= 7;
      } else if (date.month == kJanuary) {
        date.day = 1;
      } else {
        // The same weekday one week earlier.
        --date.month;
        date.day += calendar::monthLength(year, date.month) - 7;
      }
      break;
    case scan::kDown:
      if (date.day < length - 6) {
        date.day += 7;
      } else if (date.month == kDecember) {
        date.day = 31;
      } else {
        date.day += 7 - length;
        ++date.month;
      }
      break;
    case scan::kRight:
      if (date.day < length) {
        ++date.day;
      } else if (date.month == kDecember) {
        date.day = 31;
      } else {
        ++date.month;
        date.day = 1;
      }
      break;
    case scan::kLeft:
      if (date.day > 1) {
        --date.day;
      } else if (date.month == kJanuary) {
        date.day = 1;
      } else {
        --date.month;
        date.day = calendar::monthLength(year, date.month);
      }
      break;
    default:
      break;
  }
  return date;
}

void setDateToToday(selection::SelectionState& chosen) {
  const platform::clock::MonthDay today = platform::clock::today();
  selection::setMonth(chosen, today.month);
  // Limited to the month's length in the prediction year: on a 29 February the clock names a
  // day the year may not have, and the status line and a chart drawn before the date dialog is
  // used would otherwise show it.
  chosen.day = static_cast<std::int16_t>(std::min(today.day, monthLength(chosen, today.month)));
}

void pickDate(selection::SelectionState& chosen) {
  const int menu =
      textui::createMenu(kMenuRow, kMenuColumn, kMenuTitle, calendar::monthNames, kMenuStyle);
  const CalendarDate onEntry{chosen.month, chosen.day};
  const int yearOnEntry = chosen.year;
  if (menu != -1) {
    // The first pass goes straight to the calendar of the current month.
    int start = textui::kSelfChoosing + chosen.month;
    for (;;) {
      const int month = textui::runMenu(menu, start);
      if (month < 0) {
        selection::setYear(chosen, yearOnEntry);
        selection::setMonth(chosen, onEntry.month);
        chosen.day = static_cast<std::int16_t>(onEntry.day);
        break;
      }
      selection::setMonth(chosen, month);
      if (enterDay(chosen)) break;
      // Esc in the day entry: back to the month menu, on the month the calendar showed last.
      start = chosen.month;
    }
    textui::closeMenu(menu);
  }
  showSelectionStatus(chosen);
}

}  // namespace app
