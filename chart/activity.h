// The activity prediction: a score for every column of the 64-hour chart window, built from the
// moon phase, the length of the day, the tide flow and the rising, setting and transits of the
// moon and the sun; smoothed into the white curve of the chart.
//
// computeChart() is the one chart pass: from a request (place, date, panel, screen) it computes
// everything the chart shows into a ChartPass value. A ChartDrawing passed in is told at fixed
// points what has just been computed, so that the chart screen draws while it computes (and
// notices Ctrl-Break at the same points); the base class draws nothing, for callers that only
// want the numbers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/astronomy_days.h"
#include "calendar/calendar.h"
#include "chart/chart_state.h"
#include "chart/layout.h"
#include "chart/species.h"
#include "selection/selection_state.h"
#include "tides/place_stations.h"
#include "tides/tide_station.h"

namespace chart {

// What a chart needs of its place, as the selection holds it.
struct ChartPlace {
  const char* placeName = nullptr;  // the stored text, prefix included
  units::DegreesMinutes latitude;   // north
  units::DegreesMinutes longitude;  // west
  std::int16_t timeZone = 0;        // whole hours west of Greenwich
  const tides::TideReferenceRecord* tideReference = nullptr;
  units::HoursMinutes tideTimeDifference;
  std::int16_t tideHeightPercent = 0;
};

// Everything a chart is computed from.
struct ChartRequest {
  ChartPlace place;
  calendar::Date date;
  ChartContent content = ChartContent::inlandSpecies;
  ScreenValues screen;
  // The four days of an earlier pass, reused instead of computed (the redraw after T).
  std::optional<astro::AstronomyDays> astronomy;
  // The station model's tide: the place's NOAA point replaces the classic curve when the model
  // is noaa and there is one.
  TideModel tideModel = TideModel::classic;
  tides::StationChoice station;

  bool stationTide() const { return tideModel == TideModel::noaa && station.station != nullptr; }
};

// The content a chart of this place starts with: the tide panel for a coastal place, the inland
// species otherwise.
ChartContent firstChartContent(const selection::SelectionState& state);
// The request for the record's place and date.
ChartRequest chartRequest(const selection::SelectionState& state, ChartContent content,
                          const ScreenValues& screen = {});
// The place's NOAA point in the station model: the table's choice for a coastal entry of the
// database, the nearest within 10 km for an own place (a --at position); none for an inland entry
// or in the classic model.
tides::StationChoice stationChoiceFor(const selection::SelectionState& state, TideModel model);
// The request in `model` with `station` (kept in either model; only the station model shows
// it): a place without a classic tide that has a station starts with the tide panel in the
// station model.
void setTideModel(ChartRequest& request, TideModel model, const tides::StationChoice& station);

// The instant of column 1: 16:00 local standard time on the day before the date, in seconds
// since 1970-01-01 00:00 UTC. Column x stands for chartStart + (x - 1) x 360 seconds.
std::int64_t chartStart(const calendar::Date& date);
inline constexpr int kColumnSeconds = 360;

// The layout of the request's screen, the middle panel's scale, chart start, title and day
// labels.
ChartFrame chartFrameFor(const ChartRequest& request);

// Astronomy day `index`, held within 0 to 3.
const astro::AstronomyDay& astronomyDay(const astro::AstronomyDays& days, int index);

// The base score of astronomy day i (0 to 3): moon phase and length of the day.
float dayBase(const astro::AstronomyDays& days, int day);

// "Moon is FULL and 99% illuminated   | ..." for the chosen date and the day after it.
std::string moonTextLine(const astro::AstronomyDays& days);

// What the pass carries from column to column; reset at the start of every pass.
struct PassState {
  int dayIndex = 0;
  float dayBase = 0.0f;
  int sunStart = 0;   // column where the sun rose, 0 while it is down
  int moonStart = 0;  // column where the moon rose, 0 while it is down
  int moonStartDay = 0;
  int lastMoonset = 0;  // column of the last moonset, 0 before the first
  float h1 = 0.0f;      // tide height at column x - 1
  float h2 = 0.0f;      // at column x - 2
  int prevY480 = 0;
};

struct TideTurn {
  int column;
  bool high;  // high water, else low water
  // The station model's turns are refined between the columns: their instant (seconds since
  // 1970) and height in feet above the station's MLLW. Unset (exact false) in the classic model.
  bool exact = false;
  std::int64_t at = 0;
  double feet = 0.0;
  bool operator==(const TideTurn&) const = default;
};

// A moon interval as the pass closed it: up from column `start` (astronomy day startDay) to
// column `end` (exclusive; day endDay), and which of its times are written.
struct MoonInterval {
  int start, startDay, end, endDay;
  bool riseTimeShown, setTimeShown;
  bool operator==(const MoonInterval&) const = default;
};
// A sun interval the pass closed at `end` (the sun still up at the last column is not closed).
struct SunInterval {
  int start, end, day;
  bool labelled;
  bool operator==(const SunInterval&) const = default;
};

// What one column shows besides the curve.
struct ColumnMarks {
  int tideRow480 = 0;           // the tide sample in rows of a 480-row screen (tide panel)
  bool tideFlow = false;        // a fast fall or rise: the column is filled
  bool tideTurnBefore = false;  // column x - 1 holds a high or a low water
  int hourMark = -1;            // the even hour marked at this column, -1 for none
  int dayIndex = 0;             // the astronomy day the column belongs to
  bool moonUp = false;
  bool sunUp = false;
  int moonIntervalClosed = -1;  // index of the moon interval that ends here, -1 for none
  int sunIntervalClosed = -1;   // of the sun interval
};

// One chart pass: everything the chart shows. The time labels (the key loop's cursor reads them)
// are allocated when the pass starts walking the columns.
struct ChartPass {
  ChartContent content = ChartContent::inlandSpecies;
  TideModel tideModel = TideModel::classic;
  tides::StationChoice station;  // the station model's NOAA point, when its tide is shown
  ChartFrame frame;
  astro::AstronomyDays days{};
  std::string moonText;
  ActivityCurve curve{};  // the scores, after smoothing the pixel heights above the base line
  std::vector<TimeLabel> timeLabels;  // entry x - 1 for column x; 640 entries
  std::array<ColumnMarks, kChartColumns> columns{};
  PassState state;
  float k480 = 0.0f;  // tide feet to rows of a 480-row screen, height ratio included

  ActivityCurve rawScores{};                       // before smoothing
  std::array<double, kChartColumns> smoothed{};    // after smoothing, before the scaling to pixels
  std::array<float, kChartColumns> tideHeights{};  // feet per column 1..638 (tide panel)
  std::vector<TideTurn> tideTurns;
  std::vector<MoonInterval> moonIntervals;
  std::vector<SunInterval> sunIntervals;
  int lastColumnYearDay = 0;           // day of the year of column 638's clock reading
  std::vector<RankedSpecies> species;  // the ranked list of a species panel, else empty
};

// Told by computeChart what it has just computed, in this order: frame, message, (working while
// the astronomy runs), moonLine, message, columnsBegin, column for each column, scale, message,
// working while the curve is smoothed, curve, message. The base class draws nothing.
class ChartDrawing {
 public:
  virtual ~ChartDrawing() = default;
  // Layout, scale, chart start, title and day labels are fixed.
  virtual void frame(const ChartPass& /*pass*/) {}
  // A text for the message line; an empty one clears it.
  virtual void message(const ChartPass& /*pass*/, std::string_view /*text*/) {}
  // The pass is busy (the rise and set search, the smoothing).
  virtual void working(const ChartPass& /*pass*/) {}
  // The four astronomy days and the moon line are known.
  virtual void moonLine(const ChartPass& /*pass*/) {}
  // The columns are about to be walked.
  virtual void columnsBegin(const ChartPass& /*pass*/) {}
  // Column x is computed (its marks, time label and tide height).
  virtual void column(const ChartPass& /*pass*/, int /*x*/) {}
  // The columns are done: the middle panel's scale (and the species list) can be drawn.
  virtual void scale(const ChartPass& /*pass*/) {}
  // The curve is smoothed and scaled to pixels.
  virtual void curve(const ChartPass& /*pass*/) {}
};

// Adds a bump of value v to the curve's columns first..last within lowest..639.
void addBump(ActivityCurve& curve, int first, int last, float value, int lowest);

// The curve stands `curveScale` pixels above its base line for a smoothed value of 1 on the tide
// panel, 1.5 times that on the others (which have no tide flow to score).
double curveHeightFactor(ChartContent content);

// Smooths the pass's curve in five passes and scales it to pixels; the drawing is told it is
// working before each pass and once more at the end (six times).
void smoothActivityCurve(ChartPass& pass, ChartDrawing& drawing);

// The whole chart pass for the request. The tide panel of a place without a usable station
// becomes the coastal species.
ChartPass computeChart(const ChartRequest& request, ChartDrawing& drawing);

}  // namespace chart
