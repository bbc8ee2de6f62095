// The place as the commands write it: a line of `places`, the heading of a day or month report
// and the JSON object of a `places` entry (also the `place` of a day).
#pragma once

#include <string>

#include "cli/json.h"
#include "cli/place_query.h"

namespace cli {

// 42°21' (code page 437's degree sign).
std::string degreesText(units::DegreesMinutes angle);
// A tide time difference as +2:11 or -1:07.
std::string timeDifferenceText(units::HoursMinutes difference);

// The column heads of `places` and one line of an entry (code page 437, with its line end).
std::string placesHeader();
std::string placeLine(const Place& place);

// The first lines of a day or month report: the place, its position and zone, its tide (code
// page 437).
std::string placeHeading(const Place& place);

// The entry as a JSON object; a position given with --at has null indices.
void writePlaceJson(JsonWriter& json, const Place& place);

}  // namespace cli
