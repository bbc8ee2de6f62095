// The reports of several days, run as the program: `day` starts from today, `days` is the day
// reports in a row, `best` is `days` ranked, the calendar export read back by libical, the JSON
// members against README.md, and the profile's places on the command line.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/profile_format.h"
#include "places/place_database.h"
#include "tests/cli/json_reader.h"
#include "tests/program_run.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using biteline::testing::Environment;
using biteline::testing::RunResult;
using biteline::testing::TempDirectory;
using testing::JsonValue;
using testing::parseJson;

// Runs the program as a separate process and checks its reports mostly against one another: one
// command's output, or its parsed JSON, serves as the expected value for another's. A test passes
// arguments to run, which hands them over with a profile path inside the test's own directory, or
// to json, which goes through run and parses the standard output. The directory is the state the
// helpers share, and it has to exist before the first run. gtest builds a new fixture for each
// test, so a profile or printout written by one test does not reach the next.
class Reports : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no run starts without its
  // directory.
  void SetUp() override { ASSERT_TRUE(dir_.created()); }

  // The environment is taken by value because the profile's path is appended to it; the caller's
  // list stays as it was and can be passed to several runs. Pointing the profile into the
  // temporary directory keeps the user's own profile out of the results. Only the test of the
  // profile's places writes that file.
  RunResult run(const std::vector<std::string>& args, Environment set = {}) {
    set.emplace_back("BITELINE_PROFILE", (dir_ / "userpro.fil").string());
    return biteline::testing::runProgram({.directory = dir_.path(), .args = args, .set = set});
  }
  // The checks here are EXPECT, since gtest's ASSERT macros need a function that returns void.
  // After a failed run or parse the caller therefore still gets a value and goes on, so a test
  // that indexes into the result should assert its size first.
  JsonValue json(const std::vector<std::string>& args, const Environment& set = {}) {
    const RunResult r = run(args, set);
    EXPECT_EQ(r.status, 0) << r.err;
    JsonValue value;
    EXPECT_TRUE(parseJson(r.out, &value)) << r.out.substr(0, 200);
    return value;
  }
  TempDirectory dir_{"biteline-reports"};
};

// The date as YYYY-MM-DD in the time zone of the test process, not of the program it starts. Ten
// characters and the terminator fit the 16 bytes.
std::string localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

TEST_F(Reports, DayWithoutADateIsToday) {
  // The clock's date where the place is: the tests run in the program's own zone (no TZ), which
  // the state's places share. (Near midnight the clock may pass it between the runs.)
  const Environment zone = {{"TZ", "America/New_York"}};
  const RunResult plain = run({"day", "--place", "6/4/4"}, zone);
  const RunResult today = run({"day", "--place", "6/4/4", "--date", "today"}, zone);
  const RunResult dated = run({"day", "--place", "6/4/4", "--date", localToday()}, zone);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out, today.out);
  EXPECT_EQ(plain.out, dated.out);
  // The three runs could agree on a wrong day; this ties them to the clock.
  EXPECT_NE(plain.out.find("Date " + localToday()), std::string::npos);
  // A fixed today stands in for the clock, and MM-DD is of its year.
  const Environment fixed = {{"BITELINE_TODAY", "2027-03-10"}};
  const RunResult a = run({"day", "--place", "Boston", "--json"}, fixed);
  const RunResult b = run({"day", "--place", "Boston", "--date", "03-10", "--json"}, fixed);
  // Runs without the fixed today: a date with its year must give the same report whatever today
  // is.
  const RunResult c = run({"day", "--place", "Boston", "--date", "2027-03-10", "--json"});
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.out, c.out);
}

TEST_F(Reports, DaysAreTheDayReportsInARow) {
  // Over the year's end, where each day takes its own year.
  const Environment fixed = {{"BITELINE_TODAY", "2026-12-28"}};
  // Neither --date nor --days is given, so the start comes from the fixed today and the length is
  // the default of seven days.
  const JsonValue days = json({"days", "--place", "6/2/5", "--json"}, fixed);
  ASSERT_EQ(days.items.size(), 7u);
  const char* dates[] = {"2026-12-28", "2026-12-29", "2026-12-30", "2026-12-31",
                         "2027-01-01", "2027-01-02", "2027-01-03"};
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(dates[i]);
    // Compares whole JSON objects, so a member that differs between the two commands fails here.
    // The single day runs without the fixed today, as its date names the year.
    EXPECT_EQ(days.items[i], json({"day", "--place", "6/2/5", "--date", dates[i], "--json"}));
  }
  // June has 30 days, so 30 days from the 1st cover exactly the month asked for in the next run.
  const RunResult text = run({"days", "--place", "6/2/5", "--date", "2027-06-01", "--days", "30"});
  const RunResult month = run({"month", "--place", "6/2/5", "--date", "2027-06"});
  ASSERT_EQ(text.status, 0) << text.err;
  // The same rows as the month's.
  const auto rows = [](const std::string& out) { return out.substr(out.find("\nDate ")); };
  // The headings above the first line that starts with "Date " may differ between the commands and
  // are cut off. If no such line exists, find gives npos and substr throws, which fails the test.
  EXPECT_EQ(rows(text.out), rows(month.out));
  for (const RunResult* r : {&text, &month})
    for (const std::string& line : biteline::testing::lines(r->out))
      EXPECT_LE(line.size(), 100u) << line;
}

TEST_F(Reports, BestIsTheDaysRankedByRating) {
  const std::vector<std::string> where = {"--place",    "Amherst", "--date",
                                          "2027-04-01", "--days",  "30"};
  std::vector<std::string> daysArgs = {"days"}, bestArgs = {"best"};
  daysArgs.insert(daysArgs.end(), where.begin(), where.end());
  bestArgs.insert(bestArgs.end(), where.begin(), where.end());
  daysArgs.push_back("--json");
  bestArgs.push_back("--json");
  const JsonValue days = json(daysArgs);
  const JsonValue best = json(bestArgs);
  ASSERT_EQ(best.items.size(), days.items.size());
  // Pointers into days.items, which must not change while they are in use.
  std::vector<const JsonValue*> sorted;
  for (const JsonValue& day : days.items) sorted.push_back(&day);
  // A stable sort leaves days of equal rating in date order, so the comparison below also fixes
  // how best breaks ties: the earlier day comes first.
  std::stable_sort(sorted.begin(), sorted.end(), [](const JsonValue* a, const JsonValue* b) {
    return (*a)["rating"].number > (*b)["rating"].number;
  });
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_EQ(best.items[i]["date"].text, (*sorted[i])["date"].text) << i;
    EXPECT_EQ(best.items[i]["rank"].number, static_cast<double>(i + 1));
  }
  // By a species: its activity on each day's panel, highest first; --top keeps the first.
  bestArgs.insert(bestArgs.end(), {"--species", "trout", "--top", "5"});
  // bestArgs already holds --json and the same 30 days, so this run adds only the species and the
  // limit.
  const JsonValue trout = json(bestArgs);
  ASSERT_EQ(trout.items.size(), 5u);
  // Starts above 100 so that a first day with an activity of 100 passes; after that each day's
  // activity is the ceiling for the next.
  int highest = 101;
  for (const JsonValue& day : trout.items) {
    // Stays -1 if the day's panel has no entry named Trout, so a missing entry does not pass for
    // an activity of 0.
    int activity = -1;
    for (const JsonValue& s : day["species"].items)
      if (s["name"].text == "Trout") activity = static_cast<int>(s["activity"].number);
    EXPECT_EQ(day["speciesActivity"].number, activity);
    EXPECT_LE(activity, highest);
    highest = activity;
  }
  const RunResult unknown = run({"best", "--place", "Amherst", "--species", "cod"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("--species 'cod' names none of this place's species: "),
            std::string::npos)
      << unknown.err;
}

// The calendar parsed by libical: one event a best period, starting at the period's start.
TEST_F(Reports, CalendarHasAnEventEachBestPeriodAtItsUtcInstant) {
  for (const char* command : {"day", "days", "best", "month"}) {
    SCOPED_TRACE(command);
    const bool month = std::string(command) == "month";
    std::vector<std::string> args = {command, "--place", "6/4/4", "--date",
                                     month ? "2027-06" : "2027-06-21"};
    // The lambda extends a copy, so args is still free of the calendar options when the JSON of
    // the same report is asked for below.
    const RunResult ics = run([&] {
      auto a = args;
      a.insert(a.end(), {"--ics", "--ics-tides"});
      return a;
    }());
    ASSERT_EQ(ics.status, 0) << ics.err;
    args.push_back("--json");
    const JsonValue report = json(args);
    // A single day is one JSON object and the other commands give an array; wrapping the object
    // lets one loop serve both.
    const std::vector<JsonValue> days =
        report.isArray() ? report.items : std::vector<JsonValue>{report};
    // Every line ends in CRLF and keeps within 75 octets.
    for (std::size_t at = 0; at < ics.out.size();) {
      // The length leaves out the CRLF itself. Text after the last CRLF makes find return npos, so
      // the final line needs its line ending too.
      const std::size_t end = ics.out.find("\r\n", at);
      ASSERT_NE(end, std::string::npos);
      EXPECT_LE(end - at, 75u);
      at = end + 2;
    }
    // The parsed tree belongs to this test and is freed below, after the last event is read. No
    // fatal assertion may come between the null check and that call, or the tree would leak.
    icalcomponent* calendar = icalparser_parse_string(ics.out.c_str());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_check_restrictions(calendar), 1);
    std::vector<std::time_t> periods, tides;
    std::vector<std::string> uids;
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
      const icaltimetype start = icalcomponent_get_dtstart(event);
      EXPECT_TRUE(icaltime_is_utc(start));
      const std::string summary = icalcomponent_get_summary(event);
      uids.push_back(icalcomponent_get_uid(event));
      // The summary tells the two kinds of event apart: one with "water" in it is a tide, which is
      // an instant and so has no duration, and any other counts as a best period.
      if (summary.find("water") != std::string::npos) {
        tides.push_back(icaltime_as_timet(start));
        EXPECT_EQ(icaldurationtype_as_int(icalcomponent_get_duration(event)), 0);
      } else {
        periods.push_back(icaltime_as_timet(start));
      }
    }
    icalcomponent_free(calendar);
    std::sort(uids.begin(), uids.end());
    // On a sorted list unique returns the end only if no two neighbours are equal, so this checks
    // that no UID occurs twice.
    EXPECT_EQ(std::unique(uids.begin(), uids.end()), uids.end());
    std::vector<std::time_t> expected, expectedTides;
    for (const JsonValue& day : days) {
      // The chart's start in seconds since the epoch. Columns count from 1 and are 360 seconds
      // apart, so column 1 is the start itself and column 11 is 10 * 360 = 3600 seconds, one hour,
      // later.
      const double chartStart = day["chartStart"].number;
      for (const JsonValue& period : day["bestPeriods"].items)
        expected.push_back(
            static_cast<std::time_t>(chartStart + (period["startColumn"].number - 1) * 360));
      // A day's list can hold turns dated on another day; those are not expected as events of this
      // one.
      for (const JsonValue& turn : day["tideTurns"].items)
        if (turn["date"].text == day["date"].text)
          expectedTides.push_back(
              static_cast<std::time_t>(chartStart + (turn["column"].number - 1) * 360));
    }
    std::sort(periods.begin(), periods.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(periods, expected);
    EXPECT_EQ(tides.size(), expectedTides.size());
    // Two empty lists would also compare equal, so at least one period has to be expected.
    EXPECT_FALSE(expected.empty());
  }
  // A period at 05:12 local summer time on 21 June 2027 is 09:12 UTC.
  const JsonValue day = json({"day", "--place", "6/4/4", "--date", "2027-06-21", "--json"});
  const RunResult ics = run({"day", "--place", "6/4/4", "--date", "2027-06-21", "--ics"});
  const std::string first = day["bestPeriods"].items.at(0)["start"].text;
  // Summer time in this zone is four hours behind UTC. A start of "05:12" gives 5 + 4 = 9, padded
  // to "09", and the text DTSTART:20270621T091200Z. The sum needs no carry into the next day as
  // long as the first period starts before 20:00.
  const int hours = std::stoi(first.substr(0, 2)) + 4;
  const std::string utc = "DTSTART:20270621T" + std::string(hours < 10 ? "0" : "") +
                          std::to_string(hours) + first.substr(3, 2) + "00Z";
  EXPECT_NE(ics.out.find(utc), std::string::npos) << utc;
  // The same arguments, the same bytes.
  EXPECT_EQ(ics.out, run({"day", "--place", "6/4/4", "--date", "2027-06-21", "--ics"}).out);
}

// Every member of the JSON is named in README.md's member lists (its JSON part), as a word.
TEST_F(Reports, EveryJsonMemberIsDocumented) {
  std::ifstream in(fs::path(BITELINE_SOURCE_DIR) / "README.md");
  // The parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t from = readme.find("JSON (`--json`");
  ASSERT_NE(from, std::string::npos);
  // The part ends at the next second-level heading. If none follows, the count is larger than what
  // is left and substr takes the rest of the text.
  const std::string part = readme.substr(from, readme.find("\n## ", from) - from);
  // Looks for the name with no letter or digit on either side, so "date" is not satisfied by
  // "dates". A hit inside a longer word moves the search on by one character.
  const auto named = [&](const std::string& name) {
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = part.find(name); at != std::string::npos; at = part.find(name, at + 1))
      if ((at == 0 || !word(part[at - 1])) &&
          (at + name.size() == part.size() || !word(part[at + name.size()])))
        return true;
    return false;
  };
  std::vector<std::string> missing;
  // A lambda cannot name itself, so it is handed to itself as self. The return type is spelled out
  // because it could not be deduced while the body calls itself.
  const auto check = [&](const JsonValue& value, const auto& self) -> void {
    for (const auto& [name, member] : value.members) {
      if (!named(name)) missing.push_back(name);
      self(member, self);
    }
    for (const JsonValue& item : value.items) self(item, self);
  };
  check(json({"day", "--place", "6/4/4", "--date", "2027-06-21", "--json"}), check);
  // Asks for a species as well, to bring in members that a plain day report does not have, such as
  // rank and speciesActivity.
  check(json({"best", "--at", "42.35,-71.07", "--species", "trout", "--json"}), check);
  std::sort(missing.begin(), missing.end());
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST_F(Reports, JsonSaysWhatDoesNotHappen) {
  // Over 100 on the chart's scale the rating stops at 100; the peak is its own member.
  const JsonValue month = json({"month", "--place", "Amherst", "--date", "1994-10", "--json"});
  bool over = false;
  for (const JsonValue& day : month.items) {
    EXPECT_LE(day["rating"].number, 100);
    // A peak of 100.5 or more would round to at least 101, so such a day shows that the rating is
    // really held at 100.
    over = over || day["ratingPeak"].number >= 100.5;
    EXPECT_EQ(day["schemaVersion"].number, 2);
    for (const JsonValue& astronomy : day["days"].items)
      for (const char* event : {"sunrise", "sunset", "moonrise", "moonset"})
        EXPECT_TRUE(astronomy[event].isNull() || astronomy[event].isNumber());
    for (const JsonValue& turn : day["tideTurns"].items) {
      // Five characters means HH:MM, with a leading zero before ten o'clock.
      EXPECT_EQ(turn["time"].text.size(), 5u) << turn["time"].text;
      EXPECT_TRUE(turn["height"].isNumber());
    }
  }
  EXPECT_TRUE(over);  // the day the clocks go back runs over the top
  // A moon that does not rise on a day is null, not 0.
  bool sawNull = false;
  // The moon rises and sets nearly an hour later from day to day, so within a month some day
  // passes without a rise or a set.
  for (const JsonValue& day : month.items)
    for (const JsonValue& astronomy : day["days"].items)
      sawNull = sawNull || astronomy["moonrise"].isNull() || astronomy["moonset"].isNull();
  EXPECT_TRUE(sawNull);
  const JsonValue place = json({"day", "--at", "42.35,-71.07", "--json"})["place"];
  EXPECT_EQ(place["latitudeDegrees"].number, 42.35);
  // Positions are kept to whole minutes: 0.07 degrees is 4.2 minutes, which becomes 4, and 71 +
  // 4/60 is 71.066667. The latitude comes back unchanged because 0.35 degrees is exactly 21
  // minutes.
  EXPECT_EQ(place["longitudeDegrees"].number, -71.066667);
}

TEST_F(Reports, TheProfilesPlacesAreTheCommandLinesToo) {
  app::Profile profile;
  places::SpecialPlaceRecord camp;
  std::snprintf(camp.name.data(), camp.name.size(), "%s", "Quabbin Camp");
  camp.latitude = units::DegreesMinutes::of(42, 23);
  camp.longitude = units::DegreesMinutes::of(72, 17);
  camp.timeZone = 5;
  profile.specialPlaces = {camp};
  profile.regionIndex = 6, profile.areaIndex = 4, profile.placeIndex = 4;  // Gurnet Point
  // The temporary stream is closed at the end of this statement, so the profile is complete on
  // disk before the first run reads it.
  std::ofstream(dir_ / "userpro.fil") << app::profileText(profile);
  // The profile's own places form one more area after the built-in ones of region 0. Areas count
  // from 0, so the built-in count is the index of that extra area: with 5 areas the camp would be
  // 0/5/0.
  const std::string own = "0/" + std::to_string(places::regions[0].areaCount) + "/0";

  const RunResult listed = run({"places"});
  ASSERT_EQ(listed.status, 0);
  // The trailing space keeps a longer index that merely begins with the same digits from matching.
  EXPECT_NE(listed.out.find(own + " "), std::string::npos);
  EXPECT_NE(listed.out.find("Quabbin Camp"), std::string::npos);
  const JsonValue byName =
      json({"day", "--place", "quabbin camp", "--date", "2027-05-01", "--json"});
  const JsonValue byIndices = json({"day", "--place", own, "--date", "2027-05-01", "--json"});
  EXPECT_EQ(byName, byIndices);
  // The name comes back as the profile spells it, not as it was typed.
  EXPECT_EQ(byName["place"]["name"].text, "Quabbin Camp");
  EXPECT_EQ(byName["place"]["placeIndex"].number, 0);
  // Index 3 is past the single place of the profile's area, so the message has to give the count
  // and the valid range.
  const RunResult missing =
      run({"day", "--place", "0/" + std::to_string(places::regions[0].areaCount) + "/3"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("has 1 (0 to 0)"), std::string::npos) << missing.err;

  // No place given: the profile's, said once.
  const RunResult plain = run({"day", "--date", "2027-05-01"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.err,
            "biteline: the place is the profile's: Gurnet Point, Cohasset Harbor "
            "(--place 6/4/4)\n");
  // The note about the profile's place goes to the error stream alone, leaving the report
  // identical to one with the place given.
  EXPECT_EQ(plain.out, run({"day", "--place", "6/4/4", "--date", "2027-05-01"}).out);
}

TEST_F(Reports, NamesAsPeopleTypeThem) {
  // The entry text as places prints it.
  EXPECT_EQ(json({"day", "--place", ".   Gurnet Point", "--date", "2027-05-01", "--json"}),
            json({"day", "--place", "6/4/4", "--date", "2027-05-01", "--json"}));
  // Names containing the text follow the sound search's matches when none of them has it.
  const RunResult canal = run({"places", "--search", "Canal"});
  ASSERT_EQ(canal.status, 0);
  EXPECT_NE(canal.out.find("Cahoon Hollow"), std::string::npos);
  EXPECT_NE(canal.out.find("Cape Cod Canal, E ent"), std::string::npos);
  // The note on the error stream tells the reader that some of the listed names only contain the
  // text.
  EXPECT_NE(canal.err.find("contain it"), std::string::npos);
  // The inland Chatham and its coastal namesakes.
  const RunResult chatham = run({"day", "--place", "Chatham", "--date", "2027-05-01"});
  ASSERT_EQ(chatham.status, 0);
  EXPECT_NE(chatham.err.find("'Chatham (outer coast)' (--place 6/4/16), 'Chatham (inside)' "
                             "(--place 6/4/17)"),
            std::string::npos)
      << chatham.err;
  // One failure, one line: the notes on the place go when the date fails.
  const RunResult failed = run({"day", "--place", "Chatham", "--date", "02-30"});
  EXPECT_EQ(failed.status, 2);
  EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
}

TEST_F(Reports, HelpOfACommandAndTheShortVersion) {
  const RunResult help = run({"best", "--help"});
  ASSERT_EQ(help.status, 0);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(help.out.rfind("Usage:\n  biteline best ", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("  --species NAME"), std::string::npos);
  EXPECT_NE(help.out.find("Examples:\n  biteline best --top 3\n"), std::string::npos);
  EXPECT_EQ(help.out.find("  --png FILE"), std::string::npos);  // not best's
  EXPECT_EQ(run({"-V"}).out, run({"--version"}).out);
}

TEST_F(Reports, PrintToTheStandardOutput) {
  // The list ends with --output so that each copy below can add its own value: a file name, or "-"
  // for the standard output.
  const std::vector<std::string> args = {"print",      "--place",   "6/4/4", "--date",
                                         "2027-06-21", "--printer", "5",     "--output"};
  auto toFile = args, toOut = args;
  toFile.push_back("chart.prn");
  toOut.push_back("-");
  ASSERT_EQ(run(toFile).status, 0);
  const RunResult out = run(toOut);
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, biteline::testing::readFile(dir_ / "chart.prn"));
  // An empty file and an empty stream would be equal as well.
  EXPECT_FALSE(out.out.empty());
}

}  // namespace
}  // namespace cli
