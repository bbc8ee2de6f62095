/*
 * Computes the chart pass of a day at a place and takes the species ranking and the rating from
 * it. sharedAstronomy prepares one astronomy table per date, in the order of the dates, which a
 * caller can hand to computeDay so that overlapping charts do not repeat the work. computeMonth
 * runs computeDay for each day without such tables.
 */
#include "cli/day_outlook.h"

#include <array>
#include <map>
#include <optional>

#include "chart/day_ratings.h"
#include "cli/ordered_work.h"

namespace cli {

DayOutlook computeDay(const Place& place, const calendar::Date& date, const TideChoice& tide,
                      const astro::AstronomyDays* astronomy) {
  DayOutlook day;
  day.date = date;
  const selection::SelectionState chosen = selectionFor(place, date);
  std::optional<astro::AstronomyDays> given;
  // A null `astronomy` leaves `given` empty.
  if (astronomy) given = *astronomy;
  day.pass = std::make_unique<chart::ChartPass>(
      chart::dayChartPass(chosen, tide.model, tide.station, given));
  // The ranking and the rating both read the finished pass, so they must come after it.
  day.species = chart::speciesRanking(
      place.coastal ? chart::ChartContent::coastalSpecies : chart::ChartContent::inlandSpecies,
      day.pass->lastColumnYearDay);
  day.rating = chart::rateDay(*day.pass);
  return day;
}

std::vector<astro::AstronomyDays> sharedAstronomy(const Place& place,
                                                  std::span<const calendar::Date> dates,
                                                  int threads) {
  // dates.front() below needs at least one date.
  if (dates.empty()) return {};
  // The place as the chart reads it from its selection record.
  const chart::ChartPlace chartPlace =
      chart::chartRequest(selectionFor(place, dates.front()), chart::ChartContent::inlandSpecies)
          .place;
  const astro::Observer observer{chartPlace.latitude, chartPlace.longitude, chartPlace.timeZone};

  // The distinct days, found by their date's start and then by their inputs.
  std::vector<astro::AstronomyDayInput> distinct;
  std::map<std::int64_t, std::vector<std::size_t>> byStart;
  // uses[d][k] is the index in `distinct` of day k of chart d.
  std::vector<std::array<std::size_t, 4>> uses(dates.size());
  // Neighbouring charts overlap by three of their four days: 30 dates in a row name 120 days, but
  // only 33 distinct ones where the inputs agree.
  for (std::size_t d = 0; d < dates.size(); ++d) {
    const astro::AstronomyDayInputs inputs =
        astro::astronomyDayInputs(observer, dates[d], chart::chartStart(dates[d]));
    for (std::size_t k = 0; k < inputs.size(); ++k) {
      std::vector<std::size_t>& same = byStart[inputs[k].dayStart];
      // The size stands for "not found" and is also the index a new entry will get.
      std::size_t found = distinct.size();
      for (const std::size_t i : same)
        if (distinct[i].sameAs(inputs[k])) found = i;
      if (found == distinct.size()) {
        distinct.push_back(inputs[k]);
        same.push_back(found);
      }
      uses[d][k] = found;
    }
  }

  // Sized beforehand, so that each task writes only its own element and needs no lock.
  std::vector<astro::AstronomyDay> days(distinct.size());
  runSideBySide(distinct.size(), threads, [&](std::size_t i) {
    days[i] = astro::computeAstronomyDay(observer, distinct[i]);
  });
  std::vector<astro::AstronomyDays> tables(dates.size());
  for (std::size_t d = 0; d < dates.size(); ++d)
    for (std::size_t k = 0; k < tables[d].size(); ++k) tables[d][k] = days[uses[d][k]];
  return tables;
}

std::vector<DayOutlook> computeMonth(const Place& place, int year, int month,
                                     const TideChoice& tide) {
  std::vector<DayOutlook> days;
  const int length = calendar::monthLength(year, month);
  for (int d = 1; d <= length; ++d) days.push_back(computeDay(place, {year, month, d}, tide));
  return days;
}

}  // namespace cli
