// The chart screen as the user meets it: graphics started, the chart drawn, then a vertical
// cursor read off with the arrow keys or the mouse, T to switch the middle panel, N the tide model,
// P to print, any other key or a mouse button to go back to the menu. Ctrl-Break, at any moment,
// closes the graphics mode and abandons the chart (ChartAbandoned, caught by the main menu).
#pragma once

#include <functional>
#include <string>

#include "chart/activity.h"
#include "chart/chart_state.h"
#include "platform/graphics.h"

namespace chart {

// Thrown by the chart screen's Ctrl-Break handler after it has closed the graphics mode: the
// chart's work is abandoned and the caller carries on as after a normal end.
struct ChartAbandoned {};

// What P runs: the printer check (an empty text when the printer is ready) and the dump of the
// whole graphics screen, given the chart's title (an empty text when it went well, else why it
// failed). P does nothing while these are not given.
struct ChartPrinting {
  std::function<std::string()> printerProblem;
  std::function<std::string(const std::string& title)> printChartScreen;
};

// The tide model the chart screen starts in (classic until set); N on the chart switches it.
void setChartTideModel(TideModel model);
TideModel chartTideModel();
// The message line's text while the station model is on: model, station and datum.
std::string stationModelMessage(const tides::StationChoice& station);

// The chart screen for the record's place and date; returns when the user leaves it normally.
// Called by the main menu with the program's selection.
void showChart(const selection::SelectionState& chosen, const ChartPrinting& printing = {});

// Hands the graphics library the built-in drivers and fonts and starts the graphics mode:
// `driver` and `mode` as initGraph takes them, kDetect for the adapter's best mode. On success
// clears the screen and, with `screen`, takes the screen values. Returns 0, kResourceRefused when
// a built-in driver or font was refused, or the library's (negative) error code with the screen
// still in text mode.
inline constexpr int kResourceRefused = 1;
int openChartGraphics(int driver = platform::graphics::kDetect, int mode = 0,
                      ScreenValues* screen = nullptr);

// openChartGraphics with detection for the chart screen: a refused driver or font ends the
// program with status 1, a start-up error prints " Graphics System Error: %s" and ends it with
// status 1. Returns the screen values.
ScreenValues startGraphics();

// The Ctrl-Break handler while the chart screen runs: closes the graphics mode, puts back the
// break handling that was in force before, and abandons the chart by throwing ChartAbandoned
// (the unwinding releases the passes' time labels).
void onChartBreak();

// The chart for the request drawn on the running graphics mode, then read in the key loop; a T
// computes and draws it again with the other panel, reusing the astronomy, in a key loop of its
// own. Each pass, with its time labels, is released before the next one starts. Returns when
// the user leaves the chart.
void runChartPass(ChartRequest request, const ChartPrinting& printing);

// What T does before the next pass: the screen cleared, copy mode; returns the other content.
ChartContent switchChartContent(ChartContent content);

enum class KeyLoopEnd {
  leave,            // the user left the chart screen
  redraw,           // T: the chart is drawn again with the other content (switchChartContent first)
  switchTideModel,  // N: the chart is drawn again in the other tide model
};
// Reads the chart with the cursor until a key or button ends it. Blocks in
// platform::waitForInput while nothing is pending.
KeyLoopEnd chartKeyLoop(const ChartPass& pass, const ChartPrinting& printing);

// The cursor's column; 638 at the start of every key loop. Mouse movement may take it beyond
// the chart on either side.
int cursorColumn();
// The cursor line at column x, drawn (or erased) in exclusive-or.
void drawCursor(const ChartFrame& frame, int x);
// Moves the cursor by delta columns and shows the clock reading of its column in the readout.
void moveCursor(const ChartPass& pass, int delta);

}  // namespace chart
