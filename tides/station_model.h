// The station model: the tide of a NOAA station, predicted as NOAA predicts it. A harmonic
// station sums its own constituents with the node factors and equilibrium arguments of the year;
// a subordinate station takes its reference station's high and low waters, moves each by the
// offsets of its kind (highs the high-water ones, lows the low-water ones) and follows the
// reference curve between them. Heights are feet above the station's MLLW.
//
// Times are hours from 00:00 UTC on 1 January of the prepared year; any value works, the
// prediction simply runs on with that year's factors. Every function is pure: a caller that
// predicts often keeps the prepared values.
#pragma once

#include <array>
#include <vector>

#include "calendar/calendar.h"
#include "tides/noaa_stations.h"

namespace tides {

// One constituent of a prepared sum: f x amplitude x cos(speed x t + phase).
struct HarmonicTerm {
  double amplitude;  // feet
  double speed;      // radians per hour
  double phase;      // radians at t = 0: V0 + u - the station's epoch
};

// A harmonic station's sum for one year.
struct HarmonicSum {
  int year = 0;
  double meanLevel = 0.0;  // feet above MLLW
  std::array<HarmonicTerm, kConstituentCount> terms{};
  int termCount = 0;
};

// The sum of the station's constants with the node factors and equilibrium arguments of `year`
// (nodalFactors), constituent speeds from the classic table.
HarmonicSum prepareHarmonicSum(const NoaaHarmonics& harmonics, int year);
// Feet above MLLW at `hours`, and its rate of change in feet per hour.
double harmonicHeight(const HarmonicSum& sum, double hours);
double harmonicSlope(const HarmonicSum& sum, double hours);

// A high or low water.
struct TideTurn {
  bool high;
  double hours;  // from the prepared year's origin
  double feet;   // above MLLW
};

// Turns closer in height to a neighbour than this are ripples on the curve and are dropped in
// pairs, as NOAA drops them from its tables (0.03 m).
inline constexpr double kTurnProminenceFeet = 0.1;

// The high and low waters of the sum in [from, to], in time order, highs and lows alternating:
// the slope's sign changes on a 6-minute grid, each refined to a fraction of a second.
std::vector<TideTurn> harmonicTurns(const HarmonicSum& sum, double from, double to);

// A station ready to predict in one year.
struct StationPrediction {
  const NoaaStation* station = nullptr;
  HarmonicSum reference;  // the station's own sum, or its reference station's
  bool subordinate = false;
  SubordinateOffsets offsets{};
};

StationPrediction prepareStation(const NoaaStation& station, int year);

// A subordinate turn from the reference's: moved and scaled by the offsets of its kind.
TideTurn applyOffsets(const TideTurn& reference, const SubordinateOffsets& offsets);

// The station's high and low waters in [from, to], in time order.
std::vector<TideTurn> stationTurns(const StationPrediction& prediction, double from, double to);

// Heights in feet above MLLW at from + i x step for i < count. For a subordinate station the
// curve between two of its turns is the reference curve between the corresponding reference turns,
// its time and height mapped linearly onto the subordinate's.
std::vector<double> stationHeights(const StationPrediction& prediction, double from, double step,
                                   int count);

// Hours from 00:00 UTC on 1 January of date.year to `localHours` after 00:00 standard time of
// `date` in a zone `timeZone` hours west of Greenwich.
double hoursFromYearStart(const calendar::Date& date, double localHours, int timeZone);

// The chart's tide in the station model, on the classic chart's grid: columns 1 to 638, the first
// at 16:00 standard time on the day before the date, one every 6 minutes.
inline constexpr int kChartTideColumns = 638;
inline constexpr double kChartFirstLocalHours = -8.0;  // from 00:00 standard time of the date
inline constexpr double kChartColumnHours = 0.1;

struct ChartStationTide {
  std::vector<double> heights;  // columns 1..638, feet above MLLW
  std::vector<TideTurn> turns;  // within the columns; hours from 00:00 standard time of the date
};

ChartStationTide chartStationTide(const NoaaStation& station, const calendar::Date& date,
                                  int timeZone);

// The same for a chart whose first column lies `firstHours` after 00:00 UTC on 1 January of
// `year`, columns kChartColumnHours apart; the turns' hours count from that origin too.
ChartStationTide stationTideFrom(const NoaaStation& station, int year, double firstHours);

// The station's mean sea level in feet above its MLLW: a harmonic station's own, a subordinate
// station's reference level moved by the mean of its high and low height offsets.
double stationMeanLevel(const NoaaStation& station);

}  // namespace tides
