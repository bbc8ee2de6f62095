// The station model's NOAA point for each coastal place of the place database, named by the
// place's text as the database stores it (headings have none).
#pragma once

#include <span>
#include <string_view>

#include "tides/noaa_stations.h"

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

// A position's own NOAA point (an own place, --at) is the nearest one within this distance.
inline constexpr double kNearStationKm = 10.0;

// The station the station model predicts a place's tide from, and how far it lies.
struct StationChoice {
  const NoaaStation* station = nullptr;  // none: the place has no tide in the station model
  double distanceKm = 0.0;
  const char* reason = nullptr;  // the place record's reason, where it has one
};

// For a coastal entry of the database (`databaseText` its stored text) the table's choice; for
// any other position (`databaseText` empty) the nearest station within kNearStationKm. Latitude
// north and longitude east in degrees.
StationChoice stationForPlace(std::string_view databaseText, double latitude, double longitude);
// The nearest station to a position, whatever the distance.
StationChoice nearestStation(double latitude, double longitude);

}  // namespace tides
