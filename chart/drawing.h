// The drawing of the chart screen: the frame and titles, the time axis, the middle panel's
// scale, the tide samples, the moon and sun rows, the moon illumination line, the message line
// and the readout box at the top right. The chart pass calls these at fixed points, the key loop
// uses the readout box and the message line. All drawing goes through platform/graphics.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_state.h"
#include "chart/layout.h"

namespace chart {

// The screen of the running graphics mode: largest column and row, and the height of "H" in
// the font in effect at start-up.
struct ScreenValues {
  int maxX = 639;
  int maxY = 479;
  int th = 8;
};
extern ScreenValues screenValues;
// Takes the screen values from the graphics mode now running (before any text style is set).
void takeScreenValues();

// What drawChartFrame fixes for one chart; it lives until the next chart.
struct ChartFrame {
  int layoutIndex = 2;
  ChartLayout layout = chartLayouts[2];
  float heightScaleTop = 100.0f;  // feet of the place (tide panel) or percent
  float pixelsPerUnit = -1.83f;   // rows per unit of the scale, negative: up the screen
  std::int64_t chartStart = 0;    // the instant of column 1
  std::array<std::string, 4> dayLabels;
};
extern ChartFrame chartFrame;

// Whether "Working" stands in the readout box. It survives from chart to chart; the break
// handler marks it not shown.
extern bool workingShown;

// Ends the program after a graphics failure: graphics closed, " Graphics System Error: %s" with
// the library's message, exit status 1.
[[noreturn]] void endWithGraphicsError(int code);

// Sets a text style of the chart's layout; a style the library refuses ends the program.
void applyTextStyle(TextStyle style);

// Step 1 of drawChartFrame: the layout of the screen and the scale of the middle panel (for the
// tide panel also the station's mean level that the tide prediction adds).
void fixChartScale();

// The preparatory part of a chart: layout and scale, the curve cleared, the titles and frame,
// chartStart and the day labels, the astronomy (unless skipAstronomy), the moon line, the tide
// prediction for the tide panel, the rules.
void drawChartFrame(ActivityCurve& curve);

void drawCaptions();
// The mark of an even hour at column x; at midnight `day` is the day index the pass has just
// advanced to, whose label is drawn.
void drawHourMark(int x, int hour, int day);

// The screen row of a tide value on the 480-row scale.
int tideRow(int y480);
void plotTideSample(int x, int y480);
void fillTideFlow(int x, int y480);
void markTideTurn(int x);
void drawMoonColumn(int x);
void drawSunColumn(int x);
void labelMoonInterval(int start, int startDay, int x, int day, bool riseTime, bool setTime);
void labelSunInterval(int start, int x, int day);

// One number of the middle panel's scale at its row.
struct ScaleMark {
  int row;
  std::string text;
  bool operator==(const ScaleMark&) const = default;
};
std::vector<ScaleMark> heightScaleMarks();
// Rows of the tide panel's "Ocean MSL" and "Local MSL" lines.
int oceanLevelRow();
int localLevelRow();
// The caption, the scale numbers, the mean-level lines of the tide panel and, for the species
// contents, the species list for the day of the year of the chart's last column.
void drawHeightScale(int lastColumnYearDay);

void showMessage(std::string_view text);
void toggleWorking();
void clearReadout();
void showReadout(std::string_view text);

// "Moon is FULL and 99% illuminated   | ..." for the chosen date and the day after it.
std::string moonTextLine();
void drawMoonText();

}  // namespace chart
