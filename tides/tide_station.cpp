/*
 * Holds the harmonic constants one constituent per row and turns them at compile time into the two
 * layouts the prediction reads: a constituent list and, per station, an array of amplitudes and
 * one of epochs. The index k ties all of these together, and yearFactors and its definition table
 * use the same order, so a row can only be moved or added in step with them. The cosine table is
 * the exception: it is computed at run time, on the first call.
 */
#include "tides/tide_station.h"

#include <cmath>
#include <numbers>

namespace tides {
namespace {

// One line of the constituent table with the harmonic constants of the three stations beside it,
// so that a constituent's data sits in one row.
struct ConstituentRow {
  const char* name;
  long double degreesPerHour;
  std::int16_t nodeFactor;           // thousandths
  std::int16_t equilibriumArgument;  // tenths of a degree
  // Amplitude (thousandths of a foot) and epoch (tenths of a degree) at stations 1, 2 and 3.
  std::array<std::int16_t, 6> station;
};

// Node factors and equilibrium arguments for 1994.
constexpr std::array<ConstituentRow, kConstituentCount> kRows = {{
    // name, degrees per hour, f, V0 + u, {H1, epoch1, H2, epoch2, H3, epoch3}
    {"M2", 28.9841042L, 1024, 2780, {4478, 3179, 4577, 3248, 1735, 2164}},
    {"S2", 30.0L, 1000, 0, {699, 3482, 721, 3559, 404, 2329}},
    {"N2", 28.4397295L, 1024, 3350, {1028, 2900, 1008, 2954, 418, 2026}},
    {"K1", 15.0410686L, 937, 180, {458, 1261, 492, 1306, 209, 931}},
    {"M4", 57.9682084L, 1048, 1960, {34, 638, 74, 954, 185, 1108}},
    {"O1", 13.9430356L, 897, 2561, {370, 1127, 389, 1166, 166, 1290}},
    {"M6", 86.9523127L, 1072, 1140, {49, 526, 113, 2105, 0, 0}},
    {"MK3", 44.0251729L, 959, 2960, {12, 249, 19, 74, 0, 0}},
    {"S4", 60.0L, 1000, 0, {0, 0, 0, 0, 0, 0}},
    {"MN4", 57.4238337L, 1048, 2529, {18, 567, 34, 877, 0, 0}},
    {"NU2", 28.5125831L, 1024, 1374, {220, 2973, 222, 3044, 68, 1985}},
    {"S6", 90.0L, 1000, 0, {0, 0, 0, 0, 0, 0}},
    {"MU2", 27.9682084L, 1024, 1943, {38, 2413, 37, 2609, 79, 2100}},
    {"2N2", 27.8953548L, 1024, 319, {138, 2700, 136, 2778, 56, 1888}},
    {"OO1", 16.1391017L, 689, 3277, {16, 1396, 16, 1447, 0, 0}},
    {"LAM2", 29.4556253L, 1024, 2386, {74, 3571, 70, 3591, 12, 2240}},
    {"S1", 15.0L, 1000, 1800, {14, 680, 0, 0, 39, 469}},
    {"M1", 14.4966939L, 1285, 791, {26, 1194, 28, 1236, 11, 1110}},
    {"J1", 15.5854433L, 914, 3249, {30, 1328, 32, 1334, 13, 752}},
    {"MM", 0.5443747L, 1081, 3030, {0, 0, 0, 0, 0, 0}},
    {"SSA", 0.0821373L, 1000, 2008, {52, 1006, 54, 958, 0, 0}},
    {"SA", 0.0410686L, 1000, 2804, {107, 1248, 85, 1424, 184, 1431}},
    {"MSF", 1.0158958L, 1024, 820, {0, 0, 0, 0, 0, 0}},
    {"MF", 1.0980331L, 786, 3058, {0, 0, 0, 0, 0, 0}},
    {"RHO1", 13.4715145L, 897, 1155, {14, 1070, 14, 1106, 0, 0}},
    {"Q1", 13.3986609L, 897, 3131, {63, 998, 69, 995, 44, 1118}},
    {"T2", 29.9589333L, 1000, 24, {64, 3135, 65, 3294, 24, 2331}},
    {"R2", 30.0410667L, 1000, 1776, {6, 3480, 6, 3557, 0, 0}},
    {"2Q1", 12.8542862L, 897, 100, {10, 993, 10, 1026, 0, 0}},
    {"P1", 14.9589314L, 1000, 3496, {154, 1257, 157, 1294, 68, 1036}},
    {"2SM2", 31.0158958L, 1024, 820, {13, 3006, 0, 0, 0, 0}},
    {"M3", 43.4761563L, 1036, 2370, {0, 0, 0, 0, 0, 0}},
    {"L2", 29.5284789L, 1079, 304, {215, 3573, 195, 133, 33, 1872}},
    {"2MK3", 42.9271398L, 982, 1780, {17, 34, 24, 3525, 0, 0}},
    {"K2", 30.0821373L, 841, 2153, {187, 3484, 207, 3576, 99, 2352}},
    {"M8", 115.9364166L, 1098, 320, {0, 0, 19, 186, 0, 0}},
    {"MS4", 58.9841042L, 1024, 2780, {12, 1012, 30, 1379, 0, 0}},
}};

// The two station values that belong to no constituent, both in tenths of a foot.
struct StationHeader {
  std::int16_t meanRange;
  std::int16_t meanLevel;
};
// Same station order as the column pairs of kRows; the first entry means a range of 9.1 feet and a
// level of 4.9 feet.
constexpr std::array<StationHeader, 3> kHeaders = {{{91, 49}, {95, 51}, {35, 19}}};

// Converts speeds to turn units: the 30 degrees per hour of S2 become 30 x 8192 / 360, about
// 682.667. A row missing from kRows would still compile, leaving a zeroed last entry with a null
// name.
constexpr std::array<Constituent, kConstituentCount> makeConstituents() {
  std::array<Constituent, kConstituentCount> table{};
  for (int k = 0; k < kConstituentCount; ++k) {
    const ConstituentRow& row = kRows[k];
    // The product is formed in long double so that the one rounding to float picks the nearest.
    table[k] = {row.name, static_cast<double>(row.degreesPerHour),
                static_cast<float>(row.degreesPerHour * kTurnUnits / 360.0L), row.nodeFactor,
                row.equilibriumArgument};
  }
  return table;
}

constexpr std::array<TideReferenceRecord, 3> makeStations() {
  std::array<TideReferenceRecord, 3> stations{};
  for (int s = 0; s < 3; ++s) {
    stations[s].meanRange = kHeaders[s].meanRange;
    stations[s].meanLevel = kHeaders[s].meanLevel;
    // Station s owns slots 2s and 2s + 1 of a row: for s = 1, M2 gives amplitude 4577 and epoch
    // 3248, that is 4.577 feet and 324.8 degrees. Zero amplitudes are copied too, which keeps k
    // aligned; prepareTide skips them.
    for (int k = 0; k < kConstituentCount; ++k) {
      stations[s].amplitude[k] = kRows[k].station[2 * s];
      stations[s].epoch[k] = kRows[k].station[2 * s + 1];
    }
  }
  return stations;
}

}  // namespace

// The extern declarations in the header give these two constexpr arrays external linkage; without
// them they would be local to this source.
constexpr std::array<Constituent, kConstituentCount> constituents = makeConstituents();
constexpr std::array<TideReferenceRecord, 3> referenceStations = makeStations();

const std::array<float, kQuarterWaveSize>& quarterWaveCosine() {
  // A local static is initialised once, even when several threads make the first call together.
  static const std::array<float, kQuarterWaveSize> table = [] {
    std::array<float, kQuarterWaveSize> q{};
    for (int k = 0; k < kQuarterWaveSize; ++k) {
      // Both ends are included: k = 0 gives 1, and k = 2048 gives a quarter turn, whose tiny
      // floating-point residue the rounding below turns into exactly 0. lookUp needs that last
      // entry when it mirrors phases.
      const double angle = 2.0 * std::numbers::pi * k / kTurnUnits;
      q[k] = static_cast<float>(std::round(std::cos(angle) * 1e6) / 1e6);
    }
    return q;
  }();
  return table;
}

}  // namespace tides
