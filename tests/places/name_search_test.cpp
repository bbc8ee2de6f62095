#include "places/name_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "places/place_database.h"

namespace places {
namespace {

// The first character is kept and up to three digits follow, padded with 0: Quigley gives Q, 2 for
// g and 4 for l, so Q240. A digit equal to the one just before it is skipped. A letter that counts
// as 0, even h, ends such a run, which is why Ashcraft has a 2 for s and another for c.
TEST(SoundCode, LettersDigitsAndRepeats) {
  const std::pair<const char*, const char*> cases[] = {
      {"Boston", "B235"},
      {"Chatham", "C350"},
      {"Bobb", "B100"},      // adjacent like consonants count once
      {"Bobob", "B110"},     // a vowel between them: twice
      {"Ashcraft", "A226"},  // H between S and C: twice
      {"Bostin", "B235"},
      {"boston", "B235"},   // the first letter upper-cased
      {"Pfister", "P236"},  // F has P's digit: skipped
      {"Lloyd", "L300"},
      {"Mc Kay", "M220"},  // the blank is a 0 between C and K
      {"Wood", "W300"},
      {"B", "B000"},
      {"Xavier", "X160"},
      {"Jones", "J520"},
      {"Gilbert", "G416"},  // digits stop at three
      {"Quigley", "Q240"},  // G and L; Y is 0
      {"Vandermeer", "V536"},
      {" boston", " 123"},  // the first character counts as it is, blank or not
      {".   Gurnet Point", ".265"},
      {"....................", ".000"},
      {"#Woods Hole ...", "#324"},
      {"7 Mile", "7540"},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(soundCode(text), code) << text;
  // An empty text still gives four characters, a NUL and three zeros. The literal is in two pieces
  // because an octal escape takes up to three digits and would swallow two of the zeros. The
  // length is passed because the string would otherwise end at the NUL.
  EXPECT_EQ(soundCode(""), std::string("\0"
                                       "000",
                                       4));
}

// Every letter of each class, in both cases: after the first letter it gives its class's digit,
// letters of one class side by side give it once, and after a first letter of its own class it
// gives none. Class 0 also holds the characters that are not letters.
TEST(SoundCode, EveryCharacterGivesTheDigitOfItsClass) {
  const std::pair<char, const char*> classes[] = {
      {'1', "BFPV"}, {'2', "CGJKQSXZ"},       {'3', "DT"}, {'4', "L"}, {'5', "MN"},
      {'6', "R"},    {'0', "AEIOUHWY .#-'7"},
  };
  for (const auto& [digit, letters] : classes) {
    const std::string alone = digit == '0' ? "A000" : std::string("A") + digit + "00";
    for (const char* l = letters; *l; ++l) {
      for (const char c :
           {static_cast<char>(std::toupper(*l)), static_cast<char>(std::tolower(*l))}) {
        SCOPED_TRACE(std::string("'") + c + "'");
        EXPECT_EQ(soundCode(std::string{'A', c}), alone);
        for (const char* other = letters; *other; ++other) {
          EXPECT_EQ(soundCode(std::string{'A', c, *other}), alone) << *other;
          EXPECT_EQ(soundCode(std::string{c, *other}),
                    std::string(1, static_cast<char>(std::toupper(c))) + "000")
              << *other;
        }
      }
    }
  }
}

struct Found {
  std::string name, area;
  int region, areaIndex, place;
  friend bool operator==(const Found&, const Found&) = default;
};
std::ostream& operator<<(std::ostream& out, const Found& f) {
  return out << f.name << ", " << f.area << " " << f.region << "/" << f.areaIndex << "/" << f.place;
}

std::vector<Found> found(const std::vector<SearchMatch>& matches) {
  std::vector<Found> list;
  for (const SearchMatch& m : matches)
    list.push_back({m.name, m.areaName, m.region, m.area, m.place});
  return list;
}

TEST(NameSearch, BostonFindsTheTownAndTheHarbourEntriesInSearchOrder) {
  const std::vector<Found> expected = {
      {"Boston", "Suffolk", 4, 14, 1},
      {"Boston Light", "Boston Harbor", regionCount, 2, 0},
      {"Boston", "Boston Harbor", regionCount, 2, 5},
  };
  for (const char* typed : {"Boston", "boston", "Bostin", "BOSTON"}) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(found(findSoundAlikes(typed)), expected);
  }
  // Each match carries the code of its own name.
  for (const SearchMatch& m : findSoundAlikes("Boston")) EXPECT_EQ(m.code, "B235") << m.name;
}

// Chatham codes as C350, and the closing 0 leaves the last digit open: Cataumet is C353, City
// Mills C354 and Cuttyhunk C352, yet they belong to the list. The coastal sub-items are coded
// without their dot prefix but returned with it.
TEST(NameSearch, ChathamFindsSoundAlikesAndCoastalSubItemsWithTheirPrefix) {
  const std::vector<Found> expected = {
      {"Cataumet", "Barnstable A-C", 0, 0, 15},
      {"Cataumet Station", "Barnstable A-C", 0, 0, 16},
      {"Chatham", "Barnstable C-E", 0, 1, 0},
      {"Chatham Port", "Barnstable C-E", 0, 1, 1},
      {"Cuttyhunk", "Dukes C-M", 1, 9, 2},
      {"City Mills", "Norfolk C-E", 3, 14, 3},
      {".   Chatham (outer coast)", "Cohasset Harbor", regionCount, 4, 16},
      {".   Chatham (inside)", "Cohasset Harbor", regionCount, 4, 17},
      {"Cuttyhunk Pond entrance", "Vineyard Sound", regionCount, 9, 9},
  };
  EXPECT_EQ(found(findSoundAlikes("Chatham")), expected);
}

// X counts as K and S: "Lenoks" sounds like Lenox, and the two find the same places.
TEST(NameSearch, LenoksFindsLenox) {
  const std::vector<Found> lenoks = found(findSoundAlikes("Lenoks"));
  for (const Found& lenox :
       {Found{"Lenox", "Berkshire H-M", 0, 10, 14}, Found{"Lenox Dale", "Berkshire H-M", 0, 10, 15},
        Found{"Lenox Station", "Berkshire H-M", 0, 10, 16}})
    EXPECT_NE(std::find(lenoks.begin(), lenoks.end(), lenox), lenoks.end()) << lenox;
  EXPECT_EQ(found(findSoundAlikes("Lenox")), lenoks);
}

TEST(NameSearch, WhatMatchesNothing) {
  // Marks are skipped in the stored names but not in the typed text, so typed dots, a leading
  // blank or .Boston begin with a character that no match has.
  for (const char* typed : {"....................", "", " boston", ".Boston", "Xqz", "Zzyzx"})
    EXPECT_TRUE(findSoundAlikes(typed).empty()) << "'" << typed << "'";
}

TEST(NameSearch, WoodIsNarrowedOnItsSecondLetterUntilTwentyThreeRemain) {
  const std::vector<SearchMatch> all = findSoundAlikes("Wood");
  ASSERT_EQ(all.size(), 32u);
  // Nine drops bring 32 matches down to the limit of 23, so narrowing alone is enough and cut
  // stays false.
  const NarrowedMatches narrowed = narrowMatches(all, "Wood", kMaxListLength);
  EXPECT_FALSE(narrowed.cut);
  const std::vector<Found> list = found(narrowed.matches);
  ASSERT_EQ(list.size(), 23u);
  // The walk dropped the earlier matches without an "o" and stopped at 23, so later ones stay.
  EXPECT_EQ(list[0], (Found{"Wood End", "Barnstable W-Y", 0, 6, 14}));
  EXPECT_EQ(list[3], (Found{"Wedgemere", "Middlesex T-W", 3, 8, 13}));
  EXPECT_EQ(list[9], (Found{"Wadsworth", "Norfolk U-W", 3, 18, 1}));
  EXPECT_EQ(list[22], (Found{"#Woods Hole ...", "Vineyard Sound", regionCount, 9, 1}));
  // What was dropped: nine matches from the start whose second letter is not "o".
  std::vector<std::string> dropped;
  for (const SearchMatch& m : all) {
    bool kept = false;
    // Names can repeat, as Boston does, so a match is recognised by its three indices.
    for (const SearchMatch& k : narrowed.matches)
      kept = kept || (k.region == m.region && k.area == m.area && k.place == m.place);
    if (!kept) dropped.push_back(m.name);
  }
  ASSERT_EQ(dropped.size(), 9u);
  for (const std::string& name : dropped) EXPECT_NE(name[1], 'o') << name;
}

TEST(NameSearch, ALetterAloneKeepsTheLastTwentyThreeAndSaysTheListWasCut) {
  const std::vector<SearchMatch> all = findSoundAlikes("B");
  ASSERT_EQ(all.size(), 159u);
  // One typed letter leaves no second one to compare, so the front of the list is simply cut off.
  const NarrowedMatches narrowed = narrowMatches(all, "B", kMaxListLength);
  EXPECT_TRUE(narrowed.cut);
  ASSERT_EQ(narrowed.matches.size(), 23u);
  EXPECT_EQ(found(narrowed.matches).front(), (Found{"Bloomingdale", "Worcester B-C", 5, 1, 0}));
  EXPECT_EQ(found(narrowed.matches).back(),
            (Found{"Belleville, Acushnet R.", "Buzzards Bay", regionCount, 10, 14}));
  EXPECT_EQ(narrowed.matches[15].name, std::string("#Broad Sound ..."));
}

// A small list shows the rules of the narrowing one by one.
TEST(NameSearch, NarrowingRules) {
  // The entries share one code and one area, so the names and their order decide the outcome.
  auto list = [](std::vector<const char*> names) {
    std::vector<SearchMatch> matches;
    for (std::size_t i = 0; i < names.size(); ++i)
      matches.push_back({names[i], "Area", "X000", 0, 0, static_cast<int>(i)});
    return matches;
  };
  auto names = [](const NarrowedMatches& n) {
    std::vector<std::string> out;
    for (const SearchMatch& m : n.matches) out.push_back(m.name);
    return out;
  };
  struct Case {
    const char* name;
    std::vector<const char*> matches;
    const char* typed;
    std::size_t limit;
    std::vector<std::string> kept;
    bool cut;
  };
  // With Box and a limit of 1, the second letter drops Bx and leaves three; the third then drops
  // Boa and Bob. With a limit of 2, B goes on the second letter and Bo on the third, and the walk
  // ends before it reaches Bob.
  const Case cases[] = {
      {"short enough: nothing happens", {"Ba", "Bb", "Bc"}, "Bz", 3, {"Ba", "Bb", "Bc"}, false},
      {"the second letter decides", {"Ba", "Bo", "Bc", "Bo2"}, "Bo", 2, {"Bo", "Bo2"}, false},
      {"the walk stops at the limit", {"Ba", "Bb", "Bc", "Bo"}, "Bo", 3, {"Bb", "Bc", "Bo"}, false},
      {"case counts", {"BO", "Bo", "Bo2"}, "Bo", 2, {"Bo", "Bo2"}, false},
      {"a name too short differs", {"B", "Bo", "Box", "Bob"}, "Box", 2, {"Box", "Bob"}, false},
      {"then the third letter", {"Boa", "Box", "Bob", "Bx"}, "Box", 1, {"Box"}, false},
      {"still too long: the last ones stay",
       {"Boa", "Bob", "Boc", "Bod"},
       "Bo",
       2,
       {"Boc", "Bod"},
       true},
      {"one letter: only the cut", {"Ba", "Bb", "Bc"}, "B", 2, {"Bb", "Bc"}, true},
      {"the prefix counts as typed", {".   B", "Bx", "B.", "By"}, "B.", 2, {"B.", "By"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NarrowedMatches n = narrowMatches(list(c.matches), c.typed, c.limit);
    EXPECT_EQ(names(n), c.kept);
    EXPECT_EQ(n.cut, c.cut);
  }
}

}  // namespace
}  // namespace places
