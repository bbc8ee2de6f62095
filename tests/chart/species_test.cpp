/*
 * Checks how a species' activity on a day is worked out from its table of season points and how a
 * list is ranked by it. The tests go from the bottom up: first the byte that holds a slope, then
 * the activity of single species on chosen days, then whole rankings in mid-year and at the ends
 * of the year. The expected numbers belong to the tables of inlandSpecies and coastalSpecies, so a
 * changed point there changes them too.
 */
#include "chart/species.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace chart {
namespace {

using Ranking = std::vector<std::pair<std::string, int>>;

// Turns the ranked records into pairs of name and activity, which can be compared with a
// written-out list in one step, order included.
Ranking ranking(std::span<const SpeciesRecord> list, int d) {
  Ranking result;
  for (const RankedSpecies& r : rankSpecies(list, d)) result.emplace_back(r.name, r.activity);
  return result;
}

// Looks a record up by its exact name, in the inland list first. An unknown name marks the test as
// failed, and the first inland record is returned so that the caller still has a valid reference
// to go on with.
const SpeciesRecord& species(const char* name) {
  for (const SpeciesRecord& s : inlandSpecies)
    if (std::strcmp(s.name, name) == 0) return s;
  for (const SpeciesRecord& s : coastalSpecies)
    if (std::strcmp(s.name, name) == 0) return s;
  ADD_FAILURE() << "no species " << name;
  return inlandSpecies[0];
}

TEST(SeasonPoint, SlopeByteHoldsTheSignedChange) {
  // Bytes up to 128 are the slope itself, and larger ones stand for 128 minus the byte: 134 is -6
  // and 200 is -72. The range is therefore lopsided, from -127 to 128.
  for (int slope = -127; slope <= 128; ++slope) EXPECT_EQ(decodeSlope(encodeSlope(slope)), slope);
  EXPECT_EQ(encodeSlope(-6), 134);
  EXPECT_EQ(decodeSlope(200), -72);
  EXPECT_EQ(decodeSlope(128), 128);
  // The table keeps the encoded byte: Catfish falls by 5 per 4 days from day 133.
  EXPECT_EQ(species("Catfish").points[2].seasonSlope, 133);
}

TEST(SeasonalActivity, FollowsTheSegmentBeforeTheDay) {
  const struct {
    const char* name;
    int d, activity;
  } cases[] = {
      {"Catfish", 169, 51},     // 50 + (1 x 5) / 4
      {"Sunfish", 169, 41},     // 95 + (36 x -6) / 4
      {"Trout", 169, 0},        // 90 + (124 x -3) / 4 = -3, held at 0
      {"Trout", 44, 70},        // the steep segment from day 43
      {"Striped Bass", 3, 79},  // 80 + (-6) / 4: the division truncates toward zero
      {"Striped Bass", 4, 78},
      {"Walleye", 152, 2},        // the repeated point of day 151
      {"Striped Bass", 366, 90},  // beyond the last point (day 365) its value holds
      {"Sheepshead", 366, 85},
      {"Speckled Trout", 365, 25},  // day 365 is still in the segment from day 309
      {"Speckled Trout", 366, 20},
  };
  // Day 3 of Striped Bass tells the two roundings apart: -6 / 4 cut toward zero is -1 and gives
  // 79, where rounding down would give 78.
  for (const auto& c : cases)
    EXPECT_EQ(seasonalActivity(species(c.name), c.d), c.activity) << c.name << " on " << c.d;
}

TEST(RankSpecies, MidJuneRanksWithTiesInListOrder) {
  EXPECT_EQ(ranking(inlandSpecies, 169), (Ranking{{"Striped Bass", 70},
                                                  {"Catfish", 51},
                                                  {"Sunfish", 41},
                                                  {"White Bass", 25},
                                                  {"Crappie", 15},
                                                  {"Largemouth Bass", 6},
                                                  {"Walleye", 2},
                                                  {"Trout", 0}}));
  // Four species share the value 20 here. The comparison covers the names as well, so it also
  // fixes their order among themselves.
  EXPECT_EQ(ranking(coastalSpecies, 169), (Ranking{{"Speckled Trout", 90},
                                                   {"Croaker", 70},
                                                   {"Flounder", 51},
                                                   {"Tarpon", 28},
                                                   {"Sailfish", 26},
                                                   {"Black Drum", 20},
                                                   {"Pompano", 20},
                                                   {"Sheepshead", 20},
                                                   {"Spanish Mackerel", 20},
                                                   {"Redfish", 15}}));
}

TEST(RankSpecies, EndsOfTheYear) {
  EXPECT_EQ(ranking(inlandSpecies, 4).front(), (std::pair<std::string, int>{"Striped Bass", 78}));
  EXPECT_EQ(ranking(coastalSpecies, 4).front(), (std::pair<std::string, int>{"Sheepshead", 85}));

  // Past the last point every species takes that point's value; the order stays stable.
  for (const std::span<const SpeciesRecord> list :
       {std::span<const SpeciesRecord>(inlandSpecies),
        std::span<const SpeciesRecord>(coastalSpecies)}) {
    // Day 366 lies past the last of the points, number 7, so each activity must equal the
    // seasonValue of that point.
    const std::vector<RankedSpecies> ranked = rankSpecies(list, 366);
    ASSERT_EQ(ranked.size(), list.size());
    for (std::size_t i = 0; i < ranked.size(); ++i) {
      EXPECT_EQ(ranked[i].activity, species(ranked[i].name).points[7].seasonValue)
          << ranked[i].name;
      if (i == 0) continue;
      EXPECT_GE(ranked[i - 1].activity, ranked[i].activity);
      if (ranked[i - 1].activity == ranked[i].activity) {
        // Gives the place of a name in the unsorted list, or the list's size when the name is not
        // in it.
        const auto position = [&](const char* name) {
          for (std::size_t k = 0; k < list.size(); ++k)
            if (std::strcmp(list[k].name, name) == 0) return k;
          return list.size();
        };
        EXPECT_LT(position(ranked[i - 1].name), position(ranked[i].name));
      }
    }
  }
  EXPECT_EQ(ranking(inlandSpecies, 366).front(), (std::pair<std::string, int>{"Striped Bass", 90}));
  EXPECT_EQ(ranking(coastalSpecies, 366).front(), (std::pair<std::string, int>{"Sheepshead", 85}));
}

}  // namespace
}  // namespace chart
