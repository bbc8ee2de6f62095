/*
 * Finds the NOAA station for a position. A database text leads through a fixed table to a station
 * id and its station; an empty text leads to a distance scan with a cutoff.
 */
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

StationChoice nearestStation(double latitude, double longitude) {
  StationChoice best;
  for (const NoaaStation& s : noaaStations()) {
    const double km = distanceKm(latitude, longitude, s.latitude, s.longitude);
    // The null test admits the first station, as no distance is below the initial 0; on a tie the
    // earlier one stays.
    if (!best.station || km < best.distanceKm) best = {&s, km, nullptr};
  }
  return best;
}

StationChoice stationForPlace(std::string_view databaseText, double latitude, double longitude) {
  if (!databaseText.empty()) {
    const PlaceStationChoice* choice = placeStationChoice(databaseText);
    // An unlisted text gives no station, with no fallback to the nearest.
    if (!choice) return {};
    const NoaaStation* station = findNoaaStation(choice->stationId);
    if (!station) return {};
    return {station, distanceKm(latitude, longitude, station->latitude, station->longitude),
            choice->reason};
  }
  const StationChoice nearest = nearestStation(latitude, longitude);
  // Exactly 10 km still counts; an empty station list passes at distance 0, its station still
  // null.
  return nearest.distanceKm <= kNearStationKm ? nearest : StationChoice{};
}

}  // namespace tides
