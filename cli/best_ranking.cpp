/*
 * Ranks days by their rating or by one species' activity, and finds which species a user's words
 * mean. The spelling findSpecies hands back is the one rankDays and keepTop compare with, letter
 * for letter, so a raw name has to pass through it first. keepTop applies the order of rankDays to
 * a list that is still growing, so the two orderings must change together.
 */
#include "cli/best_ranking.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "platform/cp437.h"
#include "platform/printable.h"

namespace cli {

namespace {

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

int activityOf(const DayRecord& day, const std::string& species) {
  for (const chart::RankedSpecies& entry : day.species)
    if (platform::cp437ToUtf8(entry.name) == species) return entry.activity;
  return 0;
}

}  // namespace

bool findSpecies(const DayRecord& day, const std::string& name, std::string* found,
                 std::string* error) {
  const std::string wanted = lowered(name);
  std::vector<std::string> containing;
  std::string all;
  for (const chart::RankedSpecies& entry : day.species) {
    const std::string shown = platform::cp437ToUtf8(entry.name);
    all += (all.empty() ? "" : ", ") + shown;
    if (lowered(shown) == wanted) {
      *found = shown;
      return true;
    }
    // An empty name would be found inside every species, so it is kept from matching. Partial
    // matches are only collected here, because a later entry may still equal the name exactly.
    if (!wanted.empty() && lowered(shown).find(wanted) != std::string::npos)
      containing.push_back(shown);
  }
  if (containing.size() == 1) {
    *found = containing.front();
    return true;
  }
  *error = "--species '" + platform::printable(name) + "' " +
           (containing.empty() ? std::string("names none") : "fits several") +
           " of this place's species: " + all;
  return false;
}

std::vector<RankedDay> rankDays(std::span<const DayRecord> days, const std::string& species,
                                int top) {
  // Without a species each entry gets -1, so the comparison below falls through to the rating.
  std::vector<RankedDay> ranked;
  for (const DayRecord& day : days)
    ranked.push_back({&day, 0, species.empty() ? -1 : activityOf(day, species)});
  std::stable_sort(ranked.begin(), ranked.end(), [](const RankedDay& a, const RankedDay& b) {
    return a.speciesActivity != b.speciesActivity ? a.speciesActivity > b.speciesActivity
                                                  : a.day->rating > b.day->rating;
  });
  ranked.resize(std::min(ranked.size(), static_cast<std::size_t>(std::max(top, 0))));
  for (std::size_t i = 0; i < ranked.size(); ++i) ranked[i].rank = static_cast<int>(i) + 1;
  return ranked;
}

void keepTop(std::vector<DayRecord>& days, const std::string& species, int top) {
  const std::size_t kept = static_cast<std::size_t>(std::max(top, 0));
  while (days.size() > kept) {
    // The last of the ranking: the lowest value, and of equal ones the latest.
    std::size_t last = 0;
    int lastActivity = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
      const int activity = species.empty() ? -1 : activityOf(days[i], species);
      // Equal values move the choice on to the later day: with ratings 70, 50, 50 and a top of 2,
      // index 1 is picked and then index 2, the day the stable sort would place third.
      if (i == 0 || activity < lastActivity ||
          (activity == lastActivity && days[i].rating <= days[last].rating)) {
        last = i;
        lastActivity = activity;
      }
    }
    days.erase(days.begin() + static_cast<std::ptrdiff_t>(last));
  }
}

}  // namespace cli
