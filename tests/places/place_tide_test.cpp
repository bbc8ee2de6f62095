// A coastal place's tide goes through the place database to its reference station.
#include <gtest/gtest.h>

#include <vector>

#include "app/selection_state.h"
#include "places/place_database.h"
#include "tides/tide_prediction.h"
#include "tides/tide_station.h"

namespace {

std::vector<float> chartTide() {
  tides::localMeanLevel = app::selection.tideReference->meanLevel / 10.0f;
  EXPECT_EQ(tides::prepareTide(), 0);
  std::vector<float> heights(638);
  for (float& h : heights) h = tides::nextTideHeight();
  return heights;
}

TEST(PlaceTideTest, CoastalPlacesCorrectTheirReferenceStation) {
  const app::SelectionState saved = app::selection;
  app::selection.month = 7;
  app::selection.day = 12;
  struct Case {
    int area, place;
    int station;
    std::int16_t timeDifference;
  };
  // Boston is the reference station itself; Chatham (inside) is 2 h 11 min late; Hix Bridge
  // belongs to the third station.
  const Case cases[] = {{2, 5, 2, 0}, {4, 17, 2, 211}, {10, 19, 3, 205}};
  for (const Case& c : cases) {
    app::selection.regionIndex = places::regionCount;
    app::selection.areaIndex = static_cast<std::int16_t>(c.area);
    app::selection.placeIndex = static_cast<std::int16_t>(c.place);
    ASSERT_EQ(places::applySelection(), 0);
    const std::vector<float> place = chartTide();

    app::selection.tideReference = &tides::referenceStations[c.station - 1];
    app::selection.tideTimeDifference = c.timeDifference;
    EXPECT_EQ(place, chartTide()) << c.area << '/' << c.place;
  }
  // Boston's curve is not Chatham's.
  app::selection.areaIndex = 2;
  app::selection.placeIndex = 5;
  ASSERT_EQ(places::applySelection(), 0);
  const std::vector<float> boston = chartTide();
  app::selection.areaIndex = 4;
  app::selection.placeIndex = 17;
  ASSERT_EQ(places::applySelection(), 0);
  EXPECT_NE(boston, chartTide());
  app::selection = saved;
}

}  // namespace
