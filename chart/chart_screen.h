// The chart screen as the user meets it: graphics started, the chart drawn, then a vertical
// cursor read off with the arrow keys or the mouse, T to switch the middle panel, P to print,
// any other key or a mouse button to go back to the menu. Ctrl-Break, at any moment, closes the
// graphics mode and abandons the chart (app::ChartAbandoned, caught by the main menu).
#pragma once

#include <string>

namespace chart {

struct ChartPass;

// The chart screen; returns when the user leaves it normally. Called by the main menu.
void showChart();

// Hands the graphics library the built-in drivers and fonts and starts the adapter's best mode;
// on success clears the screen and takes the screen values. Returns 0, kResourceRefused when a
// built-in driver or font was refused, or the library's (negative) error code with the screen
// still in text mode.
inline constexpr int kResourceRefused = 1;
int openChartGraphics();

// openChartGraphics for the chart screen: a refused driver or font ends the program with status
// 1, a start-up error prints " Graphics System Error: %s" and ends it with status 1. Then the
// first content: the tide panel for a coastal place, the inland species otherwise.
void startGraphics();

// The Ctrl-Break handler while the chart screen runs: closes the graphics mode, puts back the
// break handling that was in force before, and abandons the chart by throwing
// app::ChartAbandoned (the unwinding releases the passes' time labels).
void onChartBreak();

// What T does before the next pass: the other content, the screen cleared, the astronomy kept.
void switchChartContent();

enum class KeyLoopEnd {
  leave,   // the user left the chart screen
  redraw,  // T: the content is switched and the screen cleared for the next pass
};
// Reads the chart with the cursor until a key or button ends it. Blocks in
// platform::waitForInput while nothing is pending.
KeyLoopEnd chartKeyLoop(const ChartPass& pass);

// The cursor's column; 638 at the start of every key loop. Mouse movement may take it beyond
// the chart on either side.
extern int cursorX;
// The cursor line at column x, drawn (or erased) in exclusive-or.
void drawCursor(int x);
// Moves the cursor by delta columns and shows the clock reading of its column in the readout.
void moveCursor(const ChartPass& pass, int delta);

// What P runs: the printer check (an empty text when the printer is ready) and the dump of the
// whole graphics screen. P does nothing while these are not connected.
struct ChartPrinting {
  std::string (*printerProblem)() = nullptr;
  void (*printChartScreen)() = nullptr;
};
extern ChartPrinting chartPrinting;

}  // namespace chart
