// The activity prediction: a score for every column of the 64-hour chart window, built from the
// moon phase, the length of the day, the tide flow and the rising, setting and transits of the
// moon and the sun; smoothed and drawn as the white curve of the chart.
//
// One chart pass walks the columns once. drawChart() is the whole pass on the framebuffer
// without the key loop, for the chart screen and for any caller that only wants the picture and
// the numbers; runChartPass() adds the key loop.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chart/chart_state.h"
#include "chart/layout.h"

namespace chart {

// The instant of column 1: 16:00 local standard time on the day before the chosen date of the
// prediction year (month 0 = January), in seconds since 1970-01-01 00:00 UTC. Column x stands
// for chartStart + (x - 1) x 360 seconds.
std::int64_t chartStart(int month, int day);
inline constexpr int kColumnSeconds = 360;

// The base score of astronomy day i (0 to 3): moon phase and length of the day.
float dayBase(int day);

// What the pass carries from column to column; reset at the start of every pass.
struct PassState {
  int dayIndex = 0;
  float dayBase = 0.0f;
  int sunStart = 0;   // column where the sun rose, 0 while it is down
  int moonStart = 0;  // column where the moon rose, 0 while it is down
  int moonStartDay = 0;
  int lastMoonset = 0;  // column of the last moonset, 0 before the first
  float h1 = 0.0f;      // tide height at column x - 1
  float h2 = 0.0f;      // at column x - 2
  int prevY480 = 0;
};

struct TideTurn {
  int column;
  bool high;  // high water, else low water
  bool operator==(const TideTurn&) const = default;
};

// A moon interval as the pass closed it: up from column `start` (astronomy day startDay) to
// column `end` (exclusive; day endDay), and which of its times were written.
struct MoonInterval {
  int start, startDay, end, endDay;
  bool riseTimeShown, setTimeShown;
  bool operator==(const MoonInterval&) const = default;
};
// A sun interval the pass closed at `end` (the sun still up at the last column is not closed).
struct SunInterval {
  int start, end, day;
  bool labelled;
  bool operator==(const SunInterval&) const = default;
};

// One chart pass: its clock texts (the key loop's cursor reads them) and readable copies of what
// it computed. The time labels are allocated when the pass starts walking and released with the
// pass.
struct ChartPass {
  ChartContent content = ChartContent::inlandSpecies;
  ActivityCurve curve{};  // the scores, after smoothing the pixel heights above the base line
  std::vector<TimeLabel> timeLabels;  // entry x - 1 for column x; 640 entries
  PassState state;
  float k480 = 0.0f;  // tide feet to rows of a 480-row screen, height ratio included

  // Readable copies.
  ActivityCurve rawScores{};                       // before smoothing
  std::array<double, kChartColumns> smoothed{};    // after smoothing, before the scaling to pixels
  std::array<float, kChartColumns> tideHeights{};  // feet per column 1..638 (tide panel)
  std::vector<TideTurn> tideTurns;
  std::vector<MoonInterval> moonIntervals;
  std::vector<SunInterval> sunIntervals;
  int lastColumnYearDay = 0;  // day of the year of column 638's clock reading
};

// Adds a bump of value v to the curve's columns first..last within lowest..639.
void addBump(ActivityCurve& curve, int first, int last, float value, int lowest);

// Smooths the pass's curve in five passes and scales it to pixels.
void smoothActivityCurve(ChartPass& pass);
// Draws the smoothed curve on the base line, in exclusive-or for the tide panel.
void plotActivityCurve(const ChartPass& pass);

// The whole chart for the current selection and chartContent, on the running graphics mode:
// frame, astronomy (unless skipAstronomy), the column walk, scale, smoothing and curve. Leaves
// the message line cleared and the pass ready for the key loop.
void drawChart(ChartPass& pass);

// drawChart, then the key loop. A T ends the key loop and the chart is drawn again with the other
// panel, reusing the astronomy, and read in a key loop of its own; each pass, with its time
// labels, is released before the next one starts. Returns when the user leaves the chart screen.
void runChartPass();

}  // namespace chart
