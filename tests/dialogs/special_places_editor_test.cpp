/*
 * Drives the editor of the user's own places with scripted keys and checks its windows, the stored
 * places and the current selection. The own places live in a table outside the fixture, so SetUp
 * and many loops clear it first. addOwn() fills that table directly, and own() copies it into
 * plain values that can be compared and printed. Tests that need only the outcome use edit(),
 * which also checks that the screen is restored; others play the script themselves and look at
 * snapshots taken on the way. Coordinates are packed as degrees x 100 + minutes, so 4215 is 42
 * degrees 15 minutes.
 */
#include "dialogs/special_places_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "places/place_database.h"
#include "tests/app/screen_snapshots.h"

namespace dialogs {
namespace {

using app::testing::MainScreenTest;
using app::testing::playScript;
using app::testing::Snapshot;
using app::testing::snapshotNow;
using places::clearSpecialPlaces;
using places::coastalAreaCount;
using places::kMaxSpecialPlaces;
using places::regionCount;
using places::setSpecialPlaceCount;
using places::specialPlaceCount;
using places::SpecialPlaceRecord;
using places::specialPlaces;
using places::specialPlaceSlot;

// The messages and questions of the editor.
const std::string kFirstQuestion = "Type 'A' to add a fishin hole. Anything else leaves.";
const std::string kQuestion = "Do you wish to 'A'dd, 'D'elete or 'Q'uit?";
const std::string kLimit = "Sorry, selections are limited to 21 maximum.";
const std::string kNothingToRemove = "Sorry, there are no places to be removed!";
const std::string kAddAnother = "Care to add another? Y/n:";
// The capital letter is the answer Enter gives: here a second Enter after a deletion declines
// another one.
const std::string kDeleteAnother = "Care to DELETE another? y/N:";

// A copy of one stored place, independent of its slot, so it stays valid when the table is cleared
// or its places move. The defaulted comparison covers all four fields.
struct Own {
  std::string name;
  int latitude, longitude, timeZone;
  friend bool operator==(const Own&, const Own&) = default;
};
// GoogleTest finds this operator through the type's namespace and uses it to print readable values
// when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Own& o) {
  return out << o.name << " " << o.latitude << " " << o.longitude << " " << o.timeZone;
}

class SpecialPlacesEditor : public MainScreenTest {
 protected:
  void SetUp() override {
    MainScreenTest::SetUp();
    clearSpecialPlaces();
    // The current place the distances start from: Hingham's coordinates, an inland area's zone.
    setCurrent("Origin", 4215, 7100, 5);
  }

  selection::SelectionState& chosen() { return selection_; }
  // Writes the selection directly instead of choosing from the database, so a test can start from
  // coordinates and a zone of its own. The selection keeps the pointer to the name, so the name
  // must outlive it; the callers pass literals.
  void setCurrent(const char* name, int latitude, int longitude, int timeZone) {
    selection::SelectionState& selection = chosen();
    selection.regionIndex = 0;
    selection.areaIndex = 0;
    selection.placeIndex = 0;
    selection.placeName = name;
    // Braces refuse an implicit narrowing from int, hence the casts.
    selection.latitude = {static_cast<std::int16_t>(latitude)};
    selection.longitude = {static_cast<std::int16_t>(longitude)};
    selection.timeZone = static_cast<std::int16_t>(timeZone);
  }
  // Appends a place behind the editor's back. The old count is the index of the first free slot,
  // and it must be read before the count is raised. There is no check for a full table, so callers
  // must stay within kMaxSpecialPlaces.
  static void addOwn(const std::string& name, int latitude, int longitude, int timeZone) {
    const int index = specialPlaceCount();
    SpecialPlaceRecord& slot = *specialPlaceSlot(index);
    setSpecialPlaceCount(index + 1);
    // copy() writes no terminating zero. Clearing the array first and copying at most size() - 1
    // characters leaves one there, and also removes the rest of a longer name left in the slot.
    slot.name = {};
    name.copy(slot.name.data(), slot.name.size() - 1);
    slot.latitude = {static_cast<std::int16_t>(latitude)};
    slot.longitude = {static_cast<std::int16_t>(longitude)};
    slot.timeZone = static_cast<std::int16_t>(timeZone);
  }
  static std::vector<Own> own() {
    std::vector<Own> list;
    for (const SpecialPlaceRecord& p : specialPlaces())
      list.push_back({p.name.data(), p.latitude.packed, p.longitude.packed, p.timeZone});
    return list;
  }
  // The message a box on rows 11 to 13 shows, as showMessageBox centres it.
  static bool shows(const Snapshot& shot, const std::string& message) {
    // The division drops a half: the 25 characters of kAddAnother give (76 - 25) / 2 = 25, so the
    // corner is in column 25 and the text runs from 26 to 50.
    const int left = (76 - static_cast<int>(message.size())) / 2;
    return shot.text(12, left + 1, left + static_cast<int>(message.size())) == message &&
           shot.character(11, left) == 0xDA;
  }
  // Runs the editor with the script; the screen and the window stack come back afterwards.
  app::testing::SnapshotBackend& edit(const std::string& keys) {
    const Snapshot before = snapshotNow();
    auto& script = playScript(keys);
    editSpecialPlaces(chosen());
    // The script has to lead the editor back out, usually with a last "q". If a key is taken for
    // something else and the editor leaves early, unused keys remain and this fails.
    EXPECT_TRUE(script.exhausted()) << "left before its last key";
    EXPECT_EQ(snapshotNow().windows, before.windows);
    EXPECT_EQ(snapshotNow().screen.cells, before.screen.cells);
    return script;
  }
};

TEST_F(SpecialPlacesEditor, AddsByMilesFromTheCurrentPlace) {
  struct Case {
    const char* name;
    int latitude, longitude, timeZone;  // the current place
    const char* keys;                   // after the name: miles and directions
    Own added;
  };
  // Ten miles north add 9 minutes, 4215 to 4224. Thirty miles south take off 26 and borrow a
  // degree, 4215 to 4149. A hundred miles west add 118 minutes and carry, 7150 to 7348. Twenty
  // miles give 24 minutes to the west but 23 to the east, so the directions need their own
  // expected values. Enter alone accepts the proposed 0, and the time zone is taken over from the
  // current place.
  const Case cases[] = {
      {"10 miles N, 20 W",
       4215,
       7100,
       5,
       "\"10\" Enter \"N\" \"20\" Enter \"W\"",
       {"Pond", 4224, 7124, 5}},
      {"30 miles S, 20 E",
       4215,
       7100,
       5,
       "\"30\" Enter \"s\" \"20\" Enter \"e\"",
       {"Pond", 4149, 7037, 5}},
      {"0 N, 100 W carries",
       4224,
       7150,
       5,
       "Enter \"n\" \"100\" Enter \"w\"",
       {"Pond", 4224, 7348, 5}},
      {"0 miles both ways",
       4215,
       7100,
       7,
       "\"0\" Enter \"S\" Enter \"E\"",
       {"Pond", 4215, 7100, 7}},
      {"other keys wait for a direction",
       4215,
       7100,
       5,
       "\"10\" Enter \"x\" Up F1 Enter click-left \"n\" \"20\" Enter \"N\" Del \"w\"",
       {"Pond", 4224, 7124, 5}},
      {"127 is a distance",
       4100,
       7100,
       5,
       "\"127\" Enter \"N\" Enter \"W\"",
       {"Pond", 4250, 7100, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearSpecialPlaces();
    setCurrent("Origin", c.latitude, c.longitude, c.timeZone);
    // The first "y" asks for input in miles. The closing "n" declines another place and "q"
    // answers the question that follows.
    edit("\"a\" \"Pond\" Enter \"y\" " + std::string(c.keys) + " \"n\" \"q\"");
    EXPECT_EQ(own(), std::vector<Own>{c.added});
  }
}

TEST_F(SpecialPlacesEditor, AddsByDegreesMinutesAndTimeZone) {
  struct Case {
    const char* name;
    const char* keys;  // time zone, degrees and minutes of latitude and longitude
    Own added;
  };
  // The prompts come in a fixed order: time zone, degrees and minutes of latitude, degrees and
  // minutes of longitude. In the last case 4, 44, 60 and 68 are refused one by one and the same
  // prompt takes the next number, which leaves zone 6, 4100 and 6900.
  const Case cases[] = {
      {"typed",
       "\"6\" Enter \"42\" Enter \"10\" Enter \"71\" Enter \"5\" Enter",
       {"Camp", 4210, 7105, 6}},
      {"the proposals", "Enter Enter Enter Enter Enter", {"Camp", 4230, 7130, 5}},
      {"the state's corners are inside",
       "\"10\" Enter \"43\" Enter \"0\" Enter \"74\" Enter \"0\" Enter",
       {"Camp", 4300, 7400, 10}},
      {"out of range is rekeyed",
       "\"4\" Enter \"6\" Enter \"44\" Enter \"41\" Enter \"60\" Enter \"0\" "
       "Enter \"68\" Enter \"69\" Enter \"0\" Enter",
       {"Camp", 4100, 6900, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearSpecialPlaces();
    edit("\"a\" \"Camp\" Enter \"N\" " + std::string(c.keys) + " \"N\" \"q\"");
    EXPECT_EQ(own(), std::vector<Own>{c.added});
  }
}

TEST_F(SpecialPlacesEditor, TheEntryWindowAndItsPrompts) {
  addOwn("Camp", 4210, 7105, 6);
  // One script covers both ways of input. Pond is entered by miles and kept; Lake is entered by
  // coordinates and dropped with Esc at the last prompt, so only Camp and Pond are stored at the
  // end.
  auto& script = playScript(
      "\"a\" dump name \"Pond\" Enter dump miles \"y\" dump north \"10\" Enter dump direction "
      "\"N\" "
      "dump west \"20\" Enter \"W\" dump another \"y\" \"Lake\" Enter \"n\" dump zone Enter "
      "dump degrees Enter Enter \"071\" Enter dump minutes Esc dump question \"q\"");
  editSpecialPlaces(chosen());

  // The "Locations" list stands at row 1, column 20 while the editor runs.
  const Snapshot& name = script["name"];
  EXPECT_EQ(name.text(1, 20, 36), "\xD5" + std::string(5, '\xCD') + "Locations\xCD\xCD");
  EXPECT_EQ(name.text(2, 21, 28), " A. Camp");
  EXPECT_EQ(name.text(12, 11, 42), " Please give this place a name: ");
  EXPECT_EQ(name.text(12, 43, 62), std::string(20, '.'));
  EXPECT_EQ(name.character(11, 10), 0xD5) << "double horizontal lines";
  EXPECT_EQ(name.character(11, 70), 0xB8);

  EXPECT_TRUE(shows(script["miles"], "Will input be in miles from Origin [Y/n]?"));
  // "Pond is ___ miles     of Origin": the miles over the underscores, the hint in the gap.
  const Snapshot& north = script["north"];
  EXPECT_EQ(north.text(12, 11, 48), " Pond is 0   miles N/S of Origin      ");
  // The columns depend on the name's length. The line starts in column 11, so for the four letters
  // of Pond the field is at 11 + 4 + 5 = 20 and the hint at 11 + 4 + 15 = 30.
  EXPECT_EQ(north.attribute(12, 20), 0x6F) << "the miles field";
  EXPECT_EQ(north.attribute(12, 30), 0x4E) << "the hint";
  EXPECT_EQ(north.attribute(12, 29), 0x70);
  EXPECT_EQ(script["direction"].text(12, 11, 48), " Pond is 10  miles N/S of Origin      ");
  EXPECT_EQ(script["west"].text(12, 11, 48), " Pond is 0   miles E/W of Origin      ");
  EXPECT_TRUE(shows(script["another"], kAddAnother));
  // The list was rebuilt with the new place.
  EXPECT_EQ(script["another"].text(3, 21, 28), " B. Pond");

  const Snapshot& zone = script["zone"];
  EXPECT_EQ(zone.text(12, 11, 68), " Please input the Time Zone for this area :           5   ");
  EXPECT_EQ(script["degrees"].text(12, 11, 68),
            " Please input the whole number DEGREES of Latitude :  42  ");
  // The window was cleared before the last prompt: no third digit of the degrees (071) is left.
  EXPECT_EQ(script["minutes"].text(12, 11, 68),
            " Please input the whole number MINUTES of Longitude : 30  ");
  EXPECT_TRUE(shows(script["question"], kQuestion));
  EXPECT_EQ(own(), (std::vector<Own>{{"Camp", 4210, 7105, 6}, {"Pond", 4224, 7124, 5}}));
}

TEST_F(SpecialPlacesEditor, OutOfStateIsRefusedForDistancesAndCoordinates) {
  // The limits themselves, 4300 and 7400, are accepted in the test of coordinates above, so these
  // cases lie beyond them. Sixty miles north add 52 minutes to 4215 and reach 4307, just too far.
  const char* cases[] = {
      "\"y\" \"999\" Enter \"N\" Enter \"W\"",
      "\"y\" \"999\" Enter \"S\" Enter \"W\"",
      "\"y\" Enter \"N\" \"999\" Enter \"W\"",
      "\"y\" Enter \"N\" \"999\" Enter \"E\"",
      "\"y\" \"60\" Enter \"n\" Enter \"w\"",               // 4307
      "\"n\" Enter \"43\" Enter \"30\" Enter Enter Enter",  // 43 degrees 30 minutes
      "\"n\" Enter Enter Enter \"74\" Enter \"1\" Enter",   // 74 degrees 1 minute
  };
  for (const char* keys : cases) {
    SCOPED_TRACE(keys);
    auto& script =
        playScript(std::string("\"a\" \"Far\" Enter ") + keys + " dump refused \"x\" \"q\"");
    editSpecialPlaces(chosen());
    EXPECT_TRUE(script.exhausted());
    // The refusal is set into the bottom frame line of the entry window, on row 13 between two
    // frame joints. shows() looks for a box with its text on row 12 and would not find it.
    EXPECT_EQ(script["refused"].text(13, 22, 58), "\xB5Sorry, That's too far out of state.\xC6");
    EXPECT_EQ(specialPlaceCount(), 0);
  }
}

TEST_F(SpecialPlacesEditor, EscAtEveryStepAddsNothing) {
  // One stored place shows that an abandoned entry leaves the existing ones alone too.
  addOwn("Camp", 4210, 7105, 6);
  const char* cases[] = {
      "Esc",                                   // the name
      "\"Pond\" Enter \"y\" Esc",              // the miles north
      "\"Pond\" Enter \"y\" \"5\" Enter Esc",  // the direction
      "\"Pond\" Enter \"y\" Enter \"N\" Esc",  // the miles west
      "\"Pond\" Enter \"y\" Enter \"N\" Enter click-right",
      "\"Pond\" Enter \"n\" Esc",                          // the time zone
      "\"Pond\" Enter \"n\" Enter Esc",                    // degrees of latitude
      "\"Pond\" Enter \"n\" Enter Enter Esc",              // minutes
      "\"Pond\" Enter \"n\" Enter Enter Enter Esc",        // degrees of longitude
      "\"Pond\" Enter \"n\" Enter Enter Enter Enter Esc",  // minutes
  };
  for (const char* keys : cases) {
    SCOPED_TRACE(keys);
    auto& script = edit(std::string("\"a\" ") + keys + " dump asked \"q\"");
    EXPECT_TRUE(shows(script["asked"], kQuestion)) << "back at the question";
    EXPECT_EQ(own(), (std::vector<Own>{{"Camp", 4210, 7105, 6}}));
  }
  // What was typed for an abandoned place does not reach the next one; Enter at once names it
  // with the proposed dots.
  edit("\"a\" \"Pond\" Esc \"a\" Enter \"y\" Enter \"N\" Enter \"W\" \"n\" \"q\"");
  // The unnamed place gets all twenty dots as its name and, with 0 miles both ways, the
  // coordinates of Origin.
  EXPECT_EQ(own(),
            (std::vector<Own>{{"Camp", 4210, 7105, 6}, {"....................", 4215, 7100, 5}}));
}

TEST_F(SpecialPlacesEditor, TheQuestionsAndTheirAnswers) {
  // No own places: only A goes on.
  for (const char* keys : {"\"x\"", "Enter", "Esc", "F7" /* scan 65, the code of 'A' */}) {
    SCOPED_TRACE(keys);
    // The dump comes before the key, so the snapshot holds the question itself and not what the
    // answer led to.
    auto& script = playScript(std::string("dump first ") + keys);
    editSpecialPlaces(chosen());
    EXPECT_TRUE(script.exhausted());
    EXPECT_TRUE(shows(script["first"], kFirstQuestion));
    EXPECT_EQ(specialPlaceCount(), 0);
  }
  // With places: Enter, Esc, the right button and Q leave; other keys ask again; extended keys
  // are no letters (F7 65 'A', F10 68 'D', PgDn 81 'Q', Del 83 'S').
  addOwn("Camp", 4210, 7105, 6);
  for (const char* keys : {"\"q\"", "\"Q\"", "Enter", "Esc", "click-right",
                           "\"x\" F7 F10 Del Tab dump again PgDn \"q\""}) {
    SCOPED_TRACE(keys);
    // In the last script PgDn follows the dump. If its scan code were read as 'Q', the editor
    // would leave there and the final "q" would stay unused.
    auto& script = playScript(std::string("dump asked ") + keys);
    editSpecialPlaces(chosen());
    EXPECT_TRUE(script.exhausted());
    EXPECT_TRUE(shows(script["asked"], kQuestion));
    EXPECT_EQ(own(), (std::vector<Own>{{"Camp", 4210, 7105, 6}}));
  }
}

TEST_F(SpecialPlacesEditor, NoPlacesToDeleteAndTheLimitOfTwentyOne) {
  // The first question would take "d" as a wish to leave. After an abandoned entry the editor asks
  // the three-way question even with no places stored, so "d" gets as far as the message.
  auto& script = playScript("\"a\" Esc \"d\" dump nothing \"x\" \"q\"");
  editSpecialPlaces(chosen());
  EXPECT_TRUE(script.exhausted());
  EXPECT_TRUE(shows(script["nothing"], kNothingToRemove));

  // Twenty places go in directly, which leaves exactly one free slot for the editor to fill.
  for (int i = 0; i < 20; ++i) addOwn("Place " + std::to_string(i), 4200, 7100, 5);
  // The 21st ends the adding without asking for another; then A is refused.
  auto& limit = playScript(
      "\"a\" \"Last\" Enter \"y\" Enter \"N\" Enter \"W\" dump after \"a\" dump refused \"x\" "
      "dump again \"q\"");
  editSpecialPlaces(chosen());
  EXPECT_TRUE(limit.exhausted());
  // This dump follows the last direction key at once, so a question about adding another would
  // show here.
  EXPECT_TRUE(shows(limit["after"], kQuestion));
  EXPECT_TRUE(shows(limit["refused"], kLimit));
  EXPECT_TRUE(shows(limit["again"], kQuestion));
  ASSERT_EQ(specialPlaceCount(), kMaxSpecialPlaces);
  EXPECT_EQ(own().back(), (Own{"Last", 4215, 7100, 5}));
  // The list of 21 fits between row 1 and the screen's last rows.
  EXPECT_EQ(limit["after"].text(21, 21, 30), " T. Place ");
  // Entries start on row 2, so the 21st, with the letter U, stands on row 22.
  EXPECT_EQ(limit["after"].text(22, 21, 28), " U. Last");
}

TEST_F(SpecialPlacesEditor, DeletesChosenPlacesAndMovesTheLaterOnesDown) {
  struct Case {
    const char* name;
    const char* keys;
    std::vector<Own> left;
  };
  const Own a{"Camp", 4210, 7105, 6}, b{"Pond", 4224, 7124, 5}, c{"Lake", 4149, 7037, 5};
  // Enter takes the highlighted first entry, a letter takes its own entry, and Up from the first
  // wraps to the last. The fourth case deletes Lake, then Camp, then Pond; once the list is empty
  // its keys go straight to "q", with no answer about another deletion.
  const Case cases[] = {
      {"place 0 of 3", "\"d\" Enter \"n\" \"q\"", {b, c}},
      {"by its letter", "\"d\" \"b\" \"n\" \"q\"", {a, c}},
      {"the last one", "\"d\" Up Enter Enter \"q\"", {a, b}},
      {"another and another", "\"d\" \"c\" \"y\" \"a\" \"Y\" Enter \"q\"", {}},
      {"Esc in the list", "\"d\" Esc \"q\"", {a, b, c}},
      {"the right button in the list", "\"d\" click-right \"q\"", {a, b, c}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    clearSpecialPlaces();
    // Each case deletes from the same three places, so the table is filled again in the same
    // order.
    for (const Own& o : {a, b, c}) addOwn(o.name, o.latitude, o.longitude, o.timeZone);
    edit(t.keys);
    EXPECT_EQ(own(), t.left);
  }
  // After each deletion the list is rebuilt and the question asked.
  clearSpecialPlaces();
  for (const Own& o : {a, b, c}) addOwn(o.name, o.latitude, o.longitude, o.timeZone);
  auto& script = playScript("\"d\" dump list Enter dump again \"n\" \"q\"");
  editSpecialPlaces(chosen());
  EXPECT_EQ(script["list"].text(2, 21, 28), " A. Camp");
  // With Camp gone the later places move down one slot, and the letters follow the position: Pond
  // becomes A and Lake becomes B.
  EXPECT_EQ(script["again"].text(2, 21, 28), " A. Pond");
  EXPECT_EQ(script["again"].text(3, 21, 28), " B. Lake");
  EXPECT_TRUE(shows(script["again"], kDeleteAnother));
}

TEST_F(SpecialPlacesEditor, NamesLikeHeadingsOrSeparatorsStayPlainEntries) {
  addOwn("#1 Hole", 4210, 7105, 6);
  addOwn("-Pond-", 4224, 7124, 5);
  addOwn("Lake", 4149, 7037, 5);
  // Down must reach "-Pond-" as a normal entry. Were it treated as a separator, the highlight
  // would pass on to Lake and the wrong place would go. The "a" then has to choose "#1 Hole",
  // which it could not do for a heading.
  auto& script = playScript("\"d\" dump list Down Enter \"y\" \"a\" \"n\" \"q\"");
  editSpecialPlaces(chosen());
  EXPECT_EQ(script["list"].text(2, 21, 31), " A. #1 Hole");
  EXPECT_EQ(script["list"].text(3, 21, 30), " B. -Pond-");
  EXPECT_EQ(own(), (std::vector<Own>{{"Lake", 4149, 7037, 5}})) << "both could be chosen";
}

TEST_F(SpecialPlacesEditor, ALongNameAndALongCurrentPlaceStillFitTheLine) {
  // This name has 25 characters, of which the line has room for 16: it is cut after "Landing,".
  setCurrent("Barlows Landing, Pocasset", 4141, 7038, 5);
  auto& script = playScript(
      "\"a\" \"Twenty characters ok\" Enter \"y\" dump north \"3\" Enter \"S\" Enter \"E\" "
      "\"n\" \"q\"");
  editSpecialPlaces(chosen());
  // 20 + 21 + 16 characters from column 1: the last inner column stays free, so nothing wraps.
  const Snapshot& north = script["north"];
  EXPECT_EQ(north.text(12, 11, 69), " Twenty characters ok is 0   miles N/S of Barlows Landing, ");
  EXPECT_EQ(north.attribute(12, 36), 0x6F) << "the field at the name's length + 5";
  EXPECT_EQ(north.attribute(12, 46), 0x4E) << "the hint at the name's length + 15";
  // Only the display is shortened; the place keeps its full name of twenty characters. Three miles
  // south take 3 minutes from 4141.
  EXPECT_EQ(own(), (std::vector<Own>{{"Twenty characters ok", 4138, 7038, 5}}));
}

// The selection points at the name in a slot, so it must follow its place when places move.
TEST_F(SpecialPlacesEditor, TheSelectionFollowsItsOwnPlace) {
  // Lake has zone 7 here, so a zone left over from another place would be noticed.
  const Own a{"Camp", 4210, 7105, 6}, b{"Pond", 4224, 7124, 5}, c{"Lake", 4149, 7037, 7};
  struct Case {
    const char* name;
    // The own places appear as an extra area of each list used here: area 14 in region 0, 15 in
    // region 5 and coastalAreaCount in the coastal list.
    int region, area, selected;  // an own place
    const char* keys;
    int region2, area2, place2;  // the selection afterwards
    const char* placeName;
    int latitude, longitude, timeZone;
  };
  // When an earlier place goes, the index drops by one with each deletion: in the last case Lake
  // moves from 2 to 1 to 0. When the selected place itself goes, the selection falls back to the
  // first place of the first area in the same region or, for the coastal list, to its first entry.
  const Case cases[] = {
      {"a place before it goes", 0, 14, 2, "\"d\" Enter \"n\" \"q\"", 0, 14, 1, "Lake", 4149, 7037,
       7},
      {"it goes itself", 0, 14, 1, "\"d\" \"b\" \"n\" \"q\"", 0, 0, 0, "Acapesket", 4133, 7035, 5},
      {"a place after it goes", 0, 14, 0, "\"d\" \"c\" \"n\" \"q\"", 0, 14, 0, "Camp", 4210, 7105,
       6},
      {"from the coastal list", regionCount, coastalAreaCount, 0, "\"d\" Enter \"n\" \"q\"",
       regionCount, 0, 0, "Merrimack River ent", 4249, 7049, 5},
      {"from another region", 5, 15, 2, "\"d\" \"a\" \"y\" \"a\" \"n\" \"q\"", 5, 15, 0, "Lake",
       4149, 7037, 7},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    clearSpecialPlaces();
    for (const Own& o : {a, b, c}) addOwn(o.name, o.latitude, o.longitude, o.timeZone);
    // The places must be stored before this call, since it selects one of them.
    select(t.region, t.area, t.selected);
    edit(t.keys);
    EXPECT_EQ(chosen().regionIndex, t.region2);
    EXPECT_EQ(chosen().areaIndex, t.area2);
    EXPECT_EQ(chosen().placeIndex, t.place2);
    EXPECT_STREQ(chosen().placeName, t.placeName);
    EXPECT_EQ(chosen().latitude.packed, t.latitude);
    EXPECT_EQ(chosen().longitude.packed, t.longitude);
    EXPECT_EQ(chosen().timeZone, t.timeZone);
  }

  // A selection left on an unused slot becomes the place added into it.
  clearSpecialPlaces();
  addOwn("Camp", 4210, 7105, 6);
  addOwn("Gone", 4100, 7000, 9);
  select(0, 14, 1);
  // Lowering the count leaves the selection on slot 1, which is no longer in use, with the values
  // of Gone.
  setSpecialPlaceCount(1);
  edit("\"a\" \"New\" Enter \"n\" Enter Enter Enter Enter Enter \"n\" \"q\"");
  // The new place goes into that same slot 1. The index stays, but name, coordinates and zone must
  // be taken over anew: 4230, 7130 and 5 are the proposals accepted with Enter, in place of 4100,
  // 7000 and 9.
  EXPECT_EQ(chosen().placeIndex, 1);
  EXPECT_STREQ(chosen().placeName, "New");
  EXPECT_EQ(chosen().latitude.packed, 4230);
  EXPECT_EQ(chosen().longitude.packed, 7130);
  EXPECT_EQ(chosen().timeZone, 5);
}

}  // namespace
}  // namespace dialogs
