/*
 * Pins the built-in tables of inland and coastal places and tests how a choice of region, area and
 * place turns into a filled selection. The indices go into a SelectionState, and applySelection()
 * fills in the names, coordinates, time zone and, for a coastal place, the tide fields, or returns
 * -1. Region indices 0 to 5 are inland and regionCount, 6, is the coast; the area index just past
 * a region's last area stands for the own places. Those live in storage shared by the whole
 * process, so the tests that change them use a fixture that empties it. Names in a selection point
 * into the tables or the own places' slots, which is why many checks compare addresses as well as
 * text.
 */
#include "places/place_database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "selection/selection_state.h"

namespace {

using places::coastalAreas;
using places::regions;

// A record of its own for each test, and no own places from one test to the next.
class PlaceDatabaseTest : public ::testing::Test {
 protected:
  // Cleared before the test as well as after it, so that own places left by other tests in the
  // same process cannot shift the slot numbers expected here.
  void SetUp() override { places::clearSpecialPlaces(); }
  void TearDown() override { places::clearSpecialPlaces(); }

  // Appends an own place in the slot just past those in use. The ASSERT inside leaves this helper
  // alone, not the calling test, so after a failure the test goes on without the place.
  static void addOwnPlace(const char* name, std::int16_t latitude, std::int16_t longitude,
                          std::int16_t timeZone) {
    const int index = places::specialPlaceCount();
    places::SpecialPlaceRecord* slot = places::specialPlaceSlot(index);
    ASSERT_NE(slot, nullptr);
    // Zeroed first because strncpy() writes no terminator when the name fills the size - 1
    // characters it may copy; the last byte then stays 0.
    slot->name = {};
    std::strncpy(slot->name.data(), name, slot->name.size() - 1);
    slot->latitude = {static_cast<std::int16_t>(latitude)};
    slot->longitude = {static_cast<std::int16_t>(longitude)};
    slot->timeZone = timeZone;
    // The count goes up last, once the slot is filled, so the new place comes into use complete.
    places::setSpecialPlaceCount(index + 1);
  }

  // Stores the three indices and applies them; the tests expect 0 for a choice that was made and
  // -1 for one that names no place. The indices stay in the state even when the choice is refused.
  // The same state serves all calls within a test, so fields of an earlier choice can carry over.
  int select(int region, int area, int place) {
    state.regionIndex = static_cast<std::int16_t>(region);
    state.areaIndex = static_cast<std::int16_t>(area);
    state.placeIndex = static_cast<std::int16_t>(place);
    return places::applySelection(state);
  }

  selection::SelectionState state;
};

// Letters of an area name's range ("Barnstable A-C"); false when it has none ("Suffolk").
bool letterRange(std::string_view name, char* first, char* last) {
  // The range is what follows the last blank. In "Barnstable A-C" the blank is at 10 and the size
  // is 14, so four characters remain, " A-C", with the dash at 12 and the letters at 11 and 13.
  const std::size_t blank = name.rfind(' ');
  // The order of the conditions matters: npos must be ruled out before it enters the subtraction,
  // and the length of four makes the reads at blank + 1 to blank + 3 valid. On false the two
  // outputs are left untouched.
  if (blank == std::string_view::npos || name.size() - blank != 4 || name[blank + 2] != '-') {
    return false;
  }
  *first = name[blank + 1];
  *last = name[blank + 3];
  return true;
}

// Compares names, order and sizes with a full copy of the layout. The indices used in the other
// tests, and in any stored selection, depend on this order, so a moved or resized area shows up
// here first.
TEST(PlaceDataTest, RegionsAndAreasAreLaidOutAsTheMenusShowThem) {
  struct Region {
    const char* name;
    std::vector<std::pair<const char*, int>> areas;
  };
  // The numbers are the places in each area. The own places' entry is not listed, as areaCount
  // leaves it out too.
  const Region expected[] = {
      {"Barnstable - Berkshire",
       {{"Barnstable A-C", 19},
        {"Barnstable C-E", 21},
        {"Barnstable F-M", 22},
        {"Barnstable M-O", 22},
        {"Barnstable P-S", 22},
        {"Barnstable S-T", 22},
        {"Barnstable W-Y", 19},
        {"Berkshire A-B", 19},
        {"Berkshire C-C", 23},
        {"Berkshire C-G", 22},
        {"Berkshire H-M", 23},
        {"Berkshire N-R", 19},
        {"Berkshire S-T", 19},
        {"Berkshire V-Y", 16}}},
      {"Bristol - Essex",
       {{"Bristol A-B", 19},
        {"Bristol B-C", 21},
        {"Bristol D-F", 19},
        {"Bristol G-K", 20},
        {"Bristol L-N", 18},
        {"Bristol N-P", 19},
        {"Bristol P-S", 19},
        {"Bristol S-S", 17},
        {"Bristol T-W", 18},
        {"Dukes C-M", 15},
        {"Dukes N-W", 17},
        {"Essex A-B", 17},
        {"Essex C-F", 17},
        {"Essex G-K", 18},
        {"Essex L-M", 21},
        {"Essex M-O", 17},
        {"Essex P-R", 19},
        {"Essex S-S", 17},
        {"Essex T-W", 15}}},
      {"Franklin - Hampshire",
       {{"Franklin A-C", 19},
        {"Franklin D-G", 21},
        {"Franklin H-M", 19},
        {"Franklin M-R", 21},
        {"Franklin S-T", 18},
        {"Franklin W-Z", 13},
        {"Hampden A-C", 22},
        {"Hampden D-J", 20},
        {"Hampden L-O", 20},
        {"Hampden P-S", 19},
        {"Hampden T-W", 19},
        {"Hampshire A-E", 20},
        {"Hampshire F-L", 19},
        {"Hampshire M-P", 18},
        {"Hampshire R-S", 10},
        {"Hampshire T-W", 16}}},
      {"Middlesex - Norfolk",
       {{"Middlesex A-B", 22},
        {"Middlesex C-C", 22},
        {"Middlesex D-F", 21},
        {"Middlesex G-K", 19},
        {"Middlesex L-M", 23},
        {"Middlesex N-N", 20},
        {"Middlesex O-R", 19},
        {"Middlesex S-S", 23},
        {"Middlesex T-W", 17},
        {"Middlesex W-W", 14},
        {"Middlesex W-W", 14},
        {"Nantucket C-P", 14},
        {"Nantucket Q-W", 14},
        {"Norfolk A-C", 19},
        {"Norfolk C-E", 20},
        {"Norfolk F-M", 23},
        {"Norfolk N-Q", 18},
        {"Norfolk R-S", 19},
        {"Norfolk U-W", 21}}},
      {"Plymouth - Suffolk",
       {{"Plymouth A-B", 19},
        {"Plymouth B-C", 20},
        {"Plymouth C-C", 19},
        {"Plymouth C-E", 17},
        {"Plymouth F-G", 20},
        {"Plymouth H-H", 21},
        {"Plymouth I-M", 19},
        {"Plymouth M-N", 20},
        {"Plymouth N-N", 19},
        {"Plymouth O-P", 19},
        {"Plymouth P-S", 20},
        {"Plymouth S-S", 23},
        {"Plymouth T-V", 12},
        {"Plymouth W-W", 19},
        {"Suffolk", 17}}},
      {"Worcester",
       {{"Worcester A-B", 17},
        {"Worcester B-C", 20},
        {"Worcester C-D", 22},
        {"Worcester E-F", 19},
        {"Worcester F-G", 19},
        {"Worcester H-L", 22},
        {"Worcester L-M", 20},
        {"Worcester M-N", 20},
        {"Worcester N-P", 19},
        {"Worcester P-R", 22},
        {"Worcester S-S", 22},
        {"Worcester S-T", 20},
        {"Worcester U-W", 11},
        {"Worcester W-W", 20},
        {"Worcester W-W", 16}}},
  };
  // An ASSERT, because the loop below indexes the expected table with the region's number; the one
  // on areaCount protects the inner loop in the same way.
  ASSERT_EQ(std::size(expected), regions.size());
  EXPECT_STREQ(places::stateName, "Massachusetts");
  for (std::size_t r = 0; r < regions.size(); ++r) {
    EXPECT_STREQ(regions[r].name, expected[r].name);
    ASSERT_EQ(regions[r].areaCount, static_cast<int>(expected[r].areas.size())) << r;
    // Its own places make one more entry in the region's menu.
    EXPECT_LE(regions[r].areaCount + 1, places::kMaxListLength);
    for (int a = 0; a < regions[r].areaCount; ++a) {
      const places::AreaRecord& area = regions[r].areas[a];
      EXPECT_STREQ(area.name, expected[r].areas[a].first);
      EXPECT_EQ(area.placeCount, expected[r].areas[a].second) << area.name;
      EXPECT_EQ(area.timeZone, 5) << area.name;
    }
  }
  // The areas take consecutive runs of the places: the last place of each area sits right
  // before the first of the next.
  const places::PlaceRecord* next = regions[0].areas[0].places;
  // The first comparison holds by construction; from then on each area must start where the
  // previous one ended, across regions too. Barnstable A-C has 19 places, so Barnstable C-E must
  // start 19 records after it. The expected address is taken anew from each area, so one gap is
  // reported once and does not make all later areas fail.
  for (const auto& region : regions) {
    for (int a = 0; a < region.areaCount; ++a) {
      EXPECT_EQ(region.areas[a].places, next) << region.areas[a].name;
      next = region.areas[a].places + region.areas[a].placeCount;
    }
  }
}

TEST(PlaceDataTest, InlandPlacesAreSortedWithinTheirLetterRanges) {
  for (const auto& region : regions) {
    for (int a = 0; a < region.areaCount; ++a) {
      const places::AreaRecord& area = region.areas[a];
      // The smallest area, Hampshire R-S, has exactly 10 places; the upper limit is the length of
      // a list on the screen.
      EXPECT_GE(area.placeCount, 10) << area.name;
      EXPECT_LE(area.placeCount, places::kMaxListLength) << area.name;
      char first = 0;
      char last = 0;
      // Suffolk is the one area without a range, so its places are checked for order but not for
      // their first letter.
      const bool ranged = letterRange(area.name, &first, &last);
      for (int p = 0; p < area.placeCount; ++p) {
        const places::PlaceRecord& place = area.places[p];
        const std::string_view name = place.name;
        EXPECT_FALSE(name.empty()) << area.name << ' ' << p;
        EXPECT_LE(name.size(), 19u) << name;
        // A leading '#' marks a heading and a leading '.' a sub-item in the coastal lists. An
        // inland name that began with either would be taken for one of them.
        EXPECT_NE(name.front(), '#') << name;
        EXPECT_NE(name.front(), '.') << name;
        if (p > 0) {
          // Byte order, as strcmp() gives it: capitals sort before small letters and a blank
          // before both. Equal neighbours are allowed.
          EXPECT_LE(std::strcmp(area.places[p - 1].name, place.name), 0)
              << area.name << ": " << area.places[p - 1].name << " before " << name;
        }
        // The county has only 17 places from M to P; the area is filled up with Russellville.
        const bool knownException = std::string_view(area.name) == "Hampshire M-P" &&
                                    p == area.placeCount - 1 && name == "Russellville";
        // Just the first letter is compared, so two areas may share a range, as the two named
        // Middlesex W-W do.
        if (ranged && !knownException) {
          EXPECT_GE(name.front(), first) << area.name << ": " << name;
          EXPECT_LE(name.front(), last) << area.name << ": " << name;
        }
        // A packed coordinate holds degrees times 100 plus minutes: 4237 is 42 degrees 37 minutes.
        // Minutes of 60 or more would mean a mistyped entry, which the bounds check below could
        // let through.
        EXPECT_LT(place.latitude.minutes(), 60) << name;
        EXPECT_LT(place.longitude.minutes(), 60) << name;
        EXPECT_FALSE(places::isOutOfState(place.latitude.packed, place.longitude.packed)) << name;
      }
    }
  }
}

// Spot checks that names and coordinates belong together, which the checks of order and range
// cannot tell. They take the first three places of the first area and of area 7, Berkshire A-B.
TEST(PlaceDataTest, GazetteerExamplesHold) {
  struct Example {
    int region, area, place;
    const char* name;
    int latitude, longitude;
  };
  const Example examples[] = {
      {0, 0, 0, "Acapesket", 4133, 7035},       {0, 0, 1, "Amrita", 4140, 7037},
      {0, 0, 2, "Barlows Landing", 4141, 7038}, {0, 7, 0, "Adams", 4237, 7307},
      {0, 7, 1, "Adams Junction", 4228, 7312},  {0, 7, 2, "Alander", 4203, 7328},
  };
  for (const Example& e : examples) {
    const places::PlaceRecord& p = regions[e.region].areas[e.area].places[e.place];
    EXPECT_STREQ(p.name, e.name);
    EXPECT_EQ(p.latitude.packed, e.latitude) << e.name;
    EXPECT_EQ(p.longitude.packed, e.longitude) << e.name;
  }
}

// Walks each coastal list as a small state machine: a heading opens a group, sub-items continue it
// and a plain entry closes it.
TEST(PlaceDataTest, CoastalAreasListTheirStationsUnderHeadings) {
  struct Area {
    const char* name;
    // Counted from 1, so the table of reference stations is indexed with station - 1.
    int station;
    int entries;
  };
  const Area expected[] = {
      {"Outer Coast", 1, 5},      {"Outer Coast, south", 2, 8},     {"Boston Harbor", 2, 15},
      {"Hingham", 2, 9},          {"Cohasset Harbor", 2, 21},       {"Nantucket Sound", 2, 10},
      {"Nantucket Island", 2, 9}, {"Martha's Vineyard, N.", 3, 10}, {"Martha's Vineyard, S.", 2, 6},
      {"Vineyard Sound", 3, 12},  {"Buzzards Bay", 3, 20},
  };
  ASSERT_EQ(std::size(expected), coastalAreas.size());
  int entries = 0;
  int headings = 0;
  for (std::size_t a = 0; a < coastalAreas.size(); ++a) {
    const places::CoastalAreaRecord& area = coastalAreas[a];
    EXPECT_STREQ(area.name, expected[a].name);
    // Compares addresses: the area must point into the shared table of stations, not at an equal
    // copy.
    EXPECT_EQ(area.tideReference, &tides::referenceStations[expected[a].station - 1]) << area.name;
    EXPECT_EQ(area.placeCount, expected[a].entries) << area.name;
    EXPECT_LE(area.placeCount, places::kMaxListLength);
    EXPECT_EQ(area.timeZone, 5);
    // True right after a heading or a sub-item, the two positions where a sub-item may follow. It
    // starts anew with each area, so a group cannot run on into the next one.
    bool underHeading = false;
    for (int p = 0; p < area.placeCount; ++p) {
      const places::CoastalPlaceRecord& place = area.places[p];
      const std::string_view text = place.name;
      ++entries;
      EXPECT_LE(text.size(), 25u) << text;
      // A heading is no place, so its position and tide fields must all be 0.
      if (places::isHeading(place.name)) {
        ++headings;
        EXPECT_EQ(place.latitude.packed, 0) << text;
        EXPECT_EQ(place.longitude.packed, 0) << text;
        EXPECT_EQ(place.tideTimeDifference.packed, 0) << text;
        EXPECT_EQ(place.tideHeightPercent, 0) << text;
        // Stops the test before the next line reads past the end of the area's entries.
        ASSERT_LT(p + 1, area.placeCount) << "a heading ends " << area.name;
        EXPECT_TRUE(std::string_view(area.places[p + 1].name).starts_with(".   ")) << text;
        underHeading = true;
        // Skips the checks for real places, which a heading would fail: its height of 0 percent is
        // below the minimum of 13.
        continue;
      }
      const bool subItem = text.starts_with(".   ");
      // A sub-item needs an open group. In Cohasset Harbor entry 3 is the heading "#Cape Cod Bay
      // ..." and entry 4 is ".   Gurnet Point", so the flag is set when entry 4 is reached.
      EXPECT_TRUE(!subItem || underHeading) << text;
      underHeading = subItem;
      // The prefix alone is four characters, so a sub-item must be longer than that to have a
      // name.
      EXPECT_GT(text.size(), subItem ? 4u : 0u);
      EXPECT_LT(place.tideTimeDifference.minutes(), 60) << text;
      EXPECT_GE(place.tideHeightPercent, 13) << text;
      EXPECT_LE(place.tideHeightPercent, 129) << text;
      EXPECT_LT(place.latitude.minutes(), 60) << text;
      EXPECT_LT(place.longitude.minutes(), 60) << text;
    }
  }
  // The total of the entries column above, headings included: 5 + 8 + 15 + 9 + 21 + 10 + 9 + 10 +
  // 6 + 12 + 20.
  EXPECT_EQ(entries, 125);
  EXPECT_EQ(headings, 6);
}

// Follows a coastal choice from its indices to the filled state. The cases take sub-items and
// plain entries, the first and the last area, all three stations, and a negative time difference.
TEST_F(PlaceDatabaseTest, CoastalChoiceCopiesThePlaceAndItsTide) {
  struct Case {
    int area, place;
    const char* text;
    const char* shown;
    int latitude, longitude, timeDifference, heightPercent, station;
  };
  const Case cases[] = {
      {4, 4, ".   Gurnet Point", "Gurnet Point", 4200, 7036, 6, 96, 2},
      {4, 17, ".   Chatham (inside)", "Chatham (inside)", 4141, 6957, 211, 38, 2},
      {2, 5, "Boston", "Boston", 4221, 7103, 0, 100, 2},
      {0, 0, "Merrimack River ent", "Merrimack River ent", 4249, 7049, 22, 91, 1},
      {6, 0, "Tom Nevers Head", "Tom Nevers Head", 4114, 7001, -107, 13, 2},
      {10, 19, ".   Hix Bridge, E. branch", "Hix Bridge, E. branch", 4134, 7104, 205, 77, 3},
  };
  for (const Case& c : cases) {
    // Stops on a refused choice; the checks below would otherwise compare fields left from the
    // case before.
    ASSERT_EQ(select(places::regionCount, c.area, c.place), 0) << c.text;
    const auto& s = state;
    const places::CoastalAreaRecord& area = coastalAreas[c.area];
    // Both sides are char pointers, so this compares addresses; the line after it compares the
    // text. The prefix is still there, and displayName() removes it for showing.
    EXPECT_EQ(s.placeName, area.places[c.place].name) << "the stored text, not a copy";
    EXPECT_STREQ(s.placeName, c.text);
    EXPECT_EQ(places::displayName(s.placeName), c.shown);
    EXPECT_EQ(s.areaName, area.name);
    EXPECT_EQ(s.latitude.packed, c.latitude) << c.text;
    EXPECT_EQ(s.longitude.packed, c.longitude) << c.text;
    EXPECT_EQ(s.tideTimeDifference.packed, c.timeDifference) << c.text;
    EXPECT_EQ(s.tideHeightPercent, c.heightPercent) << c.text;
    EXPECT_EQ(s.tideReference, &tides::referenceStations[c.station - 1]) << c.text;
    EXPECT_EQ(s.timeZone, 5);
    EXPECT_TRUE(places::isCoastalSelection(state));
    // The menu keeps the prefix.
    EXPECT_STREQ(places::placeListFor(places::regionCount, c.area).texts[c.place], c.text);
  }
}

// An inland place has no tide data, and choosing one leaves the tide fields as they were. They
// then describe another place, so code that reads them has to ask isCoastalSelection() first.
TEST_F(PlaceDatabaseTest, InlandChoiceKeepsTheTideFieldsOfTheLastCoastalPlace) {
  ASSERT_EQ(select(places::regionCount, 4, 17), 0);  // Chatham (inside)
  ASSERT_EQ(select(0, 7, 1), 0);                     // Adams Junction
  const auto& s = state;
  EXPECT_STREQ(s.placeName, "Adams Junction");
  EXPECT_EQ(s.placeName, regions[0].areas[7].places[1].name);
  EXPECT_EQ(s.areaName, regions[0].areas[7].name);
  EXPECT_EQ(s.latitude.packed, 4228);
  EXPECT_EQ(s.longitude.packed, 7312);
  EXPECT_EQ(s.timeZone, 5);
  EXPECT_FALSE(places::isCoastalSelection(state));
  // Station 2, which came with the area Cohasset Harbor in the first choice; 211 and 38 below are
  // the values of Chatham (inside).
  EXPECT_EQ(s.tideReference, &tides::referenceStations[1]);
  EXPECT_EQ(s.tideTimeDifference.packed, 211);
  EXPECT_EQ(s.tideHeightPercent, 38);
}

// The own places are one list, reached through any region. The second place has time zone 6,
// unlike the built-in areas' 5, which shows that the zone comes from the place itself.
TEST_F(PlaceDatabaseTest, EveryRegionReachesTheSameOwnPlaces) {
  addOwnPlace("Home Pond", 4215, 7130, 5);
  addOwnPlace("Cabin", 4250, 7310, 6);
  ASSERT_EQ(select(places::regionCount, 4, 4), 0);  // a coastal place first
  struct Case {
    int region, area;
  };
  // Each area index equals the number of areas in its region: 11 on the coast, 14 in region 0, 15
  // in region 5 and 19 in region 3.
  for (const Case c : {Case{6, 11}, Case{0, 14}, Case{5, 15}, Case{3, 19}}) {
    ASSERT_EQ(select(c.region, c.area, 1), 0) << c.region << '/' << c.area;
    const auto& s = state;
    EXPECT_EQ(s.placeName, places::specialPlaces()[1].name.data());
    EXPECT_STREQ(s.areaName, "'Special' Places");
    EXPECT_EQ(s.latitude.packed, 4250);
    EXPECT_EQ(s.longitude.packed, 7310);
    EXPECT_EQ(s.timeZone, 6);
    EXPECT_FALSE(places::isCoastalSelection(state));
    EXPECT_EQ(s.tideTimeDifference.packed, 6);  // Gurnet Point's, kept
    EXPECT_EQ(places::displayName(s.placeName), "Cabin");
  }
  // A later rename shows through the selection.
  std::strcpy(places::specialPlaceSlot(1)->name.data(), "Old Cabin");
  // The selection holds the address of the slot's name, so it shows whatever the slot contains
  // now. Reusing or moving a slot changes the text of a selection that points to it in the same
  // way.
  EXPECT_STREQ(state.placeName, "Old Cabin");
}

TEST_F(PlaceDatabaseTest, IndicesThatNameNoPlaceChangeNothing) {
  addOwnPlace("Home Pond", 4215, 7130, 5);
  // A valid choice first, so that there are filled fields which a refused one could spoil.
  ASSERT_EQ(select(0, 0, 0), 0);
  const selection::SelectionState before = state;
  struct Case {
    int region, area, place;
    const char* why;
  };
  // Most cases lie just past an end. With one own place in use, slot 1 is the first unused one;
  // Barnstable A-C has places 0 to 18, Outer Coast entries 0 to 4, and the coast areas 0 to 10
  // with the own places at 11. Headings are within the list but cannot be chosen.
  const Case cases[] = {
      {6, 1, 5, "a heading"},       {6, 4, 3, "a heading"},
      {6, 11, 1, "an unused slot"}, {0, 14, 21, "beyond the own places"},
      {7, 0, 0, "no such region"},  {-1, 0, 0, "no such region"},
      {0, 15, 0, "no such area"},   {6, 12, 0, "no such area"},
      {0, 0, 19, "no such place"},  {6, 0, 5, "no such entry"},
      {0, 0, -1, "no such place"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(select(c.region, c.area, c.place), -1) << c.why;
    // The fields filled by a choice are compared, not the whole state, because select() has
    // already overwritten the indices.
    EXPECT_EQ(state.placeName, before.placeName) << c.why;
    EXPECT_EQ(state.areaName, before.areaName) << c.why;
    EXPECT_EQ(state.latitude, before.latitude) << c.why;
    EXPECT_EQ(state.tideReference, before.tideReference) << c.why;
  }
}

TEST(PlaceSelectionTest, KindOfList) {
  struct Case {
    int region, area;
    bool special, coastal;
  };
  // The same area index can mean different things: 14 is the own places' entry in region 0, which
  // has 14 areas, but an ordinary area in region 1, which has 19. At 6, 11 the region is the
  // coast, yet the list is the own places' and does not count as coastal. Regions out of range are
  // neither.
  const Case cases[] = {
      {6, 11, true, false},  {6, 0, false, true},    {6, 10, false, true}, {0, 14, true, false},
      {0, 13, false, false}, {5, 15, true, false},   {1, 19, true, false}, {1, 14, false, false},
      {7, 0, false, false},  {-1, 14, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(places::isSpecialSelection(c.region, c.area), c.special) << c.region << '/' << c.area;
    // No choice is applied here, so the answer has to come from the indices alone.
    selection::SelectionState state;
    state.regionIndex = static_cast<std::int16_t>(c.region);
    state.areaIndex = static_cast<std::int16_t>(c.area);
    EXPECT_EQ(places::isCoastalSelection(state), c.coastal) << c.region << '/' << c.area;
  }
}

TEST_F(PlaceDatabaseTest, PlaceListsGiveTheStoredTexts) {
  const places::PlaceList inland = places::placeListFor(2, 13);
  // The count is asserted before the last text is read by its index; 18 entries make 17 the last
  // one.
  ASSERT_EQ(inland.count, 18);
  EXPECT_EQ(inland.texts[17], regions[2].areas[13].places[17].name);
  EXPECT_STREQ(inland.texts[17], "Russellville");

  const places::PlaceList coastal = places::placeListFor(places::regionCount, 4);
  ASSERT_EQ(coastal.count, 21);
  // List texts keep their marks, the '#' of a heading included.
  EXPECT_STREQ(coastal.texts[3], "#Cape Cod Bay ...");
  EXPECT_STREQ(coastal.texts[20], "Georges Shoal");

  EXPECT_EQ(places::placeListFor(0, 14).count, 0);  // no own places yet
  addOwnPlace("Home Pond", 4215, 7130, 5);
  addOwnPlace("Cabin", 4250, 7310, 6);
  // Two ways to the same list: the entry past the 14 areas of region 0 and the one past the 11
  // coastal areas.
  for (const auto& [region, area] : {std::pair{0, 14}, std::pair{6, 11}}) {
    const places::PlaceList own = places::placeListFor(region, area);
    ASSERT_EQ(own.count, 2);
    EXPECT_EQ(own.texts[0], places::specialPlaces()[0].name.data());
    EXPECT_STREQ(own.texts[1], "Cabin");
  }
  // Indices out of range give an empty list, so a caller can loop over the count without checking
  // them first.
  for (const auto& [region, area] : {std::pair{7, 0}, std::pair{0, 15}, std::pair{6, -1}}) {
    EXPECT_EQ(places::placeListFor(region, area).count, 0) << region << '/' << area;
  }
}

TEST_F(PlaceDatabaseTest, OwnPlacesArePackedAndKeepTheirSlots) {
  addOwnPlace("Home Pond", 4215, 7130, 5);
  addOwnPlace("Cabin", 4250, 7310, 6);
  addOwnPlace("Dam", 4201, 7201, 7);
  // Kept to show that a removal shifts records within the same storage. Selections hold addresses
  // in it, so it must stay where it is.
  const places::SpecialPlaceRecord* first = places::specialPlaces().data();
  // Removing place 0 of 3 moves places 1 and 2 down into slots 0 and 1.
  places::removeSpecialPlace(0);
  ASSERT_EQ(places::specialPlaceCount(), 2);
  EXPECT_EQ(places::specialPlaces().data(), first);
  EXPECT_STREQ(places::specialPlaces()[0].name.data(), "Cabin");
  EXPECT_EQ(places::specialPlaces()[0].latitude.packed, 4250);
  EXPECT_STREQ(places::specialPlaces()[1].name.data(), "Dam");
  EXPECT_EQ(places::specialPlaces()[1].timeZone, 7);
  // Two places are left, in slots 0 and 1, so index 2 is the first that must be ignored.
  places::removeSpecialPlace(2);  // not in use: nothing happens
  places::removeSpecialPlace(-1);
  EXPECT_EQ(places::specialPlaceCount(), 2);

  struct Case {
    int asked, kept;
  };
  // The count is clamped to 0 to 21, the number of slots: -3 becomes 0 and 40 becomes 21.
  for (const Case& c : {Case{-3, 0}, Case{5, 5}, Case{21, 21}, Case{40, 21}}) {
    places::setSpecialPlaceCount(c.asked);
    EXPECT_EQ(places::specialPlaceCount(), c.kept) << c.asked;
    EXPECT_EQ(places::specialPlaces().size(), static_cast<std::size_t>(c.kept));
  }
  // Slots run from 0 to 20, and an index outside them gives a null pointer, which callers have to
  // check.
  EXPECT_NE(places::specialPlaceSlot(20), nullptr);
  EXPECT_EQ(places::specialPlaceSlot(21), nullptr);
  EXPECT_EQ(places::specialPlaceSlot(-1), nullptr);
  places::clearSpecialPlaces();
  EXPECT_EQ(places::specialPlaceCount(), 0);
  // Slot 0 still held "Cabin" before the clearing, so this shows that the records are wiped and
  // not just the count. The slot can be reached although no place is in use.
  EXPECT_STREQ(places::specialPlaceSlot(0)->name.data(), "");
}

// The leading dot decides: with it, the dot goes and so do the blanks at both ends; without it,
// the text comes back unchanged, even with blanks around it. A prefix with nothing behind it, and
// a null pointer, give an empty text.
TEST(DisplayNameTest, DotPrefixBecomesBlanksThatGo) {
  const std::pair<const char*, const char*> cases[] = {
      {".   Gurnet Point", "Gurnet Point"},
      {".   Chatham (inside)", "Chatham (inside)"},
      {".x", "x"},
      {". Two words  ", "Two words"},
      {".   ", ""},
      {"Acapesket", "Acapesket"},
      {"#Cape Cod Bay ...", "#Cape Cod Bay ..."},
      {"  Own place  ", "  Own place  "},
      {"", ""},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(places::displayName(text), shown) << text;
  EXPECT_EQ(places::displayName(nullptr), "");
  // The stored text keeps its prefix.
  EXPECT_STREQ(coastalAreas[4].places[4].name, ".   Gurnet Point");
}

// The state spans 4100 to 4300 and 6900 to 7400 in packed form, limits included. The cases just
// outside are one packed unit away: 4099 is not a real coordinate, since it would have 99 minutes,
// but it tests the comparison at the limit. A position of 0, 0, as headings have, is outside.
TEST(StateBoundsTest, BoundsCountAsInside) {
  struct Case {
    int latitude, longitude;
    bool out;
  };
  const Case cases[] = {
      {4100, 6900, false}, {4300, 7400, false}, {4200, 7100, false}, {4099, 7000, true},
      {4200, 7401, true},  {4301, 7000, true},  {4200, 6899, true},  {0, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(places::isOutOfState(c.latitude, c.longitude), c.out)
        << c.latitude << ' ' << c.longitude;
  }
}

}  // namespace
