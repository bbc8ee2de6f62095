#include "tides/year_factors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/tides/reference/year_factors.inc"

namespace {

using tides::constituents;
using tides::kConstituentCount;

int constituentIndex(const char* name) {
  for (int k = 0; k < kConstituentCount; ++k) {
    if (std::strcmp(constituents[k].name, name) == 0) return k;
  }
  return -1;
}

// The difference of two angles in degrees, in (-180, 180].
double angleDifference(double a, double b) { return std::remainder(a - b, 360.0); }

constexpr double kArgumentTolerance = 0.5;  // degrees
constexpr double kFactorTolerance = 0.005;

// The formulas reproduce the stored 1994 table, so that the table's convention is theirs.
TEST(YearFactorsTest, FormulasFor1994ReproduceTheStoredTable) {
  const auto factors = tides::nodalFactors(1994);
  for (int k = 0; k < kConstituentCount; ++k) {
    const tides::Constituent& c = constituents[k];
    EXPECT_NEAR(angleDifference(factors[k].argumentDegrees, c.equilibriumArgument / 10.0), 0.0,
                kArgumentTolerance)
        << c.name;
    // M1's f turns with twice the angle P (perigee less xi), 40 degrees a year, so it changes by
    // some 0.02 in ten days: the table holds the value of about a week after the middle of the
    // year (1.285), the formula at the middle gives 1.297.
    const double tolerance = std::strcmp(c.name, "M1") == 0 ? 0.015 : kFactorTolerance;
    EXPECT_NEAR(factors[k].nodeFactor, c.nodeFactor / 1000.0, tolerance) << c.name;
  }
}

// Independent values of the same standard formulas for years across the whole range.
TEST(YearFactorsTest, OtherYearsAgreeWithAnIndependentImplementation) {
  for (const ReferenceFactor& r : kReferenceFactors) {
    const int k = constituentIndex(r.name);
    ASSERT_GE(k, 0) << r.name;
    const auto factors = tides::nodalFactors(r.year);
    double expected = r.argumentDegrees;
    double period = 360.0;
    double factorTolerance = kFactorTolerance;
    if (std::strcmp(r.name, "M3") == 0) {
      // The reference follows the international list, whose M3 has a phase 180 degrees apart.
      expected += 180.0;
    } else if (std::strcmp(r.name, "M1") == 0) {
      // The reference's M1 argument holds the perigee's longitude at 1 January besides Q, and it
      // takes Q by the arctangent alone, that is up to a half turn. Its 1/Qa has cos(I/2)^-1/2
      // in the middle term where the manual's square |1/2 + 3/2 cos I / cos^2(I/2) e^2iP|^2
      // has cos^2(I/2), which moves f by up to 0.04.
      for (const ReferencePerigee& p : kReferencePerigees) {
        if (p.year == r.year) expected -= p.perigeeDegrees;
      }
      period = 180.0;
      factorTolerance = 0.05;
    }
    EXPECT_NEAR(std::remainder(factors[k].argumentDegrees - expected, period), 0.0,
                kArgumentTolerance)
        << r.year << ' ' << r.name;
    EXPECT_NEAR(factors[k].nodeFactor, r.nodeFactor, factorTolerance) << r.year << ' ' << r.name;
  }
}

TEST(YearFactorsTest, TheTableYearKeepsTheStoredTableAndOtherYearsTheRoundedFormulas) {
  const tides::YearFactors& stored = tides::yearFactors(1994);
  for (int k = 0; k < kConstituentCount; ++k) {
    EXPECT_EQ(stored.nodeFactor[k], constituents[k].nodeFactor) << constituents[k].name;
    EXPECT_EQ(stored.equilibriumArgument[k], constituents[k].equilibriumArgument)
        << constituents[k].name;
  }
  // Asked in turn, each year gets its own factors, whatever was asked before.
  for (int year : {2026, 1994, 2026, 2027, 1901, 2099, 1994}) {
    const tides::YearFactors& table = tides::yearFactors(year);
    const auto exact = tides::nodalFactors(year);
    const tides::YearFactors rounded = tides::computeYearFactors(year);
    for (int k = 0; k < kConstituentCount; ++k) {
      const char* name = constituents[k].name;
      if (year == 1994) {
        EXPECT_EQ(table.equilibriumArgument[k], constituents[k].equilibriumArgument) << name;
        continue;
      }
      EXPECT_EQ(table.nodeFactor[k], rounded.nodeFactor[k]) << year << ' ' << name;
      EXPECT_EQ(table.equilibriumArgument[k], rounded.equilibriumArgument[k]) << year << name;
      EXPECT_GE(table.equilibriumArgument[k], 0) << year << ' ' << name;
      EXPECT_LE(table.equilibriumArgument[k], 3599) << year << ' ' << name;
      EXPECT_NEAR(angleDifference(table.equilibriumArgument[k] / 10.0, exact[k].argumentDegrees),
                  0.0, 0.05)
          << year << ' ' << name;
      EXPECT_NEAR(table.nodeFactor[k] / 1000.0, exact[k].nodeFactor, 0.0005) << year << ' ' << name;
    }
  }
}

}  // namespace

#include "tests/tides/reference/year_factors_reference.inc"

namespace {

// Every constituent of the station model's sums, any year: the formulas against an independent
// package's Schureman corrections (year_factors_reference.inc). Two differ by convention, not by
// fault: NOAA's M3 (whose phases the station table carries) refers to 3T - 3s + 3h, the package's
// to the international list's, 180 degrees on; and the package's M1 is the international list's
// compound, where NOAA's tables keep Schureman's own, so only its factor is held, loosely.
TEST(YearFactorsTest, EveryConstituentAgreesWithAnIndependentComputation) {
  for (const ReferenceYearFactors& r : kReferenceYearFactors) {
    SCOPED_TRACE(r.year);
    const auto factors = tides::nodalFactors(r.year);
    for (int k = 0; k < kConstituentCount; ++k) {
      const char* name = constituents[k].name;
      const bool m1 = std::strcmp(name, "M1") == 0;
      const double turn = std::strcmp(name, "M3") == 0 ? 180.0 : 0.0;
      EXPECT_NEAR(factors[k].nodeFactor, r.f[k], m1 ? 0.05 : kFactorTolerance) << name;
      if (!m1) {
        EXPECT_NEAR(angleDifference(factors[k].argumentDegrees + turn, r.argument[k]), 0.0, 0.05)
            << name;
      }
    }
  }
}

}  // namespace
