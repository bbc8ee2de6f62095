#include "chart/activity.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/selection_state.h"
#include "astro/astronomy_days.h"
#include "chart/chart_screen.h"
#include "chart/drawing.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "tides/tide_prediction.h"

namespace chart {

namespace gfx = platform::graphics;

namespace {

constexpr std::int64_t kStartOf1994 = 757382400;  // 1994-01-01 00:00 UTC
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kEightHours = 28800;  // from midnight back to 16:00 of the day before

const astro::AstronomyDay& astronomyDay(int index) {
  return astro::astronomyDays[static_cast<std::size_t>(std::clamp(index, 0, 3))];
}

// The tide panel needs the station of a coastal place and a positive scale.
bool tidePanelPossible() {
  const app::SelectionState& selection = app::selection;
  return selection.tideReference != nullptr && selection.tideHeightPercent > 0 &&
         selection.tideReference->meanRange + selection.tideReference->meanLevel > 0;
}

// At column x the tide is sampled and plotted; after column 20 a fast fall or rise scores and a
// high or low water at x - 1 is marked.
void tideStep(ChartPass& pass, int x) {
  PassState& st = pass.state;
  const float h = tides::nextTideHeight();
  const int y480 = static_cast<int>(h * pass.k480);  // k480 < 0: a rising tide lowers y480
  if (x > 20) {
    if (y480 - st.prevY480 > 1) {
      fillTideFlow(x, y480);
      pass.curve[static_cast<std::size_t>(x)] += 3.0f;  // ebb
    } else if (st.prevY480 - y480 > 1) {
      fillTideFlow(x, y480);
      pass.curve[static_cast<std::size_t>(x)] += 5.0f;  // flood
    }
    if ((st.h1 > h && st.h1 > st.h2) || (st.h1 < h && st.h1 < st.h2)) {
      markTideTurn(x - 1);
      pass.tideTurns.push_back({x - 1, st.h1 > h});
    }
  }
  st.prevY480 = y480;
  plotTideSample(x, y480);
  st.h2 = st.h1;
  st.h1 = h;
  pass.tideHeights[static_cast<std::size_t>(x)] = h;
}

bool moonUp(const astro::AstronomyDay& day, double hours) {
  const double rise = day.moonrise, set = day.moonset;
  return rise < set ? rise <= hours && hours <= set : hours < set || hours > rise;
}

// The moon's row at column x; when the moon has set (or the last column closes an interval still
// open) the interval's times are written and its bumps scored.
void moonStep(ChartPass& pass, int x, double hours, int lastColumn) {
  PassState& st = pass.state;
  if (x < lastColumn && moonUp(astronomyDay(st.dayIndex), hours)) {
    drawMoonColumn(x);
    if (st.moonStart == 0) {
      st.moonStart = x;
      st.moonStartDay = st.dayIndex;
    }
    return;
  }
  if (st.moonStart == 0) return;

  const bool riseTime = x > 80;
  const bool setTime = st.moonStart < 560;
  labelMoonInterval(st.moonStart, st.moonStartDay, x, st.dayIndex, riseTime, setTime);
  pass.moonIntervals.push_back({st.moonStart, st.moonStartDay, x, st.dayIndex, riseTime, setTime});

  const float nearAtRise = astronomyDay(st.moonStartDay).moonNearness;
  const float nearAtSet = astronomyDay(st.dayIndex).moonNearness;
  ActivityCurve& curve = pass.curve;
  addBump(curve, st.moonStart - 8, st.moonStart + 7,
          static_cast<float>((nearAtRise / 2 + 0.25) * 6.0), 1);                     // moonrise
  addBump(curve, x - 8, x + 7, static_cast<float>((nearAtSet / 2 + 0.5) * 5.0), 1);  // moonset
  const int overhead = (st.moonStart + x) / 2;
  addBump(curve, overhead - 8, overhead + 7, static_cast<float>((1.0 - nearAtRise / 2) * 6.0), 1);
  if (st.lastMoonset != 0) {
    const int underfoot = (st.moonStart + st.lastMoonset) / 2;
    addBump(curve, underfoot - 8, underfoot + 7, static_cast<float>((1.0 - nearAtRise / 2) * 5.0),
            1);
  }
  st.moonStart = 0;
  st.lastMoonset = x;
}

// The sun's row at column x. The test does not wrap past midnight, and an interval still open at
// the last column is left to the end of the pass.
void sunStep(ChartPass& pass, int x, double hours) {
  PassState& st = pass.state;
  const astro::AstronomyDay& day = astronomyDay(st.dayIndex);
  if (day.sunrise <= hours && hours <= day.sunset) {
    drawSunColumn(x);
    if (st.sunStart == 0) st.sunStart = x;
    return;
  }
  if (st.sunStart == 0) return;
  const bool labelled = x > 80;
  if (labelled) labelSunInterval(st.sunStart, x, st.dayIndex);
  pass.sunIntervals.push_back({st.sunStart, x, st.dayIndex, labelled});
  if (st.sunStart > 1) addBump(pass.curve, st.sunStart - 5, st.sunStart + 5, 5.0f, 0);  // sunrise
  addBump(pass.curve, x - 5, x + 5, 2.0f, 0);                                           // sunset
  st.sunStart = 0;
}

}  // namespace

std::int64_t chartStart(int month, int day) {
  month = std::clamp(month, 0, 11);
  day = std::clamp(day, 1, 31);
  return kStartOf1994 + platform::clock::standardOffsetSeconds() +
         kSecondsPerDay * tides::dayOfYear(month, day) - kEightHours;
}

float dayBase(int day) {
  const astro::AstronomyDay& entry = astronomyDay(day);
  const double p = entry.illuminationPercent / 100.0;
  const double phase = 2.0 * std::fabs(p - 0.5);  // 1 at new and full moon, 0 at the quarters
  // Half a unit per hour of daylight beyond ten hours.
  const double season = std::max((entry.sunset - entry.sunrise - 10.0) / 2.0, 0.0);
  return static_cast<float>(phase + season);
}

void addBump(ActivityCurve& curve, int first, int last, float value, int lowest) {
  const int from = std::max(first, lowest);
  const int to = std::min(last, kChartColumns - 1);
  for (int i = from; i <= to; ++i) curve[static_cast<std::size_t>(i)] += value;
}

void smoothActivityCurve(ChartPass& pass) {
  std::array<double, kChartColumns> working{};
  std::array<double, kChartColumns> output{};  // entries 0, 1, 638 and 639 stay 0
  for (int i = 0; i < kChartColumns; ++i) working[i] = pass.curve[i] / 20.0;
  for (int round = 0; round < 5; ++round) {
    toggleWorking();
    for (int i = 2; i < kChartColumns - 2; ++i) {
      output[i] = 0.1 * working[i - 2] + 0.2 * working[i - 1] + 0.4 * working[i] +
                  0.2 * working[i + 1] + 0.1 * working[i + 2];
    }
    working = output;
  }
  pass.smoothed = output;
  const double scale =
      chartFrame.layout.curveScale * (pass.content == ChartContent::tidePanel ? 1.0 : 1.5);
  for (int i = 0; i < kChartColumns; ++i) pass.curve[i] = static_cast<float>(output[i] * scale);
  toggleWorking();  // six toggles leave "Working" as it was
}

void plotActivityCurve(const ChartPass& pass) {
  const int base = chartFrame.layout.curveBaseY;
  gfx::setColor(15);
  gfx::setWriteMode(pass.content == ChartContent::tidePanel ? gfx::kXorPut : gfx::kCopyPut);
  gfx::moveTo(1, base);
  const int last = std::min(screenValues.maxX - 1, kLastColumn);
  for (int x = 1; x <= last; ++x) {
    const int y = static_cast<int>(base - pass.curve[static_cast<std::size_t>(x)]);
    // Each line starts on the last one's end: putting that vertex back keeps it from being
    // drawn twice, which in exclusive-or would erase it.
    const int under = gfx::getPixel(x, y);
    gfx::lineTo(x, y);
    gfx::putPixel(x, y, under);
  }
}

void drawChart(ChartPass& pass) {
  if (chartContent == ChartContent::tidePanel && !tidePanelPossible())
    chartContent = ChartContent::coastalSpecies;
  pass.content = chartContent;
  const bool tide = pass.content == ChartContent::tidePanel;

  drawChartFrame(pass.curve);
  pass.timeLabels.assign(kChartColumns, TimeLabel{});
  drawCaptions();
  gfx::setWriteMode(gfx::kXorPut);

  pass.state = PassState{};
  pass.state.dayBase = dayBase(0);
  pass.tideHeights.fill(0.0f);
  pass.tideTurns.clear();
  pass.moonIntervals.clear();
  pass.sunIntervals.clear();
  pass.k480 = 0.0f;
  if (tide) {
    // Rows of a 480-row screen whatever the mode, so the flow thresholds hold in every mode.
    pass.k480 = chartFrame.layout.panelHalfHeight / chartFrame.heightScaleTop * 480 /
                screenValues.maxY * app::selection.tideHeightPercent / 100;
  }

  const std::int64_t start = chartFrame.chartStart;
  const int last = std::min(screenValues.maxX - 1, kLastColumn);
  PassState& st = pass.state;
  for (int x = 1; x <= last; ++x) {
    platform::keyboard::keyWaiting();  // lets a pending Ctrl-Break reach the chart screen
    pass.curve[static_cast<std::size_t>(x)] += st.dayBase;
    const platform::clock::LocalTime clock =
        platform::clock::localTime(start + static_cast<std::int64_t>(x - 1) * kColumnSeconds);
    pass.timeLabels[static_cast<std::size_t>(x - 1)] = timeLabel(clock.hour, clock.minute);
    if (tide) tideStep(pass, x);
    if (clock.minute == 0 && clock.hour % 2 == 0) {
      if (clock.hour == 0) {
        // Three midnights at most fall in the window; a zone rule that repeats midnight would
        // otherwise run past the four days.
        st.dayIndex = std::min(st.dayIndex + 1, 3);
        st.dayBase = dayBase(st.dayIndex);
      }
      drawHourMark(x, clock.hour, st.dayIndex);
    }
    const double hours = clock.hour + clock.minute / 60.0;
    moonStep(pass, x, hours, last);
    sunStep(pass, x, hours);
    if (x == last) pass.lastColumnYearDay = clock.yearDay;
  }
  if (st.sunStart != 0) addBump(pass.curve, st.sunStart - 5, st.sunStart + 5, 5.0f, 0);

  drawHeightScale(pass.lastColumnYearDay);
  showMessage("Computing and Smoothing Fishing Prediction Curve ...");
  pass.rawScores = pass.curve;
  smoothActivityCurve(pass);
  plotActivityCurve(pass);
  showMessage("");
}

void runChartPass() {
  // A T in the key loop asks for the other panel: the pass is drawn again, reusing the
  // astronomy, each pass with its own time labels.
  for (;;) {
    const auto pass = std::make_unique<ChartPass>();
    drawChart(*pass);
    if (chartKeyLoop(*pass) != KeyLoopEnd::redraw) return;
  }
}

}  // namespace chart
