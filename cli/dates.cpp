/*
 * Turns the date words of a command line into calendar dates, and supplies the today they are read
 * against. dayFromWords and monthFromWords try the fixed words first, hand what is left to the
 * calendar's parser and then check the year; todayInZone alone looks at the environment or the
 * clock, the others taking their today from the DateContext. Where a function returns a bool and
 * fills `out`, it writes `out` only on success and puts the reason for a failure in `error`.
 * Months count from 0 and days from 1.
 */
#include "cli/dates.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>

#include "cli/options.h"
#include "cli/text_format.h"
#include "platform/clock.h"
#include "platform/printable.h"

namespace cli {

namespace {

// Indexed by the number calendar::weekday gives, where Sunday is 0, so the order must stay.
constexpr std::array<const char*, 7> kWeekdayNames = {"sunday",   "monday", "tuesday", "wednesday",
                                                      "thursday", "friday", "saturday"};

std::string lowered(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for a negative value, which a plain char above 127 can be, hence the
  // cast to unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The weekday that `text` names: its first three letters or more of its name; -1 for none.
int weekdayNamed(std::string_view text) {
  const std::string word = lowered(text);
  if (word.size() < 3) return -1;
  // No two names share their first three letters, so the first match is the only one. A word
  // longer than the name fails, since substr stops at the name's end: "tues" matches, "tuesdays"
  // does not.
  for (std::size_t i = 0; i < kWeekdayNames.size(); ++i)
    if (std::string_view(kWeekdayNames[i]).substr(0, word.size()) == word)
      return static_cast<int>(i);
  return -1;
}

bool inYears(const calendar::Date& date) {
  return date.year >= calendar::kFirstYear && date.year <= calendar::kLastYear;
}

// Going through the day count carries over month and year ends: 31 January plus 1 is 1 February.
calendar::Date plusDays(const calendar::Date& date, std::int64_t days) {
  return calendar::dateFromDaysSince1970(calendar::daysSince1970(date) + days);
}

std::string formsMessage(std::string_view text, const char* forms) {
  return "the date '" + platform::printable(text) + "' is not one of " + forms;
}

// "+N" or "-N" with one to five digits.
bool signedDays(std::string_view text, std::int64_t* days) {
  // The length limit keeps the count to 99999 days, about 273 years, and turns away a sign with no
  // digit after it.
  if (text.size() < 2 || text.size() > 6 || (text[0] != '+' && text[0] != '-')) return false;
  std::int64_t n = 0;
  for (const char c : text.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // "+12" goes 0, 1, 12.
    n = n * 10 + (c - '0');
  }
  *days = text[0] == '-' ? -n : n;
  return true;
}

}  // namespace

bool dayFromWords(std::string_view text, const DateContext& context, calendar::Date* out,
                  std::string* error) {
  const std::string word = lowered(text);
  const bool absolute = text.size() == 10 || text.size() == 5;
  if (context.year != 0 && !absolute && !text.empty()) {
    *error = "--year " + std::to_string(context.year) + " goes with a date of the form MM-DD; '" +
             platform::printable(text) + "' counts from today";
    return false;
  }
  std::int64_t offset = 0;
  calendar::Date date;
  if (word == "today") {
    date = context.today;
  } else if (word == "tomorrow") {
    date = plusDays(context.today, 1);
  } else if (signedDays(text, &offset)) {
    date = plusDays(context.today, offset);
  } else if (const int named = weekdayNamed(text); named >= 0) {
    const int from = calendar::weekday(context.today);
    // With today a Friday (5), "mon" (1) gives (1 - 5 + 7) % 7 = 3 days on; today's own weekday
    // gives 0, so today itself. Without the + 7 the remainder could be negative.
    date = plusDays(context.today, (named - from + 7) % 7);
  } else {
    // Only a default for MM-DD: a text with its own year overrides it.
    const int year = context.year != 0 ? context.year : context.today.year;
    std::string shapeError;
    if (!parseDate(text, year, &date, &shapeError)) {
      // A misshapen text gets the forms; a day that does not exist keeps its reason.
      *error = shapeError.find("is not of the form") != std::string::npos
                   ? formsMessage(text, kDayForms)
                   : shapeError;
      return false;
    }
    // The text has parsed by now, so ten characters mean that it brought its own year, which must
    // agree with the option: 1994-06-21 with --year 1995 is refused.
    if (context.year != 0 && text.size() == 10 && date.year != context.year) {
      *error = "the date " + std::string(text) + " is not in the year --year " +
               std::to_string(context.year) + " gives";
      return false;
    }
  }
  // Checked after the arithmetic, because a count of days can carry the date over either end of
  // the range.
  if (!inYears(date)) {
    *error = "the date '" + platform::printable(text) + "' is " +
             format("%04d-%02d-%02d", date.year, date.month + 1, date.day) +
             ", outside the years " + std::to_string(calendar::kFirstYear) + "-" +
             std::to_string(calendar::kLastYear);
    return false;
  }
  *out = date;
  return true;
}

// Looks at the shape only: 1994-99-99 also answers false, and dayFromWords is left to refuse it.
// The length test has to come before text[4] is read.
bool dayNeedsToday(std::string_view text) {
  // The form parseDate reads with its own year, which no word of the other forms can take.
  if (text.size() != 10 || text[4] != '-') return true;
  for (const char c : text.substr(0, 4))
    if (!std::isdigit(static_cast<unsigned char>(c))) return true;
  return false;
}

bool monthFromWords(std::string_view text, const DateContext& context, calendar::Date* out,
                    std::string* error) {
  const std::string word = lowered(text);
  // "this" and "next" have four letters, so with a year given they are refused below. An empty
  // text passes that check and gets its message after parseMonth.
  const bool absolute = text.size() == 7 || text.size() == 2;
  if (context.year != 0 && !absolute && !text.empty()) {
    *error = "--year " + std::to_string(context.year) + " goes with a month of the form MM; '" +
             platform::printable(text) + "' counts from today";
    return false;
  }
  // Already the answer for "this", whose branch is therefore empty.
  calendar::Date first{context.today.year, context.today.month, 1};
  if (word == "this") {
  } else if (word == "next") {
    // Month 11 is December: {1994, 11, 1} becomes {1995, 0, 1}.
    first = first.month == 11 ? calendar::Date{first.year + 1, 0, 1}
                              : calendar::Date{first.year, first.month + 1, 1};
  } else {
    const int year = context.year != 0 ? context.year : context.today.year;
    std::string shapeError;
    if (!parseMonth(text, year, &first, &shapeError)) {
      *error = shapeError.find("is not of the form") != std::string::npos
                   ? "the month '" + platform::printable(text) + "' is not one of " + kMonthForms
                   : shapeError;
      return false;
    }
    if (context.year != 0 && text.size() == 7 && first.year != context.year) {
      *error = "the month " + std::string(text) + " is not in the year --year " +
               std::to_string(context.year) + " gives";
      return false;
    }
  }
  // "next" in December of the last year ends up here.
  if (!inYears(first)) {
    *error = "the month '" + platform::printable(text) + "' lies outside the years " +
             std::to_string(calendar::kFirstYear) + "-" + std::to_string(calendar::kLastYear);
    return false;
  }
  *out = first;
  return true;
}

calendar::Date dayWithoutWords(const DateContext& context) {
  if (context.year == 0) return context.today;
  calendar::Date date{context.year, context.today.month, context.today.day};
  // A month and day that exist in today's year can fail only as 29 February in a common year, so
  // no other day is ever shortened.
  if (!calendar::isValidDate(date)) date.day = calendar::monthLength(date.year, date.month);
  return date;
}

bool todayInZone(int zoneHours, calendar::Date* out, std::string* error) {
  const char* fixed = std::getenv("BITELINE_TODAY");
  calendar::Date today;
  if (fixed != nullptr) {
    platform::clock::MonthDay monthDay;
    if (!platform::clock::parseMonthDay(
            std::string(fixed).substr(std::string_view(fixed).size() == 10 ? 5 : 0), &monthDay) ||
        (std::string_view(fixed).size() != 5 && std::string_view(fixed).size() != 10)) {
      *error = "BITELINE_TODAY='" + platform::printable(fixed) +
               "' is not of the form MM-DD or YYYY-MM-DD";
      return false;
    }
    // The month and day come from the variable, "06-21" being cut out of "1994-06-21"; the year
    // comes from platform::clock::thisYear().
    today = {platform::clock::thisYear(), monthDay.month, monthDay.day};
  } else {
    // The clock's time stamp shifted from the clock's zone to the place's: the program shows a
    // place's times in the standard time of its zone, with the clock's daylight-saving rule.
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    // Both terms are seconds west of Greenwich. For a zone 8 hours west and a clock 5 hours west,
    // 28800 - 18000 = 10800, so localTime is asked about an instant three hours earlier and reads
    // the place's time.
    const std::int64_t shift =
        static_cast<std::int64_t>(zoneHours) * 3600 - platform::clock::standardOffsetSeconds();
    const platform::clock::LocalTime local = platform::clock::localTime(now - shift);
    today = {local.year, local.month, local.day};
  }
  // A fixed 29 February meets its year only here, as it was parsed without one.
  if (!calendar::isValidDate(today) || !inYears(today)) {
    *error = "today (" + format("%04d-%02d-%02d", today.year, today.month + 1, today.day) +
             ") is no day of the years " + std::to_string(calendar::kFirstYear) + "-" +
             std::to_string(calendar::kLastYear);
    return false;
  }
  *out = today;
  return true;
}

}  // namespace cli
