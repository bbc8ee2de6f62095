// The text of userpro.fil, the user profile: line 1 holds the chosen place as three letters, the
// printer and the port, then three column captions; line 2 is a caption for the place lines;
// each further line is one of the user's own places. Turning text into a profile and back is
// pure: reading the file, repairing the indices and saving are the shell's (app/profile.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "places/place_database.h"
#include "print/printer_choice.h"

namespace app {

// What the profile holds. The indices are as stored, before they are checked against the place
// database; the printer and port are those the reader accepts (a printer outside the list and
// a port that is not one of the known ones load the defaults).
struct Profile {
  std::int16_t regionIndex = 0;
  std::int16_t areaIndex = 0;
  std::int16_t placeIndex = 0;
  print::PrinterChoice printer;
  std::vector<places::SpecialPlaceRecord> specialPlaces;  // at most places::kMaxSpecialPlaces
};

// The profile a text holds. Never fails: what cannot be read keeps its default, a place line
// that cannot be read (or lies outside the state, or has a time zone outside 5 to 10) is
// dropped and the next one takes its slot, and lines after the 21st place are ignored.
Profile parseProfile(std::string_view text);

// The text of a profile as the file stores it, each line ending in a line feed.
std::string profileText(const Profile& profile);

}  // namespace app
