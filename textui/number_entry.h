// Numeric field entry: a fixed-width field of digits on a white-on-brown strip inside a window,
// with Backspace to correct, Enter to accept and Esc to abandon. The date dialog links its
// calendar in, so that arrow keys (or the mouse) move a highlighted day instead of typing one.
#pragma once

#include <functional>
#include <optional>

namespace textui {

inline constexpr int kFieldAttribute = 0x6F;  // white on brown
inline constexpr int kFieldBlank = ' ';

// What the field needs of a calendar. The caller owns the calendar and its selected day; the
// field only forwards the arrow codes 72, 80, 77 and 75 (up, down, right, left) to it, and the
// extended codes 73 and 81 of PgUp and PgDn.
struct CalendarLink {
  std::function<void()> showHighlight;      // draws the selected day highlighted
  std::function<void(int arrowCode)> move;  // moves the highlight one step (a year for PgUp, PgDn)
  std::function<int()> highlightedDay;      // the day the highlight is on
  std::function<int()> monthLength;         // the days of the month the calendar shows now
};

// Results of enterNumber.
inline constexpr int kEntryDone = 0;
inline constexpr int kEntryEscaped = 27;

// Edits a field of `width` digits at inner (row, column) of the window, starting from
// `defaultValue`. Returns kEntryDone with the value stored into `value`: the typed digits, or
// without any the highlighted day when an arrow moved it, else the default. Returns
// kEntryEscaped on Esc, `value` untouched. `calendar` may be nullptr.
int enterNumber(int window, int row, int column, int width, int& value, int defaultValue,
                const CalendarLink* calendar);

// Repeats enterNumber until the value lies between minimum and maximum (with a calendar: between
// 1 and the length of the month it shows at that moment), showing " Out of Range, Rekey " on the
// window's bottom frame line meanwhile. Each new attempt starts from the default, with a
// calendar from the day it highlights. Returns the accepted value, also stored into `value`, or
// nothing when the user left with Esc (`value` untouched). When minimum equals maximum nothing
// is asked and nothing drawn: `value` becomes the default, which is returned.
std::optional<int> enterNumberInRange(int window, int row, int column, int width, int& value,
                                      int minimum, int maximum, int defaultValue,
                                      const CalendarLink* calendar);

}  // namespace textui
