#include "tides/place_stations.h"

#include <algorithm>
#include <iterator>

namespace tides {
namespace {

#include "tides/place_stations.inc"

}  // namespace

std::span<const PlaceStationChoice> placeStationChoices() { return kPlaceStations; }

const PlaceStationChoice* placeStationChoice(std::string_view place) {
  const auto it = std::find_if(std::begin(kPlaceStations), std::end(kPlaceStations),
                               [&](const PlaceStationChoice& c) { return c.place == place; });
  return it != std::end(kPlaceStations) ? &*it : nullptr;
}

}  // namespace tides
