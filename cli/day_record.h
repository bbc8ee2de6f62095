// One day of the `day` and `month` reports: everything their text, CSV and JSON show, taken once
// from the chart pass of the place and date, so that the writers are plain functions of it.
//
// The formats differ in places, and the record carries what each needs:
// - the JSON's rise and set times are hours as the astronomy table holds them (`hours`), or null
//   for an event that does not happen; the text's hh:mm or "-", the CSV's hh:mm or nothing;
// - the day's text lists high and low waters where the chart has a tide panel, the month's
//   where the place is coastal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "chart/chart_state.h"
#include "chart/species.h"
#include "cli/day_outlook.h"
#include "cli/place_query.h"
#include "tides/place_stations.h"

namespace cli {

// A rise or set of the astronomy table.
struct EventTime {
  double hours = 0.0;  // hours of local clock time, as the table holds them
  std::string clock;   // hh:mm; empty for an event that does not happen that day
};

// A rise or set of the table as the reports show it: hh:mm rounded to the minute as the chart
// rounds it, except that the day's last half minute stays 23:59; none for a rise of 0.0 or a set
// of 24.0, which do not happen that day.
EventTime eventTime(double hours, bool rise);

// One of the chart's four astronomy days (the day before the date, the date, two after it).
struct AstronomyDayRecord {
  std::string isoDate;   // "1994-06-21": the local date of the chart start plus whole days
  std::string dateText;  // "Tue Jun 21", of the same instant
  EventTime sunrise, sunset, moonrise, moonset;
  float illuminationPercent = 0.0f;
  float moonNearness = 0.0f;
};

// A high or low water of the chart.
struct TideTurnRecord {
  int column = 0;
  bool high = false;
  bool onChosenDate = false;  // its column belongs to the date, not a day around it
  std::string dateText;       // "Wed Jun 22": the local date of its column
  // "1994-06-22": the local date of its instant
  std::string isoDate;
  // Seconds since 1970: its column's instant in the classic model, its own minute in the station
  // model.
  std::int64_t instant = 0;
  std::string label;  // the chart's clock text of its column, "1:42"
  // hh:mm, "01:42": of its column in the classic model, of its own minute in the station model.
  std::string clock;
  std::string at;     // "1994-06-22T01:42-04:00": the same instant, with its UTC offset
  double feet = 0.0;  // the height at the place (the station's curve times its percent)
};

// The tide the record's heights come from.
struct TideRecord {
  chart::TideModel model = chart::TideModel::classic;
  tides::StationChoice station;  // the station model's NOAA point, when the tide is shown
};

// A best period: its first, highest and last columns and their hh:mm.
struct PeriodRecord {
  int startColumn = 0, peakColumn = 0, endColumn = 0;
  std::string start, peak, end;
};

struct DayRecord {
  calendar::Date date;
  std::string weekday;                       // "Tue", of the date
  std::int64_t chartStart = 0;               // column 1's instant, seconds since 1970
  std::string chartStartDate;                // "Mon Jun 20": column 1's local date
  std::string chartStartClock;               // column 1's hh:mm
  std::array<AstronomyDayRecord, 4> days{};  // index 1 is the date
  bool tidePanel = false;                    // the chart's first panel is the tide
  std::vector<TideTurnRecord> tideTurns;     // every turn of the chart, in column order
  TideRecord tide;
  std::vector<std::string> timeLabels;  // the chart's clock texts of columns 1 to 638
  // Feet of the station's curve shifted to the place, before its percentage, for columns 1 to
  // 638; empty without a tide panel.
  std::vector<float> tideHeights;
  chart::ActivityCurve activityRaw{};                           // the column scores
  std::array<double, chart::kChartColumns> activitySmoothed{};  // after the smoothing passes
  std::vector<chart::RankedSpecies> species;                    // ranked, as the species panel
  int rating = 0;           // the day's peak on the chart's scale, rounded, within 0 to 100
  double ratingPeak = 0.0;  // the peak itself, which can run over the top of the scale
  std::vector<PeriodRecord> bestPeriods;
};

// The record of the outlook's day at the place (whose height percentage scales the tide).
DayRecord dayRecord(const Place& place, const DayOutlook& outlook);

// The records of `dates` at `place`, in order, each made from its own chart pass, which is
// dropped once its record is made. The days are computed side by side on up to `threads` threads
// (the engines share no state between passes, and the charts' astronomy days are computed once
// for all of them, sharedAstronomy): the records are those of one day after another.
std::vector<DayRecord> dayRecords(const Place& place, std::span<const calendar::Date> dates,
                                  int threads, const TideChoice& tide = {});

// The same records handed over as they are made, for a report written day by day: made(i, record)
// on the thread that made record i (several at once, in any order), take(i) on the calling thread
// in date order as soon as record i and every take before it are done (runInOrder, with its
// `window`). take returns false to stop: no day starts after it, and the result is false.
bool streamDayRecords(const Place& place, std::span<const calendar::Date> dates, int threads,
                      const TideChoice& tide, std::size_t window,
                      const std::function<void(std::size_t, DayRecord&&)>& made,
                      const std::function<bool(std::size_t)>& take);

}  // namespace cli
