/*
 * Looks tide stations up by id, hands out read-only views of the included tables and measures
 * distances between points. A station found by id leads on to its harmonic constants through the
 * index it carries. The lookup relies on the table's order, which is checked at compile time.
 */
#include "tides/noaa_stations.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace tides {
namespace {

#include "tides/noaa_stations.inc"

constexpr bool sortedById() {
  for (std::size_t i = 1; i < std::size(kNoaaStations); ++i) {
    // Strict order also rejects duplicate ids; the views compare characters, not pointers.
    if (!(std::string_view(kNoaaStations[i - 1].id) < std::string_view(kNoaaStations[i].id)))
      return false;
  }
  return true;
}
static_assert(sortedById(), "findNoaaStation searches the stations by id");

}  // namespace

std::span<const NoaaStation> noaaStations() { return kNoaaStations; }
std::span<const NoaaHarmonics> noaaHarmonics() { return kNoaaHarmonics; }
const std::array<double, kConstituentCount>& noaaConstituentSpeeds() {
  return kNoaaConstituentSpeeds;
}
const char* noaaSourceVersion() { return kNoaaSourceVersion; }

const NoaaStation* findNoaaStation(std::string_view id) {
  const auto it = std::lower_bound(
      std::begin(kNoaaStations), std::end(kNoaaStations), id,
      [](const NoaaStation& s, std::string_view key) { return std::string_view(s.id) < key; });
  // The search stops at the first id not below the key, perhaps another station's or the end,
  // hence both tests.
  return it != std::end(kNoaaStations) && it->id == id ? &*it : nullptr;
}

const NoaaHarmonics& stationHarmonics(const NoaaStation& station) {
  // The index must lie within the table.
  return kNoaaHarmonics[static_cast<std::size_t>(station.harmonics)];
}

double distanceKm(double latitude1, double longitude1, double latitude2, double longitude2) {
  constexpr double kRadian = std::numbers::pi / 180.0;
  constexpr double kEarthRadiusKm = 6371.0;
  const double dLat = (latitude2 - latitude1) * kRadian;
  const double dLon = (longitude2 - longitude1) * kRadian;
  // Haversine term; longitudes 179 and -179 need no wrapping, since sin² of -179° equals that of
  // 1°.
  const double a = std::pow(std::sin(dLat / 2), 2) + std::cos(latitude1 * kRadian) *
                                                         std::cos(latitude2 * kRadian) *
                                                         std::pow(std::sin(dLon / 2), 2);
  // Rounding could exceed 1, where asin yields NaN.
  return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

}  // namespace tides
