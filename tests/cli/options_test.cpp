// The words of the command line: options with and without values, dates and years.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace cli {
namespace {

// Checks the command-line parsers against tables of accepted and refused words, comparing error
// messages in full. The option tests go through parse(), which runs parseOptions over the option
// table below; the date and year tests call parseDate and parseYear directly. Several refusal
// cases preset the output, so a parser that writes before it has finished checking is caught. The
// year test also sets BITELINE_TODAY, which is state of the whole process, and removes it at the
// end.
constexpr OptionDefinition kOptions[] = {{"--place", true}, {"--date", true}, {"--json", false}};

struct Parsed {
  bool ok = false;
  Options options;
  std::string error;
};

// Takes the words by value because the parser is given writable char pointers into them. Those
// words are gone once the caller reads the result, so Options has to hold its own copy of any text
// it keeps.
Parsed parse(std::vector<std::string> words) {
  std::vector<char*> pointers;
  // The loop variable must be a reference: data() of a copy would dangle after each turn.
  for (std::string& word : words) pointers.push_back(word.data());
  Parsed parsed;
  parsed.ok = parseOptions(pointers, kOptions, &parsed.options, &parsed.error);
  return parsed;
}

TEST(ParseOptions, ValuesFlagsAndBothValueForms) {
  const Parsed p = parse({"--place", "Gurnet Point", "--json", "--date=06-21"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.options.value("--place"), "Gurnet Point");
  EXPECT_EQ(p.options.value("--date"), "06-21");
  EXPECT_TRUE(p.options.has("--json"));
  // A flag that is present reads as an empty value, so has() is the way to ask for it.
  EXPECT_EQ(p.options.value("--json"), "");

  const Parsed empty = parse({});
  ASSERT_TRUE(empty.ok);
  EXPECT_FALSE(empty.options.has("--place"));

  // A value may begin with a single dash (a west longitude) or hold an equals sign.
  const Parsed dash = parse({"--place", "-71", "--date=a=b"});
  ASSERT_TRUE(dash.ok) << dash.error;
  EXPECT_EQ(dash.options.value("--place"), "-71");
  // The word splits at its first equals sign, leaving "a=b" as the value; whether that is a date
  // is not parseOptions' concern.
  EXPECT_EQ(dash.options.value("--date"), "a=b");
}

TEST(ParseOptions, RefusedWordsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> words;
    const char* message;
  };
  // A value may start with one dash but not two, so "--place --json" lacks its value. Repeats
  // count across both forms: "--date 06-21" followed by "--date=06-22" is refused. An unknown
  // option is reported without its "=red" part.
  const Case cases[] = {
      {{"--colour"}, "unknown option '--colour'"},
      {{"--colour=red"}, "unknown option '--colour'"},
      {{"-j"}, "unexpected argument '-j'"},
      {{"Boston"}, "unexpected argument 'Boston'"},
      {{"--json", "extra"}, "unexpected argument 'extra'"},
      {{"--place"}, "option --place needs a value"},
      {{"--place", "--json"}, "option --place needs a value"},
      {{"--json=yes"}, "option --json takes no value"},
      {{"--json", "--json"}, "option --json is given twice"},
      {{"--date", "06-21", "--date=06-22"}, "option --date is given twice"},
      {{"--"}, "unexpected argument '--'"},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.words);
    EXPECT_FALSE(p.ok) << c.message;
    EXPECT_EQ(p.error, c.message);
  }
}

TEST(ParseDate, MonthDaysOfTheYearGiven) {
  struct Case {
    const char* text;
    // Months count from 0 and days from 1, so "06-21" becomes month 5, day 21.
    int month, day;
  };
  const Case cases[] = {
      {"01-01", 0, 1}, {"02-28", 1, 28}, {"04-30", 3, 30}, {"06-21", 5, 21}, {"12-31", 11, 31}};
  for (const Case& c : cases) {
    calendar::Date date;
    std::string error;
    ASSERT_TRUE(parseDate(c.text, 1994, &date, &error)) << c.text << ": " << error;
    EXPECT_EQ(date.year, 1994) << c.text;
    EXPECT_EQ(date.month, c.month) << c.text;
    EXPECT_EQ(date.day, c.day) << c.text;
  }
}

TEST(ParseDate, DatesThatDoNotExistOrAreMisshapen) {
  // Two digits, a dash and two digits are well formed even as "99-99", so these get the "does not
  // exist" message rather than the one about the form. 1994 is no leap year, which rules out
  // 02-29.
  const char* missing[] = {"02-29", "13-01", "04-31", "00-10", "06-00",
                           "06-31", "09-31", "12-32", "99-99"};
  for (const char* text : missing) {
    calendar::Date date{1994, 7, 7};
    std::string error;
    EXPECT_FALSE(parseDate(text, 1994, &date, &error)) << text;
    EXPECT_EQ(error, std::string("the date ") + text + " does not exist in 1994");
    EXPECT_EQ(date.month, 7);  // untouched
  }
  // Signs and spaces stand where a digit belongs: a lenient number conversion such as strtol would
  // read "+6", " 6" or "-1" without complaint.
  const char* misshapen[] = {"6-21",  "06/21", "06-211", "+6-21", " 6-21",
                             "06-2 ", "ab-cd", "",       "0621",  "06--1"};
  for (const char* text : misshapen) {
    calendar::Date date;
    std::string error;
    EXPECT_FALSE(parseDate(text, 1994, &date, &error)) << text;
    EXPECT_EQ(error, std::string("the date '") + text + "' is not of the form MM-DD or YYYY-MM-DD");
  }
}

TEST(ParseDate, DaysOfOtherYears) {
  struct Case {
    const char* text;
    int year, month, day;
  };
  // A year in the text overrides the 1994 passed in. Both ends of the range are accepted, and 2000
  // is a leap year because 400 divides it.
  const Case cases[] = {{"1901-01-01", 1901, 0, 1},  {"2099-12-31", 2099, 11, 31},
                        {"2028-02-29", 2028, 1, 29}, {"2000-02-29", 2000, 1, 29},
                        {"2026-06-21", 2026, 5, 21}, {"1994-06-21", 1994, 5, 21}};
  for (const Case& c : cases) {
    calendar::Date date;
    std::string error;
    ASSERT_TRUE(parseDate(c.text, 1994, &date, &error)) << c.text << ": " << error;
    EXPECT_EQ(date, (calendar::Date{c.year, c.month, c.day})) << c.text;
  }
  struct Bad {
    const char* text;
    const char* message;
  };
  // The year range is checked before the day: 2100 has no 29 February either, yet 2100-02-29 is
  // reported as outside the years.
  const Bad bad[] = {
      {"2027-02-29", "the date 2027-02-29 does not exist in 2027"},
      {"2100-02-29", "the date 2100-02-29 lies outside the years 1901-2099"},
      {"1900-06-01", "the date 1900-06-01 lies outside the years 1901-2099"},
      {"2100-01-01", "the date 2100-01-01 lies outside the years 1901-2099"},
      {"2026-04-31", "the date 2026-04-31 does not exist in 2026"},
      {"2026-13-01", "the date 2026-13-01 does not exist in 2026"},
      {"2026-6-21", "the date '2026-6-21' is not of the form MM-DD or YYYY-MM-DD"},
      {"26-06-21", "the date '26-06-21' is not of the form MM-DD or YYYY-MM-DD"},
      {"20260621", "the date '20260621' is not of the form MM-DD or YYYY-MM-DD"},
      {"2026/06/21", "the date '2026/06/21' is not of the form MM-DD or YYYY-MM-DD"},
  };
  for (const Bad& b : bad) {
    calendar::Date date{1994, 7, 7};
    std::string error;
    EXPECT_FALSE(parseDate(b.text, 1994, &date, &error)) << b.text;
    EXPECT_EQ(error, b.message);
    EXPECT_EQ(date, (calendar::Date{1994, 7, 7}));  // untouched
  }
}

TEST(ParseYear, YearsNowAndWhatIsRefused) {
  struct Case {
    const char* text;
    int year;  // 0: refused
    const char* message;
  };
  const Case cases[] = {
      {"2026", 2026, ""},
      {"1901", 1901, ""},
      {"2099", 2099, ""},
      {"1900", 0, "the year 1900 lies outside 1901-2099"},
      {"2100", 0, "the year 2100 lies outside 1901-2099"},
      {"026", 0, "the year '026' is not of the form YYYY or now"},
      {"Now", 0, "the year 'Now' is not of the form YYYY or now"},
      {"", 0, "the year '' is not of the form YYYY or now"},
  };
  for (const Case& c : cases) {
    // -1 is neither an accepted year nor the table's 0, so finding it afterwards proves a refusal
    // wrote nothing.
    int year = -1;
    std::string error;
    EXPECT_EQ(parseYear(c.text, &year, &error), c.year != 0) << c.text;
    EXPECT_EQ(year, c.year != 0 ? c.year : -1) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
  }
  // "now" takes its year from this variable, here 2031; the final 1 replaces a value already set.
  setenv("BITELINE_TODAY", "2031-05-04", 1);
  int year = 0;
  std::string error;
  EXPECT_TRUE(parseYear("now", &year, &error));
  EXPECT_EQ(year, 2031);
  // The year from "now" passes through the same range check as a typed one.
  setenv("BITELINE_TODAY", "2150-05-04", 1);
  EXPECT_FALSE(parseYear("now", &year, &error));
  EXPECT_EQ(error, "the year 2150 lies outside 1901-2099");
  // The checks above are EXPECTs, which carry on after a failure, so this cleanup is still reached
  // and later tests do not inherit the date.
  unsetenv("BITELINE_TODAY");
}

}  // namespace
}  // namespace cli
