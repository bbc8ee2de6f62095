// The place database of the state: inland places in regions and areas, coastal places in coastal
// areas tied to a tide reference station, and the memory side of the user's own places. It is
// constant data built into the program; the selection state names a place by three indices
// (region, area, entry), which applySelection turns into the place's data.
//
// Region indices 0..regionCount-1 are inland regions, regionCount is the coastal list. Within each,
// the area index one past the last area is the list of the user's own places.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "selection/selection_state.h"
#include "tides/tide_station.h"
#include "units/packed_units.h"

namespace places {

// Latitude north and longitude west.
struct PlaceRecord {
  const char* name;  // at most 19 characters
  units::DegreesMinutes latitude;
  units::DegreesMinutes longitude;
};

struct AreaRecord {
  const char* name;  // county and the letter range of its places, e.g. "Barnstable A-C"
  const PlaceRecord* places;
  std::int16_t placeCount;
  std::int16_t timeZone;  // whole hours west of Greenwich
};

struct RegionRecord {
  const char* name;  // the menu text, e.g. "Barnstable - Berkshire"
  const AreaRecord* areas;
  std::int16_t areaCount;
};

// A text beginning with "#" is a heading (not choosable, numbers 0); one beginning with a dot and
// three blanks is listed under the heading above it.
struct CoastalPlaceRecord {
  const char* name;  // at most 25 characters, prefix included
  units::DegreesMinutes latitude;
  units::DegreesMinutes longitude;
  units::HoursMinutes tideTimeDifference;  // from the reference station
  std::int16_t tideHeightPercent;          // of the reference station's heights
};

struct CoastalAreaRecord {
  const char* name;
  const tides::TideReferenceRecord* tideReference;
  const CoastalPlaceRecord* places;
  std::int16_t timeZone;
  std::int16_t placeCount;
};

inline constexpr int kSpecialNameSize = 21;  // 20 characters and the terminating NUL

// One of the user's own places. The selection points at `name`, so a rename shows through.
struct SpecialPlaceRecord {
  std::array<char, kSpecialNameSize> name{};
  units::DegreesMinutes latitude;   // within the state's bounds
  units::DegreesMinutes longitude;  // within the state's bounds
  std::int16_t timeZone = 0;        // 5..10
};

inline constexpr const char* stateName = "Massachusetts";
inline constexpr std::int16_t regionCount = 6;
inline constexpr std::int16_t coastalAreaCount = 11;
inline constexpr std::int16_t latitudeMin = 4100;
inline constexpr std::int16_t latitudeMax = 4300;
inline constexpr std::int16_t longitudeMin = 6900;
inline constexpr std::int16_t longitudeMax = 7400;

// The longest list a menu holds between the frame lines of a 25-line screen.
inline constexpr int kMaxListLength = 23;
inline constexpr int kMaxSpecialPlaces = 21;
// The area name of the user's own places.
inline constexpr const char* specialAreaName = "'Special' Places";

extern const std::array<RegionRecord, regionCount> regions;
extern const std::array<CoastalAreaRecord, coastalAreaCount> coastalAreas;

// The user's own places, kMaxSpecialPlaces slots of which the first specialPlaceCount() are in
// use; empty until the profile is read. The slots stay where they are for the whole run: the
// selection points at a slot's name, so a rename shows through.
std::span<const SpecialPlaceRecord> specialPlaces();  // the slots in use
int specialPlaceCount();
// Slots up to `count` (limited to 0..kMaxSpecialPlaces) become the ones in use.
void setSpecialPlaceCount(int count);
// Slot `index` (0..kMaxSpecialPlaces - 1), in use or not, to be written in place; nullptr
// outside the slots.
SpecialPlaceRecord* specialPlaceSlot(int index);
// Removes place `index`: each later place moves one slot down.
void removeSpecialPlace(int index);
// Every slot emptied, none in use.
void clearSpecialPlaces();

// Copies the place that the record's regionIndex, areaIndex and placeIndex name into it: area and
// place name (pointers to the stored texts), coordinates, time zone and, for a coastal place, its
// tide reference, time difference and height percentage. Inland and own places leave the tide
// fields as they were. Returns 0, or -1 (and changes nothing) when the indices name no place: out
// of range, a heading, or an unused slot of the own places.
int applySelection(selection::SelectionState& state);

// True when the record names a coastal area (not the own places of the coastal list).
bool isCoastalSelection(const selection::SelectionState& state);
// True when region and area name the list of the user's own places.
bool isSpecialSelection(int regionIndex, int areaIndex);

struct PlaceList {
  std::array<const char*, kMaxListLength> texts{};  // the stored texts
  std::int16_t count = 0;
};
// The entry texts of the list that region and area name; no entries when they name none.
PlaceList placeListFor(int regionIndex, int areaIndex);

// True for a coastal heading ("#..."), which the menus show but do not let be chosen.
bool isHeading(const char* text);
// The form of an entry's text outside the menus: a leading dot counts as a blank and the blanks
// at both ends go (".   Gurnet Point" -> "Gurnet Point"); other texts are returned unchanged.
std::string displayName(const char* text);

// True when a position lies outside the state's bounds; the bounds themselves are inside.
bool isOutOfState(int latitude, int longitude);

}  // namespace places
