/*
 * Codes the typed text once, runs through the inland and then the coastal tables for entries whose
 * code agrees, and shortens a long result by comparing letters. Both sides of the comparison go
 * through soundCode, so a change to its digits affects them alike. Matches carry table indices as
 * well as texts, which lets a caller copy them into a selection.
 */
#include "places/name_search.h"

#include <cctype>
#include <cstddef>
#include <utility>

#include "places/place_database.h"

namespace places {

namespace {

constexpr std::size_t kCodeLength = 4;

// std::toupper is undefined for negative values other than EOF, hence the cast to unsigned char
// first.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool isLetter(char c) {
  const char u = upper(c);
  return u >= 'A' && u <= 'Z';
}

char consonantDigit(char c) {
  switch (upper(c)) {
    case 'B':
    case 'F':
    case 'P':
    case 'V':
      return '1';
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z':
      return '2';
    case 'D':
    case 'T':
      return '3';
    case 'L':
      return '4';
    case 'M':
    case 'N':
      return '5';
    case 'R':
      return '6';
    default:
      return '0';
  }
}

// The candidate matches the target code when its first letter is the target's first character
// and the target's digits agree with the candidate's up to the target's first '0'.
bool soundsLike(const char* text, const std::string& target, std::string& code) {
  std::string_view name(text);
  std::size_t first = 0;
  while (first < name.size() && !isLetter(name[first])) ++first;
  // The end test must come first, as name[first] does not exist for a text without letters. An
  // empty typed text has '\0' as target[0], which equals no letter, so it matches nothing.
  if (first == name.size() || upper(name[first]) != target[0]) return false;
  code = soundCode(name.substr(first));
  // A '0' in the target ends the comparison, so a short input finds longer names: "Bos" gives B200
  // and accepts "Boston" with B235.
  for (std::size_t i = 1; i < kCodeLength; ++i) {
    if (target[i] == '0') return true;
    if (code[i] != target[i]) return false;
  }
  return true;
}

}  // namespace

std::string soundCode(std::string_view text) {
  std::string code(kCodeLength, '0');
  if (text.empty()) {
    code[0] = '\0';
    return code;
  }
  code[0] = upper(text[0]);
  std::size_t digits = 1;
  // The first letter's own digit counts as the previous one: in "Scituate" the c repeats the 2 of
  // S and is skipped, giving S330.
  char previous = consonantDigit(text[0]);
  for (std::size_t i = 1; i < text.size() && digits < kCodeLength; ++i) {
    const char digit = consonantDigit(text[i]);
    if (digit == previous) continue;
    if (digit != '0') code[digits++] = digit;
    // Also set for '0', so a vowel between two like consonants lets the second one count.
    previous = digit;
  }
  return code;
}

std::vector<SearchMatch> findSoundAlikes(std::string_view typed) {
  std::vector<SearchMatch> matches;
  const std::string target = soundCode(typed);
  std::string code;
  for (int r = 0; r < regionCount; ++r) {
    const RegionRecord& region = regions[static_cast<std::size_t>(r)];
    for (int a = 0; a < region.areaCount; ++a) {
      const AreaRecord& area = region.areas[a];
      for (int p = 0; p < area.placeCount; ++p)
        if (soundsLike(area.places[p].name, target, code))
          matches.push_back({area.places[p].name, area.name, code, r, a, p});
    }
  }
  for (int a = 0; a < coastalAreaCount; ++a) {
    const CoastalAreaRecord& area = coastalAreas[static_cast<std::size_t>(a)];
    for (int p = 0; p < area.placeCount; ++p)
      if (soundsLike(area.places[p].name, target, code))
        matches.push_back({area.places[p].name, area.name, code, regionCount, a, p});
  }
  return matches;
}

NarrowedMatches narrowMatches(std::vector<SearchMatch> matches, std::string_view typed,
                              std::size_t limit) {
  NarrowedMatches narrowed;
  for (std::size_t position = 1; position < typed.size() && matches.size() > limit; ++position) {
    // There is no step in the loop head: erasing moves the next match to index i, and only a kept
    // match advances it.
    for (std::size_t i = 0; i < matches.size() && matches.size() > limit;) {
      const std::string_view name(matches[i].name);
      // A name too short to reach the position differs there.
      if (position >= name.size() || name[position] != typed[position])
        matches.erase(matches.begin() + static_cast<std::ptrdiff_t>(i));
      else
        ++i;
    }
  }
  if (matches.size() > limit) {
    matches.erase(matches.begin(), matches.end() - static_cast<std::ptrdiff_t>(limit));
    narrowed.cut = true;
  }
  narrowed.matches = std::move(matches);
  return narrowed;
}

}  // namespace places
