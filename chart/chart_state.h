// The types the parts of the chart share: the activity curve's form, what the middle panel
// shows, the screen of the graphics mode and the frame one chart is laid out in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chart/layout.h"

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

// Which tide the tide panel shows: the classic model of the place's reference station and time
// difference, or the station model's NOAA point of the place.
enum class TideModel { classic, noaa };

inline ChartContent toggledContent(ChartContent content) {
  return static_cast<ChartContent>(static_cast<int>(content) ^ 1);
}

inline bool showsSpecies(ChartContent content) {
  return content == ChartContent::coastalSpecies || content == ChartContent::inlandSpecies;
}

// The screen of a graphics mode: largest column and row, and the height of "H" in the font in
// effect at start-up. The defaults are those of the 640 x 480 mode.
struct ScreenValues {
  int maxX = 639;
  int maxY = 479;
  int th = 8;
};

// What one chart is laid out in: the screen, the layout of its mode, the middle panel's scale,
// the instant of column 1 and the texts of the frame.
struct ChartFrame {
  ScreenValues screen;
  ChartContent content = ChartContent::inlandSpecies;
  int layoutIndex = 2;
  ChartLayout layout = chartLayouts[2];
  float heightScaleTop = 100.0f;  // feet of the place (tide panel) or percent
  float pixelsPerUnit = -1.83f;   // rows per unit of the scale, negative: up the screen
  float meanLevel = 0.0f;         // the tide station's mean level in feet (tide panel)
  int tideHeightPercent = 0;      // the place's tide heights, percent of the station's
  std::int64_t chartStart = 0;    // the instant of column 1
  bool stationDatum = false;      // heights above the NOAA station's MLLW (the station model)
  std::string title;              // "Chart of Boston Predictions { 1994 }"
  std::array<std::string, 4> dayLabels;

  bool smallScreen() const { return layoutIndex == 0; }
  bool tide() const { return content == ChartContent::tidePanel; }
};

}  // namespace chart
