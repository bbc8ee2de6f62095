// The year's node factors and equilibrium arguments from the standard harmonic formulas of the US
// Coast and Geodetic Survey's manual of harmonic analysis and prediction of tides (Schureman):
// the mean longitudes of the Moon (s), the Sun (h), the lunar perigee (p), the lunar node (N) and
// the solar perigee (p1), the hour angle of the mean Sun (T), each constituent's multiples of them
// with its phase constant, and the nodal formulas of f and u in the inclination I of the Moon's
// orbit to the equator and the angles nu, xi, nu', 2nu'' and P.
//
// The convention, worked out from the stored 1994 table (every entry of which it reproduces
// within 0.5 degree and 0.005 of f, except M1's f, below):
// - V0 is taken at 00:00 Greenwich mean time on 1 January (T = 180 degrees), although the
//   prediction counts its hours from 00:00 of that day in the zone's standard time: the station
//   epochs are referred to that origin.
// - u and f are taken once for the year, at its middle (1 January 00:00 plus half the days of the
//   year), and V0 + u is rounded to tenths of a degree, f to thousandths, like the table.
// - M3 is the manual's plain 3T - 3s + 3h with u = 3(xi - nu) and f = f(M2)^1.5. The
//   international list of constituents gives M3 a phase of 180 degrees more (the sign of its term
//   in the tide-generating potential); the table does not.
// - M1 is the combined term of the manual, T - s + h - 90 + (xi - nu + Q), Q following
//   P = p - xi; its argument therefore has no p of its own while its mean speed has. Its f is
//   f(O1) / Qa. That f turns with 2P through the year (about 0.02 in ten days); the table's
//   1.285 is the formula's value of about a week after the middle, 1.297 at the middle. The
//   year's other values take the middle, as every other constituent does.
// - OO1 is T + 2s + h - 90 with u = -2 xi - nu and f = sin I sin^2(I/2) / 0.0164.
// - The O1 family (O1, Q1, 2Q1, RHO1) takes the manual's f = sin I cos^2(I/2) / 0.3800; the
//   shorter series of the later international standard gives some 7 thousandths more in 1994.
#include "tides/year_factors.h"

#include <cmath>
#include <numbers>

#include "calendar/calendar.h"

namespace tides {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The astronomical arguments of an instant, degrees.
struct MeanLongitudes {
  double T, s, h, p, N, p1;
};

// Days since 1899 December 31 12:00 UT (Julian Date - 2415020) of 00:00 on 1 January of `year`:
// 1970-01-01 00:00 is day 25567.5.
double dayNumberOfNewYear(int year) {
  return static_cast<double>(calendar::daysSince1970({year, 0, 1})) + 25567.5;
}

// Newcomb's and Brown's mean longitudes as the manual tabulates them, in Julian centuries from
// 1900 January 0.5.
MeanLongitudes meanLongitudes(double dayNumber) {
  const double t = dayNumber / 36525.0;
  const double t2 = t * t;
  const double t3 = t2 * t;
  MeanLongitudes m{};
  const double hoursOfDay = (dayNumber + 0.5 - std::floor(dayNumber + 0.5)) * 24.0;
  m.T = 180.0 + 15.0 * hoursOfDay;
  m.s = 270.434164 + 481267.8831 * t - 0.001133 * t2 + 0.0000019 * t3;
  m.h = 279.696678 + 36000.768925 * t + 0.0003025 * t2;
  m.p = 334.329556 + 4069.0340 * t - 0.010325 * t2 - 0.0000125 * t3;
  m.N = 259.183275 - 1934.1420 * t + 0.002078 * t2 + 0.0000022 * t3;
  m.p1 = 281.220844 + 1.719175 * t + 0.000453 * t2 + 0.000003 * t3;
  return m;
}

// The nodal angles of an instant: radians, except I's functions.
struct NodalAngles {
  double I, nu, xi, nuPrime, twoNuSecond, P;
};

NodalAngles nodalAngles(const MeanLongitudes& m) {
  constexpr double omega = 23.452 * kDegree;  // obliquity of the ecliptic
  constexpr double i = 5.145 * kDegree;       // inclination of the Moon's orbit to the ecliptic
  // N in (-180, 180] so that the half angles below stay in the branch of atan.
  const double n = std::remainder(m.N, 360.0) * kDegree;
  NodalAngles a{};
  a.I = std::acos(std::cos(i) * std::cos(omega) - std::sin(i) * std::sin(omega) * std::cos(n));
  // tan((N - xi + nu)/2) and tan((N - xi - nu)/2) from the spherical triangle of the node.
  const double sum =
      std::atan(std::cos((omega - i) / 2) / std::cos((omega + i) / 2) * std::tan(n / 2));
  const double difference =
      std::atan(std::sin((omega - i) / 2) / std::sin((omega + i) / 2) * std::tan(n / 2));
  a.nu = sum - difference;
  a.xi = n - sum - difference;
  const double sin2I = std::sin(2 * a.I);
  const double sinI2 = std::sin(a.I) * std::sin(a.I);
  a.nuPrime = std::atan2(sin2I * std::sin(a.nu), sin2I * std::cos(a.nu) + 0.3347);
  a.twoNuSecond = std::atan2(sinI2 * std::sin(2 * a.nu), sinI2 * std::cos(2 * a.nu) + 0.0727);
  a.P = m.p * kDegree - a.xi;
  return a;
}

// The constituents whose f and u the others are built from.
enum class Basic { none, M2, O1, K1, K2, J1, OO1, MF, MM, L2, M1 };
constexpr int kBasicCount = 11;

NodalFactor basicFactor(Basic basic, const NodalAngles& a) {
  const double sinI = std::sin(a.I);
  const double cosI = std::cos(a.I);
  const double cosHalf = std::cos(a.I / 2);
  const double sinHalf = std::sin(a.I / 2);
  const double fM2 = std::pow(cosHalf, 4) / 0.9154;
  const double fO1 = sinI * cosHalf * cosHalf / 0.3800;
  NodalFactor r;  // u in radians here
  switch (basic) {
    case Basic::none:
      break;
    case Basic::M2:
      r = {fM2, 2 * a.xi - 2 * a.nu};
      break;
    case Basic::O1:
      r = {fO1, 2 * a.xi - a.nu};
      break;
    case Basic::K1:
      r = {std::sqrt(0.8965 * std::pow(std::sin(2 * a.I), 2) +
                     0.6001 * std::sin(2 * a.I) * std::cos(a.nu) + 0.1006),
           -a.nuPrime};
      break;
    case Basic::K2:
      r = {std::sqrt(19.0444 * std::pow(sinI, 4) + 2.7702 * sinI * sinI * std::cos(2 * a.nu) +
                     0.0981),
           -a.twoNuSecond};
      break;
    case Basic::J1:
      r = {std::sin(2 * a.I) / 0.7214, -a.nu};
      break;
    case Basic::OO1:
      r = {sinI * sinHalf * sinHalf / 0.0164, -2 * a.xi - a.nu};
      break;
    case Basic::MF:
      r = {sinI * sinI / 0.1578, -2 * a.xi};
      break;
    case Basic::MM:
      r = {(2.0 / 3.0 - sinI * sinI) / 0.5021, 0.0};
      break;
    case Basic::L2: {
      const double tanHalf2 = std::pow(std::tan(a.I / 2), 2);
      const double inverseRa =
          std::sqrt(1 - 12 * tanHalf2 * std::cos(2 * a.P) + 36 * tanHalf2 * tanHalf2);
      const double R = std::atan2(std::sin(2 * a.P), 1 / (6 * tanHalf2) - std::cos(2 * a.P));
      r = {fM2 * inverseRa, 2 * a.xi - 2 * a.nu - R};
      break;
    }
    case Basic::M1: {
      const double c2 = cosHalf * cosHalf;
      const double inverseQa =
          std::sqrt(0.25 + 1.5 * cosI / c2 * std::cos(2 * a.P) + 2.25 * cosI * cosI / (c2 * c2));
      // Q in the quadrant of P: both factors of tan P are positive.
      const double Q = std::atan2((5 * cosI - 1) * std::sin(a.P), (7 * cosI + 1) * std::cos(a.P));
      r = {fO1 * inverseQa, a.xi - a.nu + Q};
      break;
    }
  }
  return r;
}

// One constituent: its argument as multiples of T, s, h, p, N, p1 plus a phase constant, and
// its f and u as a product of powers of at most two basic constituents (f multiplies as the
// power's magnitude, u adds with its sign).
struct Definition {
  const char* name;
  std::array<int, 6> multiples;  // T, s, h, p, N, p1
  double phase;                  // degrees
  Basic first;
  double firstPower;
  Basic second;
  double secondPower;
};

constexpr Basic kNo = Basic::none;

// In constituent-table order.
constexpr std::array<Definition, kConstituentCount> kDefinitions = {{
    {"M2", {2, -2, 2, 0, 0, 0}, 0, Basic::M2, 1, kNo, 0},
    {"S2", {2, 0, 0, 0, 0, 0}, 0, kNo, 0, kNo, 0},
    {"N2", {2, -3, 2, 1, 0, 0}, 0, Basic::M2, 1, kNo, 0},
    {"K1", {1, 0, 1, 0, 0, 0}, -90, Basic::K1, 1, kNo, 0},
    {"M4", {4, -4, 4, 0, 0, 0}, 0, Basic::M2, 2, kNo, 0},
    {"O1", {1, -2, 1, 0, 0, 0}, 90, Basic::O1, 1, kNo, 0},
    {"M6", {6, -6, 6, 0, 0, 0}, 0, Basic::M2, 3, kNo, 0},
    {"MK3", {3, -2, 3, 0, 0, 0}, -90, Basic::M2, 1, Basic::K1, 1},
    {"S4", {4, 0, 0, 0, 0, 0}, 0, kNo, 0, kNo, 0},
    {"MN4", {4, -5, 4, 1, 0, 0}, 0, Basic::M2, 2, kNo, 0},
    {"NU2", {2, -3, 4, -1, 0, 0}, 0, Basic::M2, 1, kNo, 0},
    {"S6", {6, 0, 0, 0, 0, 0}, 0, kNo, 0, kNo, 0},
    {"MU2", {2, -4, 4, 0, 0, 0}, 0, Basic::M2, 1, kNo, 0},
    {"2N2", {2, -4, 2, 2, 0, 0}, 0, Basic::M2, 1, kNo, 0},
    {"OO1", {1, 2, 1, 0, 0, 0}, -90, Basic::OO1, 1, kNo, 0},
    {"LAM2", {2, -1, 0, 1, 0, 0}, 180, Basic::M2, 1, kNo, 0},
    {"S1", {1, 0, 0, 0, 0, 0}, 0, kNo, 0, kNo, 0},
    {"M1", {1, -1, 1, 0, 0, 0}, -90, Basic::M1, 1, kNo, 0},
    {"J1", {1, 1, 1, -1, 0, 0}, -90, Basic::J1, 1, kNo, 0},
    {"MM", {0, 1, 0, -1, 0, 0}, 0, Basic::MM, 1, kNo, 0},
    {"SSA", {0, 0, 2, 0, 0, 0}, 0, kNo, 0, kNo, 0},
    {"SA", {0, 0, 1, 0, 0, 0}, 0, kNo, 0, kNo, 0},
    {"MSF", {0, 2, -2, 0, 0, 0}, 0, Basic::M2, -1, kNo, 0},
    {"MF", {0, 2, 0, 0, 0, 0}, 0, Basic::MF, 1, kNo, 0},
    {"RHO1", {1, -3, 3, -1, 0, 0}, 90, Basic::O1, 1, kNo, 0},
    {"Q1", {1, -3, 1, 1, 0, 0}, 90, Basic::O1, 1, kNo, 0},
    {"T2", {2, 0, -1, 0, 0, 1}, 0, kNo, 0, kNo, 0},
    {"R2", {2, 0, 1, 0, 0, -1}, 180, kNo, 0, kNo, 0},
    {"2Q1", {1, -4, 1, 2, 0, 0}, 90, Basic::O1, 1, kNo, 0},
    {"P1", {1, 0, -1, 0, 0, 0}, 90, kNo, 0, kNo, 0},
    {"2SM2", {2, 2, -2, 0, 0, 0}, 0, Basic::M2, -1, kNo, 0},
    {"M3", {3, -3, 3, 0, 0, 0}, 0, Basic::M2, 1.5, kNo, 0},
    {"L2", {2, -1, 2, -1, 0, 0}, 180, Basic::L2, 1, kNo, 0},
    {"2MK3", {3, -4, 3, 0, 0, 0}, 90, Basic::M2, 2, Basic::K1, -1},
    {"K2", {2, 0, 2, 0, 0, 0}, 0, Basic::K2, 1, kNo, 0},
    {"M8", {8, -8, 8, 0, 0, 0}, 0, Basic::M2, 4, kNo, 0},
    {"MS4", {4, -2, 2, 0, 0, 0}, 0, Basic::M2, 1, kNo, 0},
}};

double wrapDegrees(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0.0) d += 360.0;
  return d >= 360.0 ? 0.0 : d;
}

}  // namespace

std::array<NodalFactor, kConstituentCount> nodalFactors(int year) {
  const double newYear = dayNumberOfNewYear(year);
  const MeanLongitudes start = meanLongitudes(newYear);
  const NodalAngles middle =
      nodalAngles(meanLongitudes(newYear + calendar::daysBeforeMonth(year, 12) / 2.0));
  std::array<NodalFactor, kBasicCount> basics{};
  for (int b = 0; b < kBasicCount; ++b) basics[b] = basicFactor(static_cast<Basic>(b), middle);

  const std::array<double, 6> values = {start.T, start.s, start.h, start.p, start.N, start.p1};
  std::array<NodalFactor, kConstituentCount> result{};
  for (int k = 0; k < kConstituentCount; ++k) {
    const Definition& d = kDefinitions[k];
    double v0 = d.phase;
    for (int j = 0; j < 6; ++j) v0 += d.multiples[j] * values[j];
    double f = 1.0;
    double u = 0.0;
    for (const auto& [basic, power] :
         {std::pair{d.first, d.firstPower}, std::pair{d.second, d.secondPower}}) {
      if (basic == Basic::none) continue;
      const NodalFactor& b = basics[static_cast<int>(basic)];
      f *= std::pow(b.nodeFactor, std::fabs(power));
      u += power * b.argumentDegrees;
    }
    result[k] = {f, wrapDegrees(v0 + u / kDegree)};
  }
  return result;
}

YearFactors computeYearFactors(int year) {
  const std::array<NodalFactor, kConstituentCount> factors = nodalFactors(year);
  YearFactors table;
  for (int k = 0; k < kConstituentCount; ++k) {
    table.nodeFactor[k] = static_cast<std::int16_t>(std::lround(factors[k].nodeFactor * 1000.0));
    table.equilibriumArgument[k] =
        static_cast<std::int16_t>(std::lround(factors[k].argumentDegrees * 10.0) % 3600);
  }
  return table;
}

YearFactors yearFactors(int year) {
  if (year != kTableYear) return computeYearFactors(year);
  YearFactors stored;
  for (int k = 0; k < kConstituentCount; ++k) {
    stored.nodeFactor[k] = constituents[k].nodeFactor;
    stored.equilibriumArgument[k] = constituents[k].equilibriumArgument;
  }
  return stored;
}

}  // namespace tides
