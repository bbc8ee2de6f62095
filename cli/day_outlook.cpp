#include "cli/day_outlook.h"

#include "chart/day_ratings.h"

namespace cli {

DayOutlook computeDay(const Place& place, const calendar::Date& date, const TideChoice& tide) {
  DayOutlook day;
  day.date = date;
  const selection::SelectionState chosen = selectionFor(place, date);
  day.pass =
      std::make_unique<chart::ChartPass>(chart::dayChartPass(chosen, tide.model, tide.station));
  day.species = chart::speciesRanking(
      place.coastal ? chart::ChartContent::coastalSpecies : chart::ChartContent::inlandSpecies,
      day.pass->lastColumnYearDay);
  day.rating = chart::rateDay(*day.pass);
  return day;
}

std::vector<DayOutlook> computeMonth(const Place& place, int year, int month,
                                     const TideChoice& tide) {
  std::vector<DayOutlook> days;
  const int length = calendar::monthLength(year, month);
  for (int d = 1; d <= length; ++d) days.push_back(computeDay(place, {year, month, d}, tide));
  return days;
}

}  // namespace cli
