// The commands of the real program, run as a process: what they print is read back (the JSON
// parsed) and checked against the place database, the printer table and the chart pass; the
// chart's picture against the chart's golden pictures and the interactive chart screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "astro/astronomy_days.h"
#include "chart/activity.h"
#include "chart/chart_screen.h"
#include "chart/drawing.h"
#include "chart/layout.h"
#include "chart/species.h"
#include "cli/place_query.h"
#include "places/place_database.h"
#include "platform/graphics.h"
#include "platform/video.h"
#include "print/printer_table.h"
#include "tests/cli/json_reader.h"
#include "tests/device_nodes.h"
#include "tests/png_picture.h"
#include "tests/program_run.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using biteline::testing::Environment;
using biteline::testing::framebufferOf;
using biteline::testing::lines;
using biteline::testing::Picture;
using biteline::testing::readFile;
using biteline::testing::readPicture;
using biteline::testing::RunResult;
using biteline::testing::TempDirectory;
using testing::JsonValue;
using testing::parseJson;

// Names are relative to the directory given and include subdirectories and hidden entries, so a
// leftover temporary file at any depth shows up. Being a set, the result does not depend on the
// order in which the file system returns entries and can be compared with ==.
std::set<std::string> listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    names.insert(fs::relative(entry.path(), dir).string());
  return names;
}

// Each test gets a fresh temporary directory with a "work" directory inside it. The program runs
// in work_, while runProgram is given the parent for its own output, so listing(work_) shows what
// the program itself left and nothing of the test's machinery.
class Commands : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs the program in a
  // directory that could not be created.
  void SetUp() override {
    ASSERT_TRUE(dir_.created());
    work_ = dir_ / "work";
    fs::create_directory(work_);
  }

  // Runs `biteline ARGS` in the work directory with the variables of `set` added to the
  // environment; `inChild` adjusts the process before the program starts (limits).
  RunResult run(const std::vector<std::string>& args, const Environment& set = {},
                const std::function<void()>& inChild = {}) {
    // Relative file names in the arguments, such as "chart.png", resolve against work_; the tests
    // read them back as work_ / name.
    biteline::testing::ProgramRun program{
        .directory = work_, .args = args, .set = set, .outputDirectory = dir_.path()};
    // The umask is fixed before the test's own hook runs, so the permissions of new files do not
    // depend on who starts the tests: 0666 less 022 gives the 0644 that the chart test expects.
    // The reference to inChild stays valid because runProgram is called before this method
    // returns.
    program.inChild = [&inChild] {
      umask(022);
      if (inChild) inChild();
    };
    return biteline::testing::runProgram(program);
  }

  // Runs a command that prints JSON and parses it.
  JsonValue runJson(const std::vector<std::string>& args) {
    // The checks here are EXPECTs because ASSERT macros return without a value and cannot stand in
    // a function that returns one. After a failure the caller still gets a JsonValue, possibly a
    // default one, and its own ASSERTs on size or member names have to stop it before it indexes
    // further.
    const RunResult r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    JsonValue value;
    EXPECT_TRUE(parseJson(r.out, &value)) << r.out.substr(0, 200);
    return value;
  }

  // Set up before any test code runs; work_ stays an empty path until SetUp has found this
  // directory created.
  TempDirectory dir_{"biteline-cli"};
  fs::path work_;
};

// The form region/area/place, as in "6/2/5", is the one --place accepts and the one that starts
// each row of the places text, so a result can be compared with either directly.
std::string indices(int region, int area, int place) {
  return std::to_string(region) + "/" + std::to_string(area) + "/" + std::to_string(place);
}

// ---- help and version

TEST_F(Commands, HelpNamesEveryCommandAndVersionTheProjects) {
  // Both spellings have to give the whole help on stdout with status 0. The strings are looked for
  // as fragments, so other text may change around them, but the blanks inside a fragment count:
  // "biteline day   [" holds the padding that lines the arguments up.
  for (const char* option : {"--help", "-h"}) {
    const RunResult r = run({option});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (
        const char* usage :
        {"biteline places [--search TEXT [--narrow]] [--area NAME] [--stations] [--json]",
         "biteline printers [--json]",
         "biteline day   [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY]",
         "biteline days  [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] [--days N]",
         "biteline best  [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] [--days N]",
         "biteline month [--place PLACE | --at LAT,LON[,TZ]] [--date MONTH] [--year YYYY]",
         "[--station ID] [--json | --csv | --ics [--ics-tides]]",
         "biteline chart [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY]",
         "biteline settings [KEY VALUE | --reset]",
         "biteline [--year YYYY|now] [--tides classic|noaa]",
         "YYYY-MM-DD (1901 to 2099), or MM-DD of this year", "[--station ID] [--raw] [--png FILE]",
         "sound like TEXT", "TZ supplies only that rule", "BITELINE_TIDES"})
      EXPECT_NE(r.out.find(usage), std::string::npos) << usage;
  }
  // --help wins wherever it stands; after a command it is that command's.
  EXPECT_EQ(run({"--place", "Nowhere", "--help"}).out, run({"--help"}).out);
  EXPECT_EQ(run({"day", "--place", "Nowhere", "--help"}).out, run({"day", "--help"}).out);

  const RunResult version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  // The macro has to expand to a string literal, since the expected line is joined from adjacent
  // literals at compile time. The whole output is compared, newline included.
  EXPECT_EQ(version.out, "biteline " BITELINE_EXPECTED_VERSION "\n");
}

// ---- places

// The members of a `places --json` entry, checked against the database record.
void expectPlaceEntry(const JsonValue& entry, int region, int area, int index) {
  // An entry is looked up again by its three indices and compared with the record found there.
  // Failures here are fatal only to this function, so a caller that loops must test
  // HasFatalFailure to stop.
  ASSERT_TRUE(entry.isObject());
  // The coastal areas have a table of their own and are numbered as one region after the last
  // inland one. That is why region == regionCount selects coastalAreas and may never be used as a
  // subscript of places::regions.
  const bool coastal = region == places::regionCount;
  const std::vector<std::string> common = {"region", "areaIndex", "placeIndex", "text",
                                           "name",   "area",      "heading",    "coastal"};
  // The expected member list grows with the kind of entry: 8 names for a heading, 13 for an inland
  // place, 16 for a coastal one. It is compared as a vector, so the order of the members in the
  // JSON is checked as well as their presence.
  std::vector<std::string> names = common;
  const char* text = nullptr;
  const char* areaName = nullptr;
  int latitude = 0, longitude = 0, zone = 0;
  if (coastal) {
    // The two kinds of area have different record types, so the values both share are copied into
    // plain variables here and the checks below need no second branch.
    const places::CoastalAreaRecord& a = places::coastalAreas[area];
    text = a.places[index].name;
    areaName = a.name;
    latitude = a.places[index].latitude.packed, longitude = a.places[index].longitude.packed;
    zone = a.timeZone;
  } else {
    const places::AreaRecord& a = places::regions[region].areas[area];
    text = a.places[index].name;
    areaName = a.name;
    latitude = a.places[index].latitude.packed, longitude = a.places[index].longitude.packed;
    zone = a.timeZone;
  }
  // The database marks a heading in the text of its name, so this has to look at the raw text and
  // not at the display name, which is compared separately below.
  const bool heading = places::isHeading(text);
  if (!heading) {
    for (const char* n :
         {"latitude", "longitude", "latitudeDegrees", "longitudeDegrees", "timeZone"})
      names.push_back(n);
    if (coastal)
      for (const char* n : {"tideTimeDifference", "tideHeightPercent", "tideStation"})
        names.push_back(n);
  }
  // Fatal, because the lookups that follow rely on these members being there.
  ASSERT_EQ(entry.names(), names) << indices(region, area, index);
  EXPECT_EQ(entry["region"].number, region);
  EXPECT_EQ(entry["areaIndex"].number, area);
  EXPECT_EQ(entry["placeIndex"].number, index);
  EXPECT_EQ(entry["text"].text, text);
  EXPECT_EQ(entry["name"].text, places::displayName(text));
  EXPECT_EQ(entry["area"].text, areaName);
  EXPECT_TRUE(entry["heading"].isBoolean());
  EXPECT_EQ(entry["heading"].boolean, heading);
  EXPECT_EQ(entry["coastal"].boolean, coastal);
  // A heading's entry ends with the common members. Its record has latitude and zone fields too,
  // but they are not reported, so they must not be compared.
  if (heading) return;
  EXPECT_EQ(entry["latitude"].number, latitude);
  EXPECT_EQ(entry["longitude"].number, longitude);
  EXPECT_EQ(entry["timeZone"].number, zone);
  if (!coastal) return;
  const places::CoastalAreaRecord& a = places::coastalAreas[area];
  EXPECT_EQ(entry["tideTimeDifference"].number, a.places[index].tideTimeDifference.packed);
  EXPECT_EQ(entry["tideHeightPercent"].number, a.places[index].tideHeightPercent);
  // The report numbers the stations from 1 while the table starts at 0, so station 3 is
  // referenceStations[2]. The range is asserted first because the value comes from the program and
  // is then used as a subscript; the comparison is of addresses, so it must be the very station
  // the area points to.
  const int station = static_cast<int>(entry["tideStation"].number);
  ASSERT_GE(station, 1);
  ASSERT_LE(station, 3);
  EXPECT_EQ(&tides::referenceStations[station - 1], a.tideReference);
}

// Three nested loops walk the tables in database order while `at` walks the flat JSON list. The
// outer loop goes one step past the last inland region to take in the coastal areas.
TEST_F(Commands, PlacesJsonIsTheWholeDatabaseInOrder) {
  const JsonValue list = runJson({"places", "--json"});
  ASSERT_TRUE(list.isArray());
  std::size_t at = 0;
  for (int r = 0; r <= places::regionCount; ++r) {
    const int areas =
        r == places::regionCount ? places::coastalAreaCount : places::regions[r].areaCount;
    for (int a = 0; a < areas; ++a) {
      const int count = r == places::regionCount ? places::coastalAreas[a].placeCount
                                                 : places::regions[r].areas[a].placeCount;
      for (int p = 0; p < count; ++p) {
        // Keeps the subscript in range if the program lists too few entries; the comparison after
        // the loops catches a list that is too long.
        ASSERT_LT(at, list.items.size());
        expectPlaceEntry(list.items[at++], r, a, p);
        // An ASSERT inside expectPlaceEntry only leaves that function. Without this return one
        // wrong entry would be followed by a failure for each of the entries after it.
        if (HasFatalFailure()) return;
      }
    }
  }
  EXPECT_EQ(at, list.items.size());
}

// Each search is run twice, as JSON and as text, and both must give the listed entries in the
// listed order. A misspelt name such as "Bostin" has to find the same three entries as "Boston"
// narrowed.
TEST_F(Commands, PlacesSearchListsTheEntriesThatSoundAlike) {
  struct Search {
    std::vector<std::string> args;
    std::vector<std::string> listed;  // in this order, and nothing else
  };
  const Search cases[] = {
      {{"--search", "Bostin"}, {"4/14/1", "6/2/0", "6/2/5"}},
      {{"--search", "gurnet"}, {"2/1/20", "3/3/3", "5/4/17", "6/4/4"}},
      {{"--search", "woods hole"}, {"0/6/15", "4/13/14", "6/9/1"}},  // with the coastal heading
      {{"--search", "Boston", "--narrow"}, {"4/14/1", "6/2/0", "6/2/5"}},
  };
  for (const Search& c : cases) {
    std::vector<std::string> args = {"places"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Word 0 is "places" and word 1 "--search" in each of the cases, so word 2 is the text
    // searched for.
    SCOPED_TRACE(args[2]);
    std::vector<std::string> jsonArgs = args;
    jsonArgs.push_back("--json");
    const JsonValue list = runJson(jsonArgs);
    std::vector<std::string> found;
    for (const JsonValue& entry : list.items)
      found.push_back(indices(static_cast<int>(entry["region"].number),
                              static_cast<int>(entry["areaIndex"].number),
                              static_cast<int>(entry["placeIndex"].number)));
    EXPECT_EQ(found, c.listed);

    // The text lists the same entries, one line each after the header.
    const RunResult text = run(args);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.err, "");
    const std::vector<std::string> rows = lines(text.out);
    // One row for the header, then one for each entry; asserted so that rows[i + 1] below stays in
    // range.
    ASSERT_EQ(rows.size(), c.listed.size() + 1);
    // The blank after the index is part of the comparison. Without it "6/2/5" would also accept a
    // row that starts with "6/2/50".
    for (std::size_t i = 0; i < c.listed.size(); ++i)
      EXPECT_EQ(rows[i + 1].substr(0, c.listed[i].size() + 1), c.listed[i] + " ") << rows[i + 1];
  }
}

TEST_F(Commands, PlacesSearchNarrowedIsWhatTheSearchMenuOffers) {
  // One letter: 159 entries sound alike; the menu keeps the last 23 and says " More! ".
  const RunResult all = run({"places", "--search", "B"});
  ASSERT_EQ(all.status, 0);
  const std::vector<std::string> allRows = lines(all.out);
  // 159 matches and the header row.
  ASSERT_EQ(allRows.size(), 160u);
  const RunResult narrowed = run({"places", "--search", "B", "--narrow"});
  ASSERT_EQ(narrowed.status, 0);
  const std::vector<std::string> rows = lines(narrowed.out);
  ASSERT_EQ(rows.size(), 24u);
  // Row 0 is the header in both outputs. The last 23 of the matches are rows 137 to 159 of the
  // full list, so narrowed row 1 must equal row 136 + 1 and narrowed row 23 the final one, 159.
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i], allRows[136 + i]);
  // The notice about the cut goes to stderr, so the rows on stdout stay a plain list.
  EXPECT_NE(narrowed.err.find("the last 23"), std::string::npos) << narrowed.err;
  EXPECT_NE(narrowed.err.find("More!"), std::string::npos) << narrowed.err;
  // Wood: 32 narrowed on the second letter to 23, the heading last, nothing cut.
  const JsonValue wood = runJson({"places", "--search", "Wood", "--narrow", "--json"});
  // Exactly 23 entries remain, which is as many as the menu keeps. This is the boundary where
  // nothing is dropped, and so the text form below must leave stderr empty.
  ASSERT_EQ(wood.items.size(), 23u);
  EXPECT_EQ(wood.items.back()["text"].text, "#Woods Hole ...");
  EXPECT_TRUE(wood.items.back()["heading"].boolean);
  EXPECT_EQ(run({"places", "--search", "Wood", "--narrow"}).err, "");
  // --narrow narrows a search.
  const RunResult alone = run({"places", "--narrow"});
  // A usage error has status 2 and prints no list, unlike a search without a match, which has
  // status 1.
  EXPECT_EQ(alone.status, 2);
  EXPECT_EQ(alone.err,
            "biteline: --narrow narrows the matches of --search TEXT (see biteline --help)\n");
  EXPECT_EQ(alone.out, "");
}

TEST_F(Commands, APlaceNameOfSeveralPlacesTakesTheFirstAndSaysSo) {
  const RunResult r = run({"day", "--place", "Boston", "--date", "1994-06-21", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The note goes to stderr and the status stays 0, so the JSON on stdout can still be parsed. The
  // note gives the indices of both places, so a user can repeat the command with the one that was
  // meant.
  EXPECT_EQ(r.err,
            "biteline: 'Boston' names 2 places; this is Boston, Suffolk (--place 4/14/1); the "
            "other: Boston, Boston Harbor (--place 6/2/5)\n");
  JsonValue day;
  ASSERT_TRUE(parseJson(r.out, &day));
  EXPECT_EQ(day["place"]["area"].text, "Suffolk");
  // Indices, or a name that fits one place, leave no choice to report, so stderr has to be empty.
  EXPECT_EQ(run({"day", "--place", "6/2/5", "--date", "1994-06-21"}).err, "");
  EXPECT_EQ(run({"day", "--place", "Gurnet Point", "--date", "1994-06-21"}).err, "");
}

// An area's entries, in database order, headings included; the area and the search together keep
// what both keep. Nothing found is said on stderr with status 1, in text and JSON alike.
TEST_F(Commands, PlacesOfAnAreaAndWhatFindsNothing) {
  // The fifteen entries 6/2/0 to 6/2/14; an area's list has to include its headings, not just its
  // places.
  std::vector<std::string> bostonHarbor;
  for (int p = 0; p <= 14; ++p) bostonHarbor.push_back(indices(6, 2, p));
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> listed;  // empty: nothing found
    const char* message;              // then on stderr
  };
  const Case cases[] = {
      {{"--area", "boston harbor"}, bostonHarbor, nullptr},
      {{"--area", "  Boston Harbor "}, bostonHarbor, nullptr},
      {{"--area", "Middlesex W-W"}, {}, nullptr},  // two areas of that name: filled below
      {{"--area", "Boston Harbor", "--search", "boston"}, {"6/2/0", "6/2/5"}, nullptr},
      {{"--search", "no such place"}, {}, "biteline: no place matches 'no such place'\n"},
      {{"--area", "Boston Harbor", "--search", "zzz"},
       {},
       "biteline: no place of the area 'Boston Harbor' matches 'zzz'\n"},
      {{"--area", "Barnstable"},
       {},
       "biteline: no area is named 'Barnstable'; areas with that in their name: Barnstable A-C, "
       "Barnstable C-E, Barnstable F-M, Barnstable M-O, Barnstable P-S, Barnstable S-T, "
       "Barnstable W-Y\n"},
      {{"--area", "Middlesex"}, {}, "areas with that in their name: Middlesex A-B,"},
      {{"--area", "Nowhere"}, {}, "biteline: no area is named 'Nowhere'\n"},
  };
  // The unfiltered list is the source for the one case whose expected entries are worked out at
  // run time.
  const JsonValue all = runJson({"places", "--json"});
  // Taken by value, since the case for "Middlesex W-W" fills in its own `listed` while the table
  // stays const.
  for (Case c : cases) {
    std::string words;
    for (const std::string& option : c.options) words += option + " ";
    SCOPED_TRACE(words);
    // options[1] is the area's name in the cases that start with --area. The expected entries are
    // gathered from the whole list by exact area name, which keeps them in database order across
    // both areas.
    if (c.options[1] == "Middlesex W-W") {
      for (const JsonValue& entry : all.items)
        if (entry["area"].text == "Middlesex W-W")
          c.listed.push_back(indices(static_cast<int>(entry["region"].number),
                                     static_cast<int>(entry["areaIndex"].number),
                                     static_cast<int>(entry["placeIndex"].number)));
      // The first four characters tell the areas apart: "4/14/1" gives "4/14" and "6/2/5" gives
      // "6/2/". Two different prefixes prove that the name really covers two areas, without which
      // the case would test nothing special.
      std::set<std::string> regions;
      for (const std::string& listed : c.listed) regions.insert(listed.substr(0, 4));
      EXPECT_EQ(regions.size(), 2u) << "the name stands for an area of two regions";
    }
    for (const bool json : {false, true}) {
      std::vector<std::string> args = {"places"};
      args.insert(args.end(), c.options.begin(), c.options.end());
      if (json) args.push_back("--json");
      const RunResult r = run(args);
      // A message marks a case that finds nothing. It is matched as a fragment, which lets the
      // long Middlesex list be checked by its beginning only; the check for the newline then makes
      // sure that the rest is still a single line.
      if (c.message) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
        continue;
      }
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      std::vector<std::string> found;
      // Text and JSON are both reduced to index strings so that one expected list serves for both.
      // In the text the index is whatever stands before the first blank of a row, and row 0 is
      // skipped as the header.
      if (json) {
        JsonValue list;
        ASSERT_TRUE(parseJson(r.out, &list));
        for (const JsonValue& entry : list.items)
          found.push_back(indices(static_cast<int>(entry["region"].number),
                                  static_cast<int>(entry["areaIndex"].number),
                                  static_cast<int>(entry["placeIndex"].number)));
      } else {
        const std::vector<std::string> rows = lines(r.out);
        for (std::size_t i = 1; i < rows.size(); ++i)
          found.push_back(rows[i].substr(0, rows[i].find(' ')));
      }
      EXPECT_EQ(found, c.listed);
    }
  }
}

TEST_F(Commands, PlacesTextShowsTheNumbersOfAnEntry) {
  const RunResult r = run({"places", "--search", "Chatham"});
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> rows = lines(r.out);
  // Returns the row that starts with the index and a blank, or an empty string if there is none. A
  // search for a fragment in the empty string fails, so a missing row shows up as missing
  // fragments.
  const auto row = [&](const std::string& index) {
    for (const std::string& line : rows)
      if (line.rfind(index + " ", 0) == 0) return line;
    return std::string();
  };
  // The expected fragments are the record's numbers in the form meant for reading: degrees and
  // minutes with a compass letter, a signed time difference and a percentage. The 38% is the same
  // figure that the day and month tests scale this place's tide heights by.
  const std::string inside = row("6/4/17");
  for (const char* part :
       {".   Chatham (inside)", "Cohasset Harbor", "41\u00b041'N", "69\u00b057'W", "+2:11", "38%"})
    EXPECT_NE(inside.find(part), std::string::npos) << part << " in " << inside;
  const std::string inland = row("0/1/0");
  // Has to come before the check for '%', which an empty string from a missing row would also
  // pass.
  EXPECT_NE(inland.find("Chatham"), std::string::npos);
  EXPECT_EQ(inland.find('%'), std::string::npos) << "an inland place has no tide: " << inland;
}

// ---- printers

TEST_F(Commands, PrintersAreTheTableWithoutPadding) {
  // The JSON and the text are both compared with the printer table itself, one entry at a time and
  // in the table's order, so a reordered or shortened list fails.
  const JsonValue list = runJson({"printers", "--json"});
  ASSERT_EQ(list.items.size(), static_cast<std::size_t>(print::kPrinterCount));
  const RunResult text = run({"printers"});
  ASSERT_EQ(text.status, 0);
  const std::vector<std::string> rows = lines(text.out);
  ASSERT_EQ(rows.size(), list.items.size() + 1);
  for (int i = 0; i < print::kPrinterCount; ++i) {
    const JsonValue& entry = list.items[i];
    ASSERT_EQ(entry.names(), (std::vector<std::string>{"index", "id", "name"}));
    std::string name(print::printerName(i));
    // Cuts the blanks that pad the name on the right. For a name of blanks only, find_last_not_of
    // gives npos, npos + 1 wraps to 0, and the whole name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    EXPECT_EQ(entry["index"].number, i);
    EXPECT_EQ(entry["id"].number, print::printerIdAt(i));
    EXPECT_EQ(entry["name"].text, name);
    // The two numbers and their blanks take 12 characters, which leaves 51 for the name before
    // snprintf would cut it.
    char expected[64];
    std::snprintf(expected, sizeof expected, "%5d %4d  %s", i, print::printerIdAt(i), name.c_str());
    EXPECT_EQ(rows[i + 1], expected);
  }
}

// ---- day

struct DayCase {
  // Always two words: the option and its value. Tests look at word 0 to tell a database place from
  // a position and use word 1 in their trace messages.
  std::vector<std::string> place;  // the place's options
  const char* date;
  bool coastal;
  // What the JSON's tide heights are multiplied by to get the feet shown in the text, as a
  // percentage; 0 for the inland cases, where no height is scaled.
  int tidePercent;
  const char* firstLabel;  // the clock reading of column 1
};

// Shared by the tests of the day command. The cases cover a place by indices, by name and by
// position, with and without a tide, in daylight and in standard time (17:00 against 16:00 in the
// first column), and on the first and last day of a year, where the neighbouring days belong to
// another year.
const DayCase kDays[] = {
    {{"--place", "2/11/1"}, "1994-06-21", false, 0, "17:00"},            // Amherst, inland
    {{"--place", "6/2/5"}, "1994-06-21", true, 100, "17:00"},            // Boston
    {{"--place", "gurnet point"}, "1994-06-21", true, 96, "17:00"},      // Gurnet Point, 6/4/4
    {{"--place", "Chatham (inside)"}, "1994-01-01", true, 38, "16:00"},  // 6/4/17, before DST
    {{"--at", "42.35,-71.07,6"}, "1994-12-31", false, 0, "16:00"},
};

// The arguments are the same with and without --json apart from that one word, so a test can
// compare the two forms of one report.
std::vector<std::string> dayArgs(const DayCase& c, bool json) {
  std::vector<std::string> args = {"day"};
  args.insert(args.end(), c.place.begin(), c.place.end());
  args.insert(args.end(), {"--date", c.date});
  if (json) args.push_back("--json");
  return args;
}

// Checks the shape of the report and the relations inside it: member names and order, array
// lengths, ranges, and how turns, labels and heights refer to each other. Whether the numbers
// themselves are right is the subject of the test against the chart pass.
TEST_F(Commands, DayJsonHasExactlyTheMembersOfTheReport) {
  for (const DayCase& c : kDays) {
    SCOPED_TRACE(c.place[1] + " " + c.date);
    const JsonValue day = runJson(dayArgs(c, true));
    ASSERT_EQ(day.names(), (std::vector<std::string>{
                               "schemaVersion", "place", "date", "chartStart", "days", "timeLabels",
                               "tideHeight", "tideTurns", "tide", "activityRaw", "activitySmoothed",
                               "species", "rating", "ratingPeak", "bestPeriods"}));
    // The place: the members of a places entry, for the same entry.
    const JsonValue& place = day["place"];
    // The indices are read from the report and the entry is then checked against that database
    // record, so places given by name need no indices in the case table.
    if (c.place[0] == "--place") {
      const int r = static_cast<int>(place["region"].number);
      const int a = static_cast<int>(place["areaIndex"].number);
      const int p = static_cast<int>(place["placeIndex"].number);
      expectPlaceEntry(place, r, a, p);
    } else {
      EXPECT_EQ(place.names(),
                (std::vector<std::string>{"region", "areaIndex", "placeIndex", "text", "name",
                                          "area", "heading", "coastal", "latitude", "longitude",
                                          "latitudeDegrees", "longitudeDegrees", "timeZone"}));
      // A position is not an entry of the database, so the members stay in the object but are
      // null. The area's name is filled in all the same.
      EXPECT_TRUE(place["region"].isNull());
      EXPECT_TRUE(place["areaIndex"].isNull());
      EXPECT_TRUE(place["placeIndex"].isNull());
      EXPECT_EQ(place["name"].text, "42.35,-71.07");
      EXPECT_EQ(place["area"].text, "'Special' Places");
      // Degrees and minutes packed as degrees x 100 + minutes: 42.35 is 42 degrees and 0.35 x 60 =
      // 21 minutes, giving 4221. The longitude -71.07 gives 71 degrees and 4 whole minutes (0.07 x
      // 60 = 4.2), 7104, with the sign dropped.
      EXPECT_EQ(place["latitude"].number, 4221);
      EXPECT_EQ(place["longitude"].number, 7104);
      EXPECT_EQ(place["timeZone"].number, 6);
    }
    EXPECT_EQ(place["coastal"].boolean, c.coastal);

    // The calendar counts months from 0, so "1994-06-21" becomes month 5, day 21.
    const int month = std::stoi(std::string(c.date).substr(5, 2)) - 1;
    const int dayOfMonth = std::stoi(std::string(c.date).substr(8));
    EXPECT_EQ(day["date"].text, c.date);
    ASSERT_TRUE(day["chartStart"].isNumber());
    // Compares the number as written in the JSON, so the value has to be an integer in plain
    // digits and is not rounded through a double.
    EXPECT_EQ(day["chartStart"].text, std::to_string(chart::chartStart({1994, month, dayOfMonth})));

    // Four astronomy days, the chosen date second, every time within the day.
    const JsonValue& days = day["days"];
    ASSERT_EQ(days.items.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      const JsonValue& d = days.items[i];
      ASSERT_EQ(d.names(),
                (std::vector<std::string>{"date", "sunrise", "sunset", "moonrise", "moonset",
                                          "illuminationPercent", "moonNearness"}));
      // On the dates of these cases each of the four events happens, so null is not accepted here;
      // the test of other years deals with events that are missing.
      for (const char* event : {"sunrise", "sunset", "moonrise", "moonset"}) {
        ASSERT_TRUE(d[event].isNumber()) << event;
        EXPECT_GE(d[event].number, 0.0);
        EXPECT_LE(d[event].number, 24.0);
      }
      EXPECT_LT(d["sunrise"].number, d["sunset"].number);
      EXPECT_GE(d["illuminationPercent"].number, 0.0);
      EXPECT_LE(d["illuminationPercent"].number, 100.0);
      EXPECT_TRUE(d["moonNearness"].isNumber());
    }
    EXPECT_EQ(days.items[1]["date"].text, day["date"].text);
    if (std::string(c.date) == "01-01") {
      EXPECT_EQ(days.items[0]["date"].text, "1993-12-31");
    }
    if (std::string(c.date) == "12-31") {
      EXPECT_EQ(days.items[3]["date"].text, "1995-01-02");
    }

    const JsonValue& labels = day["timeLabels"];
    // Labels exist for columns 1 to 638, so the label of column x is entry x - 1.
    ASSERT_EQ(labels.items.size(), 638u);
    for (const JsonValue& label : labels.items) ASSERT_TRUE(label.isString());
    EXPECT_EQ(labels.items[0].text, c.firstLabel);
    // The second column is six minutes after the first, as 17:06 after 17:00. At ten columns an
    // hour the 640 columns make up 64 hours.
    EXPECT_EQ(labels.items[1].text.substr(labels.items[1].text.size() - 2), "06");

    const JsonValue& raw = day["activityRaw"];
    const JsonValue& smoothed = day["activitySmoothed"];
    // The activity arrays cover all 640 columns and are indexed by the column itself, unlike the
    // labels and tide heights, which have 638 entries starting at column 1.
    ASSERT_EQ(raw.items.size(), 640u);
    ASSERT_EQ(smoothed.items.size(), 640u);
    for (std::size_t i = 0; i < 640; ++i) {
      ASSERT_TRUE(raw.items[i].isNumber());
      ASSERT_TRUE(smoothed.items[i].isNumber());
    }
    // The smoothed values stay 0 in the two columns at either end.
    for (const std::size_t edge : {0u, 1u, 638u, 639u}) EXPECT_EQ(smoothed.items[edge].number, 0);

    // The tide: 638 heights and their turns for a coastal place; null and none inland.
    const JsonValue& heights = day["tideHeight"];
    const JsonValue& turns = day["tideTurns"];
    ASSERT_TRUE(turns.isArray());
    if (!c.coastal) {
      EXPECT_TRUE(heights.isNull());
      EXPECT_TRUE(turns.items.empty());
    } else {
      ASSERT_EQ(heights.items.size(), 638u);
      ASSERT_GE(turns.items.size(), 8u) << "about five high and five low waters in 64 hours";
      std::string previous;
      for (const JsonValue& turn : turns.items) {
        ASSERT_EQ(turn.names(),
                  (std::vector<std::string>{"column", "date", "time", "kind", "at", "height"}));
        const int column = static_cast<int>(turn["column"].number);
        // A turn needs a neighbour on each side. The limits also keep the subscripts below in
        // range: column 2 reads entries 0 to 2, and column 637 reads entries 635 to 637, the last
        // of the 638.
        ASSERT_GT(column, 1);
        ASSERT_LT(column, 638);
        const std::string& label = labels.items[column - 1].text;
        // The labels leave out the leading zero and the report puts it in: "9:06" has four
        // characters and becomes "09:06", while "17:06" stays as it is.
        EXPECT_EQ(turn["time"].text, label.size() == 4 ? "0" + label : label);
        // `at` is the date and the time in one string: characters 0 to 9 hold the date, character
        // 10 separates them, and characters 11 to 15 hold the time.
        EXPECT_EQ(turn["at"].text.substr(0, 10), turn["date"].text);
        EXPECT_EQ(turn["at"].text.substr(11, 5), turn["time"].text);
        const std::string& kind = turn["kind"].text;
        EXPECT_TRUE(kind == "high" || kind == "low") << kind;
        // `previous` is empty before the first turn, so the first may be of either kind.
        EXPECT_NE(kind, previous) << "high and low waters alternate";
        previous = kind;
        // A turn at column c: the height there (entry c - 1) is beyond both neighbours.
        const double h = heights.items[column - 1].number;
        const double before = heights.items[column - 2].number;
        const double after = heights.items[column].number;
        if (kind == "high") {
          EXPECT_TRUE(h > before && h > after) << column;
        } else {
          EXPECT_TRUE(h < before && h < after) << column;
        }
      }
    }

    // The species, ranked: the saltwater list for a coastal place, the freshwater one inland.
    const JsonValue& species = day["species"];
    ASSERT_EQ(species.items.size(), c.coastal ? 10u : 8u);
    for (std::size_t i = 0; i < species.items.size(); ++i) {
      ASSERT_EQ(species.items[i].names(), (std::vector<std::string>{"name", "activity"}));
      // Equal activities may follow each other; only a rise from one entry to the next breaks the
      // ranking.
      if (i > 0) {
        EXPECT_LE(species.items[i]["activity"].number, species.items[i - 1]["activity"].number);
      }
    }
    // One name that belongs to the saltwater list serves as its mark, so a list of the right
    // length but for the wrong kind of place is noticed.
    bool hasCoastalName = false;
    for (const JsonValue& s : species.items)
      if (s["name"].text == "Speckled Trout") hasCoastalName = true;
    EXPECT_EQ(hasCoastalName, c.coastal);
  }
}

// The place and date of a case, read as the command reads them.
void readCase(const std::vector<std::string>& placeOptions, const char* text, Place* place,
              calendar::Date* date) {
  // Uses the command's own parsers, so the place and date handed to the chart pass are those the
  // program works with. The results come back through the pointers because ASSERT needs a void
  // function; callers wrap the call in ASSERT_NO_FATAL_FAILURE so as not to go on with a
  // half-filled place.
  std::string error;
  ASSERT_TRUE(placeOptions[0] == "--place" ? findPlace(placeOptions[1], place, &error)
                                           : parsePosition(placeOptions[1], place, &error))
      << error;
  // 1994 is only the year for a date without one. The case tables write full dates, so a date such
  // as 2026-03-10 keeps its own year.
  ASSERT_TRUE(parseDate(text, 1994, date, &error)) << error;
}

// The numbers of `day --json` are those of the chart pass of the same place and date, column for
// column.
TEST_F(Commands, DayJsonHoldsTheChartPassNumbers) {
  // The program runs in a process of its own, while the same chart is computed here inside the
  // test with the chart library. The two sets of numbers are then compared one by one.
  for (const DayCase& c : kDays) {
    SCOPED_TRACE(c.place[1] + " " + c.date);
    const JsonValue day = runJson(dayArgs(c, true));

    Place place;
    calendar::Date date;
    ASSERT_NO_FATAL_FAILURE(readCase(c.place, c.date, &place, &date));
    // The chart screen's pass, drawn on the 640 x 480 mode.
    const selection::SelectionState record = selectionFor(place, date);
    chart::ScreenValues screen;
    ASSERT_EQ(
        chart::openChartGraphics(platform::graphics::kVga, platform::graphics::kVgaHi, &screen), 0);
    // This pass really draws, as the chart screen does, while the command only reports. Equal
    // numbers show that drawing does not influence them.
    chart::ScreenChartDrawing drawing;
    const auto drawn = std::make_unique<chart::ChartPass>(chart::computeChart(
        chart::chartRequest(record, chart::firstChartContent(record), screen), drawing));
    const chart::ChartPass& pass = *drawn;
    // The graphics can be closed as soon as the pass is computed, since the comparisons use only
    // the values stored in it. It has to happen in each round, because the next case opens the
    // mode again.
    platform::graphics::closeGraph();

    // Three ways of counting meet here. For column x the JSON entry and the pass's label are at x
    // - 1, while the pass's tide height is at x; column 1 is therefore items[0], timeLabels[0] and
    // tideHeights[1].
    for (int x = 1; x <= chart::kLastColumn; ++x) {
      ASSERT_EQ(day["timeLabels"].items[x - 1].text, pass.timeLabels[x - 1].data()) << x;
      if (c.coastal) {
        // The pass holds floats and the JSON reader gives doubles. Converting back to float makes
        // an exact comparison possible, and it holds only if the report prints enough digits to
        // restore the float.
        ASSERT_EQ(static_cast<float>(day["tideHeight"].items[x - 1].number), pass.tideHeights[x])
            << x;
      }
    }
    for (int i = 0; i < chart::kChartColumns; ++i) {
      ASSERT_EQ(static_cast<float>(day["activityRaw"].items[i].number), pass.rawScores[i]) << i;
      ASSERT_EQ(day["activitySmoothed"].items[i].number, pass.smoothed[i]) << i;
    }
    // For an inland place both lists are empty, so the loop below does nothing there.
    ASSERT_EQ(day["tideTurns"].items.size(), pass.tideTurns.size());
    for (std::size_t i = 0; i < pass.tideTurns.size(); ++i) {
      EXPECT_EQ(day["tideTurns"].items[i]["column"].number, pass.tideTurns[i].column);
      EXPECT_EQ(day["tideTurns"].items[i]["kind"].text, pass.tideTurns[i].high ? "high" : "low");
    }
    for (int i = 0; i < 4; ++i) {
      const astro::AstronomyDay& a = pass.days[i];
      const JsonValue& d = day["days"].items[i];
      // The four times are compared as doubles without a conversion, while the illumination and
      // the moon's nearness below go through float first.
      EXPECT_EQ(d["sunrise"].number, a.sunrise);
      EXPECT_EQ(d["sunset"].number, a.sunset);
      EXPECT_EQ(d["moonrise"].number, a.moonrise);
      EXPECT_EQ(d["moonset"].number, a.moonset);
      EXPECT_EQ(static_cast<float>(d["illuminationPercent"].number), a.illuminationPercent);
      EXPECT_EQ(static_cast<float>(d["moonNearness"].number), a.moonNearness);
    }
    // The ranking is worked out afresh for the day of the year that the pass ends on, with the
    // list of species that fits the place.
    const auto ranked = chart::speciesRanking(
        c.coastal ? chart::ChartContent::coastalSpecies : chart::ChartContent::inlandSpecies,
        pass.lastColumnYearDay);
    ASSERT_EQ(day["species"].items.size(), ranked.size());
    for (std::size_t i = 0; i < ranked.size(); ++i) {
      // Names are compared by position, so two species that change places fail even if their
      // activities are equal.
      EXPECT_EQ(day["species"].items[i]["name"].text, ranked[i].name);
      EXPECT_EQ(day["species"].items[i]["activity"].number, ranked[i].activity);
    }
  }
}

struct YearDayCase {
  std::vector<std::string> place;
  const char* date;
  const char* firstLabel;  // the clock reading of column 1: each year's daylight-saving rule
  const char* firstDay;    // the date of the first astronomy day
  const char* lastDay;     // of the fourth
};

// A date with its year: the whole day follows that year, and its numbers are those of the chart
// pass of the same place and date.
TEST_F(Commands, DayOfAnotherYearFollowsThatYear) {
  // The dates surround the points where years differ: the days between the 2007 rule's March start
  // and the older April one, a 29 February just before the chosen day, both sides of New Year, and
  // the two ends of the accepted years. After 2099-12-31 the fourth day is 2100-01-02, a year that
  // --date refuses but the report still has to name.
  const YearDayCase cases[] = {
      {{"--place", "6/2/5"}, "2026-06-21", "17:00", "2026-06-20", "2026-06-23"},
      // Daylight time from the second Sunday of March since 2007 (1994: from April 3).
      {{"--place", "6/2/5"}, "2026-03-10", "17:00", "2026-03-09", "2026-03-12"},
      {{"--place", "6/2/5"}, "1994-03-10", "16:00", "1994-03-09", "1994-03-12"},
      {{"--place", "Chatham (inside)"}, "2027-01-01", "16:00", "2026-12-31", "2027-01-03"},
      {{"--place", "6/2/5"}, "2028-03-01", "16:00", "2028-02-29", "2028-03-03"},
      {{"--at", "42.35,-71.07,6"}, "2099-12-31", "16:00", "2099-12-30", "2100-01-02"},
      {{"--place", "2/11/1"}, "1901-07-04", "16:00", "1901-07-03", "1901-07-06"},
  };
  for (const YearDayCase& c : cases) {
    SCOPED_TRACE(c.place[1] + " " + c.date);
    std::vector<std::string> args = {"day"};
    args.insert(args.end(), c.place.begin(), c.place.end());
    args.insert(args.end(), {"--date", c.date, "--json"});
    const JsonValue day = runJson(args);
    EXPECT_EQ(day["date"].text, c.date);
    EXPECT_EQ(day["timeLabels"].items[0].text, c.firstLabel);
    EXPECT_EQ(day["days"].items[0]["date"].text, c.firstDay);
    EXPECT_EQ(day["days"].items[1]["date"].text, c.date);
    EXPECT_EQ(day["days"].items[3]["date"].text, c.lastDay);

    Place place;
    calendar::Date date;
    ASSERT_NO_FATAL_FAILURE(readCase(c.place, c.date, &place, &date));
    EXPECT_EQ(day["chartStart"].text, std::to_string(chart::chartStart(date)));
    const selection::SelectionState record = selectionFor(place, date);
    // The base class serves as a drawing that draws nothing, so no graphics mode is opened for
    // this pass and the request is made without screen values.
    chart::ChartDrawing noDrawing;
    const auto pass = std::make_unique<chart::ChartPass>(chart::computeChart(
        chart::chartRequest(record, chart::firstChartContent(record)), noDrawing));
    // The title ends in the year between braces, "{ 2026 }" for instance, which is exactly 8
    // characters: two, four and two.
    EXPECT_EQ(pass->frame.title.substr(pass->frame.title.size() - 8),
              "{ " + std::string(c.date).substr(0, 4) + " }");
    // The table has no column for coastal, so the content of the pass decides whether there are
    // tide heights to compare.
    const bool coastal = pass->content == chart::ChartContent::tidePanel;
    for (int x = 1; x <= chart::kLastColumn; ++x) {
      ASSERT_EQ(day["timeLabels"].items[x - 1].text, pass->timeLabels[x - 1].data()) << x;
      if (coastal) {
        ASSERT_EQ(static_cast<float>(day["tideHeight"].items[x - 1].number), pass->tideHeights[x])
            << x;
      }
    }
    for (int i = 0; i < 4; ++i) {
      // null for a rise or set that does not happen (the table's 0 and 24).
      const JsonValue& rise = day["days"].items[i]["sunrise"];
      const JsonValue& set = day["days"].items[i]["moonset"];
      EXPECT_EQ(rise.isNull(), pass->days[i].sunrise == 0.0);
      EXPECT_EQ(set.isNull(), pass->days[i].moonset == 24.0);
      if (!rise.isNull()) {
        EXPECT_EQ(rise.number, pass->days[i].sunrise);
      }
      if (!set.isNull()) {
        EXPECT_EQ(set.number, pass->days[i].moonset);
      }
    }
  }
}

// TZ decides when it is set: the 1994 rule for every year.
TEST_F(Commands, TheZoneInTzDecidesTheDaylightSavingRule) {
  // The zone's rule starts daylight time on the first Sunday of April, which is 5 April in 2026.
  // The 10th of March is then still standard time and the chart starts at 16:00, where the same
  // date without TZ gives 17:00.
  const RunResult r = run({"day", "--place", "6/2/5", "--date", "2026-03-10", "--json"},
                          {{"TZ", "EST5EDT,M4.1.0,M10.5.0"}});
  ASSERT_EQ(r.status, 0) << r.err;
  JsonValue day;
  ASSERT_TRUE(parseJson(r.out, &day));
  EXPECT_EQ(day["timeLabels"].items[0].text, "16:00");
}

// A chart clock text ("9:06") as the reports write it ("09:06").
std::string hhmm(const std::string& label) { return label.size() == 4 ? "0" + label : label; }

// hh:mm as the report shows the table's hours; "-" for an event that does not happen.
std::string reportTime(const JsonValue& hours, bool rise) {
  // `rise` says which marker would mean "does not happen" for this event. The value 0 is wrong for
  // a rise and 24 for a set, because the JSON should have had null instead.
  if (hours.isNull()) return "-";
  EXPECT_FALSE(rise ? hours.number == 0.0 : hours.number == 24.0);  // those are null
  std::string text = chart::formatClockTime(hours.number);
  // The chart's clock format pads a one-digit hour with a blank, so " 9:06" becomes "09:06".
  if (text[0] == ' ') text[0] = '0';
  return text;
}

// The JSON of the same arguments supplies the expected values, each formatted here as the text
// should show it. The text is thus tied to the numbers that the other tests compare with the chart
// pass.
TEST_F(Commands, DayTextReportsTheSameNumbers) {
  for (const DayCase& c : kDays) {
    SCOPED_TRACE(c.place[1] + " " + c.date);
    const JsonValue day = runJson(dayArgs(c, true));
    const RunResult r = run(dayArgs(c, false));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = lines(r.out);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].rfind(day["place"]["name"].text + ", " + day["place"]["area"].text, 0), 0u)
        << rows[0];

    // Finds the first row with the given beginning and splits it at white space. No such row gives
    // an empty list, which the check of the word count turns into a failure.
    const auto rowStarting = [&](const std::string& start) -> std::vector<std::string> {
      for (const std::string& row : rows) {
        if (row.rfind(start, 0) != 0) continue;
        std::vector<std::string> words;
        std::istringstream in(row);
        for (std::string word; in >> word;) words.push_back(word);
        return words;
      }
      return {};
    };
    for (const JsonValue& d : day["days"].items) {
      const std::vector<std::string> words = rowStarting(d["date"].text);
      ASSERT_EQ(words.size(), 8u) << d["date"].text;
      // Word 0 is the date, words 2 to 5 are the four events, and word 6 is the illumination with
      // its percent sign.
      EXPECT_EQ(words[2], reportTime(d["sunrise"], true));
      EXPECT_EQ(words[3], reportTime(d["sunset"], false));
      EXPECT_EQ(words[4], reportTime(d["moonrise"], true));
      EXPECT_EQ(words[5], reportTime(d["moonset"], false));
      char percent[32];
      std::snprintf(percent, sizeof percent, "%.1f%%", d["illuminationPercent"].number);
      EXPECT_EQ(words[6], percent);
    }

    // Each high and low water: column, day, clock time, kind and the height in the place's feet.
    for (const JsonValue& turn : day["tideTurns"].items) {
      const int column = static_cast<int>(turn["column"].number);
      std::vector<std::string> words;
      // A row belongs to a turn if its first word is the column number. Comparing the whole word
      // keeps column 12 from matching a row for column 120, and the number itself is left out of
      // `words`.
      for (const std::string& row : rows) {
        std::istringstream in(row);
        std::string first;
        if (in >> first && first == std::to_string(column)) {
          for (std::string word; in >> word;) words.push_back(word);
          break;
        }
      }
      ASSERT_EQ(words.size(), 6u) << column;  // weekday, month, day, time, kind, height
      EXPECT_EQ(words[3], hhmm(turn["time"].text));
      EXPECT_EQ(words[4], turn["kind"].text);
      char feet[32];
      // The JSON gives the height before the place's percentage is applied: at 38% a height of
      // 5.00 is shown as +1.90. The format writes the sign for positive heights too.
      std::snprintf(
          feet, sizeof feet, "%+.2f",
          static_cast<float>(day["tideHeight"].items[column - 1].number) * c.tidePercent / 100.0);
      EXPECT_EQ(words[5], feet);
    }
    EXPECT_EQ(r.out.find("No tide") == std::string::npos, c.coastal);

    // The species in their rank.
    std::size_t from = 0;
    // Each search starts where the previous name was found, so the names must appear in the order
    // of their rank.
    for (const JsonValue& s : day["species"].items) {
      const std::size_t at = r.out.find(s["name"].text, from);
      ASSERT_NE(at, std::string::npos) << s["name"].text;
      from = at;
    }

    // The rating and the best periods, start-end (peak).
    std::string periods;
    // The text puts the peak last, in parentheses, as in "05:00-07:30 (06:12)". The newline
    // required after the joined periods makes sure that the text lists no further one.
    for (const JsonValue& period : day["bestPeriods"].items)
      periods += (periods.empty() ? "" : ", ") + period["start"].text + "-" + period["end"].text +
                 " (" + period["peak"].text + ")";
    EXPECT_NE(r.out.find("Rating " + day["rating"].text + " of 100"), std::string::npos);
    EXPECT_NE(r.out.find("at 80% of that or more: " + periods + "\n"), std::string::npos)
        << periods;

    // Every clock time of the report in one form, hh:mm (signed differences aside).
    std::istringstream words(r.out);
    // Counts the times found, because the check inside the loop would also pass if the loop
    // recognised none.
    int times = 0;
    for (std::string word; words >> word;) {
      if (word[0] == '+' || word[0] == '-') continue;
      std::istringstream parts(word);
      // A period such as "05:00-07:30" is one word with two times, so each word is split at the
      // dash before the punctuation around it is removed.
      for (std::string part; std::getline(parts, part, '-');) {
        while (!part.empty() && std::string("(),;").find(part.back()) != std::string::npos)
          part.pop_back();
        while (!part.empty() && part.front() == '(') part.erase(0, 1);
        const std::size_t colon = part.find(':');
        // A part counts as a time if it consists of digits and a colon, with one or two characters
        // before the colon and two after it. "9:06" is let through on purpose, with its colon at
        // position 1, so that the check below can report it.
        if (colon == std::string::npos || colon == 0 || colon > 2 || part.size() != colon + 3 ||
            part.find_first_not_of("0123456789:") != std::string::npos)
          continue;
        ++times;
        EXPECT_EQ(colon, 2u) << "not hh:mm: " << part;
      }
    }
    // The rows of the four days alone hold sixteen times.
    EXPECT_GT(times, 12);
  }
}

// The rating and the best periods follow their definition, worked out here from the day's own
// smoothed activity: the chart's scale is 100 x the smoothed value (x 1.5 where the chart has no
// tide panel), the day runs from its midnight to the next, and a period is a run of the day's
// columns at or above four fifths of the day's highest value.
TEST_F(Commands, DayRatingAndBestPeriodsFollowTheirDefinition) {
  for (const DayCase& c : kDays) {
    SCOPED_TRACE(c.place[1] + " " + c.date);
    const JsonValue day = runJson(dayArgs(c, true));
    const std::vector<JsonValue>& labels = day["timeLabels"].items;
    // The chosen day lies between the first two midnights of the chart, because the chart starts
    // in the afternoon before. With 17:00 in column 1 and ten columns an hour, midnight is column
    // 71 and the next one 311, so the day runs from column 71 to 310.
    std::vector<int> midnights;
    for (int x = 1; x <= 638; ++x)
      if (labels[static_cast<std::size_t>(x - 1)].text == "0:00") midnights.push_back(x);
    ASSERT_GE(midnights.size(), 2u);
    const int first = midnights[0], last = midnights[1] - 1;
    const double factor = c.coastal ? 100.0 : 150.0;
    // The smoothed values are indexed by the column itself, while the labels need x - 1.
    const auto value = [&](int x) {
      return day["activitySmoothed"].items[static_cast<std::size_t>(x)].number * factor;
    };
    double peak = 0.0;
    for (int x = first; x <= last; ++x) peak = std::max(peak, value(x));
    EXPECT_EQ(day["rating"].number, std::lround(peak));

    std::vector<std::vector<int>> expected;  // start, peak, end
    // The inner loop advances the same x to the first column below the limit. The outer loop then
    // steps over that column, which loses nothing because it has just been found too low.
    for (int x = first; x <= last; ++x) {
      if (value(x) < 0.8 * peak) continue;
      std::vector<int> run = {x, x, x};
      for (; x <= last && value(x) >= 0.8 * peak; ++x) {
        // Only a strictly higher value moves the peak, so among equal values the earliest column
        // counts.
        if (value(x) > value(run[1])) run[1] = x;
        run[2] = x;
      }
      expected.push_back(run);
    }
    std::vector<std::vector<int>> periods;
    for (const JsonValue& period : day["bestPeriods"].items) {
      ASSERT_EQ(period.names(), (std::vector<std::string>{"start", "peak", "end", "startColumn",
                                                          "peakColumn", "endColumn"}));
      const std::vector<int> columns = {static_cast<int>(period["startColumn"].number),
                                        static_cast<int>(period["peakColumn"].number),
                                        static_cast<int>(period["endColumn"].number)};
      // The times of a period are the labels of its columns with the hour in two digits, so the
      // text and the column numbers of one period cannot disagree.
      EXPECT_EQ(period["start"].text, hhmm(labels[columns[0] - 1u].text));
      EXPECT_EQ(period["peak"].text, hhmm(labels[columns[1] - 1u].text));
      EXPECT_EQ(period["end"].text, hhmm(labels[columns[2] - 1u].text));
      periods.push_back(columns);
    }
    EXPECT_EQ(periods, expected);
    // The column with the highest value always reaches four fifths of it, so a day has at least
    // one period.
    EXPECT_FALSE(periods.empty());
  }
}

// ---- month

struct MonthCase {
  // An option and its value, as in DayCase.
  std::vector<std::string> place;
  const char* month;  // as --date takes it
  int year;
  int number;  // 1 = January
  int days;
  bool coastal;
  int tidePercent;
};
// The months have 28, 29, 30 and 31 days, and two of them contain a change of the clock. The
// coastal and inland cases differ in their CSV columns and in the line of waters.
const MonthCase kMonths[] = {
    {{"--place", "6/2/5"}, "1994-06", 1994, 6, 30, true, 100},
    {{"--place", "Amherst"}, "1994-02", 1994, 2, 28, false, 0},
    {{"--place", "Chatham (inside)"}, "1994-10", 1994, 10, 31, true, 38},  // daylight time ends
    {{"--place", "6/2/5"}, "2028-02", 2028, 2, 29, true, 100},             // a leap year
    {{"--place", "6/2/5"}, "2026-03", 2026, 3, 31, true, 100},  // daylight time from March 8
};

std::vector<std::string> monthArgs(const MonthCase& c, const char* form) {
  std::vector<std::string> args = {"month"};
  args.insert(args.end(), c.place.begin(), c.place.end());
  args.insert(args.end(), {"--date", c.month});
  // A null form leaves the option out and so asks for the text.
  if (form) args.push_back(form);
  return args;
}

// Gives the date as the reports write it, so {1994, 6} and day 3 become "1994-06-03"; here the
// month counts from 1.
std::string dayDate(const MonthCase& c, int day) {
  char date[40];  // room for any three ints, as the compiler checks
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", c.year, c.number, day);
  return date;
}

// The high and low waters of the chosen date of a day's JSON: kind, hh:mm and the place's feet.
struct Water {
  std::string kind, time;
  // The height after the place's percentage has been applied, not the JSON's own figure.
  double feet;
};
// The chart covers 64 hours and its turns reach into the days before and after, so they have to be
// cut to the chosen day before they can be compared with a month's row.
std::vector<Water> chosenDayWaters(const JsonValue& day, int tidePercent) {
  const std::vector<JsonValue>& labels = day["timeLabels"].items;
  std::vector<int> midnights;
  for (int x = 1; x <= 638; ++x)
    if (labels[static_cast<std::size_t>(x - 1)].text == "0:00") midnights.push_back(x);
  std::vector<Water> waters;
  for (const JsonValue& turn : day["tideTurns"].items) {
    const int column = static_cast<int>(turn["column"].number);
    // The range is half-open: a turn in the column of the second midnight belongs to the next day.
    // The at() calls throw if fewer than two midnights were found, which fails the test instead of
    // reading past the end.
    if (column < midnights.at(0) || column >= midnights.at(1)) continue;
    waters.push_back({turn["kind"].text, hhmm(turn["time"].text),
                      day["tideHeight"].items[column - 1u].number * tidePercent / 100.0});
  }
  return waters;
}

// The month's JSON holds the day command's object of each of its days, in order.
TEST_F(Commands, MonthJsonIsTheDayCommandOfEachDay) {
  // The date of each entry is checked, and the first, the 15th and the last entry are also
  // compared as whole objects with a separate run of the day command.
  for (const MonthCase& c : kMonths) {
    SCOPED_TRACE(c.month);
    const JsonValue month = runJson(monthArgs(c, "--json"));
    ASSERT_EQ(month.items.size(), static_cast<std::size_t>(c.days));
    for (int d = 1; d <= c.days; ++d) EXPECT_EQ(month.items[d - 1u]["date"].text, dayDate(c, d));
    for (const int d : {1, 15, c.days}) {
      std::vector<std::string> args = {"day"};
      args.insert(args.end(), c.place.begin(), c.place.end());
      args.insert(args.end(), {"--date", dayDate(c, d), "--json"});
      EXPECT_TRUE(month.items[d - 1u] == runJson(args)) << "day " << d;
    }
  }
}

// BITELINE_THREADS decides how many days are computed at once, never what they are, in every
// form of month, days and best; a value it does not take is named in one line before anything
// is computed.
TEST_F(Commands, MonthIsTheSameOnOneThreadAndOnMany) {
  const std::vector<std::vector<std::string>> commands = {
      {"month", "--place", "6/2/5", "--date", "2026-03", "--json"},
      {"month", "--place", "6/2/5", "--date", "2026-03", "--csv"},
      {"month", "--place", "Amherst", "--date", "1994-10"},
      {"month", "--place", "6/2/5", "--date", "2026-11", "--ics", "--ics-tides"},
      {"days", "--place", "6/2/5", "--date", "2026-12-20", "--days", "20", "--json"},
      {"days", "--place", "Amherst", "--date", "2026-12-20", "--days", "20"},
      {"days", "--place", "6/2/5", "--date", "2026-03-01", "--days", "62", "--csv"},
      {"best", "--place", "6/2/5", "--date", "2026-03-01", "--days", "40", "--json"},
      {"best", "--place", "Amherst", "--date", "2026-10-20", "--days", "30", "--top", "4",
       "--species", "trout"},
      {"best", "--place", "6/2/5", "--date", "2026-10-20", "--days", "30", "--ics"},
  };
  for (const std::vector<std::string>& args : commands) {
    std::string words;
    for (const std::string& arg : args) words += arg + " ";
    SCOPED_TRACE(words);
    // The output on one thread is the reference for the runs that follow. It must not be empty, or
    // the comparisons would prove nothing.
    const RunResult one = run(args, {{"BITELINE_THREADS", "1"}});
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_FALSE(one.out.empty());
    // The numbers go from fewer threads than days to more threads than there is work for, up to
    // the largest accepted value. An empty variable is accepted as well.
    for (const char* threads : {"2", "7", "64", "256", ""}) {
      const RunResult many = run(args, {{"BITELINE_THREADS", threads}});
      EXPECT_EQ(many.status, 0) << threads << ": " << many.err;
      EXPECT_EQ(many.err, one.err) << threads;
      EXPECT_TRUE(many.out == one.out) << "on " << threads << " threads";
    }
  }
  // 0 and 257 lie just outside the accepted range. "4x" shows that the whole text must be a
  // number, and a single blank is refused although the empty text is not.
  for (const char* bad : {"0", "257", "-3", "four", "4x", " "}) {
    const RunResult r =
        run({"month", "--place", "6/2/5", "--date", "06", "--json"}, {{"BITELINE_THREADS", bad}});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_EQ(r.out, "") << bad;
    EXPECT_EQ(r.err,
              std::string("biteline: BITELINE_THREADS takes a whole number 1 to 256, not '") + bad +
                  "'\n");
  }
}

// A zone whose clock goes back for one day of the year (standard time on 1 January only) gives
// the days around it clock offsets of each chart's own: the days of `days` are still each the
// `day` report of its date, on one thread and on several.
TEST_F(Commands, DaysAroundADayOfStandardTimeAreEachDaysOwn) {
  const Environment zone = {{"TZ", "XST5XDT,J2/0,J1/0"}};
  for (const char* threads : {"1", "4"}) {
    SCOPED_TRACE(threads);
    // A fresh copy for each round, since the variable is appended and would otherwise be there
    // twice in the second one.
    Environment set = zone;
    set.emplace_back("BITELINE_THREADS", threads);
    const RunResult days =
        run({"days", "--place", "6/2/5", "--date", "1993-12-29", "--days", "6", "--json"}, set);
    ASSERT_EQ(days.status, 0) << days.err;
    JsonValue list;
    ASSERT_TRUE(parseJson(days.out, &list));
    ASSERT_EQ(list.items.size(), 6u);
    const char* dates[] = {"1993-12-29", "1993-12-30", "1993-12-31",
                           "1994-01-01", "1994-01-02", "1994-01-03"};
    // The same environment goes to both commands, so a difference can only come from computing the
    // days together instead of one by one.
    for (std::size_t i = 0; i < 6; ++i) {
      const RunResult day = run({"day", "--place", "6/2/5", "--date", dates[i], "--json"}, set);
      ASSERT_EQ(day.status, 0) << day.err;
      JsonValue alone;
      ASSERT_TRUE(parseJson(day.out, &alone));
      EXPECT_TRUE(list.items[i] == alone) << dates[i];
    }
  }
}

// Month, days and best write as they go: a write that fails part-way (a file that may grow no
// further, a full device, a reader that went away) ends the run with status 2 and its one line,
// and what was written is the start of the whole output.
TEST_F(Commands, AWriteThatFailsPartWayEndsTheRunWithItsLine) {
  const std::vector<std::vector<std::string>> commands = {
      {"month", "--place", "6/2/5", "--date", "1994-06", "--json"},
      {"month", "--place", "Amherst", "--date", "1994-06"},
      {"month", "--place", "6/2/5", "--date", "1994-06", "--ics", "--ics-tides"},
      {"days", "--place", "6/2/5", "--date", "1994-06-01", "--days", "40", "--csv"},
      {"best", "--place", "6/2/5", "--date", "1994-06-01", "--days", "20", "--json"},
  };
  // The device node is made beside the work directory. An empty path means there is none, and the
  // test cannot go on without it.
  const std::string full = biteline::testing::fullDevice(dir_.path());
  ASSERT_FALSE(full.empty());
  for (const std::vector<std::string>& args : commands) {
    std::string words;
    for (const std::string& arg : args) words += arg + " ";
    SCOPED_TRACE(words);
    for (const char* threads : {"1", "4"}) {
      SCOPED_TRACE(threads);
      const Environment set = {{"BITELINE_THREADS", threads}};
      const RunResult whole = run(args, set);
      ASSERT_EQ(whole.status, 0) << whole.err;
      // A complete run comes first so that the limit falls inside the output whatever its length:
      // 90,000 bytes would be cut at 30,000.
      const std::size_t limit = whole.out.size() / 3;
      const RunResult cut = run(args, set, [&] {
        // An ignored signal stays ignored across exec, and so does the limit. The write that
        // passes the limit then returns an error, "File too large", instead of the signal ending
        // the program.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        setrlimit(RLIMIT_FSIZE, &size);
      });
      EXPECT_EQ(cut.status, 2);
      EXPECT_EQ(cut.err, "biteline: cannot write the output: File too large\n");
      // All bytes up to the limit must have arrived and be the beginning of the complete output;
      // nothing may be skipped or written twice around the failure.
      EXPECT_EQ(cut.out.size(), limit);
      EXPECT_TRUE(cut.out == whole.out.substr(0, cut.out.size()));

      const RunResult toFull = run(args, set, [&] {
        const int device = open(full.c_str(), O_WRONLY);
        // Puts the device in place of the captured stdout, so the output of this run is not there
        // to be compared; only the status and the line on stderr are checked.
        dup2(device, 1);
      });
      EXPECT_EQ(toFull.status, 2);
      EXPECT_EQ(toFull.err, "biteline: cannot write the output: No space left on device\n");

      // A reader that goes away ends the run as it ends every other command and tool (`| head`
      // says nothing); where SIGPIPE comes in ignored, the failed write has its line.
      const auto toClosedPipe = [](void (*action)(int)) {
        // The returned function runs later, in the child, so it holds the action by value and not
        // by reference to a parameter that is gone by then.
        return [action] {
          std::signal(SIGPIPE, action);
          int ends[2];
          // _exit ends the child without running the exit handlers or flushing the buffers it
          // inherited from the test process. The status 123 then fails the checks below.
          if (pipe(ends) != 0) _exit(123);
          // The pipe is made in the child, so once this end is closed there is no reader anywhere,
          // and each write to stdout raises SIGPIPE or fails.
          close(ends[0]);
          dup2(ends[1], 1);
        };
      };
      const RunResult closed = run(args, set, toClosedPipe(SIG_DFL));
      // The program has to leave the inherited reaction to SIGPIPE alone. With the default it dies
      // of the signal without a word; with the signal ignored, the run below must report the error
      // itself.
      EXPECT_EQ(closed.signal, SIGPIPE);
      EXPECT_EQ(closed.err, "");
      const RunResult ignored = run(args, set, toClosedPipe(SIG_IGN));
      EXPECT_EQ(ignored.signal, 0);
      EXPECT_EQ(ignored.status, 2);
      EXPECT_EQ(ignored.err, "biteline: cannot write the output: Broken pipe\n");
    }
  }
}

// The text and the CSV show each day's numbers of the JSON.
TEST_F(Commands, MonthTextAndCsvShowEachDaysNumbers) {
  for (const MonthCase& c : kMonths) {
    SCOPED_TRACE(c.month);
    const JsonValue month = runJson(monthArgs(c, "--json"));
    const RunResult text = run(monthArgs(c, nullptr));
    const RunResult csv = run(monthArgs(c, "--csv"));
    ASSERT_EQ(text.status, 0) << text.err;
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(text.err + csv.err, "");
    const std::vector<std::string> textRows = lines(text.out);
    const std::vector<std::string> csvRows = lines(csv.out);
    // One row for each day and the header.
    ASSERT_EQ(csvRows.size(), c.days + 1u);
    // The tides column is there for coastal places only, which gives 11 columns against 10.
    EXPECT_EQ(csvRows[0],
              std::string("date,weekday,rating,bestPeriods,sunrise,sunset,moonrise,moonset,"
                          "illuminationPercent,moonNearness") +
                  (c.coastal ? ",tides" : ""));
    EXPECT_EQ(textRows[0].rfind(month.items[0]["place"]["name"].text + ", ", 0), 0u);

    for (const JsonValue& day : month.items) {
      const std::string& date = day["date"].text;
      SCOPED_TRACE(date);
      // Each day's object has four astronomy days, and the chosen date is the second of them.
      const JsonValue& chosen = day["days"].items[1];
      const std::string events[4] = {
          reportTime(chosen["sunrise"], true), reportTime(chosen["sunset"], false),
          reportTime(chosen["moonrise"], true), reportTime(chosen["moonset"], false)};
      const std::vector<Water> waters = chosenDayWaters(day, c.tidePercent);
      char illuminated[32];
      // One decimal in both forms; the text adds a percent sign and the CSV leaves the number
      // bare.
      std::snprintf(illuminated, sizeof illuminated, "%.1f", chosen["illuminationPercent"].number);

      // Text: date, weekday, rating, the four events, illumination, waters, periods.
      // The row and the periods' lines under it; then, coastal, the line of the waters.
      std::vector<std::string> words, waterWords;
      // Collects the day's row together with the indented rows under it, up to the first row that
      // does not begin with a blank. The words of the line that starts with "waters" are kept
      // apart, so that the periods continue without a gap in `words`.
      for (std::size_t r = 0; r < textRows.size(); ++r) {
        if (textRows[r].rfind(date + " ", 0) != 0) continue;
        for (std::size_t next = r; next < textRows.size(); ++next) {
          if (next > r && textRows[next].rfind(" ", 0) != 0) break;
          std::istringstream in(textRows[next]);
          std::vector<std::string> lineWords;
          for (std::string word; in >> word;) lineWords.push_back(word);
          auto& into = !lineWords.empty() && lineWords[0] == "waters" ? waterWords : words;
          into.insert(into.end(), lineWords.begin(), lineWords.end());
        }
      }
      ASSERT_GE(words.size(), 8u);
      EXPECT_EQ(words[2], day["rating"].text);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(words[3 + i], events[i]);
      EXPECT_EQ(words[7], std::string(illuminated) + "%");
      // Words 0 to 7 are the date, the weekday, the rating, the four events and the illumination;
      // from here on they belong to the best periods.
      const std::size_t at = 8;
      EXPECT_EQ(waterWords.empty(), !c.coastal);
      // Word 0 is "waters" itself. Each water takes three words, kind, time and feet, so four
      // waters end at word 13.
      std::size_t w = 1;
      for (const Water& water : waters) {
        ASSERT_LT(w + 2, waterWords.size());
        char feet[16];
        std::snprintf(feet, sizeof feet, "%+.1f", water.feet);
        EXPECT_EQ(waterWords[w] + " " + waterWords[w + 1] + " " + waterWords[w + 2],
                  water.kind + " " + water.time + " " + feet);
        w += 3;
      }
      if (c.coastal) {
        // With at least one water, the words must be used up exactly, so the line may not show
        // more waters than the JSON has for the day.
        EXPECT_EQ(w, waters.empty() ? 1u : waterWords.size());
      }
      std::string periods, csvPeriods;
      for (const JsonValue& period : day["bestPeriods"].items) {
        periods += (periods.empty() ? "" : ", ") + period["start"].text + "-" + period["end"].text +
                   " (" + period["peak"].text + ")";
        // The orders differ: the CSV writes start-peak-end with blanks between periods, the text
        // start-end (peak) with commas.
        csvPeriods += (csvPeriods.empty() ? "" : " ") + period["start"].text + "-" +
                      period["peak"].text + "-" + period["end"].text;
      }
      std::string rest;
      for (std::size_t i = at; i < words.size(); ++i) rest += (rest.empty() ? "" : " ") + words[i];
      // Joining the words again with single blanks removes the line breaks and indents, so periods
      // spread over several rows compare equal to the one joined string.
      EXPECT_EQ(rest, periods);

      // CSV: the same in fields; events that do not happen are empty.
      std::string line;
      for (const std::string& row : csvRows)
        if (row.rfind(date + ",", 0) == 0) line = row;
      std::vector<std::string> fields;
      std::istringstream in(line);
      for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
      // getline yields no field after a final comma, so "a,b," would give two fields. The empty
      // last one is added here, which a coastal day without waters needs for the count to be
      // right.
      if (!line.empty() && line.back() == ',') fields.push_back("");
      ASSERT_EQ(fields.size(), c.coastal ? 11u : 10u) << line;
      EXPECT_EQ(fields[2], day["rating"].text);
      EXPECT_EQ(fields[3], csvPeriods);
      // An event that does not happen is "-" in the text and an empty field in the CSV.
      for (int i = 0; i < 4; ++i) EXPECT_EQ(fields[4 + i], events[i] == "-" ? "" : events[i]);
      EXPECT_EQ(fields[8], illuminated);
      if (c.coastal) {
        std::string expected;
        for (const Water& water : waters) {
          char item[48];
          // Items are joined by semicolons because the comma separates the fields, as in "high
          // 04:36 9.50;low 10:48 0.40". The feet have two decimals and no plus sign here, where
          // the text has one decimal and always a sign.
          std::snprintf(item, sizeof item, "%s%s %s %.2f", expected.empty() ? "" : ";",
                        water.kind.c_str(), water.time.c_str(), water.feet);
          expected += item;
        }
        EXPECT_EQ(fields[10], expected);
      }
    }
  }
}

// TZ gives the clock times only their daylight-saving rule: without one, June in Boston is an
// hour earlier than the state's clock, and a note says so once.
TEST_F(Commands, ATimeZoneWithoutDaylightTimeIsNotedOnce) {
  // Reads the sunrise of the chosen date, the second of the four astronomy days.
  const auto sunrise = [](const RunResult& r) {
    JsonValue day;
    EXPECT_TRUE(parseJson(r.out, &day));
    return day["days"].items[1]["sunrise"].number;
  };
  const std::vector<std::string> boston = {"day",    "--place",    "6/2/5",
                                           "--date", "1994-06-21", "--json"};
  const RunResult state = run(boston);
  ASSERT_EQ(state.status, 0);
  EXPECT_EQ(state.err, "");
  const RunResult utc = run(boston, {{"TZ", "UTC"}});
  ASSERT_EQ(utc.status, 0);
  // The clock of the state is one hour ahead in June, so its sunrise reads one hour later. The
  // tolerance of 0.0001 hours is about a third of a second.
  EXPECT_NEAR(sunrise(state) - sunrise(utc), 1.0, 1e-4);  // the search's convergence
  const char* note =
      "biteline: note: TZ=UTC has no daylight-saving time in 1994, so the clock times are "
      "standard time (5 hours west) all year";
  // Only the beginning of the note is fixed here; that it is one line is checked separately.
  EXPECT_EQ(utc.err.rfind(note, 0), 0u) << utc.err;
  EXPECT_EQ(lines(utc.err).size(), 1u);

  struct Case {
    std::vector<std::string> args;
    const char* zone;
    bool noted;
  };
  // The note depends on the year and the place's zone, not on the date: the last case is a day in
  // January, when the clock would show standard time anyway, and it is still noted. That case also
  // puts control characters into TZ, which must not reach the terminal as they are.
  const Case cases[] = {
      {{"month", "--place", "6/2/5", "--date", "1994-07", "--csv"},
       "UTC",
       true},  // 31 days, one note
      {{"month", "--place", "6/2/5", "--date", "1994-07", "--csv"}, "EST", true},
      {{"chart", "--place", "6/2/5", "--date", "1994-07-01", "--png", "c.png"}, "UTC", true},
      {{"month", "--place", "6/2/5", "--date", "1994-07", "--csv"}, "EST5EDT", false},
      {{"month", "--place", "6/2/5", "--date", "1994-07", "--csv"}, "Europe/Berlin", false},
      // A year in which the state kept no daylight time either.
      {{"day", "--place", "2/11/1", "--date", "1910-07-04"}, "UTC", false},
      // A place of another zone is the user's own choice.
      {{"month", "--at", "42.35,-71.07,6", "--date", "1994-07", "--csv"}, "UTC", false},
      {{"day", "--place", "6/2/5", "--date", "1994-01-01"}, "\x1b]0;title\a", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " TZ=" + c.zone);
    const RunResult r = run(c.args, {{"TZ", c.zone}});
    EXPECT_EQ(r.status, 0) << r.err;
    // The chart command writes its picture to a file and may leave stdout empty; the other
    // commands must print their report even when the note appears.
    EXPECT_FALSE(r.out.empty() && c.args[0] != "chart");
    EXPECT_EQ(lines(r.err).size(), c.noted ? 1u : 0u) << r.err;
    if (c.noted) {
      EXPECT_NE(r.err.find(" has no daylight-saving time in 1994"), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "the zone's text is shown escaped";
    }
  }
}

// ---- chart

struct GoldenCase {
  // The name of the picture in the golden directory, without its extension.
  const char* golden;
  const char* place;
  const char* mode;  // nullptr: the default
};

// With --raw the framebuffer's pixels, the golden pictures of the chart; without, the same
// scaled as the screen shows them, 640 x 480 in every mode.
TEST_F(Commands, ChartIsTheGoldenPictureOfTheChart) {
  const GoldenCase cases[] = {{"boston_vga", "6/2/5", nullptr},
                              {"boston_ega", "6/2/5", "ega"},
                              {"boston_cga", "6/2/5", "cga"},
                              {"amherst_vga", "Amherst", "vga"}};
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.golden);
    const fs::path golden = fs::path(BITELINE_CHART_GOLDEN_DIR) / (std::string(c.golden) + ".png");
    const Picture expected = readPicture(golden);
    ASSERT_GT(expected.width, 0) << "cannot read " << golden;
    platform::Framebuffer held;
    // Turns the picture's colours back into a framebuffer, so that screenPicture can scale it as
    // it would scale the program's own.
    ASSERT_TRUE(framebufferOf(expected, &held)) << golden;
    const platform::Framebuffer shown = platform::screenPicture(held);
    for (const bool raw : {true, false}) {
      std::vector<std::string> args = {"chart", "--place", c.place, "--date", "1994-06-21"};
      if (c.mode) args.insert(args.end(), {"--mode", c.mode});
      if (raw) args.push_back("--raw");
      args.insert(args.end(), {"--png", "chart.png"});
      // The adapter setting of the interactive program has no say here.
      const RunResult r = run(args, {{"BITELINE_GRAPHICS", "cga"}});
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "");
      const Picture written = readPicture(work_ / "chart.png");
      // With --raw the size of the picture is that of the graphics mode and the pixels must match
      // the golden file exactly.
      if (raw) {
        EXPECT_EQ(written.width, expected.width);
        EXPECT_EQ(written.height, expected.height);
        EXPECT_TRUE(written == expected);
      } else {
        ASSERT_EQ(written.width, 640);
        ASSERT_EQ(written.height, 480);
        // The scaled framebuffer holds colour numbers and the PNG reader gives RGB, so the numbers
        // are translated first. In a mode of two colours any number but 0 is white, and the
        // palette is not used.
        std::vector<std::uint32_t> rgb;
        for (const std::uint8_t index : shown.pixels)
          rgb.push_back(shown.colours == 2 ? (index ? 0xFFFFFFu : 0u) : platform::kPalette[index]);
        EXPECT_TRUE(written.rgb == rgb);
      }
      EXPECT_EQ(listing(work_), std::set<std::string>{"chart.png"}) << "no temporary file is left";
      EXPECT_EQ(fs::status(work_ / "chart.png").permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                    fs::perms::others_read);
      // The next round writes to the same name, so a picture left over from this round could
      // otherwise be taken for its result.
      fs::remove(work_ / "chart.png");
    }
  }
}

// The interactive program on the headless display: Boston chosen in the location menus, the
// chart, T, and the screen after each; the picture of each panel is the one the command writes.
TEST_F(Commands, ChartPanelsAreThoseOfTheChartScreen) {
  std::ofstream(work_ / "script.txt")
      << "\"A\" Left Left \"G\" \"C\" \"F\" \"C\" dump first \"T\" dump other Esc Esc\n";
  const RunResult interactive =
      run({}, {{"BITELINE_SCRIPT", (work_ / "script.txt").string()}, {"BITELINE_TODAY", "06-21"}});
  ASSERT_EQ(interactive.status, 0) << interactive.err;
  // "other" is the last picture that the script dumps, so its presence shows that all the keys
  // before it led where they should.
  ASSERT_TRUE(fs::exists(work_ / "other.png")) << "the menus did not reach the chart";

  // Each call uses a file name of its own. If a run fails, its file is missing and cannot be
  // confused with the picture of an earlier call.
  const auto chartOf = [&](std::vector<std::string> extra, const std::string& file) {
    std::vector<std::string> args = {"chart", "--date", "1994-06-21", "--png", file};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return readFile(work_ / file);
  };
  const std::string first = readFile(work_ / "first.png");
  const std::string other = readFile(work_ / "other.png");
  // Pictures are compared as bytes (the encoder writes the same bytes for the same pixels);
  // a difference is reported without them.
  const auto same = [](const std::string& a, const std::string& b) { return a == b; };
  // The two panels must differ; otherwise the comparisons below could not tell which of them the
  // command drew.
  ASSERT_FALSE(same(first, other));
  EXPECT_TRUE(same(chartOf({"--place", "6/2/5"}, "a.png"), first)) << "the tide panel";
  EXPECT_TRUE(same(chartOf({"--place", "6/2/5", "--panel", "tide"}, "b.png"), first));
  EXPECT_TRUE(same(chartOf({"--place", "6/2/5", "--panel", "species"}, "c.png"), other))
      << "the species after T";

  // An inland place: the species first, the plain scale after T.
  const std::string species = chartOf({"--place", "Amherst"}, "d.png");
  // Asking for the panel that is the default anyway must not change a byte.
  EXPECT_TRUE(same(chartOf({"--place", "Amherst", "--panel", "species"}, "e.png"), species));
  const std::string plain = chartOf({"--place", "Amherst", "--panel", "plain"}, "f.png");
  EXPECT_FALSE(same(plain, species));
  EXPECT_EQ(readPicture(work_ / "f.png").width, 640);

  // A position is an inland place of its own.
  const std::string position = chartOf({"--at", "42.35,-71.07"}, "g.png");
  EXPECT_TRUE(same(chartOf({"--at", "42.35,-71.07", "--panel", "species"}, "h.png"), position));
  EXPECT_EQ(readPicture(work_ / "g.png").height, 480);
  // Position and Amherst show the same kind of panel, so a difference here means that the position
  // given really enters the chart.
  EXPECT_FALSE(same(position, species));
}

// ---- errors

// Whether `text` is valid UTF-8 without control characters (C0, DEL, C1).
bool oneLineOfUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    // char may be signed, and then bytes from 0x80 up would be negative and fail the comparisons
    // below.
    const auto lead = static_cast<unsigned char>(text[i]);
    // The length follows from the lead byte alone. For 0x80 to 0xC1 it has no meaning, but those
    // bytes are refused in the next condition before the length matters.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // 0x80 to 0xC1 cannot begin a character, and bytes above 0xF4 lie beyond Unicode. The test for
    // a cut-off sequence has to come before text[i + 1] is read. C2 followed by a byte below A0 is
    // a C1 control, so C2 9B is refused, while the ellipsis E2 80 A6 passes.
    if (lead < 0x20 || lead == 0x7F || (lead >= 0x80 && lead < 0xC2) || lead > 0xF4 ||
        i + length > text.size() ||
        (lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0))
      return false;
    // Each following byte must have the bit pattern 10xxxxxx.
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

TEST_F(Commands, BadInputGetsOneLineAndStatusTwo) {
  struct Bad {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<std::string> boston = {"--place", "6/2/5"};
  // Puts the command's name in front, so the many cases of `day` list only their options.
  const auto day = [&](std::vector<std::string> more) {
    std::vector<std::string> args = {"day"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  // The message is a fragment of the expected line, without the "biteline: " that is checked for
  // all cases together. In the case with \xc2\x9b the literal is split before "2J" because a hex
  // escape takes in as many hex digits as follow, and the 2 would become part of it. The 300 x's
  // show the shortening: 79 characters and an ellipsis remain.
  const Bad cases[] = {
      {{"frobnicate"}, "unknown command 'frobnicate' (see biteline --help)"},
      {{"--frobnicate"}, "unknown option '--frobnicate' (see biteline --help)"},
      {{"places", "--colour"}, "unknown option '--colour' (see biteline --help)"},
      {{"printers", "extra"}, "unexpected argument 'extra' (see biteline --help)"},
      {day({"--place", "Nowhere", "--date", "1994-06-21"}),
       "unknown place 'Nowhere'; look for it with: biteline places --search 'Nowhere'"},
      {day({"--place", "6/4/3", "--date", "1994-06-21"}), "is the heading"},
      {day({"--place", "6/11/0", "--date", "1994-06-21"}), "the user's own places"},
      {day({"--place", "6/2/5", "--date", "02-29", "--year", "1994"}),
       "the date 02-29 does not exist in 1994"},
      {day({"--place", "6/2/5", "--date", "13-01", "--year", "1994"}),
       "the date 13-01 does not exist in 1994"},
      {day({"--place", "6/2/5", "--date", "04-31", "--year", "1994"}),
       "the date 04-31 does not exist in 1994"},
      {day({"--place", "6/2/5", "--date", "June 21"}),
       "the date 'June 21' is not one of today, tomorrow, +N or -N days, a weekday"},
      {day({"--place", "6/2/5", "--date", "+1d"}), "the date '+1d' is not one of today"},
      {day({"--place", "6/2/5", "--date", "fri", "--year", "2027"}),
       "--year 2027 goes with a date of the form MM-DD; 'fri' counts from today"},
      {day({"--place", "6/2/5", "--year", "2100"}), "the year 2100 lies outside 1901-2099"},
      {day({"--place", "6/2/5", "--ics-tides"}), "--ics-tides adds the tides to the calendar"},
      {day({"--place", "6/2/5", "--ics", "--json"}), "give only one of --json, --csv and --ics"},
      {{"days", "--place", "6/2/5", "--days", "0"},
       "--days '0' is not a whole number from 1 to 62"},
      {{"days", "--place", "6/2/5", "--days", "63"}, "--days '63' is not a whole number from 1"},
      {{"best", "--place", "6/2/5", "--top", "x"}, "--top 'x' is not a whole number from 1 to 62"},
      {{"days", "--place", "6/2/5", "--species", "cod"}, "unknown option '--species'"},
      {{"best", "--place", "Amherst", "--species", "bass"},
       "--species 'bass' fits several of this place's species"},
      // A note on the place (a name several places share) goes when the date fails.
      {day({"--place", "Chatham", "--date", "02-30"}), "the date 02-30 does not exist in"},
      {day({"--at", "42.35", "--date", "1994-06-21"}), "is not of the form LAT,LON[,TZ]"},
      {day({"--at", "42.35,west", "--date", "1994-06-21"}), "is not of the form LAT,LON[,TZ]"},
      {day({"--at", "40.7,-74.0", "--date", "1994-06-21"}), "lies outside Massachusetts"},
      {day({"--at", "42.35,71.07", "--date", "1994-06-21"}), "lies outside Massachusetts"},
      {day({"--at", "42.35,-71.07,4", "--date", "1994-06-21"}), "the time zone '4'"},
      {day({"--at", "42.35,-71.07,11", "--date", "1994-06-21"}), "the time zone '11'"},
      {day({"--place", "6/2/5", "--at", "42.35,-71.07", "--date", "1994-06-21"}), "not both"},
      {day({"--place", "6/2/5", "--date", "1994-06-21", "--png", "x.png"}),
       "unknown option '--png'"},
      {day({"--place", "--date", "1994-06-21"}), "option --place needs a value"},
      {{"chart", "--place", "6/2/5", "--date", "1994-06-21"}, "give the picture's file with --png"},
      {{"chart", "--place", "Amherst", "--date", "1994-06-21", "--panel", "tide", "--png", "x.png"},
       "--panel tide needs a coastal place; Amherst is inland"},
      {{"chart", "--place", "6/2/5", "--date", "1994-06-21", "--panel", "plain", "--png", "x.png"},
       "Boston is coastal"},
      {{"chart", "--place", "6/2/5", "--date", "1994-06-21", "--panel", "moon", "--png", "x.png"},
       "unknown panel 'moon'"},
      {{"chart", "--place", "6/2/5", "--date", "1994-06-21", "--mode", "herc", "--png", "x.png"},
       "unknown graphics mode 'herc'"},
      {{"chart", "--place", "6/2/5", "--date", "1994-02-29", "--png", "x.png"}, "does not exist"},
      {day({"--place", "6/2/5", "--date", "2027-02-29"}),
       "the date 2027-02-29 does not exist in 2027"},
      {day({"--place", "6/2/5", "--date", "1900-12-31"}),
       "the date 1900-12-31 lies outside the years 1901-2099"},
      {{"chart", "--place", "6/2/5", "--date", "2100-01-01", "--png", "x.png"},
       "lies outside the years 1901-2099"},
      {day({"--place", "6/2/5", "--date", "2026-6-21"}), "the date '2026-6-21' is not one of"},
      {{"--version", "now"}, "--version takes no arguments"},
      {{"month", "--place", "6/2/5", "--date", "13"}, "there is no month 13"},
      {{"month", "--place", "6/2/5", "--date", "1994-00"}, "there is no month 1994-00"},
      {{"month", "--place", "6/2/5", "--date", "6"},
       "the month '6' is not one of this, next, YYYY-MM or MM"},
      {{"month", "--place", "6/2/5", "--date", "1994-06-21"}, "is not one of this, next"},
      {{"month", "--place", "6/2/5", "--date", "next", "--year", "2027"},
       "--year 2027 goes with a month of the form MM; 'next' counts from today"},
      {{"month", "--place", "6/2/5", "--date", "1900-06"}, "lies outside the years 1901-2099"},
      {{"month", "--place", "6/2/5", "--date", "1994-06", "--json", "--csv"}, "not both"},
      {{"month", "--place", "6/2/5", "--date", "1994-06", "--png", "x"}, "unknown option '--png'"},
      {{"chart", "--place", "6/2/5", "--date", "1994-06-21", "--raw=yes", "--png", "x.png"},
       "option --raw takes no value"},
      // What the user typed is shown escaped, in one line of valid UTF-8, shortened when long.
      {day({"--place", "6/2/5", "--date", "07-04\n"}), "the date '07-04\\n' is not one of"},
      {day({"--place", "\x1b[31mRED", "--date", "1994-06-21"}), "unknown place '\\x1b[31mRED'"},
      {day({"--place", "caf\xff\xc3", "--date", "1994-06-21"}), "unknown place 'caf\\xff\\xc3'"},
      {day({"--place",
            "\xc2\x9b"
            "2J",
            "--date", "1994-06-21"}),
       "unknown place '\\u009b2J'"},
      {{"\x1b]0;owned\x07"}, "unknown command '\\x1b]0;owned\\x07'"},
      {{"places", "--\nsearch"}, "unknown option '--\\nsearch'"},
      {{"places", "x\ry"}, "unexpected argument 'x\\ry'"},
      {{"chart", "--place", "6/2/5", "--date", "1994-06-21", "--panel", "\t", "--png", "x.png"},
       "unknown panel '\\t'"},
      {{"chart", "--place", "6/2/5", "--date", "1994-06-21", "--mode", "\x7f", "--png", "x.png"},
       "unknown graphics mode '\\x7f'"},
      {day({"--at", "42.35,\n-71.07", "--date", "1994-06-21"}), "the position '42.35,\\n-71.07'"},
      {day({"--at", "42.35,-71.07,\x1b", "--date", "1994-06-21"}), "the time zone '\\x1b'"},
      {day({"--place", std::string(300, 'x'), "--date", "1994-06-21"}),
       "unknown place '" + std::string(79, 'x') + "\xE2\x80\xA6'"},
  };
  for (const Bad& c : cases) {
    std::string words;
    for (const std::string& arg : c.args) words += arg + " ";
    SCOPED_TRACE(words);
    const RunResult r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Has to come before the next check: for an empty string find gives npos and size() - 1 wraps
    // to the same value, so the two would compare equal.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(r.err.rfind("biteline: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The final newline is taken off first, since the function refuses control characters of any
    // kind.
    EXPECT_TRUE(oneLineOfUtf8(r.err.substr(0, r.err.size() - 1))) << r.err;
    // Several cases name a file with --png. Their errors have to be found before that file is
    // created.
    EXPECT_EQ(listing(work_), std::set<std::string>{}) << "nothing written";
  }
}

TEST_F(Commands, AChartThatCannotBeWrittenLeavesNothingBehind) {
  fs::create_directory(work_ / "taken");
  std::ofstream(work_ / "old.png") << "old";
  // The names present before the runs. Each failed run must leave exactly these, without a
  // temporary file or a new directory.
  const std::set<std::string> before = listing(work_);
  struct Unwritable {
    const char* file;
    const char* message;
    bool limitFileSize;  // the write fails after the file was begun
  };
  const Unwritable cases[] = {
      {"missing/chart.png", "cannot write missing/chart.png: No such file or directory", false},
      {"old.png/chart.png", "cannot write old.png/chart.png: Not a directory", false},
      {"taken", "cannot write taken: Is a directory", false},
      {"taken/", "cannot write taken/: Is a directory", false},
      {"old.png", "cannot write old.png: ", true},
  };
  for (const Unwritable& c : cases) {
    SCOPED_TRACE(c.file);
    const RunResult r =
        run({"chart", "--place", "6/2/5", "--date", "1994-06-21", "--png", c.file}, {}, [&] {
          if (!c.limitFileSize) return;
          // Ignoring the signal turns the limit into a failed write that the program can report
          // and clean up after. The limit of 1024 bytes is smaller than the picture, so the
          // failure comes after the writing has begun.
          std::signal(SIGXFSZ, SIG_IGN);
          const rlimit limit{1024, 1024};
          setrlimit(RLIMIT_FSIZE, &limit);
        });
    EXPECT_EQ(r.status, 2);
    // Compared as a beginning only, because the file-size case leaves the system's reason open.
    EXPECT_EQ(r.err.rfind(std::string("biteline: ") + c.message, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(listing(work_), before);
    // The old file must keep its content even when the write to that very name fails half-way.
    EXPECT_EQ(readFile(work_ / "old.png"), "old");
  }

  // Written over, the old file is replaced whole.
  const RunResult r =
      run({"chart", "--place", "6/2/5", "--date", "1994-06-21", "--png", "old.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readPicture(work_ / "old.png").width, 640);
  // The replacement adds no name and removes none, so the same listing holds after a successful
  // run.
  EXPECT_EQ(listing(work_), before);
}

}  // namespace
}  // namespace cli
