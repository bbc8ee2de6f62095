// The species list of the chart's middle panel: each fish species' seasonal activity for the
// date, read from a piecewise-linear curve over the year, ranked and drawn against the panel's
// percentage scale with the names in a column at the right.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "chart/chart_state.h"

namespace chart {

// One point of a species' curve, 4 bytes as the table keeps it.
struct SeasonPoint {
  std::int16_t seasonDay;    // day of the year where the segment starts, 0 = January 1
  std::uint8_t seasonValue;  // activity in percent at that day
  std::uint8_t seasonSlope;  // change per 4 days: 0..128 for +0..+128, b > 128 for -(b - 128)
};
static_assert(sizeof(SeasonPoint) == 4);

// The slope byte of a signed change per 4 days, and back.
constexpr std::uint8_t encodeSlope(int slope) {
  return static_cast<std::uint8_t>(slope < 0 ? 128 - slope : slope);
}
constexpr int decodeSlope(std::uint8_t byte) { return byte > 128 ? -(byte - 128) : byte; }

struct SpeciesRecord {
  const char* name;  // at most 16 characters
  std::array<SeasonPoint, 8> points;
};

extern const std::array<SpeciesRecord, 8> inlandSpecies;
extern const std::array<SpeciesRecord, 10> coastalSpecies;

// The activity of a species on day d (at least 2; beyond day 365 the last point holds), never
// below 0.
int seasonalActivity(const SpeciesRecord& species, int d);

struct RankedSpecies {
  const char* name;
  int activity;
};
// The list ranked by activity on day d, highest first; equal activities keep the list's order.
std::vector<RankedSpecies> rankSpecies(std::span<const SpeciesRecord> list, int d);
// The ranked list a chart with this content shows (the coastal list for coastalSpecies, the
// inland one otherwise), for the day of the year of the chart's last column.
std::vector<RankedSpecies> speciesRanking(ChartContent content, int lastColumnYearDay);

// Draws a ranked list on the chart's middle panel. Expects colour 10 and the plain text style.
void drawSpeciesList(const ChartFrame& frame, const std::vector<RankedSpecies>& ranked);

}  // namespace chart
