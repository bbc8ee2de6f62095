#include "chart/chart_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include "chart/activity.h"
#include "chart/chart_state.h"
#include "chart/drawing.h"
#include "places/place_database.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "textui/input.h"

namespace chart {

namespace gfx = platform::graphics;
namespace keyboard = platform::keyboard;

namespace {

// What the chart screen keeps while it runs.
struct ChartScreenState {
  int cursorX = kLastColumn;
  // Ends every key loop, and with it the chart screen.
  bool leaveChart = false;
  // The break handling in force before the chart screen started, put back when it ends.
  keyboard::BreakHandler previousBreakHandler = nullptr;
  bool breakHandlerInstalled = false;
};
ChartScreenState screenState;
TideModel startModel = TideModel::classic;

// Mouse movement may take the cursor far beyond the chart; this bound only keeps the column
// arithmetic from overflowing.
constexpr int kFarColumn = 1 << 24;

constexpr int kBlinks = 5;
constexpr int kBlankMilliseconds = 200;
constexpr int kProblemMilliseconds = 500;
constexpr int kCorrectMilliseconds = 2000;
constexpr int kFailureMilliseconds = 2000;

// Graphics closed and the earlier break handling back: the end of the chart screen, however it
// comes about. Safe to run twice.
void closeChartScreen() {
  gfx::closeGraph();
  if (screenState.breakHandlerInstalled) {
    keyboard::setBreakHandler(screenState.previousBreakHandler);
    screenState.breakHandlerInstalled = false;
  }
}

class ChartScreenSession {
 public:
  ChartScreenSession() {
    screenState.previousBreakHandler = keyboard::setBreakHandler(onChartBreak);
    screenState.breakHandlerInstalled = true;
  }
  ~ChartScreenSession() { closeChartScreen(); }
  ChartScreenSession(const ChartScreenSession&) = delete;
  ChartScreenSession& operator=(const ChartScreenSession&) = delete;
};

void leaveChartScreen() { screenState.leaveChart = true; }

// A key read after the printer problem was shown; an extended key's second code is read too.
int readAnyKey() {
  const int code = keyboard::readByte();
  if (code == 0) keyboard::readByte();
  return code;
}

// P: prints the screen when the printer is ready, and says so when the printout failed;
// otherwise blinks the problem and waits for P to try again or another key to leave.
void printStep(const ChartFrame& frame, const ChartPrinting& printing) {
  if (!printing.printerProblem || !printing.printChartScreen) return;
  for (;;) {
    const std::string problem = printing.printerProblem();
    if (problem.empty()) {
      // A failure is said, so that it is never taken for a printout.
      const std::string failure = printing.printChartScreen(frame.title);
      if (!failure.empty()) {
        showMessage(frame, "Printing failed: " + failure);
        platform::delay(kFailureMilliseconds);
        showMessage(frame, "");
      }
      return;
    }
    for (int i = 0; i < kBlinks; ++i) {
      showMessage(frame, " ");
      platform::delay(kBlankMilliseconds);
      showMessage(frame, problem);
      platform::delay(kProblemMilliseconds);
    }
    showMessage(frame, "Please correct and try again.");
    platform::delay(kCorrectMilliseconds);
    showMessage(frame, "");
    const int key = readAnyKey();
    if (key != 'P' && key != 'p') {
      leaveChartScreen();
      return;
    }
  }
}

}  // namespace

int openChartGraphics(int driver, int mode, ScreenValues* screen) {
  if (gfx::registerBuiltinDriver(gfx::kEga) < 0 || gfx::registerBuiltinDriver(gfx::kCga) < 0)
    return kResourceRefused;
  for (const int font : {gfx::kTriplexFont, gfx::kSansSerifFont, gfx::kSmallFont})
    if (gfx::registerBuiltinFont(font) < 0) return kResourceRefused;
  gfx::initGraph(driver, mode, "");
  gfx::graphResult();
  if (driver < 0) return driver;
  gfx::clearDevice();
  if (screen) *screen = takeScreenValues();
  return 0;
}

ScreenValues startGraphics() {
  ScreenValues screen;
  const int result = openChartGraphics(gfx::kDetect, 0, &screen);
  if (result == kResourceRefused) platform::exitProgram(1);
  if (result < 0) endWithGraphicsError(result);
  return screen;
}

void onChartBreak() {
  resetWorkingIndicator();
  closeChartScreen();
  throw ChartAbandoned{};
}

void setChartTideModel(TideModel model) { startModel = model; }
TideModel chartTideModel() { return startModel; }

std::string stationModelMessage(const tides::StationChoice& choice) {
  const tides::NoaaStation& s = *choice.station;
  char distance[32];
  std::snprintf(distance, sizeof distance, "%.1f km", choice.distanceKm);
  return std::string("NOAA tides: ") + s.name + " (" + s.id + ", " + distance + "), feet above " +
         tides::kNoaaDatum;
}

void showChart(const selection::SelectionState& chosen, const ChartPrinting& printing) {
  const ChartScreenSession session;
  try {
    const ScreenValues screen = startGraphics();
    ChartRequest request = chartRequest(chosen, firstChartContent(chosen), screen);
    // The place's NOAA point goes with the request in either model, for N to switch to.
    setTideModel(request, startModel, stationChoiceFor(chosen, TideModel::noaa));
    runChartPass(request, printing);
  } catch (const std::bad_alloc&) {
    // No memory for a pass's time labels: the chart screen ends as after a key.
  }
}

void runChartPass(ChartRequest request, const ChartPrinting& printing) {
  ScreenChartDrawing drawing;
  for (;;) {
    const auto pass = std::make_unique<ChartPass>(computeChart(request, drawing));
    if (pass->station.station) showMessage(pass->frame, stationModelMessage(pass->station));
    const KeyLoopEnd end = chartKeyLoop(*pass, printing);
    if (end == KeyLoopEnd::leave) return;
    request.astronomy = pass->days;
    if (end == KeyLoopEnd::redraw) {
      request.content = switchChartContent(pass->content);
      continue;
    }
    // The other model, from the place's first content (the tide panel where the place has a
    // classic tide); the next chart starts in it too.
    switchChartContent(pass->content);
    startModel = request.tideModel == TideModel::noaa ? TideModel::classic : TideModel::noaa;
    request.content =
        request.place.tideReference ? ChartContent::tidePanel : ChartContent::inlandSpecies;
    setTideModel(request, startModel, request.station);
  }
}

ChartContent switchChartContent(ChartContent content) {
  gfx::clearDevice();
  gfx::setWriteMode(gfx::kCopyPut);
  return toggledContent(content);
}

int cursorColumn() { return screenState.cursorX; }

void drawCursor(const ChartFrame& frame, int x) {
  gfx::setWriteMode(gfx::kXorPut);
  gfx::setColor(15);
  gfx::line(x, frame.layout.curveBaseY, x, frame.layout.turnTickBottom);
}

void moveCursor(const ChartPass& pass, int delta) {
  int& cursorX = screenState.cursorX;
  drawCursor(pass.frame, cursorX);  // erases it
  cursorX = static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(cursorX) + delta,
                                                      -kFarColumn, kFarColumn));
  drawCursor(pass.frame, cursorX);
  clearReadout(pass.frame);
  const auto entry = static_cast<std::size_t>(cursorX - 1);
  if (cursorX > 0 && cursorX < kLastColumn && entry < pass.timeLabels.size()) {
    gfx::setColor(15);
    showReadout(pass.frame, pass.timeLabels[entry].data());
  }
}

KeyLoopEnd chartKeyLoop(const ChartPass& pass, const ChartPrinting& printing) {
  namespace scan = keyboard::scan;
  screenState.leaveChart = false;
  KeyLoopEnd end = KeyLoopEnd::leave;
  screenState.cursorX = kLastColumn;
  drawCursor(pass.frame, screenState.cursorX);
  int dx = 0, dy = 0;
  textui::readMotion(dx, dy);  // motion before the loop does not count

  const int& cursorX = screenState.cursorX;
  while (!screenState.leaveChart) {
    const int mouseMask = textui::lastMouseEvent().mask;
    if (mouseMask == textui::kMouseMoved) {
      textui::readMotion(dx, dy);
      moveCursor(pass, dx);
      textui::clearMouseEvent();
    } else if (mouseMask > textui::kMouseMoved) {
      leaveChartScreen();  // a button was released
    } else if (keyboard::keyWaiting()) {
      const int code = keyboard::readByte();
      if (code == 0) {
        switch (keyboard::readByte()) {
          case scan::kLeft:
            if (cursorX > 1) moveCursor(pass, -1);
            break;
          case scan::kRight:
            if (cursorX < kLastColumn) moveCursor(pass, 1);
            break;
          case scan::kCtrlLeft:
            if (cursorX > 11) moveCursor(pass, -10);
            break;
          case scan::kCtrlRight:
            if (cursorX < kLastColumn - 10) moveCursor(pass, 10);
            break;
          default:
            leaveChartScreen();
            break;
        }
      } else if (code == 'P' || code == 'p') {
        printStep(pass.frame, printing);
      } else if (code == 'T' || code == 't') {
        screenState.leaveChart = true;
        end = KeyLoopEnd::redraw;
      } else if (code == 'N' || code == 'n') {
        screenState.leaveChart = true;
        end = KeyLoopEnd::switchTideModel;
      } else {
        leaveChartScreen();
      }
    } else {
      platform::waitForInput();
    }
  }
  return end;
}

}  // namespace chart
