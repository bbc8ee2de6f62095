#include "places/location_menus.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "places/place_database.h"
#include "selection/selection_state.h"
#include "textui/menu.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace places {

namespace {

constexpr int kLeadingArrow = 27;
constexpr int kTrailingArrow = 26;
constexpr int kArrowSpacing = 7;  // the second and the ninth character of the footer
constexpr int kLiveArrow = 0xEE;  // blinking yellow on brown: leads to another menu
constexpr int kDeadArrow = 0x6F;  // white on brown: leads nowhere
constexpr const char* kFooter = "   More   ";

// The menus' top frame line is screen row 0, so an entry's screen row is its index + 1.
constexpr int kMenuTop = 0;

struct MenuPlacement {
  int column;
  const char* title;
  int level;
};
constexpr MenuPlacement kRegionMenu = {4, " Select a Region ", kFirstMenuLevel};
constexpr MenuPlacement kAreaMenu = {12, " Select an Area ", kMiddleMenuLevel};
constexpr MenuPlacement kPlaceMenu = {20, "ENT keeps ESC exits", kLastMenuLevel};

constexpr const char* kCoastalEntry = "Coastal Area";
// The own places' entry; its first character becomes "#" (not choosable) while there are none.
constexpr const char* kSpecialEntry = " 'Special' Places";

// One of the three menus while it is open; closing it restores what it covered.
class CascadeMenu {
 public:
  CascadeMenu(const MenuPlacement& placement, std::vector<const char*> entries)
      : placement_(placement), entries_(std::move(entries)) {
    slot_ = textui::createMenu(kMenuTop, placement.column, placement.title, entries_,
                               textui::kSingleFrame);
    if (slot_ == -1) return;
    const int window = textui::menuRecord(slot_).window;
    textui::windowFooter(window, kFooter, textui::kTitleCentred);
    drawPagingArrows((textui::windowLastColumn(window) - 5) / 2 + placement.column,
                     kMenuTop + count() + 1, placement.level);
  }
  ~CascadeMenu() {
    if (slot_ != -1) textui::closeMenu(slot_);
  }
  CascadeMenu(const CascadeMenu&) = delete;
  CascadeMenu& operator=(const CascadeMenu&) = delete;

  bool isOpen() const { return slot_ != -1; }
  int count() const { return static_cast<int>(entries_.size()); }

  // Runs the menu from `start` (a runMenu start value). `highlight` becomes the entry that was
  // highlighted when the menu ended: the menu leaves the cursor on that entry's row.
  int run(int start, int& highlight) {
    textui::confineMouseToMenu(kMenuTop + 1, placement_.column + 1, entries_);
    const int result = textui::runMenu(slot_, start);
    int row = 0;
    int column = 0;
    textui::getCursorPosition(row, column);
    highlight = row - kMenuTop - 1;
    if (highlight < 0 || highlight >= count()) highlight = 0;
    return result;
  }

 private:
  MenuPlacement placement_;
  std::vector<const char*> entries_;
  int slot_ = -1;
};

std::vector<const char*> regionEntries() {
  std::vector<const char*> entries;
  for (const RegionRecord& region : regions) entries.push_back(region.name);
  if (coastalAreaCount > 0) entries.push_back(kCoastalEntry);
  return entries;
}

std::vector<const char*> areaEntries(int region, std::string& specialEntry) {
  std::vector<const char*> entries;
  if (region == regionCount) {
    for (const CoastalAreaRecord& area : coastalAreas) entries.push_back(area.name);
  } else {
    const RegionRecord& record = regions[region];
    for (int a = 0; a < record.areaCount; ++a) entries.push_back(record.areas[a].name);
  }
  specialEntry = kSpecialEntry;
  specialEntry[0] = specialPlaceCount() > 0 ? ' ' : '#';
  entries.push_back(specialEntry.c_str());
  return entries;
}

// The own places' entries are built apart (kept in `ownEntries`), so that they stay plain.
std::vector<const char*> placeEntries(int region, int area, std::vector<std::string>& ownEntries) {
  if (isSpecialSelection(region, area)) {
    ownEntries = specialPlaceEntries();
    std::vector<const char*> entries;
    for (const std::string& entry : ownEntries) entries.push_back(entry.c_str());
    return entries;
  }
  const PlaceList list = placeListFor(region, area);
  return {list.texts.begin(), list.texts.begin() + list.count};
}

// A kept highlight that the new list is too short for starts on the first entry.
int fitted(int highlight, int count) { return highlight < 0 || highlight >= count ? 0 : highlight; }

enum class Outcome { back, done };

// The place menu of one region and area; done after a choice or Esc.
Outcome runPlaceMenu(int region, int area, int& placeHighlight) {
  std::vector<std::string> ownEntries;
  CascadeMenu menu(kPlaceMenu, placeEntries(region, area, ownEntries));
  if (!menu.isOpen()) return Outcome::back;
  placeHighlight = fitted(placeHighlight, menu.count());
  for (;;) {
    const int result = menu.run(textui::sideArrowStart(placeHighlight), placeHighlight);
    if (result == textui::kMenuLeft) return Outcome::done;
    if (result == textui::kMenuLeftArrow) return Outcome::back;
    if (result == textui::kMenuRightArrow) continue;  // nothing further right
    selection::SelectionState& chosen = selection::current();
    chosen.regionIndex = static_cast<std::int16_t>(region);
    chosen.areaIndex = static_cast<std::int16_t>(area);
    chosen.placeIndex = static_cast<std::int16_t>(result);
    applySelection();
    return Outcome::done;
  }
}

// The area menu of one region, and the place menus opened from it.
Outcome runAreaMenu(int region, int& areaHighlight, int& placeHighlight, bool& firstAreaRun) {
  std::string specialEntry;
  CascadeMenu menu(kAreaMenu, areaEntries(region, specialEntry));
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
    if (runPlaceMenu(region, areaHighlight, placeHighlight) == Outcome::done) return Outcome::done;
  }
}

}  // namespace

void drawPagingArrows(int column, int row, int level) {
  textui::setCursorPosition(row, column);
  textui::putCell(kLeadingArrow,
                  textui::monoAttribute(level == kFirstMenuLevel ? kDeadArrow : kLiveArrow));
  textui::setCursorPosition(row, column + kArrowSpacing);
  textui::putCell(kTrailingArrow,
                  textui::monoAttribute(level == kLastMenuLevel ? kDeadArrow : kLiveArrow));
}

void pickLocation() {
  CascadeMenu menu(kRegionMenu, regionEntries());
  // The highlights of the three menus, kept for the whole call.
  const selection::SelectionState& stored = selection::current();
  int regionHighlight = fitted(stored.regionIndex, menu.count());
  int areaHighlight = stored.areaIndex;
  int placeHighlight = stored.placeIndex;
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
    if (runAreaMenu(regionHighlight, areaHighlight, placeHighlight, firstAreaRun) == Outcome::done)
      break;
  }
}

std::vector<std::string> specialPlaceEntries() {
  // The menus trim the blank in front, and only a "#" or "-" in the first place has a meaning.
  std::vector<std::string> entries;
  for (const SpecialPlaceRecord& place : specialPlaces())
    entries.push_back(" " + std::string(place.name.data()));
  return entries;
}

}  // namespace places
