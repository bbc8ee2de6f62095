#include "dialogs/special_places_editor.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/location_menus.h"
#include "places/coordinates.h"
#include "places/place_database.h"
#include "platform/keyboard.h"
#include "textui/input.h"
#include "textui/menu.h"
#include "textui/number_entry.h"
#include "textui/screen.h"
#include "textui/text_field.h"
#include "textui/window.h"

namespace dialogs {

namespace {

// The entry window: rows 11 to 13, columns 10 to 70, one inner line.
constexpr int kWindowTop = 11, kWindowLeft = 10, kWindowBottom = 13, kWindowRight = 70;
constexpr int kWindowStyle = 2;
// Its inner columns 0..58; a character on the last one starts a new line, which scrolls the one
// line away, so a line written from column 1 holds at most 57 characters.
constexpr int kLongestLine = kWindowRight - kWindowLeft - 2 - 1;

constexpr const char* kNamePrompt = "Please give this place a name: ";
constexpr int kNameColumn = 32;
constexpr int kNameWidth = 20;
constexpr const char* kProposedName = "....................";

constexpr int kHighlight = 0x4E;  // the direction hint, as the text field

// The "Locations" list of the own places.
constexpr int kListRow = 1, kListColumn = 20, kListStyle = 2;
constexpr const char* kListTitle = "Locations";

constexpr const char* kFirstQuestion = "Type 'A' to add a fishin hole. Anything else leaves.";
constexpr const char* kQuestion = "Do you wish to 'A'dd, 'D'elete or 'Q'uit?";
constexpr const char* kLimitMessage = "Sorry, selections are limited to 21 maximum.";
constexpr const char* kNothingToRemove = "Sorry, there are no places to be removed!";
constexpr const char* kAddAnother = "Care to add another? Y/n:";
constexpr const char* kDeleteAnother = "Care to DELETE another? y/N:";
constexpr const char* kOutOfState = "\xB5Sorry, That's too far out of state.\xC6";

constexpr int kMaxMiles = 999;
constexpr int kNumberColumn = 54;  // the direct entry's fields

// The letter a message box answer stands for, upper-cased; 0 for anything else (an extended
// key never reads as a letter).
int answerLetter(int key) {
  if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
  return key >= 'A' && key <= 'Z' ? key : 0;
}

// An ordinary key read with the mouse buttons as Enter and Esc; extended keys are passed over.
int readOrdinaryKey() {
  for (;;) {
    int key = 0;
    textui::readKey(key, false);
    if (!textui::lastKeyExtended()) return key;
  }
}

// The "Locations" list while it stands on the screen.
class LocationsList {
 public:
  ~LocationsList() { close(); }
  void show() {
    close();
    const std::vector<std::string> entries = specialPlaceEntries();
    slot_ = textui::createMenu(kListRow, kListColumn, kListTitle, textui::itemPointers(entries),
                               kListStyle);
  }
  void close() {
    if (slot_ != -1) textui::closeMenu(slot_);
    slot_ = -1;
  }
  int slot() const { return slot_; }

 private:
  int slot_ = -1;
};

// The entry window of one new place; closed when the place is added or abandoned.
class EntryWindow {
 public:
  EntryWindow()
      : window_(textui::openWindow(kWindowTop, kWindowLeft, kWindowBottom, kWindowRight,
                                   kWindowStyle)) {}
  ~EntryWindow() { close(); }
  EntryWindow(const EntryWindow&) = delete;
  EntryWindow& operator=(const EntryWindow&) = delete;
  void close() {
    if (window_ != -1) textui::closeWindow(window_);
    window_ = -1;
  }
  int handle() const { return window_; }

 private:
  int window_;
};

struct NewPlace {
  std::string name;
  int latitude = 0, longitude = 0, timeZone = 0;
};

// "%s is ___ miles     of %s" with the current place's name cut so that the line fits its one
// line: a longer line would wrap and scroll out of sight.
std::string distanceLine(const std::string& name, const std::string& from) {
  const std::string text = name + " is ___ miles     of ";
  const std::size_t room =
      text.size() < kLongestLine ? static_cast<std::size_t>(kLongestLine) - text.size() : 0;
  return text + from.substr(0, room);
}

// One pass of the distance entry: the miles and the direction key. Returns the signed number of
// miles, or nothing when the user left with Esc.
std::optional<int> askDistance(int window, const std::string& name, const std::string& from,
                               const char* hint, char plus, char minus) {
  const int length = static_cast<int>(name.size());
  auto showHint = [&] {
    textui::windowSetCursor(window, 0, length + 15);
    textui::putCellRepeated('.', textui::monoAttribute(kHighlight), 3);
    textui::putText(hint, textui::monoAttribute(kHighlight));
  };
  textui::windowClear(window);
  textui::windowWriteAt(window, 0, 1, distanceLine(name, from));
  showHint();
  int miles = 0;
  if (!textui::enterNumberInRange(window, 0, length + 5, 3, miles, 0, kMaxMiles, 0, nullptr))
    return std::nullopt;
  showHint();
  for (;;) {
    const int key = readOrdinaryKey();
    if (key == platform::keyboard::kEscape) return std::nullopt;
    if (answerLetter(key) == plus) return miles;
    if (answerLetter(key) == minus) return -miles;
  }
}

bool askByDistance(int window, NewPlace& place, const selection::SelectionState& from) {
  const std::string fromName = places::displayName(from.placeName);
  const std::optional<int> north = askDistance(window, place.name, fromName, "N/S", 'N', 'S');
  if (!north) return false;
  place.latitude =
      places::movedLatitude(from.latitude.packed, *north < 0 ? -1 : 1, std::abs(*north));
  const std::optional<int> west = askDistance(window, place.name, fromName, "E/W", 'W', 'E');
  if (!west) return false;
  place.longitude = places::movedLongitude(from.longitude.packed, place.latitude,
                                           *west < 0 ? -1 : 1, std::abs(*west));
  place.timeZone = from.timeZone;
  return true;
}

bool askByDegrees(int window, NewPlace& place) {
  struct Field {
    const char* prompt;
    int width, minimum, maximum, proposed;
  };
  const Field fields[] = {
      {"Please input the Time Zone for this area :            ", 2, 5, 10, 5},
      {"Please input the whole number DEGREES of Latitude :   ", 2, places::latitudeMin / 100,
       places::latitudeMax / 100, (places::latitudeMin + places::latitudeMax) / 200},
      {"Please input the whole number MINUTES of Latitude :   ", 2, 0, 59, 30},
      {"Please input the whole number DEGREES of Longitude :   ", 3, places::longitudeMin / 100,
       places::longitudeMax / 100, (places::longitudeMin + places::longitudeMax) / 200},
      {"Please input the whole number MINUTES of Longitude :   ", 2, 0, 59, 30},
  };
  int values[std::size(fields)] = {};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    const Field& f = fields[i];
    // The longitude's degrees reach one column further than the last prompt covers.
    if (i + 1 == std::size(fields)) textui::windowClear(window);
    textui::windowWriteAt(window, 0, 1, f.prompt);
    if (!textui::enterNumberInRange(window, 0, kNumberColumn, f.width, values[i], f.minimum,
                                    f.maximum, f.proposed, nullptr))
      return false;
  }
  place.timeZone = values[0];
  place.latitude = values[1] * 100 + values[2];
  place.longitude = values[3] * 100 + values[4];
  return true;
}

// Asks for one new place. Returns it, or nothing when the user abandoned it.
std::optional<NewPlace> askNewPlace(const selection::SelectionState& from) {
  EntryWindow window;
  const int w = window.handle();
  if (w == -1) return std::nullopt;
  NewPlace place;
  textui::windowWriteAt(w, 0, 1, kNamePrompt);
  if (textui::editTextField(w, 0, kNameColumn, kNameWidth, kProposedName, place.name) ==
      textui::kTextFieldEscape)
    return std::nullopt;

  char question[120];
  std::snprintf(question, sizeof question, "Will input be in miles from %s [Y/n]?",
                places::displayName(from.placeName).c_str());
  const bool byDegrees = answerLetter(textui::showMessageBox(question)) == 'N';
  if (!(byDegrees ? askByDegrees(w, place) : askByDistance(w, place, from))) return std::nullopt;

  if (places::isOutOfState(place.latitude, place.longitude)) {
    textui::windowFooter(w, kOutOfState, textui::kTitleCentred);
    int key = 0;
    textui::readKey(key, false);
    return std::nullopt;
  }
  return place;
}

// The selection names an own place: `index` of its region's own places.
bool namesOwnPlace(const selection::SelectionState& s, int index) {
  return places::isSpecialSelection(s.regionIndex, s.areaIndex) && s.placeIndex == index;
}

void addSpecialPlaces(selection::SelectionState& selection, LocationsList& list) {
  while (places::specialPlaceCount() < places::kMaxSpecialPlaces) {
    const std::optional<NewPlace> place = askNewPlace(selection);
    if (!place) return;
    list.close();
    const int index = places::specialPlaceCount();
    places::SpecialPlaceRecord& slot = *places::specialPlaceSlot(index);
    slot.name = {};
    place->name.copy(slot.name.data(), slot.name.size() - 1);
    slot.latitude = {static_cast<std::int16_t>(place->latitude)};
    slot.longitude = {static_cast<std::int16_t>(place->longitude)};
    slot.timeZone = static_cast<std::int16_t>(place->timeZone);
    places::setSpecialPlaceCount(index + 1);
    // A selection still pointing at the reused slot shows its new name: it becomes that place.
    if (namesOwnPlace(selection, index)) places::applySelection(selection);
    list.show();
    if (places::specialPlaceCount() == places::kMaxSpecialPlaces) return;
    if (answerLetter(textui::showMessageBox(kAddAnother)) == 'N') return;
  }
}

// Keeps the selection on its own place when the place `removed` goes: a later place moves down a
// slot and the selection with it; the removed place itself gives way to the first place of the
// region's first area.
void followRemoval(selection::SelectionState& s, int removed) {
  if (!places::isSpecialSelection(s.regionIndex, s.areaIndex) || s.placeIndex < removed) return;
  if (s.placeIndex == removed) {
    s.areaIndex = 0;
    s.placeIndex = 0;
  } else {
    --s.placeIndex;
  }
  places::applySelection(s);
}

void deleteSpecialPlaces(selection::SelectionState& selection, LocationsList& list) {
  while (places::specialPlaceCount() > 0) {
    const int chosen = textui::runMenu(list.slot(), 0);
    if (chosen < 0) return;
    places::removeSpecialPlace(chosen);
    followRemoval(selection, chosen);
    list.close();
    if (places::specialPlaceCount() == 0) return;
    list.show();
    if (answerLetter(textui::showMessageBox(kDeleteAnother)) != 'Y') return;
  }
}

}  // namespace

void editSpecialPlaces(selection::SelectionState& selection) {
  textui::setMenuColors(0x70, 0x3F, 0x4E);
  textui::setWindowColors(0x70, 0x3F);
  LocationsList list;
  if (places::specialPlaceCount() > 0) {
    list.show();
  } else {
    if (answerLetter(textui::showMessageBox(kFirstQuestion)) != 'A') return;
    addSpecialPlaces(selection, list);
  }
  for (;;) {
    const int key = textui::showMessageBox(kQuestion);
    const int letter = key == platform::keyboard::kEnter || key == platform::keyboard::kEscape
                           ? 'Q'
                           : answerLetter(key);
    if (letter == 'Q') break;
    if (letter == 'A') {
      if (places::specialPlaceCount() >= places::kMaxSpecialPlaces)
        textui::showMessageBox(kLimitMessage);
      else
        addSpecialPlaces(selection, list);
    } else if (letter == 'D') {
      if (places::specialPlaceCount() > 0)
        deleteSpecialPlaces(selection, list);
      else
        textui::showMessageBox(kNothingToRemove);
    }
  }
}

}  // namespace dialogs
