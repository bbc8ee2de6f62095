#include "chart/chart_screen.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "app/shell.h"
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

ChartContent chartContent = ChartContent::inlandSpecies;
bool skipAstronomy = false;
int cursorX = kLastColumn;
ChartPrinting chartPrinting;

namespace {

// Ends every key loop, and with it the chart screen.
bool leaveChart = false;

// The break handling in force before the chart screen started, put back when it ends.
keyboard::BreakHandler previousBreakHandler = nullptr;
bool breakHandlerInstalled = false;

// Mouse movement may take the cursor far beyond the chart; this bound only keeps the column
// arithmetic from overflowing.
constexpr int kFarColumn = 1 << 24;

constexpr int kBlinks = 5;
constexpr int kBlankMilliseconds = 200;
constexpr int kProblemMilliseconds = 500;
constexpr int kCorrectMilliseconds = 2000;

// Graphics closed and the earlier break handling back: the end of the chart screen, however it
// comes about. Safe to run twice.
void closeChartScreen() {
  skipAstronomy = false;
  gfx::closeGraph();
  if (breakHandlerInstalled) {
    keyboard::setBreakHandler(previousBreakHandler);
    breakHandlerInstalled = false;
  }
}

class ChartScreenSession {
 public:
  ChartScreenSession() {
    previousBreakHandler = keyboard::setBreakHandler(onChartBreak);
    breakHandlerInstalled = true;
  }
  ~ChartScreenSession() { closeChartScreen(); }
  ChartScreenSession(const ChartScreenSession&) = delete;
  ChartScreenSession& operator=(const ChartScreenSession&) = delete;
};

void leaveChartScreen() {
  skipAstronomy = false;
  leaveChart = true;
}

// A key read after the printer problem was shown; an extended key's second code is read too.
int readAnyKey() {
  const int code = keyboard::readByte();
  if (code == 0) keyboard::readByte();
  return code;
}

// P: prints the screen when the printer is ready; otherwise blinks the problem and waits for P
// to try again or another key to leave.
void printStep() {
  if (!chartPrinting.printerProblem || !chartPrinting.printChartScreen) return;
  for (;;) {
    const std::string problem = chartPrinting.printerProblem();
    if (problem.empty()) {
      chartPrinting.printChartScreen();
      return;
    }
    for (int i = 0; i < kBlinks; ++i) {
      showMessage(" ");
      platform::delay(kBlankMilliseconds);
      showMessage(problem);
      platform::delay(kProblemMilliseconds);
    }
    showMessage("Please correct and try again.");
    platform::delay(kCorrectMilliseconds);
    showMessage("");
    const int key = readAnyKey();
    if (key != 'P' && key != 'p') {
      leaveChartScreen();
      return;
    }
  }
}

}  // namespace

ChartContent firstChartContent() {
  return places::isCoastalSelection() ? ChartContent::tidePanel : ChartContent::inlandSpecies;
}

int openChartGraphics() {
  if (gfx::registerBuiltinDriver(gfx::kEga) < 0 || gfx::registerBuiltinDriver(gfx::kCga) < 0)
    return kResourceRefused;
  for (const int font : {gfx::kTriplexFont, gfx::kSansSerifFont, gfx::kSmallFont})
    if (gfx::registerBuiltinFont(font) < 0) return kResourceRefused;
  int driver = gfx::kDetect, mode = 0;
  gfx::initGraph(driver, mode, "");
  gfx::graphResult();
  if (driver < 0) return driver;
  gfx::clearDevice();
  takeScreenValues();
  return 0;
}

void startGraphics() {
  const int result = openChartGraphics();
  if (result == kResourceRefused) platform::exitProgram(1);
  if (result < 0) endWithGraphicsError(result);
  chartContent = firstChartContent();
}

void onChartBreak() {
  workingShown = false;
  closeChartScreen();
  throw app::ChartAbandoned{};
}

void showChart() {
  const ChartScreenSession session;
  try {
    startGraphics();
    runChartPass();
  } catch (const std::bad_alloc&) {
    // No memory for a pass's time labels: the chart screen ends as after a key.
  }
}

void switchChartContent() {
  chartContent = toggledContent(chartContent);
  gfx::clearDevice();
  skipAstronomy = true;
  gfx::setWriteMode(gfx::kCopyPut);
}

void drawCursor(int x) {
  gfx::setWriteMode(gfx::kXorPut);
  gfx::setColor(15);
  gfx::line(x, chartFrame.layout.curveBaseY, x, chartFrame.layout.turnTickBottom);
}

void moveCursor(const ChartPass& pass, int delta) {
  drawCursor(cursorX);  // erases it
  cursorX = static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(cursorX) + delta,
                                                      -kFarColumn, kFarColumn));
  drawCursor(cursorX);
  clearReadout();
  const auto entry = static_cast<std::size_t>(cursorX - 1);
  if (cursorX > 0 && cursorX < kLastColumn && entry < pass.timeLabels.size()) {
    gfx::setColor(15);
    showReadout(pass.timeLabels[entry].data());
  }
}

KeyLoopEnd chartKeyLoop(const ChartPass& pass) {
  namespace scan = keyboard::scan;
  leaveChart = false;
  KeyLoopEnd end = KeyLoopEnd::leave;
  cursorX = kLastColumn;
  drawCursor(cursorX);
  int dx = 0, dy = 0;
  textui::readMotion(dx, dy);  // motion before the loop does not count

  while (!leaveChart) {
    if (textui::mouseEvent.mask == textui::kMouseMoved) {
      textui::readMotion(dx, dy);
      moveCursor(pass, dx);
      textui::mouseEvent.mask = 0;
    } else if (textui::mouseEvent.mask > textui::kMouseMoved) {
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
        printStep();
      } else if (code == 'T' || code == 't') {
        switchChartContent();
        leaveChart = true;
        end = KeyLoopEnd::redraw;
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
