/*
 * Draws a chart on the running graphics mode from the ChartPass handed to it, and holds the
 * message line and readout box that the chart screen goes on using afterwards. The
 * ScreenChartDrawing methods are the steps of a pass; those that draw first settle the "Working"
 * toggles that working() has only counted. Colour, write mode, font, line style and justification
 * live in the graphics library and carry over from call to call, so the order of calls matters:
 * columnsBegin sets up the exclusive-or mode that column builds on, and the label helpers put it
 * back after writing in copy mode. Row arithmetic sits in small functions of its own, so that
 * samples, lines and scale numbers agree.
 */
#include "chart/drawing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "chart/species.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace chart {

namespace gfx = platform::graphics;

namespace {

constexpr int kFrameWaitMilliseconds = 500;

// Columns of the readout box, from the right edge of the screen.
constexpr int kReadoutLeft = 66, kReadoutRight = 2, kReadoutCentre = 34;
// With maxX at 639 the box covers columns 573 to 637, and its text is centred on column 605, the
// middle. Text starts at the top row and clearing blanks rows 18 to 25, so text more than eight
// rows high would leave remains.
constexpr int kReadoutTop = 18, kReadoutBottom = 25;

// What the drawing keeps from chart to chart.
struct DrawingState {
  // toggleWorking goes by this flag and not by the pixels, so it has to change together with the
  // box.
  bool workingShown = false;  // "Working" stands in the readout box
};
DrawingState drawingState;

// In the 640 x 200 layout the tide samples and mean-level lines stand 5 rows lower than the
// scale numbers.
int tideShift(const ChartFrame& frame) { return frame.smallScreen() ? 5 : 0; }

void plainStyle(const ChartFrame& frame) { applyTextStyle(TextStyle::plain, frame.layoutIndex); }

void shortTick(const ChartLayout& layout, int x) {
  gfx::line(x, layout.hourTickTop, x, layout.shortTickBottom);
}
void longTick(const ChartLayout& layout, int x) {
  gfx::line(x, layout.hourTickTop, x, layout.longTickBottom);
}

// The mark of an even hour at column x; at midnight the label of the day the pass has just
// advanced to.
void drawHourMark(const ChartFrame& frame, int x, int hour, int day) {
  const ChartLayout& layout = frame.layout;
  // Marks must replace what lies under them; in exclusive-or their colour would mix with the tide
  // area.
  gfx::setWriteMode(gfx::kCopyPut);
  gfx::setColor(14);
  switch (hour) {
    case 0:
      applyTextStyle(TextStyle::dayLabel, frame.layoutIndex);
      gfx::setTextJustify(gfx::kLeftText, gfx::kTopText);
      // The clamp keeps the index inside the four labels even for a day outside 0 to 3.
      gfx::outTextXY(x + 35, layout.messageBottom,
                     frame.dayLabels[static_cast<std::size_t>(std::clamp(day, 0, 3))]);
      plainStyle(frame);
      gfx::setLineStyle(gfx::kSolidLine, 0, gfx::kThickWidth);
      gfx::line(x, layout.separatorTop, x, layout.curveBaseY);
      // Line style is library state: left thick, it would widen the ticks and bars drawn next.
      gfx::setLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
      gfx::setTextJustify(gfx::kCentreText, gfx::kTopText);
      gfx::outTextXY(x, layout.longTickBottom, "M");
      shortTick(layout, x);
      break;
    case 12:
      gfx::outTextXY(x, layout.longTickBottom, "N");
      shortTick(layout, x);
      break;
    // Hours read as on a twelve-hour clock, so 20 is marked 8 and 16 is marked 4. Even hours
    // without a case, such as 2 or 22, get a bare short tick.
    case 8:
    case 20:
      gfx::outTextXY(x, layout.hourDigitY, "8");
      longTick(layout, x);
      break;
    case 4:
    case 16:
      gfx::outTextXY(x, layout.hourDigitY, "4");
      longTick(layout, x);
      break;
    default:
      shortTick(layout, x);
      break;
  }
  // The sun and moon bars of the same column follow and expect exclusive-or, centred text and the
  // plain font.
  gfx::setWriteMode(gfx::kXorPut);
  gfx::setTextJustify(gfx::kCentreText, gfx::kTopText);
  plainStyle(frame);
}

// Runs once the interval's bar is complete, because the times are written in colour 0 on top of
// the bar, while "Rise" and "Set" stand outside its ends. Copy mode is essential: in exclusive-or,
// colour 0 changes no pixel.
void labelMoonInterval(const ChartPass& pass, const MoonInterval& interval) {
  const int row = pass.frame.layout.moonTimeY;
  gfx::setWriteMode(gfx::kCopyPut);
  gfx::setColor(0);
  // Rise and set are looked up under separate days, since an interval may begin on one day and end
  // on another.
  if (interval.riseTimeShown) {
    gfx::outTextXY(interval.start + 22, row,
                   formatClockTime(astronomyDay(pass.days, interval.startDay).moonrise));
  }
  if (interval.setTimeShown) {
    gfx::outTextXY(interval.end - 24, row,
                   formatClockTime(astronomyDay(pass.days, interval.endDay).moonset));
  }
  gfx::setColor(14);
  gfx::outTextXY(interval.start - 22, row, "Rise");
  gfx::outTextXY(interval.end + 16, row, "Set");
  gfx::setWriteMode(gfx::kXorPut);
}

// Works like labelMoonInterval, but both times come from a single day's record. Whether the
// interval gets labels at all is decided by column.
void labelSunInterval(const ChartPass& pass, const SunInterval& interval) {
  const int row = pass.frame.layout.sunRowY;
  const astro::AstronomyDay& day = astronomyDay(pass.days, interval.day);
  gfx::setWriteMode(gfx::kCopyPut);
  gfx::setColor(0);
  gfx::outTextXY(interval.start + 16, row, formatClockTime(day.sunrise));
  gfx::outTextXY(interval.end - 24, row, formatClockTime(day.sunset));
  gfx::setColor(12);
  gfx::outTextXY(interval.start - 26, row, "Rise");
  gfx::outTextXY(interval.end + 16, row, "Set");
  gfx::setWriteMode(gfx::kXorPut);
}

}  // namespace

ScreenValues takeScreenValues() { return {gfx::getMaxX(), gfx::getMaxY(), gfx::textHeight("H")}; }

// Does not return. std::exit skips the destructors of local objects, so the graphics mode is
// closed here and not left to the chart screen's session object.
void endWithGraphicsError(int code) {
  gfx::closeGraph();
  platform::finish();  // the message goes to the user's own screen
  std::printf(" Graphics System Error: %s\n", gfx::graphErrorMessage(code));
  std::fflush(stdout);
  std::exit(1);
}

void applyTextStyle(TextStyle style, int layoutIndex) {
  const TextStyleSetting setting = textStyleSetting(style, layoutIndex);
  gfx::graphResult();  // a code left by an earlier operation is not this style's
  gfx::setTextStyle(setting.font, gfx::kHorizontalDirection, setting.size);
  if (setting.size == gfx::kUserCharSize)
    gfx::setUserCharSize(setting.multX, setting.divX, setting.multY, setting.divY);
  // One check covers both calls above; an error here ends the program.
  if (const int code = gfx::graphResult(); code != gfx::kOk) endWithGraphicsError(code);
}

void ScreenChartDrawing::frame(const ChartPass& pass) {
  drawPendingToggles(pass);
  platform::delay(kFrameWaitMilliseconds);
  const ChartFrame& frame = pass.frame;
  const int maxX = frame.screen.maxX;

  gfx::setColor(15);
  gfx::setTextJustify(gfx::kCentreText, gfx::kTopText);
  plainStyle(frame);
  gfx::outTextXY(maxX / 2, 0, frame.title);

  gfx::setFillStyle(gfx::kEmptyFill, 0);
  gfx::setLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
  gfx::rectangle(0, frame.smallScreen() ? 8 : 10, maxX, frame.screen.maxY);

  applyTextStyle(TextStyle::heading, frame.layoutIndex);
  gfx::outTextXY(maxX / 2, frame.smallScreen() ? 9 : 16, "Biteline Prediction");

  gfx::line(1, frame.layout.ruleY, maxX - 1, frame.layout.ruleY);
  plainStyle(frame);
}

void ScreenChartDrawing::message(const ChartPass& pass, std::string_view text) {
  drawPendingToggles(pass);
  showMessage(pass.frame, text);
}

// Only counts the toggle, so that a run of calls with no drawing between them costs one redraw:
// three calls become a single toggleWorking(frame, 3).
void ScreenChartDrawing::working(const ChartPass& /*pass*/) {
  platform::keyboard::keyWaiting();  // as toggleWorking itself would
  ++pendingToggles_;
}

void ScreenChartDrawing::drawPendingToggles(const ChartPass& pass) {
  if (pendingToggles_ == 0) return;
  toggleWorking(pass.frame, pendingToggles_);
  pendingToggles_ = 0;
}

void ScreenChartDrawing::moonLine(const ChartPass& pass) {
  drawPendingToggles(pass);
  gfx::setColor(13);
  applyTextStyle(TextStyle::moonLine, pass.frame.layoutIndex);
  gfx::outTextXY(pass.frame.screen.maxX / 2, pass.frame.layout.moonTextY, pass.moonText);
  plainStyle(pass.frame);
}

void ScreenChartDrawing::columnsBegin(const ChartPass& pass) {
  drawPendingToggles(pass);
  const ChartFrame& frame = pass.frame;
  const ChartLayout& layout = frame.layout;
  gfx::setColor(14);
  gfx::line(1, layout.turnTickBottom, frame.screen.maxX - 1, layout.turnTickBottom);

  gfx::outTextXY(58, layout.moonCaptionY, "MOON");
  gfx::outTextXY(582, layout.moonCaptionY, "MOON");
  gfx::setColor(12);
  gfx::outTextXY(54, layout.sunRowY, "SUN");
  gfx::outTextXY(586, layout.sunRowY, "SUN");
  // column relies on this mode for its tide lines and bars.
  gfx::setWriteMode(gfx::kXorPut);
}

void ScreenChartDrawing::column(const ChartPass& pass, int x) {
  drawPendingToggles(pass);
  platform::keyboard::keyWaiting();  // lets a pending Ctrl-Break reach the chart screen
  const ChartFrame& frame = pass.frame;
  const ChartLayout& layout = frame.layout;
  const ColumnMarks& marks = pass.columns[static_cast<std::size_t>(x)];
  if (frame.tide()) {
    // The tide's outline pixel is set in every column, but the area below it is filled only where
    // tideFlow is set, so the other columns show as gaps under the outline.
    const int row = tideRow(frame, marks.tideRow480);
    if (marks.tideFlow) {
      gfx::setColor(9);
      gfx::line(x, row, x, layout.curveBaseY);
    }
    if (marks.tideTurnBefore) {
      gfx::setColor(15);
      gfx::line(x - 1, layout.turnTickTop, x - 1, layout.turnTickBottom);
    }
    gfx::putPixel(x, row, 9);
  }
  if (marks.hourMark >= 0) drawHourMark(frame, x, marks.hourMark, marks.dayIndex);
  // The labels wait for a column where the body is no longer up, when the whole bar is there to
  // write on.
  if (marks.moonUp) {
    gfx::setColor(14);
    gfx::line(x, layout.moonBarTop, x, layout.moonBarBottom);
  } else if (marks.moonIntervalClosed >= 0) {
    labelMoonInterval(pass, pass.moonIntervals[static_cast<std::size_t>(marks.moonIntervalClosed)]);
  }
  if (marks.sunUp) {
    gfx::setColor(12);
    gfx::line(x, layout.sunBarTop, x, layout.sunBarBottom);
  } else if (marks.sunIntervalClosed >= 0) {
    const SunInterval& interval =
        pass.sunIntervals[static_cast<std::size_t>(marks.sunIntervalClosed)];
    if (interval.labelled) labelSunInterval(pass, interval);
  }
}

void ScreenChartDrawing::scale(const ChartPass& pass) {
  drawPendingToggles(pass);
  drawHeightScale(pass);
}

void ScreenChartDrawing::curve(const ChartPass& pass) {
  drawPendingToggles(pass);
  plotActivityCurve(pass);
}

// Scales a row offset of the 480-row screen to the current one. Multiplying first matters in whole
// numbers, as 199 / 480 alone would be 0. With maxY 199, an offset of -120 gives -49.75, cut to
// -49, before the panel's zero row and the shift are added.
int tideRow(const ChartFrame& frame, int y480) {
  return y480 * frame.screen.maxY / 480 + frame.layout.panelZeroY + tideShift(frame);
}

// Eight marks a quarter of the top value apart, running from the top to three quarters below zero.
// The tide scale prints the position itself: a top of 4 gives +4.0, +3.0, +2.0, +1.0, then -1.0,
// -2.0, -3.0. The percentage scale uses the same rows but prints steps of an eighth, so a top of
// 100 reads 100.0, 87.5, 75.0 and so on down to 12.5, with 50.0 on the panel's zero row.
std::vector<ScaleMark> heightScaleMarks(const ChartFrame& frame) {
  const float top = frame.heightScaleTop;
  std::vector<ScaleMark> marks;
  for (int i = 0; i < 8; ++i) {
    const float position = top - i * top / 4;
    const float shown = top - i * top / 8;
    char text[32];
    if (frame.tide()) {
      if (i == 4) continue;  // the zero row carries "Ocean MSL" instead
      std::snprintf(text, sizeof text, "%+2.1f", position);
    } else {
      std::snprintf(text, sizeof text, "%2.1f", shown);
    }
    marks.push_back(
        {static_cast<int>(position * frame.pixelsPerUnit + frame.layout.panelZeroY), text});
  }
  return marks;
}

int oceanLevelRow(const ChartFrame& frame) { return frame.layout.panelZeroY + tideShift(frame); }

// The station's mean level is reduced to the place's share of the tide height. For example, 5 ft
// at -10 rows per foot and 80 percent gives -40, which is 40 rows above the ocean line. It takes
// the same shift as tideRow, so line and samples stay aligned.
int localLevelRow(const ChartFrame& frame) {
  return static_cast<int>(frame.meanLevel * frame.pixelsPerUnit * frame.tideHeightPercent / 100) +
         frame.layout.panelZeroY + tideShift(frame);
}

void drawHeightScale(const ChartPass& pass) {
  const ChartFrame& frame = pass.frame;
  const ChartLayout& layout = frame.layout;
  const int maxX = frame.screen.maxX;
  gfx::setColor(10);
  plainStyle(frame);
  gfx::setTextJustify(gfx::kLeftText, gfx::kTopText);
  gfx::outTextXY(4, layout.captionY, frame.tide() ? "Height (ft)" : "Best");
  for (const ScaleMark& mark : heightScaleMarks(frame)) gfx::outTextXY(3, mark.row, mark.text);

  if (frame.tide()) {
    const int textX = frame.smallScreen() ? 27 : 8;
    gfx::setColor(11);
    const int ocean = oceanLevelRow(frame);
    gfx::line(2, ocean, maxX - 1, ocean);
    gfx::outTextXY(textX, ocean + 2, frame.stationDatum ? "MLLW" : "Ocean MSL");
    gfx::setLineStyle(gfx::kDottedLine, 0, gfx::kThickWidth);
    const int local = localLevelRow(frame);
    gfx::outTextXY(textX, local - 10, "Local MSL");
    gfx::line(2, local, maxX - 1, local);
    gfx::setLineStyle(gfx::kSolidLine, 0, gfx::kNormalWidth);
  }
  if (showsSpecies(pass.content)) drawSpeciesList(frame, pass.species);
  // The scale needed left-justified text; centred text is what the other drawing steps count on.
  gfx::setTextJustify(gfx::kCentreText, gfx::kTopText);
}

// An empty text just blanks the line. The bar stops one column short of each screen edge to spare
// the frame. Copy mode and colour 12 stay in force afterwards, so later drawing has to set its
// own.
void showMessage(const ChartFrame& frame, std::string_view text) {
  platform::keyboard::keyWaiting();  // lets a pending Ctrl-Break reach the chart screen
  const ChartLayout& layout = frame.layout;
  gfx::setWriteMode(gfx::kCopyPut);
  gfx::setFillStyle(gfx::kEmptyFill, 0);
  gfx::bar(1, layout.messageTop, frame.screen.maxX - 1, layout.messageBottom);
  gfx::setColor(12);
  gfx::outTextXY(frame.screen.maxX / 2, layout.messageTop, text);
}

void toggleWorking(const ChartFrame& frame) {
  platform::keyboard::keyWaiting();
  gfx::setColor(15);
  if (drawingState.workingShown) {
    clearReadout(frame);
    drawingState.workingShown = false;
  } else {
    showReadout(frame, "Working");
    drawingState.workingShown = true;
  }
}

void toggleWorking(const ChartFrame& frame, int times) {
  if (times <= 1) {
    if (times == 1) toggleWorking(frame);
    return;
  }
  // Of two or more toggles the last clears the box, or draws into the box a toggle before it
  // cleared; the justification is the one the toggles that draw set.
  platform::keyboard::keyWaiting();
  gfx::setColor(15);
  clearReadout(frame);
  // An odd count flips the flag and an even one keeps it: hidden with 3 toggles ends shown, shown
  // with 2 ends shown and is redrawn in the cleared box.
  drawingState.workingShown = drawingState.workingShown != (times % 2 == 1);
  if (drawingState.workingShown)
    showReadout(frame, "Working");
  else
    gfx::setTextJustify(gfx::kCentreText, gfx::kTopText);
}

bool workingShown() { return drawingState.workingShown; }

// Touches no pixels. After an abandoned chart it makes the next chart's first toggle draw the word
// instead of clearing an empty box.
void resetWorkingIndicator() { drawingState.workingShown = false; }

void clearReadout(const ChartFrame& frame) {
  const int maxX = frame.screen.maxX;
  gfx::setFillStyle(gfx::kEmptyFill, 0);
  gfx::bar(maxX - kReadoutLeft, kReadoutTop, maxX - kReadoutRight, kReadoutBottom);
}

void showReadout(const ChartFrame& frame, std::string_view text) {
  gfx::setTextJustify(gfx::kCentreText, gfx::kTopText);
  gfx::outTextXY(frame.screen.maxX - kReadoutCentre, kReadoutTop, text);
}

// Curve values are heights in rows above the base line, so they are subtracted to go up the
// screen. The first line rises from the base at column 1, and the loop ends at column 638 on a
// 640-column screen.
void plotActivityCurve(const ChartPass& pass) {
  const int base = pass.frame.layout.curveBaseY;
  gfx::setColor(15);
  // Exclusive-or keeps the curve visible across the filled tide area, where 15 over colour 9 gives
  // colour 6. The other panels take plain white.
  gfx::setWriteMode(pass.content == ChartContent::tidePanel ? gfx::kXorPut : gfx::kCopyPut);
  gfx::moveTo(1, base);
  const int last = std::min(pass.frame.screen.maxX - 1, kLastColumn);
  for (int x = 1; x <= last; ++x) {
    const int y = static_cast<int>(base - pass.curve[static_cast<std::size_t>(x)]);
    // Each line starts on the last one's end: putting that vertex back keeps it from being
    // drawn twice, which in exclusive-or would erase it.
    const int under = gfx::getPixel(x, y);
    gfx::lineTo(x, y);
    gfx::putPixel(x, y, under);
  }
}

}  // namespace chart
