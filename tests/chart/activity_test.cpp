#include "chart/activity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "platform/clock.h"
#include "tides/tide_prediction.h"

namespace chart {

void PrintTo(const MoonInterval& m, std::ostream* out) {
  *out << "{" << m.start << "/" << m.startDay << " to " << m.end << "/" << m.endDay << " rise "
       << m.riseTimeShown << " set " << m.setTimeShown << "}";
}

namespace {

using namespace chart::testing;

std::string label(const ChartPass& pass, int column) {
  return pass.timeLabels[static_cast<std::size_t>(column - 1)].data();
}

std::vector<int> midnightColumns(const ChartPass& pass) {
  std::vector<int> columns;
  for (int x = 1; x <= kLastColumn; ++x)
    if (label(pass, x) == "0:00") columns.push_back(x);
  return columns;
}

TEST(ChartStart, SixteenHundredStandardTimeOnTheDayBefore) {
  const struct {
    int month, day;
    int year, yearDay, hour;
  } cases[] = {
      {0, 1, 1993, 364, 16},   // January 1: the window opens in the year before
      {5, 21, 1994, 170, 17},  // June 20, under daylight-saving time
      {11, 31, 1994, 363, 16}, {2, 1, 1994, 58, 16},  // February has 28 days in 1994
      {8, 1, 1994, 242, 17},  // September 1: August 31, under daylight-saving time
      {10, 1, 1994, 303, 16},
  };
  for (const auto& c : cases) {
    const platform::clock::LocalTime t =
        platform::clock::localTime(chartStart({1994, c.month, c.day}));
    EXPECT_EQ(t.year, c.year) << c.month << "/" << c.day;
    EXPECT_EQ(t.yearDay, c.yearDay) << c.month << "/" << c.day;
    EXPECT_EQ(t.hour, c.hour) << c.month << "/" << c.day;
    EXPECT_EQ(t.minute, 0);
  }
  // Without a zone setting: 1994-01-01 00:00 UTC, five hours west, less eight hours.
  EXPECT_EQ(chartStart({1994, 0, 1}), 757382400 + 18000 - 28800);
}

TEST(DayBase, MoonPhaseAndDaylightBeyondTenHours) {
  const struct {
    float illumination;
    double sunrise, sunset;
    float base;
  } cases[] = {
      {100.0f, 5.0, 20.0, 3.5f},  // full moon, 15 hours of daylight
      {50.0f, 7.5, 16.5, 0.0f},   // quarter moon, 9 hours: nothing
      {0.0f, 6.0, 18.0, 2.0f},    // new moon, 12 hours
      {75.0f, 6.0, 16.0, 0.5f},
  };
  astro::AstronomyDays days{};
  for (const auto& c : cases) {
    days[2].illuminationPercent = c.illumination;
    days[2].sunrise = c.sunrise;
    days[2].sunset = c.sunset;
    EXPECT_FLOAT_EQ(dayBase(days, 2), c.base) << c.illumination;
  }
}

class ChartPassTest : public ChartTest {};

TEST_F(ChartPassTest, MidnightsAndFirstClockReading) {
  const struct {
    int month, day;
    const char* first;
    std::vector<int> midnights;
  } cases[] = {
      {0, 15, "16:00", {81, 321, 561}},
      {5, 21, "17:00", {71, 311, 551}},  // daylight-saving time: marks one hour earlier
  };
  const ScreenValues screen = startMode("vga");
  for (const auto& c : cases) {
    const auto passOwned = drawChart(chartOf(kAmherst, c.month, c.day, screen));
    const ChartPass& pass = *passOwned;
    EXPECT_EQ(label(pass, 1), c.first);
    EXPECT_EQ(midnightColumns(pass), c.midnights);
    EXPECT_EQ(label(pass, 2)[std::string(c.first).size() - 1], '6');  // six minutes a column
  }
}

TEST_F(ChartPassTest, WindowsAtTheEndsOfTheYear) {
  const ScreenValues screen = startMode("vga");
  const struct {
    int month, day;
    int firstYear, lastYear, lastYearDay;
  } cases[] = {
      {0, 1, 1993, 1994, 2},      // opens on 1993-12-31, ends on January 3
      {11, 31, 1994, 1995, 1},    // ends on 1995-01-02
      {11, 29, 1994, 1994, 364},  // ends on December 31: the species list reads day 366
  };
  for (const auto& c : cases) {
    const auto passOwned = drawChart(chartOf(kAmherst, c.month, c.day, screen));
    const ChartPass& pass = *passOwned;
    const auto first = platform::clock::localTime(pass.frame.chartStart);
    const auto last = platform::clock::localTime(pass.frame.chartStart + 637 * kColumnSeconds);
    EXPECT_EQ(first.year, c.firstYear);
    EXPECT_EQ(last.year, c.lastYear);
    EXPECT_EQ(last.yearDay, c.lastYearDay);
    EXPECT_EQ(pass.lastColumnYearDay, c.lastYearDay);
    EXPECT_EQ(label(pass, 1), "16:00");
    EXPECT_EQ(label(pass, kLastColumn), "7:42");
    EXPECT_EQ(midnightColumns(pass), (std::vector<int>{81, 321, 561}));
  }
}

// A pass over a made-up astronomy table (no base, no sun unless set): the scores are the bumps.
class SyntheticPassTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    // Midnights at columns 81, 321 and 561.
    request_ = chartOf(kAmherst, 0, 15, startMode("vga"), ChartContent::inlandPlain);
  }
  void run() {
    request_.astronomy = days_;
    owned_ = drawChart(request_);
  }
  float raw(int column) const { return pass_().rawScores[static_cast<std::size_t>(column)]; }
  const ChartPass& pass_() const { return *owned_; }

  astro::AstronomyDays days_ = quietAstronomy();
  ChartRequest request_;
  std::unique_ptr<ChartPass> owned_;
};

TEST_F(SyntheticPassTest, MoonIntervalsOpenAtEitherEndOfTheWindow) {
  auto& days = days_;
  days[0].moonrise = 10.0, days[0].moonset = 24.0;  // up when the window opens
  days[1].moonrise = 13.0, days[1].moonset = 3.0;
  days[2].moonrise = 14.0, days[2].moonset = 4.0;
  days[3].moonrise = 1.0, days[3].moonset = 24.0;  // still up at the last column
  days[0].moonNearness = 0.2f, days[1].moonNearness = 0.6f;
  days[2].moonNearness = 0.8f, days[3].moonNearness = 0.4f;
  run();

  EXPECT_EQ(pass_().moonIntervals, (std::vector<MoonInterval>{
                                       {1, 0, 111, 1, true, true},
                                       {212, 1, 361, 2, true, true},
                                       {462, 2, 561, 3, true, true},
                                       {571, 3, 638, 3, true, false},  // began at 560 or later
                                   }));
  // The first moonrise bump covers columns 1 to 8 only; column 0 takes no moon bump.
  EXPECT_FLOAT_EQ(raw(0), 0.0f);
  for (int x = 1; x <= 8; ++x) EXPECT_FLOAT_EQ(raw(x), (0.2f / 2 + 0.25f) * 6.0f) << x;
  EXPECT_FLOAT_EQ(raw(9), 0.0f);
  // Overhead between 1 and 111: columns 48 to 63.
  EXPECT_FLOAT_EQ(raw(48), (1.0f - 0.2f / 2) * 6.0f);
  EXPECT_FLOAT_EQ(raw(47), 0.0f);
  // Moonset at 111 with the nearness of day 1: columns 103 to 118.
  EXPECT_FLOAT_EQ(raw(118), (0.6f / 2 + 0.5f) * 5.0f);
  // Underfoot of the second interval, between its rise and the last moonset: (212 + 111) / 2.
  EXPECT_FLOAT_EQ(raw(161), (1.0f - 0.6f / 2) * 5.0f);
  EXPECT_FLOAT_EQ(raw(152), 0.0f);
  // The interval still open at 638 closes there: its moonset bump runs to column 639.
  EXPECT_FLOAT_EQ(raw(639), (0.4f / 2 + 0.5f) * 5.0f);
  EXPECT_FLOAT_EQ(raw(630), (0.4f / 2 + 0.5f) * 5.0f);
  EXPECT_FLOAT_EQ(raw(629), 0.0f);
}

TEST_F(SyntheticPassTest, SunIntervalsAndTheirBumps) {
  auto& days = days_;
  for (astro::AstronomyDay& day : days) day.sunrise = 7.0, day.sunset = 17.0;  // a base of 0
  // Up when the window opens, and again at its end.
  run();

  ASSERT_EQ(pass_().sunIntervals.size(), 3u);
  const SunInterval& first = pass_().sunIntervals[0];
  EXPECT_EQ(first.start, 1);
  EXPECT_EQ(first.end, 12);
  EXPECT_FALSE(first.labelled);  // set before column 81
  EXPECT_EQ(pass_().sunIntervals[1].start, 151);
  EXPECT_EQ(pass_().sunIntervals[1].end, 252);
  EXPECT_TRUE(pass_().sunIntervals[1].labelled);

  // No sunrise bump for the sun already up at column 1; sunset bumps of 2.0 on x - 5..x + 5.
  EXPECT_FLOAT_EQ(raw(1), 0.0f);
  EXPECT_FLOAT_EQ(raw(7), 2.0f);
  EXPECT_FLOAT_EQ(raw(17), 2.0f);
  EXPECT_FLOAT_EQ(raw(18), 0.0f);
  EXPECT_FLOAT_EQ(raw(145), 0.0f);
  EXPECT_FLOAT_EQ(raw(146), 5.0f);
  EXPECT_FLOAT_EQ(raw(156), 5.0f);
  EXPECT_FLOAT_EQ(raw(252), 2.0f);
  // The sun up at the end of the window still gets its sunrise bump (columns 626 to 636).
  EXPECT_FLOAT_EQ(raw(626), 5.0f);
  EXPECT_FLOAT_EQ(raw(636), 5.0f);
  EXPECT_FLOAT_EQ(raw(637), 0.0f);
}

TEST_F(SyntheticPassTest, SunBumpsReachColumnZero) {
  days_[0].sunrise = 16.2, days_[0].sunset = 17.0;  // rises at 3
  run();
  ASSERT_FALSE(pass_().sunIntervals.empty());
  EXPECT_EQ(pass_().sunIntervals[0].start, 3);
  EXPECT_FLOAT_EQ(raw(0), 5.0f);
  EXPECT_FLOAT_EQ(raw(6), 5.0f);
  EXPECT_FLOAT_EQ(raw(8), 5.0f + 2.0f);  // and the sunset bump from column 7
}

TEST_F(SyntheticPassTest, DayBaseChangesAtEachMidnight) {
  for (int i = 0; i < 4; ++i) days_[i].illuminationPercent = 25.0f * i;
  run();
  // Bases 1.0, 0.5, 0.0, 0.5 by day; the midnight column itself still has the day before's.
  EXPECT_FLOAT_EQ(raw(1), 1.0f);
  EXPECT_FLOAT_EQ(raw(81), 1.0f);
  EXPECT_FLOAT_EQ(raw(82), 0.5f);
  EXPECT_FLOAT_EQ(raw(322), 0.0f);
  EXPECT_FLOAT_EQ(raw(562), 0.5f);
  EXPECT_FLOAT_EQ(raw(kLastColumn), 0.5f);
}

TEST_F(ChartPassTest, TideFlowScoresOnTheFourHundredEightyRowScale) {
  for (const char* adapter : {"vga", "ega", "cga"}) {
    const ScreenValues screen = startMode(adapter);
    ChartRequest request = chartOf(kBoston, 5, 21, screen, ChartContent::tidePanel);
    const auto tideOwned = drawChart(request);
    const ChartPass& tide = *tideOwned;
    request.content = ChartContent::coastalSpecies;
    request.astronomy = tide.days;
    const auto plainOwned = drawChart(request);
    const ChartPass& plain = *plainOwned;

    int ebbs = 0, floods = 0;
    int previous = 0;
    for (int x = 1; x <= kLastColumn; ++x) {
      const int y480 = static_cast<int>(tide.tideHeights[x] * tide.k480);
      float expected = 0.0f;
      if (x > 20 && y480 - previous > 1) {
        expected = 3.0f, ++ebbs;
      } else if (x > 20 && previous - y480 > 1) {
        expected = 5.0f, ++floods;
      }
      previous = y480;
      EXPECT_NEAR(tide.rawScores[x] - plain.rawScores[x], expected, 1e-4) << adapter << " " << x;
    }
    EXPECT_GT(ebbs, 50) << adapter;
    EXPECT_GT(floods, 50) << adapter;
    // The panel's half height stands for 14.6 feet, counted in rows of a 480-row screen.
    EXPECT_NEAR(tide.k480, tide.frame.layout.panelHalfHeight / 14.6f * 480 / screen.maxY, 1e-3)
        << adapter;
  }
}

TEST_F(ChartPassTest, TideTurnsMarkEveryHighAndLowWaterAfterColumnTwenty) {
  const auto passOwned = drawChart(chartOf(kBoston, 5, 21, startMode("vga")));
  const ChartPass& pass = *passOwned;
  const auto& h = pass.tideHeights;
  std::vector<TideTurn> expected;
  for (int c = 20; c < kLastColumn; ++c) {
    if (h[c] > h[c - 1] && h[c] > h[c + 1]) expected.push_back({c, true});
    if (h[c] < h[c - 1] && h[c] < h[c + 1]) expected.push_back({c, false});
  }
  ASSERT_GE(expected.size(), 8u);  // two tides a day over 64 hours
  ASSERT_EQ(pass.tideTurns.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(pass.tideTurns[i].column, expected[i].column) << i;
    EXPECT_EQ(pass.tideTurns[i].high, expected[i].high) << i;
    if (i > 0) {
      EXPECT_NE(pass.tideTurns[i].high, pass.tideTurns[i - 1].high);
    }
    // A white tick above the yellow rule.
    EXPECT_EQ(pixel(expected[i].column, pass.frame.layout.turnTickTop), 15);
  }
  // Boston takes the reference station's own curve, around its mean level.
  EXPECT_FLOAT_EQ(pass.frame.meanLevel, 5.1f);
}

// Counts how often the pass says it is working.
class WorkingCount : public ChartDrawing {
 public:
  void working(const ChartPass&) override { ++count; }
  int count = 0;
};

TEST(Smoothing, KeepsTheTotalAndZeroesTheEnds) {
  WorkingCount drawing;
  ChartPass pass;
  pass.frame.layout = chartLayouts[2];
  pass.content = ChartContent::tidePanel;
  pass.curve[320] = 20.0f;
  smoothActivityCurve(pass, drawing);
  EXPECT_EQ(drawing.count, 6);  // an even number: a blinking "Working" ends as it was
  const double total = std::accumulate(pass.smoothed.begin(), pass.smoothed.end(), 0.0);
  EXPECT_NEAR(total, 1.0, 1e-12);
  for (int k = 1; k <= 10; ++k) EXPECT_NEAR(pass.smoothed[320 - k], pass.smoothed[320 + k], 1e-15);
  EXPECT_EQ(pass.smoothed[309], 0.0);  // five passes reach ten columns
  EXPECT_GT(pass.smoothed[310], 0.0);
  EXPECT_EQ(pass.curve[320], static_cast<float>(pass.smoothed[320] * 366));

  ChartPass flat;
  flat.frame.layout = chartLayouts[2];
  flat.content = ChartContent::inlandSpecies;
  flat.curve.fill(20.0f);
  smoothActivityCurve(flat, drawing);
  for (int i : {0, 1, 638, 639}) {
    EXPECT_EQ(flat.smoothed[i], 0.0) << i;
    EXPECT_EQ(flat.curve[i], 0.0f) << i;
  }
  EXPECT_NEAR(flat.smoothed[320], 1.0, 1e-12);
  EXPECT_NEAR(flat.curve[320], 366 * 1.5, 1e-3);  // not the tide panel: half as tall again
  EXPECT_LT(flat.smoothed[2], flat.smoothed[3]);
}

TEST_F(ChartPassTest, SmoothedCurveStartsAndEndsOnTheBaseLine) {
  const auto passOwned = drawChart(chartOf(kBoston, 5, 21, startMode("ega")));
  const ChartPass& pass = *passOwned;
  ASSERT_EQ(pass.content, ChartContent::tidePanel);
  for (int i : {0, 1, 638, 639}) EXPECT_EQ(pass.curve[i], 0.0f) << i;
  EXPECT_GT(pass.rawScores[1], 0.0f);
}

TEST_F(ChartPassTest, CurveIsDrawnOnceThroughEveryVertex) {
  const struct {
    ChartContent content;
    int overBlue;  // a vertex over a light blue pixel
  } cases[] = {{ChartContent::tidePanel, 15 ^ 9}, {ChartContent::inlandSpecies, 15}};
  startMode("vga");
  for (const auto& c : cases) {
    platform::graphics::clearDevice();
    ChartPass pass;
    pass.frame.layout = chartLayouts[2];
    pass.content = c.content;
    pass.curve.fill(12.7f);
    const int row = 446 - 13;  // 433.3 truncated toward zero
    platform::graphics::putPixel(100, row, 9);
    plotActivityCurve(pass);
    EXPECT_EQ(pixel(100, row), c.overBlue);
    for (int x : {1, 2, 300, 637}) EXPECT_EQ(pixel(x, row), 15) << x;
    EXPECT_EQ(pixel(638, row), 0);  // the last vertex is put back
    EXPECT_EQ(pixel(300, row + 1), 0);
    EXPECT_EQ(pixel(1, 440), 15);  // the first line rises from the base line
  }
}

// Records what the pass tells its drawing, in order.
class Recorder : public ChartDrawing {
 public:
  void frame(const ChartPass& pass) override {
    add("frame");
    title = pass.frame.title;
  }
  void message(const ChartPass&, std::string_view text) override {
    add("message " + std::string(text));
  }
  void working(const ChartPass&) override { add("working"); }
  void moonLine(const ChartPass& pass) override {
    add("moonLine");
    moonText = pass.moonText;
  }
  void columnsBegin(const ChartPass&) override { add("columnsBegin"); }
  void column(const ChartPass& pass, int x) override {
    add("column");
    columns.push_back(x);
    // What a column shows is complete when it is told.
    if (pass.columns[static_cast<std::size_t>(x)].moonIntervalClosed >= 0) closedMoon.push_back(x);
    labelled.push_back(pass.timeLabels[static_cast<std::size_t>(x - 1)][0] != '\0');
  }
  void scale(const ChartPass& pass) override {
    add("scale");
    species = pass.species.size();
  }
  void curve(const ChartPass&) override { add("curve"); }

  // Runs of the same event become one entry with its count.
  std::vector<std::string> events;
  std::vector<int> counts;
  std::vector<int> columns, closedMoon;
  std::vector<bool> labelled;
  std::string title, moonText;
  std::size_t species = 0;

 private:
  void add(const std::string& event) {
    if (!events.empty() && events.back() == event) {
      ++counts.back();
    } else {
      events.push_back(event);
      counts.push_back(1);
    }
  }
};

TEST(ChartDrawingOrder, TheDrawingHearsOfEachStepAsItIsComputed) {
  struct Case {
    PlaceIndex place;
    bool reuse;  // the astronomy of an earlier pass (the redraw after T)
    const char* panelMessage;
  };
  for (const Case& c : {Case{kBoston, false, "message Calculating Oceanographics and Plotting ..."},
                        Case{kAmherst, false, "message Calculating Predictions ..."},
                        Case{kAmherst, true, "message Calculating Predictions ..."}}) {
    SCOPED_TRACE(::testing::Message() << c.place.region << " " << c.reuse);
    ChartRequest request = chartOf(c.place, 5, 21);
    if (c.reuse) request.astronomy = quietAstronomy();
    Recorder recorder;
    const ChartPass pass = computeChart(request, recorder);

    std::vector<std::string> expected = {"frame", "message Performing Astronomy Calculations ..."};
    if (!c.reuse) expected.push_back("working");
    for (const char* event : {"moonLine", c.panelMessage, "columnsBegin", "column", "scale",
                              "message Computing and Smoothing Fishing Prediction Curve ...",
                              "working", "curve", "message "})
      expected.push_back(event);
    EXPECT_EQ(recorder.events, expected);
    const auto at = [&](const char* event) {
      for (std::size_t i = 0; i < recorder.events.size(); ++i)
        if (recorder.events[i] == event) return recorder.counts[i];
      return 0;
    };
    EXPECT_EQ(at("column"), kLastColumn);
    if (!c.reuse) {
      // The rise and set search of 8 events, twice per step: dozens of blinks, and an even
      // number, so that the indicator ends as it was.
      EXPECT_GT(recorder.counts[2], 40);
      EXPECT_EQ(recorder.counts[2] % 2, 0);
    }
    EXPECT_EQ(recorder.counts[recorder.counts.size() - 3], 6);  // the smoothing's
    for (int x = 1; x <= kLastColumn; ++x) ASSERT_EQ(recorder.columns[x - 1], x);
    EXPECT_EQ(std::count(recorder.labelled.begin(), recorder.labelled.end(), false), 0);
    std::vector<int> closed;
    for (const MoonInterval& interval : pass.moonIntervals) closed.push_back(interval.end);
    EXPECT_EQ(recorder.closedMoon, closed);
    EXPECT_EQ(recorder.title, pass.frame.title);
    EXPECT_EQ(recorder.moonText, pass.moonText);
    EXPECT_EQ(recorder.species, c.place.region == kAmherst.region ? 8u : 0u);
    if (c.reuse) {
      EXPECT_EQ(pass.days[0].sunrise, 25.0);
    }
  }
}

TEST_F(ChartPassTest, NumbersAreTheSameWithAndWithoutDrawing) {
  for (const PlaceIndex place : {kBoston, kAmherst}) {
    for (const char* adapter : {"vga", "cga"}) {
      SCOPED_TRACE(::testing::Message() << place.region << " " << adapter);
      const ChartRequest request = chartOf(place, 9, 30, startMode(adapter));
      const auto drawnOwned = drawChart(request);
      const ChartPass& drawn = *drawnOwned;
      ChartDrawing nothing;
      const auto computed = std::make_unique<ChartPass>(computeChart(request, nothing));
      EXPECT_EQ(computed->rawScores, drawn.rawScores);
      EXPECT_EQ(computed->smoothed, drawn.smoothed);
      EXPECT_EQ(computed->curve, drawn.curve);
      EXPECT_EQ(computed->tideHeights, drawn.tideHeights);
      EXPECT_EQ(computed->tideTurns, drawn.tideTurns);
      EXPECT_EQ(computed->moonIntervals, drawn.moonIntervals);
      EXPECT_EQ(computed->sunIntervals, drawn.sunIntervals);
      EXPECT_EQ(computed->timeLabels, drawn.timeLabels);
      EXPECT_EQ(computed->frame.chartStart, drawn.frame.chartStart);
      EXPECT_EQ(computed->moonText, drawn.moonText);
      platform::graphics::closeGraph();
    }
  }
}

// Each column's clock reading is the local time of its instant, on the days the clock switches
// (an hour skipped or repeated inside the window) as on any other: the time labels, the even hours
// marked, the days the columns belong to and the day of the year of the last column.
TEST(ChartColumns, ReadTheLocalTimeOfTheirInstantAcrossTheSwitches) {
  const calendar::Date dates[] = {{1994, 3, 3},  {1994, 3, 4},  {1994, 9, 30}, {1994, 9, 29},
                                  {2007, 2, 11}, {2007, 3, 1},  {2026, 10, 1}, {2026, 9, 25},
                                  {1994, 5, 15}, {1994, 11, 31}};
  for (const calendar::Date& date : dates) {
    SCOPED_TRACE(::testing::Message() << date.year << "-" << date.month + 1 << "-" << date.day);
    ChartRequest request = chartOf(kAmherst, date.month, date.day);
    request.date = date;
    ChartDrawing nothing;
    const ChartPass pass = computeChart(request, nothing);
    int day = 0;
    for (int x = 1; x <= kLastColumn; ++x) {
      const platform::clock::LocalTime clock =
          platform::clock::localTime(pass.frame.chartStart + (x - 1) * kColumnSeconds);
      ASSERT_EQ(label(pass, x), timeLabel(clock.hour, clock.minute).data()) << x;
      const bool even = clock.minute == 0 && clock.hour % 2 == 0;
      if (even && clock.hour == 0) day = std::min(day + 1, 3);
      ASSERT_EQ(pass.columns[static_cast<std::size_t>(x)].hourMark, even ? clock.hour : -1) << x;
      ASSERT_EQ(pass.columns[static_cast<std::size_t>(x)].dayIndex, day) << x;
      if (x == kLastColumn) {
        EXPECT_EQ(pass.lastColumnYearDay, clock.yearDay);
      }
    }
  }
}

TEST(ChartFrame, TitleAndDayLabelsOfThePlaceAndDate) {
  const ChartFrame boston = chartFrameFor(chartOf(kBoston, 5, 21));
  EXPECT_EQ(boston.title, "Chart of Boston Predictions { 1994 }");
  EXPECT_EQ(boston.dayLabels[1], "am Tue Jun 21 pm");
  EXPECT_EQ(boston.dayLabels[2], "am Wed Jun 22 pm");
  const ChartFrame chatham = chartFrameFor(chartOf(kChathamInside, 8, 1));
  EXPECT_EQ(chatham.title, "Chart of Chatham (inside) Predictions { 1994 }");
  EXPECT_EQ(chatham.dayLabels[1], "am Thu Sep 01 pm");
}

}  // namespace
}  // namespace chart
