// The station model's NOAA point for each coastal place of the place database, named by the
// place's text as the database stores it (headings have none).
#pragma once

#include <span>
#include <string_view>

namespace tides {

struct PlaceStationChoice {
  const char* place;      // the coastal entry's text, prefix included
  const char* stationId;  // NOAA id in noaaStations()
  // Why the station is chosen, or nullptr where it is simply the nearest within 5 km.
  const char* reason;
};

// Choices further than this from their place, or not the nearest, carry a reason.
inline constexpr double kPlainChoiceKm = 5.0;

std::span<const PlaceStationChoice> placeStationChoices();
// The choice for a coastal place's text, or nullptr.
const PlaceStationChoice* placeStationChoice(std::string_view place);

}  // namespace tides
