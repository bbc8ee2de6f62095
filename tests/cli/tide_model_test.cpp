// The settings command and the tide model of the commands, run as the real program: where the
// settings file lies, the order option, environment, file, default, and the station model's tide
// in the reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/json_reader.h"
#include "tests/program_run.h"
#include "tests/program_test.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using biteline::testing::Environment;
using biteline::testing::readFile;
using biteline::testing::RunResult;
using testing::JsonValue;
using testing::parseJson;

// Fixture whose helpers run the program and locate its default settings file. A settings file that
// one run writes is still there for the later runs of the same test.
class TideModel : public biteline::testing::ProgramTest {
 protected:
  TideModel() : ProgramTest("biteline-tide-model") {}

  // Runs the program, expects exit status 0 and parses its standard output as JSON. ASSERT macros
  // cannot stand in a function that returns a value, so a failure is only recorded and the caller
  // still gets `value`, perhaps empty; its own expectations may then fail as well.
  JsonValue json(const std::vector<std::string>& args, const Environment& set = {}) {
    const RunResult r = run(args, set);
    EXPECT_EQ(r.status, 0) << r.err;
    JsonValue value;
    EXPECT_TRUE(parseJson(r.out, &value)) << r.out.substr(0, 200);
    return value;
  }
  // The settings file of a run without BITELINE_PROFILE: beside the configuration directory's
  // profile (XDG_CONFIG_HOME is config/ beside the outputs).
  fs::path settingsFile() const { return dir_.path() / "config" / "biteline" / "settings"; }
};

// The base command of several tests. With the noaa model they expect station 8443970, Boston, for
// this place unless --station names another.
const std::vector<std::string> kBostonDay = {"day",    "--place",    "6/2/5",
                                             "--date", "2026-06-21", "--json"};

// Takes `args` by value, so the shared kBostonDay is not altered. The extra words go to the end,
// after --json.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The runs build on each other and must keep their order: the first needs the settings file to be
// absent, the second writes it, and later ones read, override and remove it.
TEST_F(TideModel, SettingsListsSetsAndResetsBesideTheProfile) {
  RunResult r = run({"settings"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("tides     classic          default"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("year      (not set)"), std::string::npos) << r.out;

  // The configuration directory is made for the file; other lines stay as they were.
  r = run({"settings", "tides", "NOAA"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The value was given as NOAA and is stored in lower case. The whole file is compared, so
  // nothing else may be in it.
  EXPECT_EQ(readFile(settingsFile()), "tides = noaa\n");
  r = run({"settings"});
  EXPECT_NE(r.out.find("tides     noaa             settings file " + settingsFile().string()),
            std::string::npos)
      << r.out;
  // The environment goes before the file.
  r = run({"settings"}, {{"BITELINE_TIDES", "classic"}});
  EXPECT_NE(r.out.find("tides     classic          BITELINE_TIDES"), std::string::npos) << r.out;

  // A profile named with BITELINE_PROFILE has its settings beside it.
  const fs::path profile = work_ / "mine" / "userpro.fil";
  // The test makes only the directory and no userpro.fil: the path in BITELINE_PROFILE is enough
  // to place the settings file.
  fs::create_directories(profile.parent_path());
  r = run({"settings", "calendar", "plain"}, {{"BITELINE_PROFILE", profile.string()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(profile.parent_path() / "settings"), "calendar = plain\n");

  // Runs without BITELINE_PROFILE, so it removes the file in the configuration directory; the one
  // beside the named profile has to survive.
  r = run({"settings", "--reset"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(settingsFile()));
  EXPECT_TRUE(fs::exists(profile.parent_path() / "settings"));
}

// Each case must end with status 2, the exact message on standard error and nothing on standard
// output. For a bad tide model the message names the option, variable or setting that carried it.
TEST_F(TideModel, BadValuesAreOneLineNamingWhereTheyWereGiven) {
  const struct {
    std::vector<std::string> args;
    Environment set;
    std::string err;
  } cases[] = {
      {with(kBostonDay, {"--tides", "tidal"}),
       {},
       "biteline: --tides takes classic or noaa, not 'tidal'\n"},
      {kBostonDay,
       {{"BITELINE_TIDES", "moon"}},
       "biteline: BITELINE_TIDES takes classic or noaa, not 'moon'\n"},
      {{"settings", "tides", "moon"}, {}, "biteline: tides takes classic or noaa, not 'moon'\n"},
      {{"settings", "colour", "red"},
       {},
       "biteline: unknown setting 'colour'; choose tides, year, calendar or printout\n"},
      {with(kBostonDay, {"--tides", "noaa", "--station", "99"}),
       {},
       "biteline: no NOAA station has the id '99' (see biteline places --stations)\n"},
      {{"--tides", "sea"}, {}, "biteline: --tides takes classic or noaa, not 'sea'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const RunResult r = run(c.args, c.set);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  // Two of the cases are settings commands; a refused one must not create the file.
  EXPECT_FALSE(fs::exists(settingsFile()));
}

// Each source is set against a lower one that says something else, so the model in the report
// shows which of them won.
TEST_F(TideModel, OptionThenEnvironmentThenFileThenDefault) {
  const auto model = [&](const std::vector<std::string>& args, const Environment& set) {
    return json(args, set)["tide"]["model"].text;
  };
  EXPECT_EQ(model(kBostonDay, {}), "classic");
  // An ASSERT, because the expectations after it rest on the file saying noaa. The same run makes
  // the directory in which the file is rewritten below.
  ASSERT_EQ(run({"settings", "tides", "noaa"}).status, 0);
  EXPECT_EQ(model(kBostonDay, {}), "noaa");
  // classic is also the default, but the file says noaa, so this answer has to come from the
  // variable.
  EXPECT_EQ(model(kBostonDay, {{"BITELINE_TIDES", "classic"}}), "classic");
  EXPECT_EQ(model(with(kBostonDay, {"--tides", "noaa"}), {{"BITELINE_TIDES", "classic"}}), "noaa");
  EXPECT_EQ(model(with(kBostonDay, {"--tides", "classic"}), {}), "classic");
  // A broken line of the file is one note, and the default stands.
  {
    std::FILE* f = std::fopen(settingsFile().c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("tides = neap\n", f);
    std::fclose(f);
  }
  // Uses run and not json, because the note on standard error has to be examined and json returns
  // only the parsed report.
  const RunResult r = run(kBostonDay);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("line 1 ignored"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(TideModel, TheStationModelNamesItsStationAndRefinesItsTurns) {
  const JsonValue day = json(with(kBostonDay, {"--tides", "noaa"}));
  const JsonValue& tide = day["tide"];
  EXPECT_EQ(tide["model"].text, "noaa");
  EXPECT_EQ(tide["datum"].text, "MLLW");
  EXPECT_EQ(tide["station"]["id"].text, "8443970");
  EXPECT_EQ(tide["station"]["kind"].text, "harmonic");
  EXPECT_LT(tide["station"]["distanceKm"].number, 2.0);
  const JsonValue& turns = day["tideTurns"];
  // The tide on this coast turns about four times a day, so eight turns reach beyond the date
  // asked for; `at` is therefore checked against each turn's own date.
  ASSERT_GE(turns.items.size(), 8u);
  bool offTheGrid = false;
  for (const JsonValue& turn : turns.items) {
    const std::string& time = turn["time"].text;
    // Five characters, as in 04:37. The loop reads time[4] further down, so a shorter text has to
    // end the test here.
    ASSERT_EQ(time.size(), 5u);
    EXPECT_EQ(turn["at"].text, turn["date"].text + "T" + time + "-04:00");
    // Heights above MLLW: a low near 0, a high near 10 feet at Boston.
    EXPECT_TRUE(turn["kind"].text == "high" ? turn["height"].number > 7.0
                                            : turn["height"].number < 2.5)
        << time;
    offTheGrid = offTheGrid || (time[4] - '0') % 6 != 0;
  }
  EXPECT_TRUE(offTheGrid) << "turns to the minute, not on the 6-minute columns";
  // The text names the station and datum on its tide line.
  const RunResult text =
      run({"day", "--place", "6/2/5", "--date", "2026-06-21", "--tides", "noaa"});
  EXPECT_NE(text.out.find("High and low waters (feet above MLLW at NOAA 8443970 Boston, harmonic,"),
            std::string::npos)
      << text.out;
}

// The json helper also expects status 0, so a position without a station nearby is a normal answer
// with null values and not an error.
TEST_F(TideModel, APositionNearANoaaPointHasItsTideAndOneFarAwayNone) {
  // Woods Hole's Little Harbor is 0.4 km from this position; Pittsfield is inland.
  const JsonValue near =
      json({"day", "--at", "41.52,-70.67", "--date", "2026-06-21", "--json", "--tides", "noaa"});
  EXPECT_EQ(near["tide"]["station"]["id"].text, "8447939");
  EXPECT_LT(near["tide"]["station"]["distanceKm"].number, 10.0);
  EXPECT_EQ(near["tideHeight"].items.size(), 638u);
  EXPECT_GE(near["tideTurns"].items.size(), 6u);
  const JsonValue far =
      json({"day", "--at", "42.45,-73.25", "--date", "2026-06-21", "--json", "--tides", "noaa"});
  EXPECT_TRUE(far["tide"]["station"].isNull());
  EXPECT_TRUE(far["tideHeight"].isNull());
  // In the classic model the position has no tide.
  EXPECT_TRUE(json({"day", "--at", "41.52,-70.67", "--date", "2026-06-21", "--json"})["tideHeight"]
                  .isNull());
  // --station overrides the place's own choice, at its distance.
  const JsonValue chosen = json(with(kBostonDay, {"--tides", "noaa", "--station", "8444162"}));
  EXPECT_EQ(chosen["tide"]["station"]["id"].text, "8444162");
  // The place's own station is less than 2 km away, so more than 5 km shows that the distance was
  // measured to the chosen station.
  EXPECT_GT(chosen["tide"]["station"]["distanceKm"].number, 5.0);
}

// Both commands answer with a JSON array whose length follows the options: --days 2 gives two
// items, while best searches three days and --top 1 leaves one.
TEST_F(TideModel, DaysAndBestTakeTheStationModel) {
  const JsonValue days = json({"days", "--place", "6/2/5", "--date", "2026-06-21", "--days", "2",
                               "--json", "--tides", "noaa"});
  ASSERT_EQ(days.items.size(), 2u);
  for (const JsonValue& day : days.items) {
    EXPECT_EQ(day["tide"]["model"].text, "noaa");
    EXPECT_EQ(day["tide"]["station"]["id"].text, "8443970");
  }
  const JsonValue best = json({"best", "--place", "6/2/5", "--date", "2026-06-21", "--days", "3",
                               "--top", "1", "--json", "--tides", "noaa", "--station", "8444162"});
  ASSERT_EQ(best.items.size(), 1u);
  EXPECT_EQ(best.items[0]["tide"]["station"]["id"].text, "8444162");
  // The text names the station above the rows, whose waters are the station's.
  const RunResult text =
      run({"days", "--place", "6/2/5", "--date", "2026-06-21", "--days", "1", "--tides", "noaa"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("High and low waters in feet above MLLW at NOAA 8443970 Boston,"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("waters  high"), std::string::npos) << text.out;
  // Without --tides the classic model names no station.
  EXPECT_TRUE(json({"days", "--place", "6/2/5", "--date", "2026-06-21", "--days", "1", "--json"})
                  .items[0]["tide"]["station"]
                  .isNull());
}

TEST_F(TideModel, PlacesListsTheStations) {
  const RunResult r = run({"places", "--stations"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The row is matched up to its newline, padding included. A harmonic station repeats its own id
  // in the third column, while the subordinate 8448376 has the id of another station there.
  EXPECT_NE(r.out.find("8443970  harmonic    8443970     42.3539   -71.0503  Boston\n"),
            std::string::npos)
      << r.out.substr(0, 400);
  EXPECT_NE(r.out.find("8448376  subordinate 8452660"), std::string::npos);
  EXPECT_NE(r.out.find("Public domain"), std::string::npos);
  const JsonValue list = json({"places", "--stations", "--json"});
  // A lower bound, so stations can be added without changing the test.
  ASSERT_GE(list.items.size(), 80u);
  // --area cannot be combined with --stations; the status is the same 2 as for a bad value.
  EXPECT_EQ(run({"places", "--stations", "--area", "Suffolk"}).status, 2);
}

}  // namespace
}  // namespace cli
