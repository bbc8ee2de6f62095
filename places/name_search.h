// Finding places of the database by a name that sounds like the one typed: a four-character
// sound code (the first letter and three consonant digits) compared with every inland place and
// every coastal entry, and the narrowing of a long list to what one menu holds. The user's own
// places are not searched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace places {

// The first character of the text upper-cased, then three digits '1'..'6' of the consonants
// that follow ('0' where none is left): B, F, P, V 1; C, G, J, K, Q, S, X, Z 2; D, T 3; L 4;
// M, N 5; R 6; every other character 0. A character with the digit of the one before it counts
// only once, so adjacent like consonants count once and consonants split by a vowel (or H, W,
// Y) twice: "Boston" B235, "Bobb" B100, "Bobob" B110, "Ashcraft" A226. The first character of
// an empty text's code is '\0'.
std::string soundCode(std::string_view text);

struct SearchMatch {
  const char* name;         // the stored entry text, prefix included
  const char* areaName;     // the area's, or the coastal area's, name
  std::string code;         // soundCode of the name from its first letter on
  int region, area, place;  // the selection's indices; the coastal list's region is regionCount
};

// The entries that sound like `typed`, in search order: the inland places region by region,
// area by area, then the coastal entries area by area, headings included. An entry's leading
// characters up to its first letter (a heading's "#", a sub-item's dot and blanks) are passed
// over; it matches when that letter, upper-cased, is the first character of the typed text's
// code and each of that code's digits up to its first '0' agrees with the entry's. So the typed
// text's first character counts as it is: a leading blank or dot matches nothing.
std::vector<SearchMatch> findSoundAlikes(std::string_view typed);

struct NarrowedMatches {
  std::vector<SearchMatch> matches;
  bool cut = false;  // the last `limit` were kept of a list that the typed letters left longer
};

// Narrows a list longer than `limit`: for each position from the second to the last of the
// typed text, drops from the start on each match whose stored text differs from the typed text
// there (case counts), stopping as soon as `limit` remain, even in the middle of a position.
// Still longer after the last position, it keeps the last `limit` matches.
NarrowedMatches narrowMatches(std::vector<SearchMatch> matches, std::string_view typed,
                              std::size_t limit);

}  // namespace places
