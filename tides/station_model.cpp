#include "tides/station_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "tides/year_factors.h"

namespace tides {
namespace {

constexpr double kRadian = std::numbers::pi / 180.0;
// The grid on which the slope's sign changes are looked for: M8, the fastest constituent, turns
// every 1.55 hours, so two turns never share a step.
constexpr double kSearchStepHours = 0.1;
// Refinement stops when the bracket is this small (a third of a second).
constexpr double kTurnToleranceHours = 1e-4;

double harmonicCurvature(const HarmonicSum& sum, double hours) {
  double c = 0.0;
  for (int k = 0; k < sum.termCount; ++k) {
    const HarmonicTerm& t = sum.terms[k];
    c -= t.amplitude * t.speed * t.speed * std::cos(t.speed * hours + t.phase);
  }
  return c;
}

// The root of the slope in [a, b], whose ends have slopes of opposite signs: Newton's steps on
// the slope, kept inside the bracket, bisection where a step would leave it.
double refineTurn(const HarmonicSum& sum, double a, double b, double slopeA) {
  const bool risingAtA = slopeA > 0.0;
  double x = 0.5 * (a + b);
  for (int i = 0; i < 60; ++i) {
    const double s = harmonicSlope(sum, x);
    if (s == 0.0) return x;
    if ((s > 0.0) == risingAtA) {
      a = x;
    } else {
      b = x;
    }
    const double c = harmonicCurvature(sum, x);
    const double newton = c != 0.0 ? x - s / c : a;
    if (newton > a && newton < b) {
      const bool converged = std::fabs(newton - x) < kTurnToleranceHours;
      x = newton;
      if (converged) return x;
    } else {
      x = 0.5 * (a + b);
    }
    if (b - a < kTurnToleranceHours) return 0.5 * (a + b);
  }
  return x;
}

// Heights and slopes of the sum at from + i x step, i < count: each term's phasor turned by its
// step, so that the grid costs no trigonometry beyond the first sample.
struct SumGrid {
  double from = 0.0, step = 0.0;
  std::vector<double> height, slope;
};

SumGrid sampleSum(const HarmonicSum& sum, double from, double step, int count) {
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  SumGrid grid{from, step, std::vector<double>(n), std::vector<double>(n)};
  // The terms side by side, so that each sample's sums and turns run over independent terms.
  std::array<double, kConstituentCount> c{}, s{}, rc{}, rs{}, a{}, aw{};
  const int terms = sum.termCount;
  for (int k = 0; k < terms; ++k) {
    const HarmonicTerm& t = sum.terms[k];
    c[k] = std::cos(t.speed * from + t.phase);
    s[k] = std::sin(t.speed * from + t.phase);
    rc[k] = std::cos(t.speed * step);
    rs[k] = std::sin(t.speed * step);
    a[k] = t.amplitude;
    aw[k] = t.amplitude * t.speed;
  }
  for (std::size_t i = 0; i < n; ++i) {
    double h = sum.meanLevel, slope = 0.0;
    for (int k = 0; k < terms; ++k) {
      h += a[k] * c[k];
      slope -= aw[k] * s[k];
      const double next = c[k] * rc[k] - s[k] * rs[k];
      s[k] = s[k] * rc[k] + c[k] * rs[k];
      c[k] = next;
    }
    grid.height[i] = h;
    grid.slope[i] = slope;
  }
  return grid;
}

// The sum's height at `hours` within the grid: the cubic through the two samples around it with
// their slopes (off by well under a thousandth of a foot at a 6-minute step).
double gridHeight(const SumGrid& grid, double hours) {
  const double x = (hours - grid.from) / grid.step;
  const auto last = static_cast<double>(grid.height.size() - 1);
  const auto i = static_cast<std::size_t>(std::clamp(std::floor(x), 0.0, last - 1.0));
  const double u = x - static_cast<double>(i);
  const double h0 = grid.height[i], h1 = grid.height[i + 1];
  const double m0 = grid.slope[i] * grid.step, m1 = grid.slope[i + 1] * grid.step;
  const double u2 = u * u, u3 = u2 * u;
  return (2 * u3 - 3 * u2 + 1) * h0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * h1 +
         (u3 - u2) * m1;
}

// The turns of the sum on a grid of its slopes: each sign change refined on the sum itself.
std::vector<TideTurn> gridTurns(const HarmonicSum& sum, const SumGrid& grid) {
  std::vector<TideTurn> turns;
  for (std::size_t i = 1; i < grid.slope.size(); ++i) {
    const double slopeA = grid.slope[i - 1], slopeB = grid.slope[i];
    if ((slopeA > 0.0 && slopeB <= 0.0) || (slopeA < 0.0 && slopeB >= 0.0)) {
      const double a = grid.from + static_cast<double>(i - 1) * grid.step;
      const double b = grid.from + static_cast<double>(i) * grid.step;
      const double x = slopeB == 0.0 ? b : refineTurn(sum, a, b, slopeA);
      turns.push_back({slopeA > 0.0, x, harmonicHeight(sum, x)});
    }
  }
  return turns;
}

// Drops ripples: the adjacent pair of turns closest in height, while it is closer than
// `prominence`, so that highs and lows keep alternating.
void dropRipples(std::vector<TideTurn>& turns, double prominence) {
  while (turns.size() >= 2) {
    std::size_t worst = 0;
    double smallest = prominence;
    for (std::size_t i = 0; i + 1 < turns.size(); ++i) {
      const double d = std::fabs(turns[i + 1].feet - turns[i].feet);
      if (d < smallest) {
        smallest = d;
        worst = i;
      }
    }
    if (smallest >= prominence) return;
    turns.erase(turns.begin() + static_cast<std::ptrdiff_t>(worst),
                turns.begin() + static_cast<std::ptrdiff_t>(worst) + 2);
  }
}

double maxOffsetHours(const SubordinateOffsets& offsets) {
  return std::max(std::abs(offsets.highMinutes), std::abs(offsets.lowMinutes)) / 60.0;
}

// The reference turns around [from, to] and the subordinate turns made from them, in the
// subordinate's time order.
struct TurnPair {
  TideTurn reference;
  TideTurn station;
};

// With `grid`, the reference's samples over the span are kept there.
std::vector<TurnPair> turnPairs(const StationPrediction& p, double from, double to, double margin,
                                SumGrid* grid = nullptr) {
  std::vector<TurnPair> pairs;
  const double m = margin + maxOffsetHours(p.offsets);
  const double start = from - m - kSearchStepHours;
  const int steps = static_cast<int>(std::ceil((to - from + 2 * m) / kSearchStepHours)) + 3;
  SumGrid samples = sampleSum(p.reference, start, kSearchStepHours, steps);
  std::vector<TideTurn> turns = gridTurns(p.reference, samples);
  dropRipples(turns, kTurnProminenceFeet);
  for (const TideTurn& r : turns) {
    if (r.hours >= from - m && r.hours <= to + m) pairs.push_back({r, applyOffsets(r, p.offsets)});
  }
  if (grid) *grid = std::move(samples);
  std::stable_sort(pairs.begin(), pairs.end(), [](const TurnPair& a, const TurnPair& b) {
    return a.station.hours < b.station.hours;
  });
  return pairs;
}

}  // namespace

HarmonicSum prepareHarmonicSum(const NoaaHarmonics& harmonics, int year) {
  HarmonicSum sum;
  sum.year = year;
  sum.meanLevel = harmonics.meanLevel;
  const std::array<NodalFactor, kConstituentCount> factors = nodalFactors(year);
  for (int k = 0; k < kConstituentCount; ++k) {
    if (harmonics.amplitude[k] == 0.0f) continue;
    sum.terms[sum.termCount++] = {
        harmonics.amplitude[k] * factors[k].nodeFactor, constituents[k].degreesPerHour * kRadian,
        (factors[k].argumentDegrees - static_cast<double>(harmonics.phase[k])) * kRadian};
  }
  return sum;
}

double harmonicHeight(const HarmonicSum& sum, double hours) {
  double h = sum.meanLevel;
  for (int k = 0; k < sum.termCount; ++k) {
    const HarmonicTerm& t = sum.terms[k];
    h += t.amplitude * std::cos(t.speed * hours + t.phase);
  }
  return h;
}

double harmonicSlope(const HarmonicSum& sum, double hours) {
  double s = 0.0;
  for (int k = 0; k < sum.termCount; ++k) {
    const HarmonicTerm& t = sum.terms[k];
    s -= t.amplitude * t.speed * std::sin(t.speed * hours + t.phase);
  }
  return s;
}

std::vector<TideTurn> harmonicTurns(const HarmonicSum& sum, double from, double to) {
  // One step beyond each end, so that a ripple at an end is judged against its neighbour.
  const int steps = static_cast<int>(std::ceil((to - from) / kSearchStepHours)) + 2;
  std::vector<TideTurn> turns =
      gridTurns(sum, sampleSum(sum, from - kSearchStepHours, kSearchStepHours, steps + 1));
  dropRipples(turns, kTurnProminenceFeet);
  std::erase_if(turns, [&](const TideTurn& t) { return t.hours < from || t.hours > to; });
  return turns;
}

StationPrediction prepareStation(const NoaaStation& station, int year) {
  StationPrediction p;
  p.station = &station;
  p.reference = prepareHarmonicSum(stationHarmonics(station), year);
  p.subordinate = station.kind == NoaaStationKind::subordinate;
  p.offsets = p.subordinate ? station.offsets : SubordinateOffsets{0, 0, 1.0f, 1.0f, true};
  return p;
}

TideTurn applyOffsets(const TideTurn& reference, const SubordinateOffsets& offsets) {
  const int minutes = reference.high ? offsets.highMinutes : offsets.lowMinutes;
  const double height = reference.high ? offsets.highHeight : offsets.lowHeight;
  return {reference.high, reference.hours + minutes / 60.0,
          offsets.ratio ? reference.feet * height : reference.feet + height};
}

std::vector<TideTurn> stationTurns(const StationPrediction& p, double from, double to) {
  if (!p.subordinate) return harmonicTurns(p.reference, from, to);
  std::vector<TideTurn> turns;
  for (const TurnPair& pair : turnPairs(p, from, to, 1.0)) {
    if (pair.station.hours >= from && pair.station.hours <= to) turns.push_back(pair.station);
  }
  return turns;
}

namespace {

// Margin enough for a turn on each side of every sample, even at a diurnal station.
constexpr double kCurveMarginHours = 14.0;

// A subordinate station's curve at from + i x step from its turn pairs and its reference's
// samples around them.
std::vector<double> subordinateHeights(const std::vector<TurnPair>& pairs, const SumGrid& reference,
                                       double from, double step, int count) {
  std::vector<double> heights(static_cast<std::size_t>(std::max(count, 0)));
  std::size_t k = 0;
  for (int i = 0; i < count; ++i) {
    const double t = from + i * step;
    if (pairs.size() < 2) {
      heights[i] = gridHeight(reference, t);
      continue;
    }
    while (k + 2 < pairs.size() && pairs[k + 1].station.hours <= t) ++k;
    const TurnPair& p0 = pairs[k];
    const TurnPair& p1 = pairs[k + 1];
    const double span = p1.station.hours - p0.station.hours;
    const double fraction = span > 0.0 ? std::clamp((t - p0.station.hours) / span, 0.0, 1.0) : 0.0;
    const double referenceTime =
        p0.reference.hours + fraction * (p1.reference.hours - p0.reference.hours);
    const double range = p1.reference.feet - p0.reference.feet;
    const double share = range != 0.0
                             ? (gridHeight(reference, referenceTime) - p0.reference.feet) / range
                             : fraction;
    heights[i] = p0.station.feet + share * (p1.station.feet - p0.station.feet);
  }
  return heights;
}

}  // namespace

std::vector<double> stationHeights(const StationPrediction& p, double from, double step,
                                   int count) {
  if (!p.subordinate) return sampleSum(p.reference, from, step, count).height;
  SumGrid reference;
  const std::vector<TurnPair> pairs =
      turnPairs(p, from, from + (count - 1) * step, kCurveMarginHours, &reference);
  return subordinateHeights(pairs, reference, from, step, count);
}

double hoursFromYearStart(const calendar::Date& date, double localHours, int timeZone) {
  return 24.0 * calendar::dayOfYear(date) + localHours + timeZone;
}

ChartStationTide chartStationTide(const NoaaStation& station, const calendar::Date& date,
                                  int timeZone) {
  const StationPrediction p = prepareStation(station, date.year);
  const double first = hoursFromYearStart(date, kChartFirstLocalHours, timeZone);
  const double last = first + (kChartTideColumns - 1) * kChartColumnHours;
  ChartStationTide chart;
  chart.heights = stationHeights(p, first, kChartColumnHours, kChartTideColumns);
  chart.turns = stationTurns(p, first, last);
  for (TideTurn& t : chart.turns) t.hours -= first - kChartFirstLocalHours;
  return chart;
}

ChartStationTide stationTideFrom(const NoaaStation& station, int year, double firstHours) {
  const StationPrediction p = prepareStation(station, year);
  const double last = firstHours + (kChartTideColumns - 1) * kChartColumnHours;
  if (p.subordinate) {
    // One search of the reference's turns for the curve and the turns.
    SumGrid reference;
    const std::vector<TurnPair> pairs =
        turnPairs(p, firstHours, last, kCurveMarginHours, &reference);
    ChartStationTide chart;
    chart.heights =
        subordinateHeights(pairs, reference, firstHours, kChartColumnHours, kChartTideColumns);
    for (const TurnPair& pair : pairs) {
      if (pair.station.hours >= firstHours && pair.station.hours <= last)
        chart.turns.push_back(pair.station);
    }
    return chart;
  }
  // One grid for the heights and the turn search: a sample beyond each end, as harmonicTurns
  // searches.
  const SumGrid grid = sampleSum(p.reference, firstHours - kChartColumnHours, kChartColumnHours,
                                 kChartTideColumns + 2);
  ChartStationTide chart;
  chart.heights.assign(grid.height.begin() + 1, grid.height.end() - 1);
  chart.turns = gridTurns(p.reference, grid);
  dropRipples(chart.turns, kTurnProminenceFeet);
  std::erase_if(chart.turns,
                [&](const TideTurn& t) { return t.hours < firstHours || t.hours > last; });
  return chart;
}

double stationMeanLevel(const NoaaStation& station) {
  const double reference = stationHarmonics(station).meanLevel;
  if (station.kind != NoaaStationKind::subordinate) return reference;
  const SubordinateOffsets& o = station.offsets;
  return o.ratio ? reference * (o.highHeight + o.lowHeight) / 2.0
                 : reference + (o.highHeight + o.lowHeight) / 2.0;
}

}  // namespace tides
