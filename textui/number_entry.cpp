#include "textui/number_entry.h"

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "textui/input.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace textui {

namespace keyboard = platform::keyboard;

namespace {

constexpr std::string_view kRekeyMessage = " Out of Range, Rekey ";
// Redrawing the frame in this style wipes the message off the bottom line.
constexpr int kRekeyFrameStyle = 1;

bool isArrow(int key) {
  namespace scan = keyboard::scan;
  return key == scan::kUp || key == scan::kDown || key == scan::kRight || key == scan::kLeft;
}

// PgUp and PgDn as keys only: their codes are also the letters I and Q.
bool isPage(int key, bool extended) {
  namespace scan = keyboard::scan;
  return extended && (key == scan::kPageUp || key == scan::kPageDown);
}

struct Field {
  int window, row, column, width, attribute;

  void toStart() const { windowSetCursor(window, row, column); }
  void blank() const {
    toStart();
    putCellRepeated(kFieldBlank, attribute, width);
  }
  // The field blanked and `text` written from its start (no further than its end); the cursor
  // back at the start.
  void show(std::string_view text) const {
    blank();
    putText(text.substr(0, static_cast<std::size_t>(width > 0 ? width : 0)), attribute);
    toStart();
  }
};

int digitsValue(const std::string& digits) {
  std::int64_t number = 0;
  for (const char digit : digits) {
    number = number * 10 + (digit - '0');
    if (number > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(number);
}

// A number right-aligned in the field, as the calendar writes its days.
std::string rightAligned(int number, int width) {
  std::string text = std::to_string(number);
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

}  // namespace

int enterNumber(int window, int row, int column, int width, int& value, int defaultValue,
                const CalendarLink* calendar) {
  const Field field{window, row, column, width, monoAttribute(kFieldAttribute)};
  field.show(std::to_string(defaultValue));

  std::string digits;
  int lastArrow = 0;
  if (calendar) {
    calendar->showHighlight();
    field.toStart();
  }

  for (;;) {
    int key = 0;
    readKey(key, true);
    // Editing keys are ordinary characters only: an Alt key's scan code must not pass for one
    // (Alt-B arrives as 48, the code of '0').
    const bool ordinary = !lastKeyExtended();

    if (ordinary && key == keyboard::kEscape) return kEntryEscaped;
    if (ordinary && key == keyboard::kEnter) {
      if (!digits.empty()) {
        value = digitsValue(digits);
      } else if (lastArrow != 0) {
        value = calendar->highlightedDay();
      } else {
        value = defaultValue;
      }
      return kEntryDone;
    }
    if (ordinary && key == keyboard::kBackspace) {
      if (!digits.empty()) {
        digits.pop_back();
        windowSetCursor(window, row, column + static_cast<int>(digits.size()));
        putCell(kFieldBlank, field.attribute);
      }
      continue;
    }
    if (ordinary && key >= '0' && key <= '9') {
      if (digits.empty()) field.blank();
      if (static_cast<int>(digits.size()) >= width) {
        alertSound();
        continue;
      }
      digits.push_back(static_cast<char>(key));
      putCellAdvance(key, field.attribute);
      continue;
    }
    // Arrows whether they come from the arrow keys, the mouse or the capitals H, P, M and K.
    if (calendar && (isArrow(key) || isPage(key, !ordinary))) {
      calendar->move(key);
      lastArrow = key;
      // The field now shows the highlighted day, and Enter takes what the field shows: digits
      // typed before the arrow are dropped, and a digit typed next starts afresh.
      digits.clear();
      field.show(rightAligned(calendar->highlightedDay(), width));
    }
    // Any other key leaves the field as it is, so that Enter still takes what it shows.
  }
}

std::optional<int> enterNumberInRange(int window, int row, int column, int width, int& value,
                                      int minimum, int maximum, int defaultValue,
                                      const CalendarLink* calendar) {
  if (minimum == maximum) {
    value = defaultValue;
    return defaultValue;
  }
  bool rekeyShown = false;
  for (;;) {
    int entered = defaultValue;
    const int result = enterNumber(window, row, column, width, entered, defaultValue, calendar);
    if (rekeyShown) {
      windowSetBorder(window, kRekeyFrameStyle);
      rekeyShown = false;
    }
    if (result == kEntryEscaped) return std::nullopt;
    // The calendar may have moved to a month of another length meanwhile.
    const int low = calendar ? 1 : minimum;
    const int high = calendar ? calendar->monthLength() : maximum;
    if (entered >= low && entered <= high) {
      value = entered;
      return entered;
    }
    windowFooter(window, kRekeyMessage, kTitleCentred);
    rekeyShown = true;
    // With a calendar the field starts again from the day it highlights (which arrows may have
    // moved), so that the field shows, and Enter takes, the day the user sees.
    if (calendar) defaultValue = calendar->highlightedDay();
  }
}

}  // namespace textui
