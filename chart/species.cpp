/*
 * Holds each species' activity curve over the year as eight points, turns it into a percentage for
 * a given day, ranks a list by it and draws the result on the middle panel. speciesRanking picks
 * the table from the chart's content, and rankSpecies evaluates each species through
 * seasonalActivity and sorts. drawSpeciesList works only from the ranked list and the frame. It
 * changes the graphics settings for justification, colour, fill and write mode and leaves
 * exclusive-or writing on when it returns.
 */
#include "chart/species.h"

#include <algorithm>
#include <utility>

#include "chart/chart_state.h"
#include "platform/graphics.h"

namespace chart {

namespace gfx = platform::graphics;

namespace {

// Builds a table entry from a signed slope: P(133, 80, -5) stores the slope byte 133, which
// decodeSlope turns back into -5. The casts narrow silently, so the slope has to stay within -127
// to 128.
constexpr SeasonPoint P(int day, int value, int slope) {
  return {static_cast<std::int16_t>(day), static_cast<std::uint8_t>(value), encodeSlope(slope)};
}

// The longest name of either list sets the column of the names.
constexpr const char* kLongestName = "Spanish Mackerel";

}  // namespace

// clang-format off
const std::array<SpeciesRecord, 8> inlandSpecies = {{
    {"Catfish",         {P(0, 2, +1),  P(97, 25, +6),  P(133, 80, -5), P(157, 50, 0),  P(168, 50, +5), P(210, 100, -4), P(312, 2, 0),   P(365, 2, 0)}},
    {"Crappie",         {P(0, 10, 0),  P(37, 10, +13), P(68, 90, -3),  P(174, 20, 0),  P(221, 20, +4), P(248, 50, -5),  P(278, 10, 0),  P(365, 10, 0)}},
    {"Largemouth Bass", {P(0, 10, 0),  P(37, 10, +4),  P(113, 90, -6), P(174, 5, 0),   P(248, 5, +3),  P(300, 50, -4),  P(350, 5, 0),   P(365, 5, 0)}},
    {"Striped Bass",    {P(0, 80, -2), P(133, 25, +10), P(151, 70, 0), P(210, 70, 0),  P(265, 70, -6), P(290, 30, +6),  P(332, 90, 0),  P(365, 90, 0)}},
    {"Sunfish",         {P(0, 2, 0),   P(84, 2, +8),   P(133, 95, -6), P(181, 25, 0),  P(234, 25, +3), P(265, 50, -8),  P(290, 2, 0),   P(365, 2, 0)}},
    {"Trout",           {P(0, 50, 0),  P(43, 50, +80), P(45, 90, -3),  P(181, 0, 0),   P(299, 0, +90), P(304, 90, -2),  P(332, 75, -3), P(365, 50, 0)}},
    {"Walleye",         {P(0, 30, +3), P(68, 80, -5),  P(133, 5, -1),  P(151, 2, 0),   P(151, 2, 0),   P(151, 2, 0),    P(300, 2, +1),  P(365, 25, 0)}},
    {"White Bass",      {P(0, 20, 0),  P(51, 20, +7),  P(97, 95, -4),  P(168, 25, 0),  P(234, 25, +2), P(265, 40, -6),  P(290, 2, 0),   P(365, 2, 0)}},
}};

// Days must not decrease within a row, because seasonalActivity takes the last point before the
// day. The closing point at day 365 has slope 0, which keeps the value level for any later day.
const std::array<SpeciesRecord, 10> coastalSpecies = {{
    {"Speckled Trout",   {P(0, 10, 0), P(105, 10, +7), P(151, 90, 0),  P(185, 90, -6),  P(221, 40, 0),  P(249, 40, +4), P(309, 95, -5),  P(365, 20, 0)}},
    {"Redfish",          {P(0, 10, 0), P(20, 10, +7),  P(71, 95, -6),  P(126, 15, 0),   P(221, 15, +6), P(269, 90, 0),  P(341, 90, -12), P(365, 20, 0)}},
    {"Flounder",         {P(0, 20, 0), P(144, 20, +5), P(175, 60, 0),  P(211, 60, 0),   P(258, 60, +3), P(309, 100, -4), P(350, 60, 0),  P(365, 60, 0)}},
    {"Black Drum",       {P(0, 20, 0), P(9, 20, +11),  P(31, 80, 0),   P(105, 80, -11), P(126, 20, 0),  P(279, 20, +6), P(325, 90, -7),  P(365, 20, 0)}},
    {"Croaker",          {P(0, 0, 0),  P(60, 0, +3),   P(162, 80, -6), P(211, 10, 0),   P(258, 10, +10), P(293, 95, -8), P(341, 0, 0),   P(365, 0, 0)}},
    {"Pompano",          {P(0, 0, 0),  P(60, 0, +5),   P(114, 70, -7), P(144, 20, 0),   P(227, 20, +7), P(258, 70, -5), P(312, 0, 0),    P(365, 0, 0)}},
    {"Sheepshead",       {P(0, 85, 0), P(52, 85, -8),  P(83, 20, 0),   P(158, 20, 0),   P(227, 20, 0),  P(279, 20, +9), P(309, 85, 0),   P(365, 85, 0)}},
    {"Spanish Mackerel", {P(0, 0, 0),  P(60, 0, +5),   P(114, 70, -7), P(144, 20, 0),   P(211, 20, +7), P(242, 70, -5), P(293, 0, 0),    P(365, 0, 0)}},
    {"Sailfish",         {P(0, 0, 0),  P(144, 0, +3),  P(158, 10, +6), P(197, 70, -7),  P(237, 5, -1),  P(258, 0, 0),   P(300, 0, 0),    P(365, 0, 0)}},
    {"Tarpon",           {P(0, 0, 0),  P(105, 0, +4),  P(158, 50, -8), P(190, 10, 0),   P(258, 10, +6), P(279, 40, -4), P(325, 0, 0),    P(365, 0, 0)}},
}};
// clang-format on

int seasonalActivity(const SpeciesRecord& species, int d) {
  // The segment that contains d: the last point before it (the first one for a day before all).
  const SeasonPoint* point = &species.points.front();
  // The comparison is strict, so a day that falls on a point is still computed from the segment
  // before it.
  for (const SeasonPoint& candidate : species.points)
    if (candidate.seasonDay < d) point = &candidate;
  // Multiplying before dividing by 4 keeps the quarter steps: Catfish on day 101 uses the point at
  // 97 and gives 25 + (4 * 6) / 4 = 31.
  const int activity =
      point->seasonValue + ((d - point->seasonDay) * decodeSlope(point->seasonSlope)) / 4;
  // Rounded slopes can overshoot the next point: Croaker on day 341 gives 95 - 96 = -1, shown as
  // 0.
  return std::max(activity, 0);
}

std::vector<RankedSpecies> rankSpecies(std::span<const SpeciesRecord> list, int d) {
  std::vector<RankedSpecies> ranked;
  for (const SpeciesRecord& species : list)
    ranked.push_back({species.name, seasonalActivity(species, d)});
  // Neighbours swap while the first is lower, pass after pass: equal activities keep their order.
  for (bool swapped = true; swapped;) {
    swapped = false;
    // Writing the bound as i + 1 < size keeps an empty list from wrapping around below zero.
    for (std::size_t i = 0; i + 1 < ranked.size(); ++i) {
      if (ranked[i].activity < ranked[i + 1].activity) {
        std::swap(ranked[i], ranked[i + 1]);
        swapped = true;
      }
    }
  }
  return ranked;
}

std::vector<RankedSpecies> speciesRanking(ChartContent content, int lastColumnYearDay) {
  const std::span<const SpeciesRecord> list = content == ChartContent::coastalSpecies
                                                  ? std::span<const SpeciesRecord>(coastalSpecies)
                                                  : std::span<const SpeciesRecord>(inlandSpecies);
  // The added 2 keeps d at 2 or more for a day of the year counted from 0, so a point before d
  // exists.
  return rankSpecies(list, lastColumnYearDay + 2);
}

void drawSpeciesList(const ChartFrame& frame, const std::vector<RankedSpecies>& ranked) {
  // Measured in the text style now set, so the column starts far enough left for the longest name.
  const int w = gfx::textWidth(kLongestName);
  gfx::setTextJustify(gfx::kLeftText, gfx::kTopText);

  const ChartLayout& layout = frame.layout;
  const float ppu = frame.pixelsPerUnit;
  const int th = frame.screen.th;
  // The top of the panel; the names start three text heights below it, 1.5 apart.
  const float panelTop = layout.panelZeroY + ppu * 100;
  const auto nameRow = [&](int rank, double lines) {
    return static_cast<int>(panelTop + (1.5 * rank + lines) * th);
  };

  gfx::setWriteMode(gfx::kCopyPut);
  for (int i = 0; i < static_cast<int>(ranked.size()); ++i) {
    const int y = nameRow(i, 3.0);
    // The strip is blanked before the name is written; the other way round it would wipe the part
    // of the name it overlaps.
    gfx::setFillStyle(gfx::kEmptyFill, 0);
    gfx::bar(550, y, 562, y + static_cast<int>(1.5 * th));
    gfx::outTextXY(636 - w, y, ranked[static_cast<std::size_t>(i)].name);
  }

  gfx::setColor(11);
  const int n = static_cast<int>(ranked.size());
  const int shift = frame.smallScreen() ? 5 : 0;
  for (int i = 0; i < n; ++i) {
    // An activity a stands at the scale value 2a - 100, which the percentages label as a.
    const int s = (ranked[static_cast<std::size_t>(i)].activity - 50) * 2;
    const int y = static_cast<int>(s * ppu) + layout.panelZeroY + shift;
    // Each higher rank bends 10 pixels further left, which spreads out the slanted ends: with
    // eight names the first bends 80 pixels before the line's end and the last 10.
    const int bend = 626 - w - 10 * (n - i);
    gfx::line(80, y, bend, y);
    gfx::line(bend, y, 626 - w, nameRow(i, 4.0));
  }
  gfx::setWriteMode(gfx::kXorPut);
}

}  // namespace chart
