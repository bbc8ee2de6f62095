// The places the commands work on: the entries of the place database, found by their indices or
// their name, and positions given as decimal degrees, which become an inland place of their own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "selection/selection_state.h"

namespace cli {

struct Place {
  bool fromDatabase = true;
  bool own = false;  // one of the user's own places (not from the database; indices set)
  int region = -1, area = -1, index = -1;  // the selection state's indices; -1 for a position
  std::string text;                        // code page 437: the stored entry text or the label
  std::string areaName;
  bool heading = false;
  bool coastal = false;
  units::DegreesMinutes latitude, longitude;  // north, west
  int timeZone = 0;                           // whole hours west of Greenwich
  // Coastal places only.
  units::HoursMinutes tideTimeDifference;
  int tideHeightPercent = 0;
  int tideStation = 0;  // 1 to 3

  // The form shown outside the menus.
  std::string name() const;
};

// Every entry of the database in database order: the inland regions area by area, then the
// coastal areas, headings included.
const std::vector<Place>& databasePlaces();

// The user's own places of the profile read into the program (places::specialPlaces), as
// REGION/AREA/PLACE of region 0's 'Special' area, in their order.
std::vector<Place> ownPlaces();

// What `places --search TEXT` lists: the entries whose names sound like TEXT, as the interactive
// name search finds them, in its order (the inland places, then the coastal entries, headings
// included). With `narrow`, exactly the list that search offers: at most 23, `cut` telling that
// the last 23 were kept of a longer list.
// Without `narrow`, when no name found sounds like TEXT contains it, the entries whose names
// contain TEXT (ignoring case) follow, and `containing` counts them.
struct SearchResult {
  std::vector<const Place*> places;
  bool cut = false;
  std::size_t containing = 0;
};
SearchResult searchPlaces(std::string_view query, bool narrow);

// Whether `places --area NAME` lists an entry: NAME is its area's name, ignoring case.
bool areaMatches(std::string_view name, const Place& place);
// The names of the areas (in database order, each once) that contain TEXT, ignoring case.
std::vector<std::string> areasContaining(std::string_view text);

// PLACE: "REGION/AREA/PLACE" as the selection state holds them (the 'Special' area's indices
// name the own places), or a name matched against the shown names of the entries in database
// order and then of the own places, ignoring case (the first match wins; headings never match).
// The name may be given as `places` prints the entry text: its leading dots and blanks do not
// count. When the name fits several entries, `note` (if given) says which one was taken and how
// to name the others; when coastal entries bear the name with a qualifier ("Chatham (inside)"),
// it names them with their --place forms; it stays empty otherwise.
bool findPlace(std::string_view placeText, Place* out, std::string* error,
               std::string* note = nullptr);

// "LAT,LON[,TZ]": decimal degrees, north and east positive, and whole hours west of Greenwich
// (5 when left out). The position is rounded to the minute and must lie within the state's
// bounds, the zone within 5 to 10, as for the user's own places. Its label is the rounded
// position in degrees with two decimals ("42.35,-71.07").
bool parsePosition(std::string_view text, Place* out, std::string* error);

// The selection record of the place and the date: a database entry through applySelection, as
// the location menus choose it; a position as one of the user's own places (area "'Special'
// Places", no tide), whose name points at the place's text (so the record is valid while the
// place lives).
selection::SelectionState selectionFor(const Place& place, const calendar::Date& date);

// Comparisons of names as the searches make them: ASCII letters ignoring case.
bool equalIgnoringCase(std::string_view a, std::string_view b);
bool containsIgnoringCase(std::string_view text, std::string_view part);
// The text without its leading and trailing spaces.
std::string_view trimmed(std::string_view text);

}  // namespace cli
