// The own places and the name search in the real program, run on the headless display: places
// added by miles and by degrees show in the location menus, a deletion leaves the other, and a
// place found by a misspelt name is charted exactly as the command line charts it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/png_picture.h"
#include "tests/program_run.h"
#include "tests/screen_dump.h"

namespace {

using biteline::testing::readPicture;
using biteline::testing::RunResult;
using biteline::testing::TempDirectory;
using textui::testing::ScreenDump;

class PlacesProgram : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.created()); }

  RunResult run(const std::string& script, std::vector<std::string> args = {}) {
    std::ofstream(dir_ / "script.txt") << script << '\n';
    return biteline::testing::runProgram(
        {.directory = dir_.path(),
         .args = std::move(args),
         .set = {{"BITELINE_DISPLAY", "headless"},
                 {"BITELINE_SCRIPT", (dir_ / "script.txt").string()},
                 {"BITELINE_TODAY", "06-15"},
                 {"BITELINE_GRAPHICS", "vga"}},
         .unset = {"BITELINE_EXIT_DUMP", "BITELINE_MONO", "TZ"}});
  }
  ScreenDump dump(const std::string& name) { return ScreenDump::load((dir_ / name).string()); }

  TempDirectory dir_{"biteline-places"};
};

TEST_F(PlacesProgram, AddSeeDeleteSearchAndChart) {
  const RunResult r = run(
      // E: Pond 10 miles north and 20 west of Acapesket, then Camp at 42 10' N, 71 05' W, zone 6.
      "\"e\" \"a\" \"Pond\" Enter \"y\" \"10\" Enter \"N\" \"20\" Enter \"W\" "
      "\"y\" \"Camp\" Enter \"n\" \"6\" Enter \"42\" Enter \"10\" Enter \"71\" Enter \"5\" Enter "
      "\"n\" dump edited \"q\"\n"
      // A: the own places are the last area of the region; choose Camp.
      "\"a\" Left \"o\" dump own \"b\" dump camp\n"
      // E: delete Pond; Camp moves to the first slot and stays selected.
      "\"e\" \"d\" \"a\" \"n\" dump deleted \"q\" dump kept\n"
      // D: a misspelt Boston; the harbour's entry; then the chart.
      "\"d\" \"Bostin\" Enter dump found \"c\" dump boston \"c\" dump chart Esc\n"
      // Camp again, then deleted: the first place of the region's first area takes its place.
      "\"a\" Left Left \"a\" \"o\" Enter \"e\" \"d\" Enter \"q\" dump gone \"h\"");
  ASSERT_EQ(r.status, 0) << r.err;

  const ScreenDump edited = dump("edited");
  ASSERT_TRUE(edited.complete());
  EXPECT_EQ(edited.text(2, 21, 28), " A. Pond");
  EXPECT_EQ(edited.text(3, 21, 28), " B. Camp");

  const ScreenDump own = dump("own");
  ASSERT_TRUE(own.complete());
  EXPECT_EQ(own.text(15, 13, 31), " O. 'Special' Place");
  EXPECT_EQ(own.text(1, 21, 28), " A. Pond");
  EXPECT_EQ(own.text(2, 21, 28), " B. Camp");

  const ScreenDump camp = dump("camp");
  ASSERT_TRUE(camp.complete());
  EXPECT_NE(camp.rows[2].find("Predictions for Camp on June 15, 1994"), std::string::npos);
  EXPECT_NE(camp.rows[5].find("'Special' Places, Massachusetts"), std::string::npos);
  EXPECT_NE(camp.rows[22].find("Located 42\xF8"
                               "10' N, 71\xF8"
                               "05' W; Time Zone 6"),
            std::string::npos)
      << camp.rows[22];

  const ScreenDump deleted = dump("deleted");
  ASSERT_TRUE(deleted.complete());
  EXPECT_EQ(deleted.text(2, 21, 28), " A. Camp");
  const ScreenDump kept = dump("kept");
  EXPECT_NE(kept.rows[2].find("Predictions for Camp"), std::string::npos);
  EXPECT_NE(kept.rows[22].find("Time Zone 6"), std::string::npos);

  const ScreenDump found = dump("found");
  ASSERT_TRUE(found.complete());
  EXPECT_EQ(found.text(1, 21, 43), " A. Boston, Suffolk    ");
  EXPECT_EQ(found.text(3, 21, 45), " C. Boston, Boston Harbor");
  const ScreenDump boston = dump("boston");
  EXPECT_NE(boston.rows[2].find("Predictions for Boston on June 15, 1994"), std::string::npos);
  EXPECT_NE(boston.rows[5].find("Boston Harbor, Massachusetts"), std::string::npos);

  const ScreenDump gone = dump("gone");
  ASSERT_TRUE(gone.complete());
  EXPECT_NE(gone.rows[2].find("Predictions for Acapesket"), std::string::npos) << gone.rows[2];
  EXPECT_NE(gone.rows[5].find("Barnstable A-C, Massachusetts"), std::string::npos);

  // The command line draws the chart of that place, 6/2/5, as the chart screen does.
  const RunResult cli = run("", {"chart", "--place", "6/2/5", "--date", "1994-06-15", "--png",
                                 (dir_ / "cli.png").string()});
  ASSERT_EQ(cli.status, 0) << cli.err;
  const biteline::testing::Picture shown = readPicture(dir_ / "chart.png");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown, readPicture(dir_ / "cli.png"));
}

}  // namespace
