/*
 * Turns what the user typed into a Place, and a Place into a selection record. Text made of digits
 * and slashes is looked up by index, other text by name, first in the database records and then
 * among the own places; decimal degrees become a Place without indices. The lookups of one place
 * scan the raw records, while the sound search and the area listing work on the complete list,
 * which is built once and shared. Throughout, the region number regionCount, one past the inland
 * regions, stands for the coastal areas, so it must not be used to index the regions table.
 */
#include "cli/place_query.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>

#include "places/name_search.h"
#include "places/place_database.h"
#include "platform/cp437.h"
#include "platform/printable.h"
#include "tides/tide_station.h"

namespace cli {

namespace {

// std::tolower is undefined for negative values other than EOF, which a signed char above 127
// would become; hence the cast to unsigned char first.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

// The sizes are compared first, so one index serves both texts in the loop. Two empty texts are
// equal.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Tries each start at which the part still fits. An empty part fits at 0, so it is contained in
// any text, even an empty one; callers that do not want that must test for it.
bool containsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
    if (equalIgnoringCase(text.substr(at, part.size()), part)) return true;
  return false;
}

// The result is a view into the caller's buffer and must not outlive it. Tabs are kept; just the
// space character counts.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Blanks alone, or no text, have no first character; without this return, substr would get npos
  // as its start and throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

namespace {

// The text as one word of the shell, for a command the user can copy.
std::string shellQuoted(std::string_view text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote in the text closes the quoting, adds
  // an escaped quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Compares addresses, not contents, so the pointer must lead into referenceStations itself. The
// numbers start at 1, which leaves 0 for a pointer that matches no station, null included.
int stationNumber(const tides::TideReferenceRecord* reference) {
  for (std::size_t i = 0; i < tides::referenceStations.size(); ++i)
    if (&tides::referenceStations[i] == reference) return static_cast<int>(i) + 1;
  return 0;
}

// The indices are not checked here; callers take them from the tables' own counts or test them
// first. The coastal and tide fields keep their defaults.
Place inlandEntry(int r, int a, int p) {
  const places::AreaRecord& area = places::regions[static_cast<std::size_t>(r)].areas[a];
  Place place;
  place.region = r, place.area = a, place.index = p;
  place.text = area.places[p].name;
  place.areaName = area.name;
  place.latitude = area.places[p].latitude;
  place.longitude = area.places[p].longitude;
  place.timeZone = area.timeZone;
  return place;
}

Place coastalEntry(int a, int p) {
  const places::CoastalAreaRecord& area = places::coastalAreas[static_cast<std::size_t>(a)];
  const places::CoastalPlaceRecord& entry = area.places[p];
  Place place;
  place.region = places::regionCount, place.area = a, place.index = p;
  place.text = entry.name;
  place.areaName = area.name;
  // A heading gets its position and tide fields filled like any other entry; placeLine and
  // writePlaceJson test this flag and leave them out.
  place.heading = places::isHeading(entry.name);
  place.coastal = true;
  place.latitude = entry.latitude;
  place.longitude = entry.longitude;
  place.timeZone = area.timeZone;
  place.tideTimeDifference = entry.tideTimeDifference;
  place.tideHeightPercent = entry.tideHeightPercent;
  place.tideStation = stationNumber(area.tideReference);
  return place;
}

// The loops yield ascending (region, area, index) triples, the coastal ones last because their
// region is the highest number. The binary search in searchPlaces depends on this order.
std::vector<Place> listDatabase() {
  std::vector<Place> list;
  for (int r = 0; r < places::regionCount; ++r) {
    const places::RegionRecord& region = places::regions[static_cast<std::size_t>(r)];
    for (int a = 0; a < region.areaCount; ++a)
      for (int p = 0; p < region.areas[a].placeCount; ++p) list.push_back(inlandEntry(r, a, p));
  }
  for (int a = 0; a < places::coastalAreaCount; ++a)
    for (int p = 0; p < places::coastalAreas[static_cast<std::size_t>(a)].placeCount; ++p)
      list.push_back(coastalEntry(a, p));
  return list;
}

// The lookups below read the database's records themselves: a command looks up one place, and
// the list of every entry would cost it more than all its other start-up work.

// Calls visit(region, area, index, text, heading) for every entry in database order, headings
// (which only the coastal list has) included.
template <typename Visit>
void forEachEntry(Visit visit) {
  // The inland entries are visited first, so when an inland and a coastal entry have the same
  // name, findPlace takes the inland one.
  for (int r = 0; r < places::regionCount; ++r) {
    const places::RegionRecord& region = places::regions[static_cast<std::size_t>(r)];
    for (int a = 0; a < region.areaCount; ++a)
      for (int p = 0; p < region.areas[a].placeCount; ++p)
        visit(r, a, p, region.areas[a].places[p].name, false);
  }
  for (int a = 0; a < places::coastalAreaCount; ++a) {
    const places::CoastalAreaRecord& area = places::coastalAreas[static_cast<std::size_t>(a)];
    for (int p = 0; p < area.placeCount; ++p)
      visit(places::regionCount, a, p, area.places[p].name, places::isHeading(area.places[p].name));
  }
}

// The region number alone picks the table. The own places' area index lies past the end of region
// 0's areas and must not be passed here.
Place databaseEntry(int r, int a, int p) {
  return r == places::regionCount ? coastalEntry(a, p) : inlandEntry(r, a, p);
}

// An entry's name as Place::name() shows it and as UTF-8, as the name lookups compare it: the
// text itself where it is printable ASCII (as every entry of the database is), else converted
// into `storage`.
std::string_view shownName(const char* text, std::string* storage) {
  // The view returned points into the record or into `storage`, so it must be used before the next
  // call with the same `storage`.
  std::string_view shown = text;
  if (!shown.empty() && shown.front() == '.') {
    // A leading dot counts as a blank; the blanks at both ends go.
    const std::size_t first = shown.find_first_not_of(' ', 1);
    // The search started behind the dot: ".  Plum Cove " has its first letter at 3 and gives "Plum
    // Cove". A dot followed by nothing but blanks gives an empty name.
    shown = first == std::string_view::npos
                ? std::string_view()
                : shown.substr(first, shown.find_last_not_of(' ') - first + 1);
  }
  for (const char c : shown) {
    // Catches bytes above 127 whether char is signed or not: as negative numbers they fail the
    // first test, as large ones the second. One such byte has the whole text converted.
    if (c < 0x20 || c > 0x7E) {
      *storage = platform::cp437ToUtf8(shown);
      return *storage;
    }
  }
  return shown;
}

// "REGION/AREA/PLACE": three numbers, each of digits only.
bool parseIndices(std::string_view placeText, std::array<int, 3>* indices) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t end = i < 2 ? placeText.find('/', at) : placeText.size();
    // One to four digits keep each number at 9999 or below, well inside an int. A missing slash
    // and an empty part fail here too.
    if (end == std::string_view::npos || end == at || end - at > 4) return false;
    const auto result =
        std::from_chars(placeText.data() + at, placeText.data() + end, (*indices)[i]);
    // Stopping short of `end` means a stray character. The last part runs to the end of the text,
    // so 1/2/3/4 fails here at its third slash. A minus sign would be read as part of a number, so
    // the digits-only rule rests on findPlace asking onlyIndexCharacters first.
    if (result.ec != std::errc() || result.ptr != placeText.data() + end) return false;
    at = end + 1;
  }
  return true;
}

// An empty text answers false and so goes on to the name lookup. A bare number such as 42 answers
// true and gets the message about the REGION/AREA/PLACE form.
bool onlyIndexCharacters(std::string_view placeText) {
  for (const char c : placeText)
    if (c != '/' && !std::isdigit(static_cast<unsigned char>(c))) return false;
  return !placeText.empty();
}

// Checks the region, then the area, then the place, since each count can be read from the tables
// only once the index above it is known to be in range. *out is written on success only; each
// failure sets *error.
bool findByIndices(std::string_view placeText, Place* out, std::string* error) {
  std::array<int, 3> i{};
  if (!parseIndices(placeText, &i)) {
    *error = "'" + std::string(placeText) + "' is not of the form REGION/AREA/PLACE";
    return false;
  }
  const int region = i[0], area = i[1], index = i[2];
  const std::string where = std::to_string(region) + "/" + std::to_string(area);
  // regionCount itself passes, being the coastal areas' number.
  if (region > places::regionCount) {
    *error = "there is no region " + std::to_string(region) + " (regions are 0 to " +
             std::to_string(places::regionCount) + ")";
    return false;
  }
  const int areaCount = region == places::regionCount
                            ? places::coastalAreaCount
                            : places::regions[static_cast<std::size_t>(region)].areaCount;
  // Decided before the area is held against areaCount, because the own places' list has the index
  // just past the region's last area and no record in the tables.
  if (places::isSpecialSelection(region, area)) {
    const std::vector<Place> own = ownPlaces();
    if (index >= 0 && index < static_cast<int>(own.size())) {
      *out = own[static_cast<std::size_t>(index)];
      // Replaces the indices set by ownPlaces() with the ones given, so the place is shown under
      // the numbers the user typed.
      out->region = region, out->area = area;
      return true;
    }
    *error = where + " is the list of the user's own places, which " +
             (own.empty() ? std::string("the profile does not have")
                          : "has " + std::to_string(own.size()) + " (0 to " +
                                std::to_string(own.size() - 1) + ")") +
             "; list them with: biteline places --area \"'Special' Places\"";
    return false;
  }
  if (area > areaCount) {
    *error = "region " + std::to_string(region) + " has no area " + std::to_string(area) +
             " (areas are 0 to " + std::to_string(areaCount - 1) + ")";
    return false;
  }
  // Below its own places' list (area == areaCount), every area is one of the region's.
  const int placeCount =
      region == places::regionCount
          ? places::coastalAreas[static_cast<std::size_t>(area)].placeCount
          : places::regions[static_cast<std::size_t>(region)].areas[area].placeCount;
  if (index >= placeCount) {
    *error = "area " + where + " has no place " + std::to_string(index);
    return false;
  }
  const Place place = databaseEntry(region, area, index);
  // Headings take up an index in their area like the places do, so a number within range can still
  // hit one.
  if (place.heading) {
    *error = std::string(placeText) + " is the heading \"" +
             platform::cp437ToUtf8(place.text.substr(1)) + "\", not a place";
    return false;
  }
  *out = place;
  return true;
}

// Whole minutes of an angle in degrees, as degrees x 100 + minutes with the angle's sign; a
// minute that rounds to 60 carries into the degree.
int degreesMinutes(double degrees) {
  // The whole angle is rounded to minutes before it is split, which gives the carry: 41.9999 x 60
  // = 2519.994 rounds to 2520, and the field is 4200, not 4160. 42.35 gives 2541 minutes and the
  // field 4221.
  const long minutes = std::lround(std::fabs(degrees) * 60.0);
  const int field = static_cast<int>(minutes / 60 * 100 + minutes % 60);
  return degrees < 0 ? -field : field;
}

// The field must fit 16 bits, as any field of a position within 180 degrees does.
double fieldDegrees(int field) {
  return units::DegreesMinutes{static_cast<std::int16_t>(field)}.decimalDegrees();
}

bool parseDegrees(std::string_view text, double* value) {
  // std::from_chars takes a minus sign but no plus, so a single plus is dropped here. "+-71" keeps
  // its plus and is refused below.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
  // The number must fill the whole text, so a blank before or after it fails. std::from_chars also
  // reads "inf" and "nan", which the last test turns away.
  return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
         std::isfinite(*value);
}

std::string indicesText(const Place& place) {
  return std::to_string(place.region) + "/" + std::to_string(place.area) + "/" +
         std::to_string(place.index);
}

std::string described(const Place& place) {
  return platform::cp437ToUtf8(place.name() + ", " + place.areaName) + " (--place " +
         indicesText(place) + ")";
}

// Coastal entries named "NAME (...)", for an inland place of that name.
std::string coastalNamesakes(std::string_view name) {
  std::string listed, storage;
  for (int a = 0; a < places::coastalAreaCount; ++a) {
    const places::CoastalAreaRecord& area = places::coastalAreas[static_cast<std::size_t>(a)];
    for (int p = 0; p < area.placeCount; ++p) {
      if (places::isHeading(area.places[p].name)) continue;
      const std::string_view shown = shownName(area.places[p].name, &storage);
      // The size test comes first because compare() throws when its offset lies past the end. For
      // "Chatham", the entry "Chatham (inside)" passes, while "Chatham" itself is too short and
      // "Chatham Harbor" lacks the parenthesis.
      if (shown.size() <= name.size() + 2 ||
          !equalIgnoringCase(shown.substr(0, name.size()), name) ||
          shown.compare(name.size(), 2, " (") != 0)
        continue;
      listed += (listed.empty() ? "" : ", ") + ("'" + std::string(shown) + "'") + " (--place " +
                indicesText(coastalEntry(a, p)) + ")";
    }
  }
  return listed;
}

// Whether `name` is the name of an area that holds entries, ignoring case (as areaMatches).
bool namesArea(std::string_view name) {
  const std::string_view given = trimmed(name);
  const auto matches = [&](const char* areaName, int placeCount) {
    // An area without entries does not count, as findPlace would otherwise send the user to a
    // listing that turns out empty.
    return placeCount > 0 && equalIgnoringCase(platform::cp437ToUtf8(areaName), given);
  };
  for (const places::RegionRecord& region : places::regions)
    for (int a = 0; a < region.areaCount; ++a)
      if (matches(region.areas[a].name, region.areas[a].placeCount)) return true;
  for (const places::CoastalAreaRecord& area : places::coastalAreas)
    if (matches(area.name, area.placeCount)) return true;
  return false;
}

}  // namespace

std::vector<Place> ownPlaces() {
  std::vector<Place> list;
  int slot = 0;
  for (const places::SpecialPlaceRecord& record : places::specialPlaces()) {
    Place place;
    // Sends selectionFor down its branch for positions, which copies the fields instead of looking
    // the indices up in the database.
    place.fromDatabase = false;
    place.own = true;
    // The area index one past region 0's last area collides with no area of the database. The
    // place index is the position in the profile's list, which findByIndices uses to pick the
    // place again.
    place.region = 0, place.area = places::regions[0].areaCount, place.index = slot++;
    // Assigned through a char pointer, so the copy ends at the first null character and the record
    // must hold one.
    place.text = record.name.data();
    place.areaName = places::specialAreaName;
    place.latitude = record.latitude;
    place.longitude = record.longitude;
    place.timeZone = record.timeZone;
    list.push_back(std::move(place));
  }
  return list;
}

std::string Place::name() const { return places::displayName(text.c_str()); }

// Built at the first call and kept until the program ends. SearchResult holds pointers into this
// list, so its elements must stay where they are.
const std::vector<Place>& databasePlaces() {
  static const std::vector<Place> list = listDatabase();
  return list;
}

// The database's names are plain ASCII, so what the user types (UTF-8) is compared as it is.
SearchResult searchPlaces(std::string_view query, bool narrow) {
  std::vector<places::SearchMatch> matches = places::findSoundAlikes(query);
  SearchResult result;
  if (narrow) {
    places::NarrowedMatches narrowed =
        places::narrowMatches(std::move(matches), query, places::kMaxListLength);
    matches = std::move(narrowed.matches);
    result.cut = narrowed.cut;
  }
  // The list is in database order, which is the search's order too.
  const std::vector<Place>& all = databasePlaces();
  // Must order by the same three numbers as listDatabase does; an entry's `index` corresponds to a
  // match's `place`.
  const auto before = [](const Place& place, const places::SearchMatch& match) {
    return std::tie(place.region, place.area, place.index) <
           std::tie(match.region, match.area, match.place);
  };
  // lower_bound finds the first entry not before the match, which is the entry meant only if the
  // list holds it. A match past the last entry would dereference end(), so the search and the list
  // must cover the same records.
  for (const places::SearchMatch& match : matches)
    result.places.push_back(&*std::lower_bound(all.begin(), all.end(), match, before));
  // The sound search knows the first letter and a few consonants; a name the user took from a
  // map ("Canal") may be part of an entry's name the search does not find.
  const std::string_view text = trimmed(query);
  // A narrowed result has to stay the interactive list and gets no additions. An empty text would
  // be contained in each name and could add the whole database.
  if (narrow || text.empty()) return result;
  const auto contains = [&](const Place* place) {
    return containsIgnoringCase(platform::cp437ToUtf8(place->name()), text);
  };
  // Past this line no place found so far contains the text, so the entries appended below cannot
  // repeat one already in the result.
  if (std::any_of(result.places.begin(), result.places.end(), contains)) return result;
  for (const Place& place : all) {
    if (place.heading || !contains(&place)) continue;
    result.places.push_back(&place);
    // These entries are at the tail of the list, which is why runPlaces can speak of the last ones
    // listed.
    ++result.containing;
  }
  return result;
}

// Compares whole names, not parts. The stored name is converted first because the user's text is
// UTF-8.
bool areaMatches(std::string_view name, const Place& place) {
  return equalIgnoringCase(platform::cp437ToUtf8(place.areaName), trimmed(name));
}

// Walks the entries and not the area records, so an area without entries does not appear. Equal
// names are kept once, in the order first met; a blank text is contained in every name and yields
// them all.
std::vector<std::string> areasContaining(std::string_view text) {
  std::vector<std::string> names;
  for (const Place& place : databasePlaces()) {
    const std::string name = platform::cp437ToUtf8(place.areaName);
    if (containsIgnoringCase(name, trimmed(text)) &&
        std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  }
  return names;
}

bool findPlace(std::string_view placeText, Place* out, std::string* error, std::string* note) {
  placeText = trimmed(placeText);
  // Cleared before any return, so that a note from an earlier call cannot be taken for this one's.
  if (note) note->clear();
  // Final for such text: a failed index lookup is not tried again as a name.
  if (onlyIndexCharacters(placeText)) return findByIndices(placeText, out, error);
  // The entry text as `places` prints it: its leading dots count as blanks.
  const std::string given(placeText);
  // displayName takes a null-terminated string, which a view need not be, hence the copy above.
  const std::string name = places::displayName(given.c_str());
  // An empty name would equal any entry that shows as nothing, so it goes straight to the error.
  if (!name.empty()) {
    // The entries of the database (headings never match), then the own places.
    std::vector<Place> named;
    // One buffer serves the whole scan; each name is compared before the next call can overwrite
    // it.
    std::string storage;
    // A Place, with its string copies, is built for matches only; the other entries cost one
    // comparison.
    forEachEntry([&](int r, int a, int p, const char* text, bool heading) {
      if (!heading && equalIgnoringCase(shownName(text, &storage), name))
        named.push_back(databaseEntry(r, a, p));
    });
    // The loop keeps the returned list alive until it ends, and nobody else holds it, so matching
    // places can be moved out.
    for (Place& place : ownPlaces())
      if (equalIgnoringCase(platform::cp437ToUtf8(place.name()), name))
        named.push_back(std::move(place));
    if (!named.empty()) {
      *out = named.front();
      if (note && named.size() > 1) {
        *note = "'" + std::string(placeText) + "' names " + std::to_string(named.size()) +
                " places; this is " + described(named.front()) + "; the " +
                (named.size() > 2 ? "others: " : "other: ");
        for (std::size_t i = 1; i < named.size(); ++i)
          *note += (i > 1 ? ", " : "") + described(named[i]);
      }
      // Added to the note above when there is one. It matters when the name typed picks an inland
      // entry while the coast lists the same name with a qualifier, which the equality test passes
      // over.
      if (note && !out->coastal) {
        const std::string namesakes = coastalNamesakes(name);
        if (!namesakes.empty())
          *note += (note->empty() ? "" : "; ") + described(*out) +
                   " is inland, without tides; coastal entries of that name: " + namesakes;
      }
      return true;
    }
  }
  // An area's name is no place, but the user may take it for one.
  const bool isArea = namesArea(placeText);
  *error = "unknown place '" + platform::printable(placeText) + "'; " +
           (isArea ? "it is an area; list its places with: biteline places --area "
                   : "look for it with: biteline places --search ") +
           platform::printable(shellQuoted(placeText));
  return false;
}

// *out is written at the very end, so a failure leaves it as it was.
bool parsePosition(std::string_view text, Place* out, std::string* error) {
  const std::string given(text);
  std::vector<std::string_view> parts;
  // Empty parts are kept: "42.35,-71.07," has three, and its empty zone is refused below instead
  // of being replaced by the default. For the last part, npos serves as the length and means the
  // rest of the text.
  for (std::size_t at = 0;;) {
    const std::size_t comma = text.find(',', at);
    parts.push_back(text.substr(at, comma == std::string_view::npos ? comma : comma - at));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  const std::size_t count = parts.size();
  double latitude = 0, longitude = 0;
  // The count is tested first, so parts[1] is not read when there is no comma.
  if (count < 2 || count > 3 || !parseDegrees(parts[0], &latitude) ||
      !parseDegrees(parts[1], &longitude)) {
    *error = "the position '" + platform::printable(given) +
             "' is not of the form LAT,LON[,TZ] in decimal degrees (north and east positive)";
    return false;
  }
  // This limit also keeps the fields made below at 18000 or less, so they fit the 16-bit fields of
  // the place.
  if (std::fabs(latitude) > 90.0 || std::fabs(longitude) > 180.0) {
    *error = "the position '" + platform::printable(given) +
             "' is no position on the earth (latitude -90 to 90, longitude -180 to 180)";
    return false;
  }
  int zone = 5;
  if (count == 3) {
    const std::string_view z = parts[2];
    const auto result = std::from_chars(z.data(), z.data() + z.size(), zone);
    // The error code has to be tested besides the range: on text without a number, std::from_chars
    // leaves `zone` at 5, which the range alone would accept.
    if (z.empty() || result.ec != std::errc() || result.ptr != z.data() + z.size() || zone < 5 ||
        zone > 10) {
      *error = "the time zone '" + platform::printable(z) +
               "' is not a whole number of hours west of Greenwich from 5 to 10";
      return false;
    }
  }
  // Rounded before the bounds are tested, so the position judged is the one stored.
  const int lat = degreesMinutes(latitude);
  const int lon = degreesMinutes(-longitude);  // the program counts longitude west
  if (places::isOutOfState(lat, lon)) {
    char bounds[160];
    // The bounds are kept as longitudes west. Negating them reverses their order, so the western
    // maximum is printed first, as the lower limit.
    std::snprintf(bounds, sizeof bounds,
                  " lies outside %s (latitude %.2f to %.2f, longitude %.2f to "
                  "%.2f)",
                  places::stateName, fieldDegrees(places::latitudeMin),
                  fieldDegrees(places::latitudeMax), -fieldDegrees(places::longitudeMax),
                  -fieldDegrees(places::longitudeMin));
    *error = "the position " + platform::printable(given) + bounds;
    return false;
  }
  char label[40];
  // Made from the rounded fields, not from the input: -71.07 is 4264.2 minutes, rounds to 4264,
  // packs as 7104, and 71 degrees 4 minutes prints as -71.07 again.
  std::snprintf(label, sizeof label, "%.2f,%.2f", fieldDegrees(lat), -fieldDegrees(lon));
  Place place;
  // `own` stays false as well, which tells the writers that this place has no indices to show.
  place.fromDatabase = false;
  place.text = label;
  place.areaName = places::specialAreaName;
  place.latitude = {static_cast<std::int16_t>(lat)};
  place.longitude = {static_cast<std::int16_t>(lon)};
  place.timeZone = zone;
  *out = std::move(place);
  return true;
}

selection::SelectionState selectionFor(const Place& place, const calendar::Date& date) {
  selection::SelectionState s;
  // Own places take the second branch together with positions given as degrees. In the first, the
  // three indices must be set before applySelection, as they are all it has to go by.
  if (place.fromDatabase) {
    s.regionIndex = static_cast<std::int16_t>(place.region);
    s.areaIndex = static_cast<std::int16_t>(place.area);
    s.placeIndex = static_cast<std::int16_t>(place.index);
    places::applySelection(s);
  } else {
    // The record points at the name it shows, as it does for an own place.
    s.regionIndex = 0;
    s.areaIndex = places::regions[0].areaCount;  // the own places' list
    s.placeIndex = 0;
    s.areaName = places::specialAreaName;
    s.placeName = place.text.c_str();
    s.latitude = place.latitude;
    s.longitude = place.longitude;
    s.timeZone = static_cast<std::int16_t>(place.timeZone);
  }
  selection::setDate(s, date);
  return s;
}

}  // namespace cli
