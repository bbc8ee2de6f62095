// The words of the command line: options with and without values, and the date of 1994.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cli {
namespace {

constexpr OptionDefinition kOptions[] = {{"--place", true}, {"--date", true}, {"--json", false}};

struct Parsed {
  bool ok = false;
  Options options;
  std::string error;
};

Parsed parse(std::vector<std::string> words) {
  std::vector<char*> pointers;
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
  EXPECT_EQ(p.options.value("--json"), "");

  const Parsed empty = parse({});
  ASSERT_TRUE(empty.ok);
  EXPECT_FALSE(empty.options.has("--place"));

  // A value may begin with a single dash (a west longitude) or hold an equals sign.
  const Parsed dash = parse({"--place", "-71", "--date=a=b"});
  ASSERT_TRUE(dash.ok) << dash.error;
  EXPECT_EQ(dash.options.value("--place"), "-71");
  EXPECT_EQ(dash.options.value("--date"), "a=b");
}

TEST(ParseOptions, RefusedWordsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> words;
    const char* message;
  };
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

TEST(ParseDate, DaysOf1994) {
  struct Case {
    const char* text;
    int month, day;
  };
  const Case cases[] = {
      {"01-01", 0, 1}, {"02-28", 1, 28}, {"04-30", 3, 30}, {"06-21", 5, 21}, {"12-31", 11, 31}};
  for (const Case& c : cases) {
    selection::Date date;
    std::string error;
    ASSERT_TRUE(parseDate(c.text, &date, &error)) << c.text << ": " << error;
    EXPECT_EQ(date.year, 1994) << c.text;
    EXPECT_EQ(date.month, c.month) << c.text;
    EXPECT_EQ(date.day, c.day) << c.text;
  }
}

TEST(ParseDate, DatesThatDoNotExistOrAreMisshapen) {
  const char* missing[] = {"02-29", "13-01", "04-31", "00-10", "06-00",
                           "06-31", "09-31", "12-32", "99-99"};
  for (const char* text : missing) {
    selection::Date date{1994, 7, 7};
    std::string error;
    EXPECT_FALSE(parseDate(text, &date, &error)) << text;
    EXPECT_EQ(error, std::string("the date ") + text + " does not exist in 1994");
    EXPECT_EQ(date.month, 7);  // untouched
  }
  const char* misshapen[] = {"6-21",  "06/21", "06-211", "+6-21", " 6-21",
                             "06-2 ", "ab-cd", "",       "0621",  "06--1"};
  for (const char* text : misshapen) {
    selection::Date date;
    std::string error;
    EXPECT_FALSE(parseDate(text, &date, &error)) << text;
    EXPECT_EQ(error, std::string("the date '") + text + "' is not of the form MM-DD");
  }
}

}  // namespace
}  // namespace cli
