// Finding places: by the selection's indices, by name in database order, by a position in
// decimal degrees; and what choosing one leaves in the selection state.
#include "cli/place_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/activity.h"
#include "places/place_database.h"
#include "platform/cp437.h"
#include "platform/printable.h"
#include "selection/selection_state.h"
#include "tides/tide_station.h"

namespace cli {
namespace {

// Expected result of one lookup. The text field is the stored form, so a sub-item keeps its
// leading dot and blanks here even when the query gives only the name, as with "GURNET POINT" and
// ".   Gurnet Point".
struct Found {
  const char* given;
  int region, area, index;
  const char* text;
  const char* areaName;
};

// Each query goes through findPlace alone, so one table covers both kinds of input: text with
// slashes is read as REGION/AREA/PLACE, other text as a name compared without regard to case or
// surrounding blanks. "Boston" is in both Suffolk (4/14/1) and Boston Harbor (6/2/5); the inland
// one is expected because region 4 precedes the coastal region 6.
TEST(FindPlace, ByIndicesAndByNameInDatabaseOrder) {
  const Found cases[] = {
      {"6/2/5", 6, 2, 5, "Boston", "Boston Harbor"},
      {"6/4/4", 6, 4, 4, ".   Gurnet Point", "Cohasset Harbor"},
      {"6/4/17", 6, 4, 17, ".   Chatham (inside)", "Cohasset Harbor"},
      {"2/11/1", 2, 11, 1, "Amherst", "Hampshire A-E"},
      {"0/0/0", 0, 0, 0, "Acapesket", "Barnstable A-C"},
      {"6/10/19", 6, 10, 19, ".   Hix Bridge, E. branch", "Buzzards Bay"},
      // Names: the inland regions come first, then the coastal list; the first match wins.
      {"Boston", 4, 14, 1, "Boston", "Suffolk"},
      {"boston light", 6, 2, 0, "Boston Light", "Boston Harbor"},
      {"GURNET POINT", 6, 4, 4, ".   Gurnet Point", "Cohasset Harbor"},
      {"Chatham (inside)", 6, 4, 17, ".   Chatham (inside)", "Cohasset Harbor"},
      {"Chatham", 0, 1, 0, "Chatham", "Barnstable C-E"},
      {"  Amherst ", 2, 11, 1, "Amherst", "Hampshire A-E"},
      {"pond village", 0, 4, 7, "Pond Village", "Barnstable P-S"},
      {"new boston", 0, 3, 5, "New Boston", "Barnstable M-O"},
  };
  for (const Found& c : cases) {
    Place place;
    std::string error;
    // ASSERT rather than EXPECT: after a refusal the fields of place mean nothing, so the test
    // stops here and prints the error.
    ASSERT_TRUE(findPlace(c.given, &place, &error)) << c.given << ": " << error;
    EXPECT_TRUE(place.fromDatabase);
    EXPECT_EQ(place.region, c.region) << c.given;
    EXPECT_EQ(place.area, c.area) << c.given;
    EXPECT_EQ(place.index, c.index) << c.given;
    EXPECT_EQ(place.text, c.text) << c.given;
    EXPECT_EQ(place.areaName, c.areaName) << c.given;
    EXPECT_FALSE(place.heading);
  }
}

TEST(FindPlace, CoastalEntriesCarryTheirTideData) {
  // Latitude and longitude are packed as degrees times 100 plus minutes, so 4114 is 41 degrees 14
  // minutes, and west longitude is positive. The station is a number counted from 1.
  struct Tide {
    const char* given;
    int latitude, longitude, difference, percent, station;
  };
  const Tide cases[] = {{"6/4/4", 4200, 7036, 6, 96, 2},
                        {"6/4/17", 4141, 6957, 211, 38, 2},
                        {"6/6/0", 4114, 7001, -107, 13, 2},
                        {"6/0/0", 4249, 7049, 22, 91, 1},
                        {"6/10/19", 4134, 7104, 205, 77, 3}};
  for (const Tide& c : cases) {
    Place place;
    std::string error;
    ASSERT_TRUE(findPlace(c.given, &place, &error)) << error;
    EXPECT_TRUE(place.coastal) << c.given;
    EXPECT_EQ(place.latitude.packed, c.latitude) << c.given;
    EXPECT_EQ(place.longitude.packed, c.longitude) << c.given;
    EXPECT_EQ(place.timeZone, 5) << c.given;
    EXPECT_EQ(place.tideTimeDifference.packed, c.difference) << c.given;
    EXPECT_EQ(place.tideHeightPercent, c.percent) << c.given;
    EXPECT_EQ(place.tideStation, c.station) << c.given;
  }
  // An inland entry still carries its position, but its station number is 0, which stands for no
  // reference station.
  Place inland;
  std::string error;
  ASSERT_TRUE(findPlace("0/7/0", &inland, &error));  // Adams
  EXPECT_FALSE(inland.coastal);
  EXPECT_EQ(inland.latitude.packed, 4237);
  EXPECT_EQ(inland.longitude.packed, 7307);
  EXPECT_EQ(inland.tideStation, 0);
}

// Refusals differ by how far the input got: wrong form, no such region, no such area, no such
// place, or an entry that cannot be chosen. The number just past an area list's end is the user's
// own list, so 0/14 gets its own message while 0/15 does not exist; for the coastal region the
// same holds at 6/11 and 6/12.
TEST(FindPlace, RefusedPlacesSayWhy) {
  // The message is only the expected beginning of the error, so a case can stop before the advice,
  // as "unknown place 'Gurnet'" does.
  struct Refused {
    const char* given;
    const char* message;
  };
  const Refused cases[] = {
      {"Nowhere", "unknown place 'Nowhere'; look for it with: biteline places --search 'Nowhere'"},
      {"boston harbor",
       "unknown place 'boston harbor'; it is an area; list its places with: biteline places "
       "--area 'boston harbor'"},
      {"Martha's Dock",
       "unknown place 'Martha's Dock'; look for it with: biteline places --search "
       "'Martha'\\''s Dock'"},
      {"Broad Sound ...", "unknown place 'Broad Sound ...'"},  // headings never match by name
      {"#Broad Sound ...", "unknown place '#Broad Sound ...'"},
      {"Gurnet", "unknown place 'Gurnet'"},  // the whole name, not a part of it
      {"", "unknown place ''"},
      {"6/1/5", "6/1/5 is the heading \"Broad Sound ...\", not a place"},
      {"6/4/3", "6/4/3 is the heading \"Cape Cod Bay ...\", not a place"},
      {"6/11/0", "6/11 is the list of the user's own places"},
      {"0/14/0", "0/14 is the list of the user's own places"},
      {"5/15/0", "5/15 is the list of the user's own places"},
      {"7/0/0", "there is no region 7 (regions are 0 to 6)"},
      {"0/15/0", "region 0 has no area 15 (areas are 0 to 13)"},
      {"6/12/0", "region 6 has no area 12 (areas are 0 to 10)"},
      {"6/2/15", "area 6/2 has no place 15"},
      {"0/0/19", "area 0/0 has no place 19"},
      {"6/2", "'6/2' is not of the form REGION/AREA/PLACE"},
      {"6//5", "'6//5' is not of the form REGION/AREA/PLACE"},
      {"6/2/5/1", "'6/2/5/1' is not of the form REGION/AREA/PLACE"},
      {"99999/0/0", "'99999/0/0' is not of the form REGION/AREA/PLACE"},
  };
  for (const Refused& c : cases) {
    Place place;
    std::string error;
    EXPECT_FALSE(findPlace(c.given, &place, &error)) << c.given;
    // Cuts the error to the length of the expected text before comparing. An error shorter than
    // that is left whole by substr and so fails the comparison.
    EXPECT_EQ(error.substr(0, std::string(c.message).size()), c.message) << c.given;
  }
}

TEST(SearchPlaces, EntriesThatSoundAlikeInSearchOrder) {
  // Turns a result into "region/area/index" strings, so that a failed comparison prints readable
  // lists instead of pointers.
  const auto indices = [](const SearchResult& result) {
    std::vector<std::string> list;
    for (const Place* place : result.places)
      list.push_back(std::to_string(place->region) + "/" + std::to_string(place->area) + "/" +
                     std::to_string(place->index));
    return list;
  };
  // The listed entries are expected from both kinds of search, the containing ones only from the
  // search that is not narrowed.
  struct Search {
    const char* query;
    std::vector<std::string> listed;
    // Not narrowed, when no name found contains the query: the names that do, after them.
    std::vector<std::string> containing = {};
  };
  const Search cases[] = {
      {"Boston", {"4/14/1", "6/2/0", "6/2/5"}},
      {"bostin", {"4/14/1", "6/2/0", "6/2/5"}},            // misspelt, lower case
      {"gurnet", {"2/1/20", "3/3/3", "5/4/17", "6/4/4"}},  // the sub-item by its name
      {"woods hole", {"0/6/15", "4/13/14", "6/9/1"}},      // the heading too
      // The blank is the first letter: no sound-alike, but the names with Boston in them.
      {" boston", {}, {"0/3/5", "0/11/1", "0/13/5", "4/14/1", "5/7/2", "6/2/0", "6/2/5"}},
      // Cahoon Hollow sounds alike; the canal's entries have it.
      {"Canal", {"0/0/11"}, {"6/4/6", "6/10/5"}},
      {"", {}},
      {"Xqz", {}},
  };
  // The full search must return the sound-alikes followed by the containing names, with the
  // containing field counting that tail. For "Canal" the whole list is 0/0/11, 6/4/6, 6/10/5 with
  // a count of 2, and the narrowed search returns 0/0/11 alone.
  for (const Search& c : cases) {
    std::vector<std::string> whole = c.listed;
    whole.insert(whole.end(), c.containing.begin(), c.containing.end());
    EXPECT_EQ(indices(searchPlaces(c.query, false)), whole) << c.query;
    EXPECT_EQ(searchPlaces(c.query, false).containing, c.containing.size()) << c.query;
    EXPECT_EQ(indices(searchPlaces(c.query, true)), c.listed) << c.query << ", narrowed";
    EXPECT_FALSE(searchPlaces(c.query, true).cut);
  }
  // Long lists: all of them, or what the search menu offers.
  EXPECT_EQ(searchPlaces("Wood", false).places.size(), 32u);
  // Exactly 23 entries without the cut flag: a narrowed list that just fills the limit has lost
  // nothing, so the flag must stay false.
  const SearchResult wood = searchPlaces("Wood", true);
  ASSERT_EQ(wood.places.size(), 23u);
  EXPECT_FALSE(wood.cut);
  EXPECT_EQ(wood.places.back()->text, "#Woods Hole ...");
  const SearchResult b = searchPlaces("B", false);
  ASSERT_EQ(b.places.size(), 159u);
  EXPECT_FALSE(b.cut);
  EXPECT_EQ(b.places.front()->text, "Barlows Landing");
  // The narrowed search for "B" keeps 23 of the 159 entries and must say that it dropped some.
  const SearchResult cut = searchPlaces("B", true);
  ASSERT_EQ(cut.places.size(), 23u);
  EXPECT_TRUE(cut.cut);
  // The last 23 of 159 begin at index 136, so the limit drops entries from the front, not the end.
  // The comparison is of pointers: both results must refer to the same stored entries, not to
  // copies made for each search.
  EXPECT_EQ(cut.places.front(), b.places[159 - 23]);
  EXPECT_EQ(cut.places.back()->text, "Belleville, Acushnet R.");
}

// The note is separate from the error: the lookup succeeds and the note tells which other entries
// share the name, each with the --place value that selects it. A lookup by indices is unambiguous
// and leaves the note empty.
TEST(FindPlace, ANameOfSeveralPlacesTakesTheFirstAndSaysHowToNameTheOthers) {
  struct Case {
    const char* given;
    const char* taken;
    const char* note;
  };
  const Case cases[] = {
      {"Boston", "4/14/1",
       "'Boston' names 2 places; this is Boston, Suffolk (--place 4/14/1); the other: Boston, "
       "Boston Harbor (--place 6/2/5)"},
      {"woods corner", "1/8/17",
       "'woods corner' names 2 places; this is Woods Corner, Bristol T-W (--place 1/8/17); the "
       "other: Woods Corner, Middlesex W-W (--place 3/10/10)"},
      {"Gurnet Point", "6/4/4", ""},  // one place: nothing to say
      {"6/2/5", "6/2/5", ""},
  };
  for (const Case& c : cases) {
    Place place;
    // The note starts with text in it, so the cases that expect an empty note also prove that
    // findPlace clears what an earlier call left there.
    std::string error, note = "stale";
    ASSERT_TRUE(findPlace(c.given, &place, &error, &note)) << error;
    EXPECT_EQ(std::to_string(place.region) + "/" + std::to_string(place.area) + "/" +
                  std::to_string(place.index),
              c.taken);
    EXPECT_EQ(note, c.note);
  }
}

// Walks the database records in the order the list promises: every inland region, area by area,
// then the coastal areas under the region number regionCount. Other code here relies on this
// order, because the first entry of a name wins.
TEST(DatabasePlaces, EveryEntryInDatabaseOrder) {
  const std::vector<Place>& list = databasePlaces();
  ASSERT_FALSE(list.empty());
  // Runs on through both loops and is never reset, so it is the position in the whole list. The
  // comparison with the list's size at the end shows that no extra entries follow.
  std::size_t at = 0;
  for (int r = 0; r < places::regionCount; ++r) {
    for (int a = 0; a < places::regions[r].areaCount; ++a) {
      const places::AreaRecord& area = places::regions[r].areas[a];
      for (int p = 0; p < area.placeCount; ++p, ++at) {
        // Stops the test before the list is indexed past its end if it is shorter than the
        // records.
        ASSERT_LT(at, list.size());
        EXPECT_EQ(list[at].region, r);
        EXPECT_EQ(list[at].area, a);
        EXPECT_EQ(list[at].index, p);
        EXPECT_EQ(list[at].text, area.places[p].name);
      }
    }
  }
  for (int a = 0; a < places::coastalAreaCount; ++a) {
    const places::CoastalAreaRecord& area = places::coastalAreas[a];
    for (int p = 0; p < area.placeCount; ++p, ++at) {
      ASSERT_LT(at, list.size());
      EXPECT_EQ(list[at].region, places::regionCount);
      EXPECT_EQ(list[at].area, a);
      EXPECT_EQ(list[at].index, p);
      // A heading is stored as an ordinary record whose name begins with '#'. It takes up an index
      // like a place does, so leaving headings out of the list would shift the indices of the
      // places after them.
      EXPECT_EQ(list[at].heading, area.places[p].name[0] == '#');
      // Station numbers count from 1, hence the subtraction. The addresses are compared because
      // the area record points at an element of the reference table itself.
      EXPECT_EQ(&tides::referenceStations[list[at].tideStation - 1], area.tideReference);
    }
  }
  EXPECT_EQ(at, list.size());
}

// The lookup as it was made over the list of every entry (databasePlaces) and the own places,
// the reference the lookup in the database's records is held to.
namespace by_list {

std::string indicesOf(const Place& place) {
  // Gives the same form that findPlace reads, so the result can be fed back to it as a query.
  return std::to_string(place.region) + "/" + std::to_string(place.area) + "/" +
         std::to_string(place.index);
}

std::string described(const Place& place) {
  // The name and area name are joined first and converted together, since both are stored in code
  // page 437 while messages are UTF-8.
  return platform::cp437ToUtf8(place.name() + ", " + place.areaName) + " (--place " +
         indicesOf(place) + ")";
}

// The entries' names as UTF-8, in list order (converted once, for the speed of the test).
const std::vector<std::string>& shownNames() {
  // Element i belongs to element i of databasePlaces(); the functions below index both with one
  // counter, so headings are kept here too and skipped only by the callers.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const Place& place : databasePlaces()) list.push_back(platform::cp437ToUtf8(place.name()));
    return list;
  }();
  return names;
}

// Lists coastal places whose name is the given one followed by a remark in parentheses. For
// "Chatham" the entry "Chatham (inside)" qualifies: 16 characters exceed 7 + 2, the first 7 match
// in either case, and the next two are a blank and "(".
std::string coastalNamesakes(std::string_view name) {
  std::string listed;
  for (std::size_t i = 0; i < databasePlaces().size(); ++i) {
    const Place& place = databasePlaces()[i];
    const std::string& shown = shownNames()[i];
    // The length test must come before the compare at name.size(), which throws when its start
    // lies beyond the end of the string. It also demands at least one character after the
    // parenthesis.
    if (!place.coastal || place.heading || shown.size() <= name.size() + 2 ||
        !equalIgnoringCase(std::string_view(shown).substr(0, name.size()), name) ||
        shown.compare(name.size(), 2, " (") != 0)
      continue;
    listed +=
        (listed.empty() ? "" : ", ") + ("'" + shown + "'") + " (--place " + indicesOf(place) + ")";
  }
  return listed;
}

// The entry of the indices, or the heading's message; nullopt for other refusals, whose messages
// need no list.
std::optional<Place> byIndices(int region, int area, int index, std::string* error) {
  // A plain scan on all three numbers, deliberately independent of the record tables' bounds. A
  // heading matches by its indices but is refused with its text, less the leading '#'; running off
  // the end means the area has no such place.
  for (const Place& place : databasePlaces()) {
    if (place.region != region || place.area != area || place.index != index) continue;
    if (place.heading) {
      *error = indicesOf(place) + " is the heading \"" +
               platform::cp437ToUtf8(place.text.substr(1)) + "\", not a place";
      return std::nullopt;
    }
    return place;
  }
  *error = "area " + std::to_string(region) + "/" + std::to_string(area) + " has no place " +
           std::to_string(index);
  return std::nullopt;
}

// A name: whether it is found, the place, its note, or the message.
bool byName(std::string_view placeText, Place* out, std::string* error, std::string* note) {
  // Trimming comes first, so the note and the message quote the input without its outer blanks.
  placeText = trimmed(placeText);
  note->clear();
  // displayName takes a C string and a string_view need not end in a zero byte, so the text is
  // copied first.
  const std::string given(placeText);
  const std::string name = places::displayName(given.c_str());
  const std::vector<Place> own = ownPlaces();
  std::vector<std::string> ownShown;
  for (const Place& place : own) ownShown.push_back(platform::cp437ToUtf8(place.name()));
  // Holds pointers into the place lists and views into the shown names. The own places and their
  // names are therefore complete before the first candidate is added; growing either vector later
  // would leave these dangling.
  std::vector<std::pair<const Place*, std::string_view>> candidates;
  for (std::size_t i = 0; i < databasePlaces().size(); ++i)
    if (!databasePlaces()[i].heading)
      candidates.emplace_back(&databasePlaces()[i], shownNames()[i]);
  // Own places go after the database's, so an own "Boston" adds to the count of namesakes but
  // never displaces the database entry as the one taken.
  for (std::size_t i = 0; i < own.size(); ++i) candidates.emplace_back(&own[i], ownShown[i]);
  // An empty name would equal any candidate whose shown name is empty, so it skips the search and
  // ends in the message.
  if (!name.empty()) {
    std::vector<const Place*> named;
    for (const auto& [place, shown] : candidates)
      if (equalIgnoringCase(shown, name)) named.push_back(place);
    if (!named.empty()) {
      *out = *named.front();
      // The first match is the one taken, so the list of the rest starts at 1. With two matches
      // the wording is "the other", with three or more "the others".
      if (named.size() > 1) {
        *note = "'" + std::string(placeText) + "' names " + std::to_string(named.size()) +
                " places; this is " + described(*named.front()) + "; the " +
                (named.size() > 2 ? "others: " : "other: ");
        for (std::size_t i = 1; i < named.size(); ++i)
          *note += (i > 1 ? ", " : "") + described(*named[i]);
      }
      // An inland choice has no tides, so the note also points to coastal entries of that name.
      // This can follow the note about several places, joined by "; ", or stand alone when the
      // name itself was unique.
      if (!out->coastal) {
        const std::string namesakes = coastalNamesakes(name);
        if (!namesakes.empty())
          *note += (note->empty() ? "" : "; ") + described(*out) +
                   " is inland, without tides; coastal entries of that name: " + namesakes;
      }
      return true;
    }
  }
  // Matching an area does not make the lookup succeed; it only selects which command the message
  // suggests.
  const bool isArea =
      std::any_of(databasePlaces().begin(), databasePlaces().end(),
                  [&](const Place& place) { return areaMatches(placeText, place); });
  std::string quoted = "'";
  // Quotes the text for a shell: a single quote inside closes the string, adds an escaped quote
  // and opens it again, so Martha's Dock becomes 'Martha'\''s Dock'. printable is applied
  // afterwards, to the quoted whole.
  for (const char c : placeText) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  *error = "unknown place '" + platform::printable(placeText) + "'; " +
           (isArea ? "it is an area; list its places with: biteline places --area "
                   : "look for it with: biteline places --search ") +
           platform::printable(quoted);
  return false;
}

}  // namespace by_list

::testing::AssertionResult samePlace(const Place& a, const Place& b) {
  // Compares field by field, and the packed values by their numbers. A field added to Place has to
  // be added here as well, or the tests built on this will not notice that it differs.
  if (a.fromDatabase == b.fromDatabase && a.own == b.own && a.region == b.region &&
      a.area == b.area && a.index == b.index && a.text == b.text && a.areaName == b.areaName &&
      a.heading == b.heading && a.coastal == b.coastal && a.latitude.packed == b.latitude.packed &&
      a.longitude.packed == b.longitude.packed && a.timeZone == b.timeZone &&
      a.tideTimeDifference.packed == b.tideTimeDifference.packed &&
      a.tideHeightPercent == b.tideHeightPercent && a.tideStation == b.tideStation)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << by_list::indicesOf(a) << " '" << a.text << "' and "
                                       << by_list::indicesOf(b) << " '" << b.text << "' differ";
}

// The lookup of a name against the list's: found or not, the place, the note, the message.
void expectAsByList(const std::string& given) {
  // The place and the note are compared only on success and the error only on failure, so nothing
  // is required of the outputs that do not apply.
  Place place, expected;
  std::string error, expectedError, note = "stale", expectedNote;
  const bool found = findPlace(given, &place, &error, &note);
  // A failed ASSERT returns from this helper only, not from the test that called it, so the
  // caller's loop goes on with the next name.
  ASSERT_EQ(found, by_list::byName(given, &expected, &expectedError, &expectedNote)) << given;
  if (found) {
    EXPECT_TRUE(samePlace(place, expected)) << given;
    EXPECT_EQ(note, expectedNote) << given;
  } else {
    EXPECT_EQ(error, expectedError) << given;
  }
}

// Every entry by its indices and by the forms of its name: as it is shown, in upper and lower
// case, with blanks around it, and as the stored text (a sub-item with its dot and blanks); every
// area by its name.
TEST(FindPlace, EveryEntryIsFoundAsTheListOfAllEntriesFoundIt) {
  for (const Place& entry : databasePlaces()) {
    const std::string indices = by_list::indicesOf(entry);
    // Adds the entry's indices to any failure reported below, including those from inside
    // expectAsByList, which prints only the text it was given.
    SCOPED_TRACE(indices);
    Place place;
    std::string error, expectedError;
    const std::optional<Place> expected =
        by_list::byIndices(entry.region, entry.area, entry.index, &expectedError);
    ASSERT_EQ(findPlace(indices, &place, &error), expected.has_value()) << error;
    if (expected) {
      EXPECT_TRUE(samePlace(place, *expected));
    } else {
      EXPECT_EQ(error, expectedError);
    }
    std::string upper = entry.name(), lower = entry.name();
    // The names may hold bytes above 127, which are negative where char is signed; toupper and
    // tolower are undefined for such values without the cast to unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& given :
         {entry.name(), upper, lower, "  " + entry.name() + " ", entry.text})
      expectAsByList(given);
    // An area's name is no place's (unless it is also an entry's): said once for each area.
    if (entry.index == 0) expectAsByList(entry.areaName);
  }
  // One past the last entry of every area.
  for (int r = 0; r <= places::regionCount; ++r) {
    const int areas =
        r == places::regionCount ? places::coastalAreaCount : places::regions[r].areaCount;
    for (int a = 0; a < areas; ++a) {
      // The number of places is itself the first index that does not exist, since places count
      // from 0. The round with r equal to regionCount covers the coastal areas.
      const int count = r == places::regionCount ? places::coastalAreas[a].placeCount
                                                 : places::regions[r].areas[a].placeCount;
      Place place;
      std::string error, expectedError;
      EXPECT_FALSE(
          findPlace(std::to_string(r) + "/" + std::to_string(a) + "/" + std::to_string(count),
                    &place, &error));
      EXPECT_FALSE(by_list::byIndices(r, a, count, &expectedError).has_value());
      EXPECT_EQ(error, expectedError);
    }
  }
}

// Names that are no entry's, or several entries', or the user's own places' (some of them an
// entry's name too), as the list found them.
TEST(FindPlace, NamesOfSeveralPlacesAndOfNoneAsTheListOfAllEntries) {
  // The own places are state shared by the whole program, so the test starts from an empty list
  // and empties it again at the end; entries left over would change the notes and candidates of
  // other lookups.
  places::clearSpecialPlaces();
  // Chosen to cover each mix: "Old Cabin" twice among own places only, "Boston" beside two
  // database entries, "Gurnet Point" beside a single coastal one, and "chatham" differing in case
  // from an inland one.
  const struct {
    const char* name;
    std::int16_t latitude, longitude;
  } own[] = {{"Old Cabin", 4230, 7230},
             {"Boston", 4221, 7104},
             {"Gurnet Point", 4200, 7036},
             {"chatham", 4141, 6957},
             {"Old Cabin", 4231, 7231}};
  for (const auto& o : own) {
    // The current count is the index of the first free slot. The record is filled in before the
    // count is raised to include it.
    const int slot = places::specialPlaceCount();
    places::SpecialPlaceRecord& record = *places::specialPlaceSlot(slot);
    // Clears the whole name first. strncpy then copies at most one byte less than the array holds,
    // so a terminating zero remains even for a name that is too long.
    record.name = {};
    std::strncpy(record.name.data(), o.name, record.name.size() - 1);
    record.latitude = {o.latitude};
    record.longitude = {o.longitude};
    record.timeZone = 5;
    places::setSpecialPlaceCount(slot + 1);
  }
  for (const char* given : {"Boston",
                            "boston",
                            "Old Cabin",
                            "OLD CABIN",
                            "Gurnet Point",
                            "Chatham",
                            "Woods Corner",
                            "Woods Hole",
                            "Falmouth",
                            "Nowhere",
                            "Martha's Dock",
                            "boston harbor",
                            "Boston Harbor ",
                            "barnstable a-c",
                            "'Special' Places",
                            "#Broad Sound ...",
                            "Broad Sound ...",
                            ".",
                            ". ",
                            "..",
                            ".   Gurnet Point",
                            ".Boston",
                            "Gurnet",
                            "",
                            "   ",
                            "Bost\xC3\xA9n",
                            "\x01",
                            "Chatham (inside)",
                            "chatham (INSIDE)",
                            "Sandwich",
                            "Wareham",
                            "Plymouth"})
    expectAsByList(given);
  places::clearSpecialPlaces();
}

// The position is stored in whole minutes and its label is made from the stored value, not from
// the input. For 42.3584, 0.3584 x 60 = 21.5 rounds to 22, giving 4222, and 22/60 shows as 42.37.
// For 41.991, 59.46 rounds to 59 and does not carry. Without a third number the time zone is 5.
TEST(ParsePosition, DecimalDegreesRoundedToTheMinute) {
  struct Case {
    const char* text;
    int latitude, longitude, timeZone;
    const char* label;
  };
  const Case cases[] = {
      {"42.35,-71.07", 4221, 7104, 5, "42.35,-71.07"},
      {"42.35,-71.07,6", 4221, 7104, 6, "42.35,-71.07"},
      {"+42.35,-71.07,10", 4221, 7104, 10, "42.35,-71.07"},
      {"42.3584,-71.0603", 4222, 7104, 5, "42.37,-71.07"},
      // A minute that rounds to 60 carries into the degree.
      {"41.9999,-70.99999", 4200, 7100, 5, "42.00,-71.00"},
      {"41.991,-70.5", 4159, 7030, 5, "41.98,-70.50"},
      // The bounds themselves are inside.
      {"41,-69", 4100, 6900, 5, "41.00,-69.00"},
      {"43,-74", 4300, 7400, 5, "43.00,-74.00"},
      {"42.5e0,-7.2e1", 4230, 7200, 5, "42.50,-72.00"},
  };
  for (const Case& c : cases) {
    Place place;
    std::string error;
    ASSERT_TRUE(parsePosition(c.text, &place, &error)) << c.text << ": " << error;
    EXPECT_FALSE(place.fromDatabase);
    EXPECT_FALSE(place.coastal);
    EXPECT_EQ(place.latitude.packed, c.latitude) << c.text;
    EXPECT_EQ(place.longitude.packed, c.longitude) << c.text;
    EXPECT_EQ(place.timeZone, c.timeZone) << c.text;
    EXPECT_EQ(place.text, c.label) << c.text;
    EXPECT_EQ(place.name(), c.label);
    EXPECT_EQ(place.areaName, places::specialAreaName);
  }
}

// Three kinds of refusal apart from an impossible position: form, bounds and time zone. An empty
// zone after a second comma is a zone error, while a fourth field is a form error. The words inf
// and nan and hexadecimal numbers, which the C library's strtod would accept, are refused as form.
TEST(ParsePosition, RefusedPositions) {
  struct Refused {
    const char* text;
    const char* message;
  };
  const char* kForm = "is not of the form LAT,LON[,TZ]";
  // The cases just outside stay outside after rounding too: 43.01 is 0.6 minutes over and becomes
  // 43 degrees 1 minute. East longitude and south latitude also end here, since they are valid
  // positions elsewhere.
  const char* kOutside = "lies outside Massachusetts";
  const char* kZone = "is not a whole number of hours west of Greenwich from 5 to 10";
  const Refused cases[] = {
      {"42.35", kForm},
      {"42.35,", kForm},
      {",-71.07", kForm},
      {"a,b", kForm},
      {"42.35;-71.07", kForm},
      {"42.35 ,-71.07", kForm},
      {"42.35,-71.07x", kForm},
      {"inf,-71", kForm},
      {"nan,-71", kForm},
      {"1e999,-71", kForm},
      {"--42,-71", kForm},
      {"+-42,-71", kForm},
      {"42.35,-71.07,5,5", kForm},
      {"", kForm},
      {"0x2A,-71", kForm},
      {"95,-71", "is no position on the earth"},
      {"42,-190", "is no position on the earth"},
      {"40.99,-70", kOutside},
      {"43.01,-70", kOutside},
      {"42,-74.02", kOutside},
      {"42,-68.99", kOutside},
      {"42.35,71.07", kOutside},
      {"-42.35,-71.07", kOutside},
      {"42.35,-71.07,", kZone},
      {"42.35,-71.07,4", kZone},
      {"42.35,-71.07,11", kZone},
      {"42.35,-71.07,5.0", kZone},
      {"42.35,-71.07,x", kZone},
      {"42.35,-71.07,-5", kZone},
  };
  for (const Refused& c : cases) {
    Place place;
    std::string error;
    EXPECT_FALSE(parsePosition(c.text, &place, &error)) << c.text;
    // Looks for the message anywhere in the error, because the table holds only the part that
    // names the reason.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
  }
}

// Makes one selection from a coastal database entry and one from a typed position nearby, to show
// that being coastal comes from the entry and not from the coordinates.
TEST(SelectionFor, APositionIsAnInlandPlaceOfItsOwn) {
  Place boston, position;
  std::string error;
  ASSERT_TRUE(findPlace("6/2/5", &boston, &error));
  ASSERT_TRUE(parsePosition("42.35,-71.07,7", &position, &error));

  // Months count from 0, so {1994, 5, 21} is 21 June; the selection keeps the same numbering.
  const selection::SelectionState coastal = selectionFor(boston, {1994, 5, 21});
  EXPECT_TRUE(places::isCoastalSelection(coastal));
  EXPECT_EQ(chart::firstChartContent(coastal), chart::ChartContent::tidePanel);
  EXPECT_STREQ(coastal.placeName, "Boston");
  EXPECT_EQ(coastal.month, 5);
  EXPECT_EQ(coastal.day, 21);

  // The position has no tide reference, so the chart opens with the inland species instead of the
  // tide panel. Its label serves as the place name, and its area name is the one used for the
  // user's own places.
  const selection::SelectionState s = selectionFor(position, {1994, 0, 1});
  EXPECT_FALSE(places::isCoastalSelection(s));
  EXPECT_EQ(chart::firstChartContent(s), chart::ChartContent::inlandSpecies);
  EXPECT_EQ(s.tideReference, nullptr);
  EXPECT_STREQ(s.placeName, "42.35,-71.07");
  EXPECT_STREQ(s.areaName, places::specialAreaName);
  EXPECT_EQ(s.latitude.packed, 4221);
  EXPECT_EQ(s.longitude.packed, 7104);
  EXPECT_EQ(s.timeZone, 7);
  EXPECT_EQ(s.month, 0);
  EXPECT_EQ(s.day, 1);
  EXPECT_EQ(s.firstWeekday, 6);  // 1994-01-01 was a Saturday
}

}  // namespace
}  // namespace cli
