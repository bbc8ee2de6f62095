// The NOAA tide stations of the station model: NOAA CO-OPS harmonic stations (their own
// constants) and subordinate stations (a harmonic reference station plus NOAA's separate high- and
// low-water time and height offsets), heights in feet above each station's mean lower low water.
// The table is generated from NOAA's current published data (see noaa_stations.inc).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "tides/tide_station.h"

namespace tides {

// The datum of every height of the station model.
inline constexpr const char* kNoaaDatum = "MLLW";
inline constexpr const char* kNoaaRestriction = "Public domain";

enum class NoaaStationKind : std::uint8_t { harmonic, subordinate };

// One harmonic station's constants, constituents in the classic model's order (tide_station.h).
struct NoaaHarmonics {
  float meanLevel;                                 // feet: mean sea level above MLLW
  std::array<float, kConstituentCount> amplitude;  // feet
  std::array<float, kConstituentCount> phase;      // degrees: Greenwich epoch (UTC)
};

// NOAA's offsets of a subordinate station from its reference: highs take the high-water values,
// lows the low-water ones. Identity for a harmonic station.
struct SubordinateOffsets {
  std::int16_t highMinutes;  // added to the reference's high-water times
  std::int16_t lowMinutes;   // added to the reference's low-water times
  float highHeight;          // ratio, or feet added when `ratio` is false
  float lowHeight;
  bool ratio;
};

struct NoaaStation {
  const char* id;    // NOAA's station id, e.g. "8443970"
  const char* name;  // NOAA's station name
  double latitude;   // degrees north
  double longitude;  // degrees east (negative: west)
  NoaaStationKind kind;
  std::int16_t harmonics;   // index into noaaHarmonics(): the station's own or its reference's
  const char* referenceId;  // the reference station's id; the station's own for a harmonic one
  SubordinateOffsets offsets;
};

// Every station of the table, sorted by id.
std::span<const NoaaStation> noaaStations();
std::span<const NoaaHarmonics> noaaHarmonics();
// The constituents' speeds as the source gives them, degrees per hour, classic order.
const std::array<double, kConstituentCount>& noaaConstituentSpeeds();
// "@neaps/tide-database <version>": the source of the table.
const char* noaaSourceVersion();

// The station of a NOAA id, or nullptr.
const NoaaStation* findNoaaStation(std::string_view id);
// The harmonic constants a station predicts from (its reference's for a subordinate station).
const NoaaHarmonics& stationHarmonics(const NoaaStation& station);

// Great-circle distance in kilometres between two points given in degrees.
double distanceKm(double latitude1, double longitude1, double latitude2, double longitude2);

}  // namespace tides
