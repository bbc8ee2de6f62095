#include "dialogs/location_menus.h"

#include <span>
#include <string>
#include <vector>

#include "places/place_database.h"
#include "textui/cascade_menu.h"
#include "textui/menu.h"

namespace dialogs {

namespace {

constexpr textui::CascadePlacement kRegionMenu = {4, " Select a Region ", textui::kFirstMenuLevel};
constexpr textui::CascadePlacement kAreaMenu = {12, " Select an Area ", textui::kMiddleMenuLevel};
constexpr textui::CascadePlacement kPlaceMenu = {20, "ENT keeps ESC exits", textui::kLastMenuLevel};

constexpr const char* kCoastalEntry = "Coastal Area";
// The own places' entry; its first character becomes "#" (not choosable) while there are none.
constexpr const char* kSpecialEntry = " 'Special' Places";

std::vector<const char*> regionEntries() {
  std::vector<const char*> entries;
  for (const places::RegionRecord& region : places::regions) entries.push_back(region.name);
  if (places::coastalAreaCount > 0) entries.push_back(kCoastalEntry);
  return entries;
}

std::vector<const char*> areaEntries(int region, std::string& specialEntry) {
  std::vector<const char*> entries;
  if (region == places::regionCount) {
    for (const places::CoastalAreaRecord& area : places::coastalAreas) entries.push_back(area.name);
  } else {
    const places::RegionRecord& record = places::regions[region];
    for (int a = 0; a < record.areaCount; ++a) entries.push_back(record.areas[a].name);
  }
  specialEntry = kSpecialEntry;
  specialEntry[0] = places::specialPlaceCount() > 0 ? ' ' : '#';
  entries.push_back(specialEntry.c_str());
  return entries;
}

// The own places' entries are built apart (kept in `ownEntries`), so that they stay plain.
std::vector<const char*> placeEntries(int region, int area, std::vector<std::string>& ownEntries) {
  if (places::isSpecialSelection(region, area)) {
    ownEntries = specialPlaceEntries();
    return textui::itemPointers(ownEntries);
  }
  const places::PlaceList list = places::placeListFor(region, area);
  return {list.texts.begin(), list.texts.begin() + list.count};
}

// A kept highlight that the new list is too short for starts on the first entry.
int fitted(int highlight, int count) { return highlight < 0 || highlight >= count ? 0 : highlight; }

enum class Outcome { back, done };

// The place menu of one region and area; done after a choice or Esc.
Outcome runPlaceMenu(selection::SelectionState& chosen, int region, int area, int& placeHighlight) {
  std::vector<std::string> ownEntries;
  textui::CascadeMenu menu(kPlaceMenu, placeEntries(region, area, ownEntries));
  if (!menu.isOpen()) return Outcome::back;
  placeHighlight = fitted(placeHighlight, menu.count());
  for (;;) {
    const int result = menu.run(textui::sideArrowStart(placeHighlight), placeHighlight);
    if (result == textui::kMenuLeft) return Outcome::done;
    if (result == textui::kMenuLeftArrow) return Outcome::back;
    if (result == textui::kMenuRightArrow) continue;  // nothing further right
    chosen.regionIndex = static_cast<std::int16_t>(region);
    chosen.areaIndex = static_cast<std::int16_t>(area);
    chosen.placeIndex = static_cast<std::int16_t>(result);
    places::applySelection(chosen);
    return Outcome::done;
  }
}

// The area menu of one region, and the place menus opened from it.
Outcome runAreaMenu(selection::SelectionState& chosen, int region, int& areaHighlight,
                    int& placeHighlight, bool& firstAreaRun) {
  std::string specialEntry;
  textui::CascadeMenu menu(kAreaMenu, areaEntries(region, specialEntry));
  if (!menu.isOpen()) return Outcome::back;
  areaHighlight = fitted(areaHighlight, menu.count());
  for (;;) {
    // The first run reopens the stored area by itself.
    const int start = firstAreaRun ? textui::kSelfChoosing + areaHighlight
                                   : textui::sideArrowStart(areaHighlight);
    firstAreaRun = false;
    const int result = menu.run(start, areaHighlight);
    if (result == textui::kMenuLeft) return Outcome::done;
    if (result == textui::kMenuLeftArrow) return Outcome::back;
    if (runPlaceMenu(chosen, region, areaHighlight, placeHighlight) == Outcome::done)
      return Outcome::done;
  }
}

}  // namespace

void pickLocation(selection::SelectionState& selection) {
  textui::CascadeMenu menu(kRegionMenu, regionEntries());
  // The highlights of the three menus, kept for the whole call.
  int regionHighlight = fitted(selection.regionIndex, menu.count());
  int areaHighlight = selection.areaIndex;
  int placeHighlight = selection.placeIndex;
  bool firstRegionRun = true;
  bool firstAreaRun = true;
  while (menu.isOpen()) {
    // The first run reopens the stored region by itself.
    const int start = firstRegionRun ? textui::kSelfChoosing + regionHighlight
                                     : textui::sideArrowStart(regionHighlight);
    firstRegionRun = false;
    const int result = menu.run(start, regionHighlight);
    if (result == textui::kMenuLeft) break;
    if (result == textui::kMenuLeftArrow) continue;  // nothing further left
    if (runAreaMenu(selection, regionHighlight, areaHighlight, placeHighlight, firstAreaRun) ==
        Outcome::done)
      break;
  }
}

std::vector<std::string> specialPlaceEntries() {
  // The menus trim the blank in front, and only a "#" or "-" in the first place has a meaning.
  std::vector<std::string> entries;
  for (const places::SpecialPlaceRecord& place : places::specialPlaces())
    entries.push_back(" " + std::string(place.name.data()));
  return entries;
}

}  // namespace dialogs
