// The state the parts of the chart share: the activity curve's form, what the middle panel
// shows, and whether the next drawing reuses the astronomy. The chart screen owns the content and
// the flag; the drawing and the chart pass read them.
#pragma once

#include <array>

namespace chart {

// One score per screen column 0 to 639; columns 1 to 638 are sampled.
inline constexpr int kChartColumns = 640;
inline constexpr int kLastColumn = kChartColumns - 2;
using ActivityCurve = std::array<float, kChartColumns>;

// T flips the lowest bit: the tide panel and the coastal species swap, and so do the inland
// species and the plain percentage scale. Only the tide panel samples the tide.
enum class ChartContent : int {
  inlandSpecies = 0,
  inlandPlain = 1,
  coastalSpecies = 2,
  tidePanel = 3,
};

extern ChartContent chartContent;

// True only while the chart is redrawn after T: the drawing keeps the last astronomy table.
extern bool skipAstronomy;

// The content a chart asked for from the menu starts with: the tide panel for a coastal place,
// the inland species otherwise.
ChartContent firstChartContent();

inline ChartContent toggledContent(ChartContent content) {
  return static_cast<ChartContent>(static_cast<int>(content) ^ 1);
}

}  // namespace chart
