/*
 * Collects the rules that a parsed profile breaks into one text. The profile that parseProfile
 * makes of the input is checked first; then profileText writes it out, parseProfile reads that
 * text again, and the two profiles are compared field by field. A fault does not end the run, so
 * one input can report several lines, and an empty result means that no rule was broken.
 */
#include "tests/fuzz/profile_format_properties.h"

#include <cstring>

#include "app/profile_format.h"
#include "print/printer_choice.h"

namespace app::testing {

namespace {

// Places are compared in order, and names as C strings, so bytes behind a terminator make no
// difference.
bool samePlaces(const Profile& a, const Profile& b) {
  if (a.specialPlaces.size() != b.specialPlaces.size()) return false;
  for (std::size_t i = 0; i < a.specialPlaces.size(); ++i) {
    const places::SpecialPlaceRecord& p = a.specialPlaces[i];
    const places::SpecialPlaceRecord& q = b.specialPlaces[i];
    if (std::strcmp(p.name.data(), q.name.data()) != 0 || p.latitude != q.latitude ||
        p.longitude != q.longitude || p.timeZone != q.timeZone)
      return false;
  }
  return true;
}

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string profileFormatFaults(std::string_view input) {
  std::string faults;
  const auto fault = [&faults](const std::string& what) { faults += what + "\n"; };
  const Profile profile = parseProfile(input);

  if (profile.printer.printerIndex < 0 || profile.printer.printerIndex >= print::kPrinterCount)
    fault("printer " + std::to_string(profile.printer.printerIndex) + " is not in the list");
  if (print::checkedOutputPort(profile.printer.outputPort) != profile.printer.outputPort)
    fault("port '" + profile.printer.outputPort + "' is not a known one");
  if (profile.specialPlaces.size() > static_cast<std::size_t>(places::kMaxSpecialPlaces))
    fault(std::to_string(profile.specialPlaces.size()) + " own places");
  for (const places::SpecialPlaceRecord& place : profile.specialPlaces) {
    // strnlen stays inside the array: a name that fills it without a terminator gives a length
    // equal to the array's size, which is reported below.
    const std::size_t length = strnlen(place.name.data(), place.name.size());
    const std::string name(place.name.data(), length);
    if (length >= place.name.size()) fault("a name without its end");
    if (!name.empty() && (isBlank(name.front()) || isBlank(name.back())))
      fault("name '" + name + "' keeps blanks at an end");
    if (places::isOutOfState(place.latitude.packed, place.longitude.packed))
      fault("place '" + name + "' lies outside the state");
    if (place.timeZone < 5 || place.timeZone > 10)
      fault("place '" + name + "' has time zone " + std::to_string(place.timeZone));
  }

  const std::string text = profileText(profile);
  const std::size_t firstLineEnd = text.find('\n');
  // The position of the first newline equals the number of characters before it; a text without a
  // newline gives npos and is a fault too.
  if (firstLineEnd != 43) fault("line 1 has " + std::to_string(firstLineEnd) + " characters");
  const Profile again = parseProfile(text);
  if (again.regionIndex != profile.regionIndex || again.areaIndex != profile.areaIndex ||
      again.placeIndex != profile.placeIndex ||
      again.printer.printerIndex != profile.printer.printerIndex ||
      again.printer.outputPort != profile.printer.outputPort || !samePlaces(again, profile))
    fault("the profile's text reads back differently");
  return faults;
}

}  // namespace app::testing
