#include "chart/drawing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/selection_state.h"
#include "astro/astronomy_days.h"
#include "astro/rise_set.h"
#include "chart/activity.h"
#include "chart/species.h"
#include "places/place_database.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "tides/tide_prediction.h"

namespace chart {

namespace gfx = platform::graphics;

ScreenValues screenValues;
ChartFrame chartFrame;
bool workingShown = false;

namespace {

constexpr int kFrameWaitMilliseconds = 500;

// Columns of the readout box, from the right edge of the screen.
constexpr int kReadoutLeft = 66, kReadoutRight = 2, kReadoutCentre = 34;
constexpr int kReadoutTop = 18, kReadoutBottom = 25;

bool smallScreen() { return chartFrame.layoutIndex == 0; }
// In the 640 x 200 layout the tide samples and mean-level lines stand 5 rows lower than the
// scale numbers.
int tideShift() { return smallScreen() ? 5 : 0; }
bool tideContent() { return chartContent == ChartContent::tidePanel; }

const astro::AstronomyDay& astronomyDay(int index) {
  return astro::astronomyDays[static_cast<std::size_t>(std::clamp(index, 0, 3))];
}

// The rise and set search blinks "Working" while the astronomy runs, and only then.
class WorkingDuringAstronomy {
 public:
  WorkingDuringAstronomy() { astro::setProgressHook(toggleWorking); }
  ~WorkingDuringAstronomy() { astro::setProgressHook(nullptr); }
  WorkingDuringAstronomy(const WorkingDuringAstronomy&) = delete;
  WorkingDuringAstronomy& operator=(const WorkingDuringAstronomy&) = delete;
};

// "FULL and ", "NEW and ", "nearest and ", "farthest and " for an extreme among the neighbours.
std::string moonPhrase(int day) {
  const astro::AstronomyDay& before = astronomyDay(day - 1);
  const astro::AstronomyDay& now = astronomyDay(day);
  const astro::AstronomyDay& after = astronomyDay(day + 1);
  std::string phrase;
  if (now.illuminationPercent > before.illuminationPercent &&
      now.illuminationPercent > after.illuminationPercent) {
    phrase = "FULL and ";
  } else if (now.illuminationPercent < before.illuminationPercent &&
             now.illuminationPercent < after.illuminationPercent) {
    phrase = "NEW and ";
  }
  if (now.moonNearness > before.moonNearness && now.moonNearness > after.moonNearness) {
    phrase += "nearest and ";
  } else if (now.moonNearness < before.moonNearness && now.moonNearness < after.moonNearness) {
    phrase += "farthest and ";
  }
  return phrase;
}

std::string moonHalf(int day) {
  char percent[16];
  std::snprintf(percent, sizeof percent, "%2d",
                static_cast<int>(astronomyDay(day).illuminationPercent));
  return "Moon is " + moonPhrase(day) + percent + "% illuminated";
}

void shortTick(int x) {
  gfx::line(x, chartFrame.layout.hourTickTop, x, chartFrame.layout.shortTickBottom);
}
void longTick(int x) {
  gfx::line(x, chartFrame.layout.hourTickTop, x, chartFrame.layout.longTickBottom);
}

}  // namespace

void takeScreenValues() {
  screenValues.maxX = gfx::getMaxX();
  screenValues.maxY = gfx::getMaxY();
  screenValues.th = gfx::textHeight("H");
}

void endWithGraphicsError(int code) {
  gfx::closeGraph();
  platform::finish();  // the message goes to the user's own screen
  std::printf(" Graphics System Error: %s\n", gfx::graphErrorMessage(code));
  std::fflush(stdout);
  std::exit(1);
}

void applyTextStyle(TextStyle style) {
  const TextStyleSetting setting = textStyleSetting(style, chartFrame.layoutIndex);
  gfx::graphResult();  // a code left by an earlier operation is not this style's
  gfx::setTextStyle(setting.font, gfx::kHorizontalDirection, setting.size);
  if (setting.size == gfx::kUserCharSize)
    gfx::setUserCharSize(setting.multX, setting.divX, setting.multY, setting.divY);
  if (const int code = gfx::graphResult(); code != gfx::kOk) endWithGraphicsError(code);
}

void fixChartScale() {
  chartFrame.layoutIndex = layoutIndex(screenValues.maxY);
  chartFrame.layout = chartLayouts[static_cast<std::size_t>(chartFrame.layoutIndex)];
  const app::SelectionState& selection = app::selection;
  if (tideContent() && selection.tideReference) {
    const tides::TideReferenceRecord& station = *selection.tideReference;
    tides::localMeanLevel = station.meanLevel / 10.0f;
    chartFrame.heightScaleTop =
        (station.meanRange / 10.0f + tides::localMeanLevel) * selection.tideHeightPercent / 100.0f;
  } else {
    chartFrame.heightScaleTop = 100.0f;
  }
  chartFrame.pixelsPerUnit = chartFrame.layout.panelHalfHeight / chartFrame.heightScaleTop;
}

void drawChartFrame(ActivityCurve& curve) {
  fixChartScale();
  curve.fill(0.0f);
  platform::delay(kFrameWaitMilliseconds);

  const ChartLayout& layout = chartFrame.layout;
  const int maxX = screenValues.maxX;
  const app::SelectionState& selection = app::selection;

  gfx::setColor(15);
  gfx::setTextJustify(gfx::kCentreText, gfx::kTopText);
  applyTextStyle(TextStyle::plain);
  const std::string place = selection.placeName ? places::displayName(selection.placeName) : "";
  gfx::outTextXY(
      maxX / 2, 0,
      "Chart of " + place + " Predictions { " + std::to_string(app::predictionYear) + " }");

  gfx::setFillStyle(gfx::kEmptyFill, 0);
  gfx::setLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
  gfx::rectangle(0, smallScreen() ? 8 : 10, maxX, screenValues.maxY);

  chartFrame.chartStart = chartStart(selection.month, selection.day);
  chartFrame.dayLabels = {};
  for (int day = 1; day <= 2; ++day) {
    const auto date = platform::clock::localTime(chartFrame.chartStart + day * 86400);
    chartFrame.dayLabels[static_cast<std::size_t>(day)] = dayLabel(platform::clock::dateText(date));
  }

  applyTextStyle(TextStyle::heading);
  gfx::outTextXY(maxX / 2, smallScreen() ? 9 : 16, "Biteline Prediction");

  gfx::line(1, layout.ruleY, maxX - 1, layout.ruleY);

  applyTextStyle(TextStyle::plain);
  showMessage("Performing Astronomy Calculations ...");
  if (!skipAstronomy) {
    const WorkingDuringAstronomy blinking;
    astro::computeAstronomyDays(chartFrame.chartStart);
  }
  drawMoonText();

  if (tideContent()) {
    showMessage("Calculating Oceanographics and Plotting ...");
    tides::prepareTide();
  } else {
    showMessage("Calculating Predictions ...");
  }

  gfx::setColor(14);
  gfx::line(1, layout.turnTickBottom, maxX - 1, layout.turnTickBottom);
}

void drawCaptions() {
  const ChartLayout& layout = chartFrame.layout;
  gfx::setColor(14);
  gfx::outTextXY(58, layout.moonCaptionY, "MOON");
  gfx::outTextXY(582, layout.moonCaptionY, "MOON");
  gfx::setColor(12);
  gfx::outTextXY(54, layout.sunRowY, "SUN");
  gfx::outTextXY(586, layout.sunRowY, "SUN");
}

void drawHourMark(int x, int hour, int day) {
  const ChartLayout& layout = chartFrame.layout;
  gfx::setWriteMode(gfx::kCopyPut);
  gfx::setColor(14);
  switch (hour) {
    case 0:
      applyTextStyle(TextStyle::dayLabel);
      gfx::setTextJustify(gfx::kLeftText, gfx::kTopText);
      gfx::outTextXY(x + 35, layout.messageBottom,
                     chartFrame.dayLabels[static_cast<std::size_t>(std::clamp(day, 0, 3))]);
      applyTextStyle(TextStyle::plain);
      gfx::setLineStyle(gfx::kSolidLine, 0, gfx::kThickWidth);
      gfx::line(x, layout.separatorTop, x, layout.curveBaseY);
      gfx::setLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
      gfx::setTextJustify(gfx::kCentreText, gfx::kTopText);
      gfx::outTextXY(x, layout.longTickBottom, "M");
      shortTick(x);
      break;
    case 12:
      gfx::outTextXY(x, layout.longTickBottom, "N");
      shortTick(x);
      break;
    case 8:
    case 20:
      gfx::outTextXY(x, layout.hourDigitY, "8");
      longTick(x);
      break;
    case 4:
    case 16:
      gfx::outTextXY(x, layout.hourDigitY, "4");
      longTick(x);
      break;
    default:
      shortTick(x);
      break;
  }
  gfx::setWriteMode(gfx::kXorPut);
  gfx::setTextJustify(gfx::kCentreText, gfx::kTopText);
  applyTextStyle(TextStyle::plain);
}

int tideRow(int y480) {
  return y480 * screenValues.maxY / 480 + chartFrame.layout.panelZeroY + tideShift();
}

void plotTideSample(int x, int y480) { gfx::putPixel(x, tideRow(y480), 9); }

void fillTideFlow(int x, int y480) {
  gfx::setColor(9);
  gfx::line(x, tideRow(y480), x, chartFrame.layout.curveBaseY);
}

void markTideTurn(int x) {
  gfx::setColor(15);
  gfx::line(x, chartFrame.layout.turnTickTop, x, chartFrame.layout.turnTickBottom);
}

void drawMoonColumn(int x) {
  gfx::setColor(14);
  gfx::line(x, chartFrame.layout.moonBarTop, x, chartFrame.layout.moonBarBottom);
}

void drawSunColumn(int x) {
  gfx::setColor(12);
  gfx::line(x, chartFrame.layout.sunBarTop, x, chartFrame.layout.sunBarBottom);
}

void labelMoonInterval(int start, int startDay, int x, int day, bool riseTime, bool setTime) {
  const int row = chartFrame.layout.moonTimeY;
  gfx::setWriteMode(gfx::kCopyPut);
  gfx::setColor(0);
  if (riseTime) gfx::outTextXY(start + 22, row, formatClockTime(astronomyDay(startDay).moonrise));
  if (setTime) gfx::outTextXY(x - 24, row, formatClockTime(astronomyDay(day).moonset));
  gfx::setColor(14);
  gfx::outTextXY(start - 22, row, "Rise");
  gfx::outTextXY(x + 16, row, "Set");
  gfx::setWriteMode(gfx::kXorPut);
}

void labelSunInterval(int start, int x, int day) {
  const int row = chartFrame.layout.sunRowY;
  gfx::setWriteMode(gfx::kCopyPut);
  gfx::setColor(0);
  gfx::outTextXY(start + 16, row, formatClockTime(astronomyDay(day).sunrise));
  gfx::outTextXY(x - 24, row, formatClockTime(astronomyDay(day).sunset));
  gfx::setColor(12);
  gfx::outTextXY(start - 26, row, "Rise");
  gfx::outTextXY(x + 16, row, "Set");
  gfx::setWriteMode(gfx::kXorPut);
}

std::vector<ScaleMark> heightScaleMarks() {
  const float top = chartFrame.heightScaleTop;
  std::vector<ScaleMark> marks;
  for (int i = 0; i < 8; ++i) {
    const float position = top - i * top / 4;
    const float shown = top - i * top / 8;
    char text[32];
    if (tideContent()) {
      if (i == 4) continue;  // the zero row carries "Ocean MSL" instead
      std::snprintf(text, sizeof text, "%+2.1f", position);
    } else {
      std::snprintf(text, sizeof text, "%2.1f", shown);
    }
    marks.push_back(
        {static_cast<int>(position * chartFrame.pixelsPerUnit + chartFrame.layout.panelZeroY),
         text});
  }
  return marks;
}

int oceanLevelRow() { return chartFrame.layout.panelZeroY + tideShift(); }

int localLevelRow() {
  return static_cast<int>(tides::localMeanLevel * chartFrame.pixelsPerUnit *
                          app::selection.tideHeightPercent / 100) +
         chartFrame.layout.panelZeroY + tideShift();
}

void drawHeightScale(int lastColumnYearDay) {
  const ChartLayout& layout = chartFrame.layout;
  const int maxX = screenValues.maxX;
  gfx::setColor(10);
  applyTextStyle(TextStyle::plain);
  gfx::setTextJustify(gfx::kLeftText, gfx::kTopText);
  gfx::outTextXY(4, layout.captionY, tideContent() ? "Height (ft)" : "Best");
  for (const ScaleMark& mark : heightScaleMarks()) gfx::outTextXY(3, mark.row, mark.text);

  if (tideContent()) {
    const int textX = smallScreen() ? 27 : 8;
    gfx::setColor(11);
    const int ocean = oceanLevelRow();
    gfx::line(2, ocean, maxX - 1, ocean);
    gfx::outTextXY(textX, ocean + 2, "Ocean MSL");
    gfx::setLineStyle(gfx::kDottedLine, 0, gfx::kThickWidth);
    const int local = localLevelRow();
    gfx::outTextXY(textX, local - 10, "Local MSL");
    gfx::line(2, local, maxX - 1, local);
    gfx::setLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
  }
  if (chartContent == ChartContent::coastalSpecies || chartContent == ChartContent::inlandSpecies)
    drawSpeciesList(lastColumnYearDay);
  gfx::setTextJustify(gfx::kCentreText, gfx::kTopText);
}

void showMessage(std::string_view text) {
  platform::keyboard::keyWaiting();  // lets a pending Ctrl-Break reach the chart screen
  const ChartLayout& layout = chartFrame.layout;
  gfx::setWriteMode(gfx::kCopyPut);
  gfx::setFillStyle(gfx::kEmptyFill, 0);
  gfx::bar(1, layout.messageTop, screenValues.maxX - 1, layout.messageBottom);
  gfx::setColor(12);
  gfx::outTextXY(screenValues.maxX / 2, layout.messageTop, text);
}

void toggleWorking() {
  platform::keyboard::keyWaiting();
  gfx::setColor(15);
  if (workingShown) {
    clearReadout();
    workingShown = false;
  } else {
    showReadout("Working");
    workingShown = true;
  }
}

void clearReadout() {
  const int maxX = screenValues.maxX;
  gfx::setFillStyle(gfx::kEmptyFill, 0);
  gfx::bar(maxX - kReadoutLeft, kReadoutTop, maxX - kReadoutRight, kReadoutBottom);
}

void showReadout(std::string_view text) {
  gfx::setTextJustify(gfx::kCentreText, gfx::kTopText);
  gfx::outTextXY(screenValues.maxX - kReadoutCentre, kReadoutTop, text);
}

std::string moonTextLine() { return moonHalf(1) + "   \xB3   " + moonHalf(2); }

void drawMoonText() {
  gfx::setColor(13);
  applyTextStyle(TextStyle::moonLine);
  gfx::outTextXY(screenValues.maxX / 2, chartFrame.layout.moonTextY, moonTextLine());
  applyTextStyle(TextStyle::plain);
}

}  // namespace chart
