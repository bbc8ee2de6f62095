// biteline places [--search TEXT [--narrow]] [--area NAME] [--json]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_runs.h"
#include "cli/command_support.h"
#include "cli/place_writers.h"
#include "cli/text_format.h"
#include "places/place_database.h"
#include "platform/printable.h"
#include "tides/noaa_stations.h"

namespace cli {

namespace {

// Why `places` lists nothing: the area or the text the user gave.
std::string nothingListed(const Options& options) {
  std::string why;
  if (options.has("--area")) {
    const std::string& area = options.value("--area");
    const std::vector<std::string> near = areasContaining(area);
    bool known = false;
    // Looks for the exact name, ignoring case; `near` holds the names that merely contain the text
    // and serves as suggestions.
    for (const Place& place : databasePlaces()) known = known || areaMatches(area, place);
    // An unknown area explains the empty list by itself, so the search text is not mentioned then.
    if (!known) {
      why = "no area is named '" + platform::printable(area) + "'";
      constexpr std::size_t kShown = 8;
      // Shows eight names at most and counts the rest: of 11 names, eight are listed and "and 3
      // more" follows. With no similar names the message ends after the area.
      for (std::size_t i = 0; i < near.size() && i < kShown; ++i)
        why += (i == 0 ? "; areas with that in their name: " : ", ") + near[i];
      if (near.size() > kShown) why += format(" and %zu more", near.size() - kShown);
      return why;
    }
    why = "no place of the area '" + platform::printable(area) + "'";
  }
  // Continues the sentence begun for a known area ("no place of the area 'X' matches 'Y'") or
  // starts one with "no place" when no area was given.
  if (options.has("--search"))
    why += (why.empty() ? "no place" : "") + std::string(" matches '") +
           platform::printable(options.value("--search")) + "'";
  return why;
}

// The NOAA points of the station model: id, kind, reference, position, name; and the table's
// source.
int listStations(OutputFormat output) {
  const auto kind = [](const tides::NoaaStation& s) {
    return s.kind == tides::NoaaStationKind::harmonic ? "harmonic" : "subordinate";
  };
  if (output == OutputFormat::json) {
    JsonWriter json;
    json.beginArray();
    for (const tides::NoaaStation& s : tides::noaaStations()) {
      json.beginObject();
      json.member("id", s.id);
      json.member("name", s.name);
      json.member("kind", kind(s));
      json.member("reference", s.referenceId);
      json.member("latitude", s.latitude);
      json.member("longitude", s.longitude);
      json.endObject();
    }
    json.endArray();
    return printJson(json);
  }
  // Source, restriction and datum appear in the text form only; the JSON form is the bare array of
  // stations.
  std::string text = format("NOAA stations of the station model (%s, %s, heights above %s)\n",
                            tides::noaaSourceVersion(), tides::kNoaaRestriction, tides::kNoaaDatum);
  text += format("%-8s %-11s %-9s %9s %10s  %s\n", "id", "kind", "reference", "lat", "lon", "name");
  for (const tides::NoaaStation& s : tides::noaaStations())
    text += format("%-8s %-11s %-9s %9.4f %10.4f  %s\n", s.id, kind(s), s.referenceId, s.latitude,
                   s.longitude, s.name);
  std::fputs(text.c_str(), stdout);
  return finishOutput();
}

}  // namespace

// Refuses conflicting options before any place is read, then collects, filters and prints. Output
// starts only once the list is known not to be empty, so a run that finds nothing writes no header
// and no empty array.
int runPlaces(std::span<char* const> words) {
  Options options;
  OutputFormat output = OutputFormat::text;
  if (!readCommandOptions("places", words, &options) || !readOutputFormat(options, &output))
    return kUsageError;
  if (options.has("--stations")) {
    // --json is not among the refused options, since the station list has both forms.
    if (options.has("--search") || options.has("--area") || options.has("--narrow"))
      return usageError("--stations lists the NOAA stations alone");
    return listStations(output);
  }
  if (options.has("--narrow") && !options.has("--search"))
    return usageError("--narrow narrows the matches of --search TEXT");

  // Must come before ownPlaces(), which takes the user's places from the profile as read into
  // memory.
  readProfileOnce();
  // `listed` may point into this vector, so it has to stay alive and unchanged until the output is
  // done.
  const std::vector<Place> own = ownPlaces();
  std::vector<const Place*> listed;
  if (options.has("--search")) {
    const SearchResult found = searchPlaces(options.value("--search"), options.has("--narrow"));
    // Copies pointers only; they lead into the list of databasePlaces(), so they stay valid after
    // `found` is gone.
    listed = found.places;
    // Remarks go to stderr, which keeps stdout pure for --json.
    if (found.containing > 0)
      std::fprintf(stderr,
                   "biteline: no name that sounds like '%s' contains it; the last %zu listed "
                   "contain it\n",
                   platform::printable(options.value("--search")).c_str(), found.containing);
    if (found.cut)
      std::fprintf(stderr,
                   "biteline: more entries sound alike; these are the last %d, as the search "
                   "menu shows them under \" More! \"\n",
                   places::kMaxListLength);
  } else {
    // The own places are listed only without --search, as the search covers the database alone.
    for (const Place& place : databasePlaces()) listed.push_back(&place);
    for (const Place& place : own) listed.push_back(&place);
  }
  // Applied after the search, so both options together list the matches within one area. With
  // --narrow the list has already been cut, so the area is picked from what was kept.
  if (options.has("--area"))
    std::erase_if(
        listed, [&](const Place* place) { return !areaMatches(options.value("--area"), *place); });
  // Has a status of its own, so a caller can tell an empty result from a usage error.
  if (listed.empty()) {
    std::fprintf(stderr, "biteline: %s\n", nothingListed(options).c_str());
    return kNothingFound;
  }

  if (output == OutputFormat::json) {
    JsonWriter json;
    json.beginArray();
    for (const Place* place : listed) writePlaceJson(json, *place);
    json.endArray();
    return printJson(json);
  }
  printText(placesHeader());
  for (const Place* place : listed) printText(placeLine(*place));
  return finishOutput();
}

}  // namespace cli
