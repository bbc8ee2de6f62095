/*
 * Formats a Place as a table line, a report heading or a JSON object. The text forms stay in code
 * page 437, while the JSON form converts its strings to UTF-8. The place's flags steer them: a
 * heading ends a table line early and drops the position from the JSON, a coastal place adds its
 * tide data, and indices are given only for database entries and own places.
 */
#include "cli/place_writers.h"

#include <cmath>

#include "cli/text_format.h"
#include "platform/cp437.h"

namespace cli {

std::string degreesText(units::DegreesMinutes angle) {
  // The hex escape ends at the percent sign; a hex digit placed right behind it would be read as
  // part of the character.
  return format("%d\xF8%02d'", angle.degrees(), angle.minutes());
}

// The sign is printed apart from the hours because a difference under an hour, such as -0:07, has
// no hours to carry it.
std::string timeDifferenceText(units::HoursMinutes difference) {
  return format("%c%d:%02d", difference.negative() ? '-' : '+', difference.hours(),
                difference.minutes());
}

// The widths must match those in placeLine.
std::string placesHeader() {
  return format("%-9s %-26s %-22s %-7s %-7s %3s  %6s %6s  %s\n", "R/A/P", "entry", "area", "lat",
                "lon", "tz", "tide", "height", "station");
}

std::string placeLine(const Place& place) {
  std::string line =
      format("%-9s %-26s %-22s", format("%d/%d/%d", place.region, place.area, place.index).c_str(),
             place.text.c_str(), place.areaName.c_str());
  if (place.heading) return line + " (heading)\n";
  // A position such as 42 degrees 21 with its N fills the header's seven columns, as the degree
  // sign is a single byte here.
  line += format(" %sN %sW %3d", degreesText(place.latitude).c_str(),
                 degreesText(place.longitude).c_str(), place.timeZone);
  if (place.coastal)
    line += format("  %6s %5d%%  %d", timeDifferenceText(place.tideTimeDifference).c_str(),
                   place.tideHeightPercent, place.tideStation);
  return line + "\n";
}

std::string placeHeading(const Place& place) {
  std::string text = place.name() + ", " + place.areaName;
  if (place.fromDatabase || place.own)
    text += format(" (place %d/%d/%d)", place.region, place.area, place.index);
  text += format("\n%sN %sW, time zone %d hours west", degreesText(place.latitude).c_str(),
                 degreesText(place.longitude).c_str(), place.timeZone);
  if (place.coastal)
    text += format("; tide station %d, time difference %s, heights %d%%", place.tideStation,
                   timeDifferenceText(place.tideTimeDifference).c_str(), place.tideHeightPercent);
  return text + "\n";
}

namespace {

// Decimal degrees to six places, as the JSON shows them.
double rounded(double degrees) { return std::round(degrees * 1e6) / 1e6; }

}  // namespace

void writePlaceJson(JsonWriter& json, const Place& place) {
  json.beginObject();
  // Keeps the three keys in every object, with null where the place has no indices.
  const auto index = [&](const char* key, int value) {
    if (place.fromDatabase || place.own)
      json.member(key, value);
    else
      json.member(key, nullptr);
  };
  index("region", place.region);
  index("areaIndex", place.area);
  index("placeIndex", place.index);
  json.member("text", platform::cp437ToUtf8(place.text));
  json.member("name", platform::cp437ToUtf8(place.name()));
  json.member("area", platform::cp437ToUtf8(place.areaName));
  json.member("heading", place.heading);
  json.member("coastal", place.coastal);
  if (!place.heading) {
    // The packed numbers are degrees x 100 + minutes, 4221 for 42 degrees 21, and count longitude
    // west, unlike the decimal ones below.
    json.member("latitude", int{place.latitude.packed});
    json.member("longitude", int{place.longitude.packed});
    json.member("latitudeDegrees", rounded(place.latitude.decimalDegrees()));
    json.member("longitudeDegrees", -rounded(place.longitude.decimalDegrees()));  // east positive
    json.member("timeZone", place.timeZone);
    if (place.coastal) {
      json.member("tideTimeDifference", int{place.tideTimeDifference.packed});
      json.member("tideHeightPercent", place.tideHeightPercent);
      json.member("tideStation", place.tideStation);
    }
  }
  json.endObject();
}

}  // namespace cli
