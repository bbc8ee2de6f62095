// Node factors f and equilibrium arguments V0 + u of the 37 constituents for any year from 1901 to
// 2099, in the convention of the stored 1994 table (see year_factors.cpp), so that the prediction
// of any year runs exactly as that of 1994.
#pragma once

#include <array>
#include <cstdint>

#include "tides/tide_station.h"

namespace tides {

// The year whose factors are stored with the constituent table.
inline constexpr int kTableYear = 1994;

// One constituent's factors as the formulas give them.
struct NodalFactor {
  double nodeFactor = 1.0;       // f
  double argumentDegrees = 0.0;  // V0 + u, 0 <= degrees < 360
};

// The standard formulas for `year`: V0 at 00:00 Greenwich mean time on 1 January, u and f at the
// middle of the year. A pure function of the year, in constituent-table order.
std::array<NodalFactor, kConstituentCount> nodalFactors(int year);

// The factors in the stored form of the constituent table: f in thousandths, V0 + u in tenths of
// a degree (0..3599).
struct YearFactors {
  std::array<std::int16_t, kConstituentCount> nodeFactor{};
  std::array<std::int16_t, kConstituentCount> equilibriumArgument{};
};

// The factors of `year` rounded into the stored form.
YearFactors computeYearFactors(int year);

// The factors the prediction uses for `year` (1901..2099, as the calendar allows): the stored table
// for 1994, the formulas for every other year. Some microseconds of work, done once per chart: a
// caller that needs them more often keeps the value.
YearFactors yearFactors(int year);

}  // namespace tides
