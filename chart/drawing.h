// The drawing of the chart screen: the frame and titles, the time axis, the middle panel's
// scale, the tide samples, the moon and sun rows, the moon illumination line, the message line
// and the readout box at the top right. ScreenChartDrawing draws a chart pass on the running
// graphics mode as the pass computes it; the key loop uses the readout box and the message line.
// All drawing goes through platform/graphics.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chart/activity.h"
#include "chart/chart_state.h"
#include "chart/layout.h"

namespace chart {

// The screen values of the graphics mode now running (before any text style is set).
ScreenValues takeScreenValues();

// Ends the program after a graphics failure: graphics closed, " Graphics System Error: %s" with
// the library's message, exit status 1.
[[noreturn]] void endWithGraphicsError(int code);

// Sets a text style of the chart's layout; a style the library refuses ends the program.
void applyTextStyle(TextStyle style, int layoutIndex);

// Draws a chart pass on the running graphics mode while it is computed; every step checks the
// keyboard first, so that a Ctrl-Break pressed meanwhile reaches the chart screen.
//
// The "Working" indicator is toggled by every working() but drawn only when the pass goes on to
// something else: a run of toggles (a hundred during the rise and set search) is drawn as the
// pixels its last toggle leaves. The pass always ends with a message, which draws what is due.
class ScreenChartDrawing : public ChartDrawing {
 public:
  void frame(const ChartPass& pass) override;
  void message(const ChartPass& pass, std::string_view text) override;
  void working(const ChartPass& pass) override;
  void moonLine(const ChartPass& pass) override;
  void columnsBegin(const ChartPass& pass) override;
  void column(const ChartPass& pass, int x) override;
  void scale(const ChartPass& pass) override;
  void curve(const ChartPass& pass) override;

 private:
  void drawPendingToggles(const ChartPass& pass);
  int pendingToggles_ = 0;
};

// The screen row of a tide value on the 480-row scale.
int tideRow(const ChartFrame& frame, int y480);

// One number of the middle panel's scale at its row.
struct ScaleMark {
  int row;
  std::string text;
  bool operator==(const ScaleMark&) const = default;
};
std::vector<ScaleMark> heightScaleMarks(const ChartFrame& frame);
// Rows of the tide panel's "Ocean MSL" and "Local MSL" lines.
int oceanLevelRow(const ChartFrame& frame);
int localLevelRow(const ChartFrame& frame);
// The caption, the scale numbers, the mean-level lines of the tide panel and, for the species
// contents, the pass's species list.
void drawHeightScale(const ChartPass& pass);

void showMessage(const ChartFrame& frame, std::string_view text);
// Shows or hides "Working" in the readout box. Whether it is shown survives from chart to chart;
// the break handler marks it not shown.
void toggleWorking(const ChartFrame& frame);
// `times` toggles at once: the same pixels and state as toggleWorking called that many times.
void toggleWorking(const ChartFrame& frame, int times);
bool workingShown();
void resetWorkingIndicator();
void clearReadout(const ChartFrame& frame);
void showReadout(const ChartFrame& frame, std::string_view text);

// Draws the smoothed curve on the base line, in exclusive-or for the tide panel.
void plotActivityCurve(const ChartPass& pass);

}  // namespace chart
