#include "app/date_selection.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/status_lines.h"
#include "calendar/calendar.h"
#include "chart/day_ratings.h"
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

// With ratings: the legend's labels ("<45", "45+" ...) on the top frame line, from its second
// inner column, one frame character between them; the best day's name on the bottom one.
constexpr char kFrameLine = '\xC4';
constexpr int kLegendColumn = 50;
static_assert(kRatingColours.size() == kRatingStepStarts.size() + 1 &&
              kRatingMonochrome.size() == kRatingColours.size());
constexpr std::array<const char*, 7> kWeekdayNames = {"Sun", "Mon", "Tue", "Wed",
                                                      "Thu", "Fri", "Sat"};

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
  char text[12];  // any int
  std::snprintf(text, sizeof text, "%2d", day);
  return text;
}

void writeAt(int row, int column, const std::string& text, int attribute) {
  textui::setCursorPosition(row, column);
  textui::putText(text, attribute);
}

// The dialog's calendar: the record it edits, its look and its colours, and the ratings of the
// months it has shown (by year x 12 + month), computed once each.
struct CalendarView {
  selection::SelectionState& chosen;
  CalendarLook look;
  int textAttribute = kNormalDay;
  int borderAttribute = kNormalDay;
  std::map<int, std::vector<int>> ratings;
};

// The ratings of the month the record shows, computed when it is first shown.
const std::vector<int>& shownRatings(CalendarView& view) {
  const selection::SelectionState& chosen = view.chosen;
  const int key = chosen.year * 12 + chosen.month;
  auto found = view.ratings.find(key);
  if (found == view.ratings.end()) {
    const int threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    found =
        view.ratings.emplace(key, chart::monthRatings(chosen, chosen.year, chosen.month, threads))
            .first;
  }
  return found->second;
}

int ratingAttribute(int rating) {
  const int step = ratingStep(rating);
  return textui::monochromeDisplay() ? kRatingMonochrome[step] : kRatingColours[step];
}

// The attribute of a day that is not highlighted.
int dayAttribute(CalendarView& view, int day) {
  if (view.look == CalendarLook::plain) return textui::monoAttribute(kNormalDay);
  const std::vector<int>& ratings = shownRatings(view);
  if (day < 1 || day > static_cast<int>(ratings.size())) return textui::monoAttribute(kNormalDay);
  return ratingAttribute(ratings[static_cast<std::size_t>(day - 1)]);
}

// The calendar is written straight to the screen: the prompt window above it in the stack does
// not overlap it, and bringing the calendar to the front would reorder the dialog's windows.
void drawDay(CalendarView& view, int day, bool highlighted) {
  const selection::SelectionState& chosen = view.chosen;
  const int cell = chosen.firstWeekday + day - 1;
  writeAt(kFirstWeekRow + cell / 7, kFirstCellColumn + cell % 7 * kCellWidth, dayNumber(day),
          highlighted ? textui::monoAttribute(kHighlightedDay) : dayAttribute(view, day));
}

// The month's name, with the year when it is not the one the program starts on.
std::string monthLine(int year, int month) {
  std::string line = calendar::monthNames[month];
  if (year != calendar::kDefaultYear) line += " " + std::to_string(year);
  return line;
}

// A frame line's inner cells, the line itself with `text` centred on it.
void drawFrameText(int row, const std::string& text, int attribute) {
  writeAt(row, kLineColumn, std::string(kCalendarWidth, kFrameLine), attribute);
  writeAt(row, kLineColumn + (kCalendarWidth - static_cast<int>(text.size())) / 2, text, attribute);
}

// The legend on the top frame line: each step's label in the step's colours.
void drawLegend(const CalendarView& view) {
  drawFrameText(kCalendarTop, "", view.borderAttribute);
  int column = kLegendColumn;
  for (std::size_t step = 0; step < kRatingColours.size(); ++step) {
    const std::string label = step == 0 ? "<" + std::to_string(kRatingStepStarts[0])
                                        : std::to_string(kRatingStepStarts[step - 1]) + "+";
    const int attribute =
        textui::monochromeDisplay() ? kRatingMonochrome[step] : kRatingColours[step];
    writeAt(kCalendarTop, column, label, attribute);
    column += static_cast<int>(label.size()) + 1;
  }
}

// " Best: Sat 18 (78) " on the bottom frame line: the first day of the month's highest rating.
void drawBestDay(CalendarView& view) {
  const std::vector<int>& ratings = shownRatings(view);
  if (ratings.empty()) return;
  const auto best = std::max_element(ratings.begin(), ratings.end());
  const int day = static_cast<int>(best - ratings.begin()) + 1;
  const int weekday = calendar::weekday({view.chosen.year, view.chosen.month, day});
  char text[32];
  std::snprintf(text, sizeof text, " Best: %s %d (%d) ", kWeekdayNames[weekday], day, *best);
  drawFrameText(kCalendarBottom, text, view.borderAttribute);
}

void drawCalendar(CalendarView& view) {
  selection::SelectionState& chosen = view.chosen;
  selection::setMonth(chosen, chosen.month);
  writeAt(kMonthLineRow, kLineColumn,
          textui::centerText(monthLine(chosen.year, chosen.month), kCalendarWidth),
          view.textAttribute);
  writeAt(kHeaderRow, kLineColumn, kHeader, view.textAttribute);
  const int length = monthLength(chosen, chosen.month);
  for (int week = 0; week < kWeekRows; ++week) {
    std::string line = " ";
    for (int weekday = 0; weekday < 7; ++weekday) {
      const int day = 7 * week + weekday - chosen.firstWeekday + 1;
      line += day >= 1 && day <= length ? dayNumber(day) + " " : std::string(kCellWidth, ' ');
    }
    writeAt(kFirstWeekRow + week, kLineColumn, line, view.textAttribute);
  }
  if (view.look == CalendarLook::plain) return;
  for (int day = 1; day <= length; ++day) drawDay(view, day, false);
  drawBestDay(view);
}

// The calendar side of the day field.
void showHighlight(CalendarView& view) { drawDay(view, view.chosen.day, true); }

// PgUp and PgDn: the year before or after, the month and day kept (29 February becoming the
// 28th in a year without it); nothing at the ends of the range.
void stepYear(CalendarView& view, int arrowCode) {
  selection::SelectionState& chosen = view.chosen;
  const int year = chosen.year + (arrowCode == scan::kPageUp ? -1 : 1);
  if (!calendar::isPredictedYear(year)) return;
  drawDay(view, chosen.day, false);  // where the year before laid it out
  selection::setYear(chosen, year);
  chosen.day =
      static_cast<std::int16_t>(std::min<int>(chosen.day, monthLength(chosen, chosen.month)));
  drawCalendar(view);
  showHighlight(view);
}

void moveHighlight(CalendarView& view, int arrowCode) {
  selection::SelectionState& chosen = view.chosen;
  if (arrowCode == scan::kPageUp || arrowCode == scan::kPageDown) {
    stepYear(view, arrowCode);
    return;
  }
  drawDay(view, chosen.day, false);
  const CalendarDate next = calendarStep(chosen.year, {chosen.month, chosen.day}, arrowCode);
  const bool newMonth = next.month != chosen.month;
  chosen.month = static_cast<std::int16_t>(next.month);
  chosen.day = static_cast<std::int16_t>(next.day);
  if (newMonth) drawCalendar(view);
  showHighlight(view);
}

// One pass of the calendar and the day field for the month chosen; false when the day entry was
// left with Esc (the month and day then stay where the highlight left them).
bool enterDay(CalendarView& view) {
  selection::SelectionState& chosen = view.chosen;
  const textui::CalendarLink link = {
      [&] { showHighlight(view); },
      [&](int arrowCode) { moveHighlight(view, arrowCode); },
      [&] { return static_cast<int>(chosen.day); },
      [&] { return monthLength(chosen, chosen.month); },
  };
  // The cells under the calendar, put back after both windows have closed.
  const std::vector<textui::TextCell> kept =
      textui::saveRegion(kCalendarTop, kCalendarLeft, kCalendarBottom, kCalendarRight);
  const int calendar = textui::openShadowedWindow(kCalendarTop, kCalendarLeft, kCalendarBottom,
                                                  kCalendarRight, kCalendarStyle);
  if (calendar == -1) return false;
  view.textAttribute = textui::windowTable()[calendar].textAttribute;
  view.borderAttribute = textui::windowTable()[calendar].borderAttribute;
  if (view.look == CalendarLook::ratings) drawLegend(view);
  drawCalendar(view);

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

int ratingStep(int rating) {
  int step = 0;
  for (const int start : kRatingStepStarts)
    if (rating >= start) ++step;
  return step;
}

void pickDate(selection::SelectionState& chosen, CalendarLook look) {
  const int menu =
      textui::createMenu(kMenuRow, kMenuColumn, kMenuTitle, calendar::monthNames, kMenuStyle);
  const CalendarDate onEntry{chosen.month, chosen.day};
  const int yearOnEntry = chosen.year;
  CalendarView view{chosen, look, kNormalDay, kNormalDay, {}};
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
      if (enterDay(view)) break;
      // Esc in the day entry: back to the month menu, on the month the calendar showed last.
      start = chosen.month;
    }
    textui::closeMenu(menu);
  }
  showSelectionStatus(chosen);
}

}  // namespace app
