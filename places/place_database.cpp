/*
 * Turns two flat tables of places into nested lists at compile time and answers lookups by region,
 * area and entry index. The layout tables hold just names and counts; running offsets convert the
 * counts into pointers, so areas view the flat arrays, and regions the areas, without copying a
 * place. The user's own places are the mutable part: a fixed array and a count, shared by the slot
 * functions, the selection lookup and the menu list. Both lookups check the indices before they
 * read a table.
 */
#include "places/place_database.h"

#include <algorithm>
#include <iterator>

#include "selection/selection_state.h"

namespace places {
namespace {

constexpr std::int16_t kTimeZone = 5;  // every area of the state

// The order of the entries carries meaning: an area owns a run of neighbours here, so an entry
// added or removed needs the placeCount of its area changed as well.
constexpr PlaceRecord kInlandPlaces[] = {
#include "places/inland_places.inc"
};

constexpr CoastalPlaceRecord kCoastalPlaces[] = {
#include "places/coastal_places.inc"
};

// The areas of all regions in order, each taking the next placeCount entries of kInlandPlaces.
struct AreaLayout {
  const char* name;
  std::int16_t placeCount;
};
// Names are not unique ("Middlesex W-W" stands twice in a row), so an area is identified by its
// position and not by its text. No placeCount may exceed kMaxListLength (23), because placeListFor
// fills an array of that size without a check; several areas are exactly that long.
constexpr AreaLayout kAreaLayout[] = {
    // Barnstable - Berkshire
    {"Barnstable A-C", 19},
    {"Barnstable C-E", 21},
    {"Barnstable F-M", 22},
    {"Barnstable M-O", 22},
    {"Barnstable P-S", 22},
    {"Barnstable S-T", 22},
    {"Barnstable W-Y", 19},
    {"Berkshire A-B", 19},
    {"Berkshire C-C", 23},
    {"Berkshire C-G", 22},
    {"Berkshire H-M", 23},
    {"Berkshire N-R", 19},
    {"Berkshire S-T", 19},
    {"Berkshire V-Y", 16},
    // Bristol - Essex
    {"Bristol A-B", 19},
    {"Bristol B-C", 21},
    {"Bristol D-F", 19},
    {"Bristol G-K", 20},
    {"Bristol L-N", 18},
    {"Bristol N-P", 19},
    {"Bristol P-S", 19},
    {"Bristol S-S", 17},
    {"Bristol T-W", 18},
    {"Dukes C-M", 15},
    {"Dukes N-W", 17},
    {"Essex A-B", 17},
    {"Essex C-F", 17},
    {"Essex G-K", 18},
    {"Essex L-M", 21},
    {"Essex M-O", 17},
    {"Essex P-R", 19},
    {"Essex S-S", 17},
    {"Essex T-W", 15},
    // Franklin - Hampshire
    {"Franklin A-C", 19},
    {"Franklin D-G", 21},
    {"Franklin H-M", 19},
    {"Franklin M-R", 21},
    {"Franklin S-T", 18},
    {"Franklin W-Z", 13},
    {"Hampden A-C", 22},
    {"Hampden D-J", 20},
    {"Hampden L-O", 20},
    {"Hampden P-S", 19},
    {"Hampden T-W", 19},
    {"Hampshire A-E", 20},
    {"Hampshire F-L", 19},
    {"Hampshire M-P", 18},
    {"Hampshire R-S", 10},
    {"Hampshire T-W", 16},
    // Middlesex - Norfolk
    {"Middlesex A-B", 22},
    {"Middlesex C-C", 22},
    {"Middlesex D-F", 21},
    {"Middlesex G-K", 19},
    {"Middlesex L-M", 23},
    {"Middlesex N-N", 20},
    {"Middlesex O-R", 19},
    {"Middlesex S-S", 23},
    {"Middlesex T-W", 17},
    {"Middlesex W-W", 14},
    {"Middlesex W-W", 14},
    {"Nantucket C-P", 14},
    {"Nantucket Q-W", 14},
    {"Norfolk A-C", 19},
    {"Norfolk C-E", 20},
    {"Norfolk F-M", 23},
    {"Norfolk N-Q", 18},
    {"Norfolk R-S", 19},
    {"Norfolk U-W", 21},
    // Plymouth - Suffolk
    {"Plymouth A-B", 19},
    {"Plymouth B-C", 20},
    {"Plymouth C-C", 19},
    {"Plymouth C-E", 17},
    {"Plymouth F-G", 20},
    {"Plymouth H-H", 21},
    {"Plymouth I-M", 19},
    {"Plymouth M-N", 20},
    {"Plymouth N-N", 19},
    {"Plymouth O-P", 19},
    {"Plymouth P-S", 20},
    {"Plymouth S-S", 23},
    {"Plymouth T-V", 12},
    {"Plymouth W-W", 19},
    {"Suffolk", 17},
    // Worcester
    {"Worcester A-B", 17},
    {"Worcester B-C", 20},
    {"Worcester C-D", 22},
    {"Worcester E-F", 19},
    {"Worcester F-G", 19},
    {"Worcester H-L", 22},
    {"Worcester L-M", 20},
    {"Worcester M-N", 20},
    {"Worcester N-P", 19},
    {"Worcester P-R", 22},
    {"Worcester S-S", 22},
    {"Worcester S-T", 20},
    {"Worcester U-W", 11},
    {"Worcester W-W", 20},
    {"Worcester W-W", 16},
};

// Each region takes the next areaCount areas.
struct RegionLayout {
  const char* name;
  std::int16_t areaCount;
};
// A row's position is its regionIndex. Region 0 takes areas 0 to 13, so "Bristol - Essex" begins
// at area 14 of kAreaLayout.
constexpr std::array<RegionLayout, regionCount> kRegionLayout = {{
    {"Barnstable - Berkshire", 14},
    {"Bristol - Essex", 19},
    {"Franklin - Hampshire", 16},
    {"Middlesex - Norfolk", 19},
    {"Plymouth - Suffolk", 15},
    {"Worcester", 15},
}};

// Each coastal area takes the next placeCount entries of kCoastalPlaces.
struct CoastalAreaLayout {
  const char* name;
  int station;  // reference station 1..3
  std::int16_t placeCount;
};
// A row's position is its areaIndex, counted from 0, while the generator numbers the coastal areas
// from 1: its area 3 is "Boston Harbor", index 2 here.
constexpr std::array<CoastalAreaLayout, coastalAreaCount> kCoastalLayout = {{
    {"Outer Coast", 1, 5},
    {"Outer Coast, south", 2, 8},
    {"Boston Harbor", 2, 15},
    {"Hingham", 2, 9},
    {"Cohasset Harbor", 2, 21},
    {"Nantucket Sound", 2, 10},
    {"Nantucket Island", 2, 9},
    {"Martha's Vineyard, N.", 3, 10},
    {"Martha's Vineyard, S.", 2, 6},
    {"Vineyard Sound", 3, 12},
    {"Buzzards Bay", 3, 20},
}};

constexpr int kAreaCount = static_cast<int>(std::size(kAreaLayout));

// The lambda runs during compilation. `first` is the sum of the counts before area a: "Barnstable
// A-C" starts at entry 0, "Barnstable C-E" at 19 and "Barnstable F-M" at 40.
constexpr std::array<AreaRecord, kAreaCount> kAreas = [] {
  std::array<AreaRecord, kAreaCount> areas{};
  int first = 0;
  for (int a = 0; a < kAreaCount; ++a) {
    areas[a] = {kAreaLayout[a].name, kInlandPlaces + first, kAreaLayout[a].placeCount, kTimeZone};
    first += kAreaLayout[a].placeCount;
  }
  return areas;
}();

constexpr int sumOfPlaceCounts() {
  int sum = 0;
  for (const AreaLayout& a : kAreaLayout) sum += a.placeCount;
  return sum;
}
constexpr int sumOfAreaCounts() {
  int sum = 0;
  for (const RegionLayout& r : kRegionLayout) sum += r.areaCount;
  return sum;
}
constexpr int sumOfCoastalCounts() {
  int sum = 0;
  for (const CoastalAreaLayout& a : kCoastalLayout) sum += a.placeCount;
  return sum;
}
// The pointers built from running offsets stay inside the array only while these totals agree.
// Totals say nothing about the split between areas, so the counts must also follow the order of
// the table's entries.
static_assert(std::size(kInlandPlaces) == 1860 && sumOfPlaceCounts() == 1860,
              "the areas must take every inland place exactly once");
static_assert(kAreaCount == 98 && sumOfAreaCounts() == kAreaCount,
              "the regions must take every area exactly once");
static_assert(std::size(kCoastalPlaces) == 125 && sumOfCoastalCounts() == 125,
              "the coastal areas must take every coastal entry exactly once");

bool isCoastalRegion(int regionIndex) { return regionIndex == regionCount; }
bool isInlandRegion(int regionIndex) { return regionIndex >= 0 && regionIndex < regionCount; }

}  // namespace

// The extern declaration in the header gives this constant external linkage; without it constexpr
// would keep the name local to this translation unit.
constexpr std::array<RegionRecord, regionCount> regions = [] {
  std::array<RegionRecord, regionCount> table{};
  int first = 0;
  for (int r = 0; r < regionCount; ++r) {
    table[r] = {kRegionLayout[r].name, kAreas.data() + first, kRegionLayout[r].areaCount};
    first += kRegionLayout[r].areaCount;
  }
  return table;
}();

constexpr std::array<CoastalAreaRecord, coastalAreaCount> coastalAreas = [] {
  std::array<CoastalAreaRecord, coastalAreaCount> table{};
  int first = 0;
  for (int a = 0; a < coastalAreaCount; ++a) {
    const CoastalAreaLayout& layout = kCoastalLayout[a];
    // Stations are numbered from 1 and the array from 0, so "Boston Harbor" with station 2 points
    // at element 1.
    table[a] = {layout.name, tides::referenceStations.data() + (layout.station - 1),
                kCoastalPlaces + first, kTimeZone, layout.placeCount};
    first += layout.placeCount;
  }
  return table;
}();

namespace {

// The user's own places: slots 0 to count - 1 are in use. The slots never move, so that the
// selection's name pointer keeps naming its slot.
struct OwnPlaces {
  std::array<SpecialPlaceRecord, kMaxSpecialPlaces> slots{};
  int count = 0;
};
OwnPlaces ownPlaces;

}  // namespace

// The span views the live slots with the count of this moment; after a place is added or removed,
// callers need a new one.
std::span<const SpecialPlaceRecord> specialPlaces() {
  return std::span<const SpecialPlaceRecord>(ownPlaces.slots)
      .first(static_cast<std::size_t>(ownPlaces.count));
}

int specialPlaceCount() { return ownPlaces.count; }

// Changes the count alone: -3 becomes 0 and 40 becomes 21. Slots that come into use show whatever
// they already hold, so their records have to be written through specialPlaceSlot.
void setSpecialPlaceCount(int count) { ownPlaces.count = std::clamp(count, 0, kMaxSpecialPlaces); }

SpecialPlaceRecord* specialPlaceSlot(int index) {
  // The bound is the capacity and not the count, which lets a new record be written before the
  // count is raised to include it.
  if (index < 0 || index >= kMaxSpecialPlaces) return nullptr;
  return &ownPlaces.slots[static_cast<std::size_t>(index)];
}

void removeSpecialPlace(int index) {
  if (index < 0 || index >= ownPlaces.count) return;
  // With four places, removing index 1 copies slot 2 to 1 and slot 3 to 2. The old slot 3 keeps
  // its contents but falls outside the count. A selection's placeIndex and name pointer are not
  // adjusted here, so one that stood on slot 2 now reads the former slot 3.
  for (int i = index; i + 1 < ownPlaces.count; ++i)
    ownPlaces.slots[static_cast<std::size_t>(i)] = ownPlaces.slots[static_cast<std::size_t>(i + 1)];
  --ownPlaces.count;
}

// Assigns into the existing object, so the slot addresses stay valid and a name pointer held by a
// selection then reads an empty text.
void clearSpecialPlaces() { ownPlaces = OwnPlaces{}; }

int applySelection(selection::SelectionState& s) {
  const int region = s.regionIndex;
  const int area = s.areaIndex;
  const int place = s.placeIndex;
  // Each branch below checks just the upper bound of the place index, so negative values must be
  // stopped here. Every return of -1 comes before the first write to s, which keeps a rejected
  // selection intact.
  if (place < 0) return -1;
  if (isCoastalRegion(region) && area >= 0 && area < coastalAreaCount) {
    const CoastalAreaRecord& a = coastalAreas[area];
    // The range test has to come first, since the heading test reads the entry.
    if (place >= a.placeCount || isHeading(a.places[place].name)) return -1;
    const CoastalPlaceRecord& p = a.places[place];
    s.areaName = a.name;
    s.timeZone = a.timeZone;
    s.placeName = p.name;
    s.tideTimeDifference = p.tideTimeDifference;
    s.tideHeightPercent = p.tideHeightPercent;
    s.latitude = p.latitude;
    s.longitude = p.longitude;
    s.tideReference = a.tideReference;
    return 0;
  }
  if (isSpecialSelection(region, area)) {
    if (place >= ownPlaces.count) return -1;
    const SpecialPlaceRecord& p = ownPlaces.slots[static_cast<std::size_t>(place)];
    s.areaName = specialAreaName;
    s.timeZone = p.timeZone;
    // Points into the slot instead of copying the text, so the pointer depends on the slots
    // keeping their addresses.
    s.placeName = p.name.data();
    s.latitude = p.latitude;
    s.longitude = p.longitude;
    return 0;
  }
  // The region test must precede the access to `regions`. It also rejects what the branches above
  // let through, such as coastal region 6 with area 12.
  if (!isInlandRegion(region) || area < 0 || area >= regions[region].areaCount) return -1;
  const AreaRecord& a = regions[region].areas[area];
  if (place >= a.placeCount) return -1;
  const PlaceRecord& p = a.places[place];
  s.areaName = a.name;
  s.timeZone = a.timeZone;
  s.placeName = p.name;
  s.latitude = p.latitude;
  s.longitude = p.longitude;
  return 0;
}

bool isCoastalSelection(const selection::SelectionState& s) {
  // Excludes just the own-places index; the area is otherwise taken to be in range.
  return isCoastalRegion(s.regionIndex) && s.areaIndex != coastalAreaCount;
}

bool isSpecialSelection(int regionIndex, int areaIndex) {
  if (isCoastalRegion(regionIndex)) return areaIndex == coastalAreaCount;
  // The inland test guards the table access. In region 0, which has 14 areas, index 14 is the
  // own-places list.
  return isInlandRegion(regionIndex) && areaIndex == regions[regionIndex].areaCount;
}

// Headings are kept in the list, so a position in it equals the placeIndex that applySelection
// expects. The texts are pointers to stored names; those of own places change when a slot is
// rewritten.
PlaceList placeListFor(int regionIndex, int areaIndex) {
  PlaceList list;
  if (isSpecialSelection(regionIndex, areaIndex)) {
    for (int i = 0; i < ownPlaces.count; ++i)
      list.texts[static_cast<std::size_t>(i)] =
          ownPlaces.slots[static_cast<std::size_t>(i)].name.data();
    list.count = static_cast<std::int16_t>(ownPlaces.count);
  } else if (isCoastalRegion(regionIndex) && areaIndex >= 0 && areaIndex < coastalAreaCount) {
    const CoastalAreaRecord& a = coastalAreas[areaIndex];
    for (int i = 0; i < a.placeCount; ++i) list.texts[i] = a.places[i].name;
    list.count = a.placeCount;
  } else if (isInlandRegion(regionIndex) && areaIndex >= 0 &&
             areaIndex < regions[regionIndex].areaCount) {
    const AreaRecord& a = regions[regionIndex].areas[areaIndex];
    for (int i = 0; i < a.placeCount; ++i) list.texts[i] = a.places[i].name;
    list.count = a.placeCount;
  }
  return list;
}

bool isHeading(const char* text) { return text != nullptr && text[0] == '#'; }

std::string displayName(const char* text) {
  if (text == nullptr) return {};
  std::string shown(text);
  if (shown.empty() || shown.front() != '.') return shown;
  // Once the dot is a blank, one trim removes the whole prefix. For ".   Gurnet Point", first is 4
  // and last is 15, which leaves 12 characters.
  shown.front() = ' ';
  const std::size_t first = shown.find_first_not_of(' ');
  // A text of just a dot and blanks has nothing to show; without this return, substr would throw
  // for a start beyond the end.
  if (first == std::string::npos) return {};
  const std::size_t last = shown.find_last_not_of(' ');
  return shown.substr(first, last - first + 1);
}

// Coordinates are degrees x 100 + minutes, and with minutes below 60 plain integer comparison
// keeps their order. Latitude 4300 (43 degrees 0 minutes) is inside and 4301 outside; longitude
// counts westward, so 6859 lies beyond the eastern bound of 6900.
bool isOutOfState(int latitude, int longitude) {
  return latitude > latitudeMax || latitude < latitudeMin || longitude > longitudeMax ||
         longitude < longitudeMin;
}

}  // namespace places
