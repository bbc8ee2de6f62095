// A coastal place's tide goes through the place database to its reference station.
#include <gtest/gtest.h>

#include <vector>

#include "places/place_database.h"
#include "selection/selection_state.h"
#include "tides/tide_prediction.h"
#include "tides/tide_station.h"

namespace {

// The chart's 638 heights for the record's station and time difference on August 12, 1994.
std::vector<float> chartTide(const selection::SelectionState& place) {
  tides::TidePrediction prediction =
      tides::prepareTide(*place.tideReference, {1994, 7, 12}, place.tideTimeDifference);
  EXPECT_EQ(prediction.status, 0);
  std::vector<float> heights(638);
  for (float& h : heights) h = tides::nextTideHeight(prediction);
  return heights;
}

selection::SelectionState coastalPlace(int area, int place) {
  selection::SelectionState state;
  state.regionIndex = places::regionCount;
  state.areaIndex = static_cast<std::int16_t>(area);
  state.placeIndex = static_cast<std::int16_t>(place);
  EXPECT_EQ(places::applySelection(state), 0) << area << '/' << place;
  return state;
}

TEST(PlaceTideTest, CoastalPlacesCorrectTheirReferenceStation) {
  struct Case {
    int area, place;
    int station;
    std::int16_t timeDifference;
  };
  // Boston is the reference station itself; Chatham (inside) is 2 h 11 min late; Hix Bridge
  // belongs to the third station.
  const Case cases[] = {{2, 5, 2, 0}, {4, 17, 2, 211}, {10, 19, 3, 205}};
  for (const Case& c : cases) {
    selection::SelectionState state = coastalPlace(c.area, c.place);
    const std::vector<float> place = chartTide(state);

    state.tideReference = &tides::referenceStations[c.station - 1];
    state.tideTimeDifference = {c.timeDifference};
    EXPECT_EQ(place, chartTide(state)) << c.area << '/' << c.place;
  }
  // Boston's curve is not Chatham's.
  EXPECT_NE(chartTide(coastalPlace(2, 5)), chartTide(coastalPlace(4, 17)));
}

}  // namespace
