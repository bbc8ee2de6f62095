// The numbers of a day for the commands: the chart pass of the place and date as the chart screen
// computes it on the 640 x 480 screen (without drawing), the species ranking and the day's rating
// and best periods; and the same for every day of a month.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "astro/astronomy_days.h"
#include "calendar/calendar.h"
#include "chart/activity.h"
#include "chart/best_times.h"
#include "chart/species.h"
#include "cli/place_query.h"

namespace cli {

struct DayOutlook {
  calendar::Date date;
  std::unique_ptr<chart::ChartPass> pass;  // the place's first content
  // The ranked list of the place's species panel (the saltwater list for a coastal place, as the
  // chart shows it after T; the freshwater list inland).
  std::vector<chart::RankedSpecies> species;
  chart::DayRating rating;
};

// The tide model of the passes and, in the station model, the place's NOAA point.
struct TideChoice {
  chart::TideModel model = chart::TideModel::classic;
  tides::StationChoice station;
};

// The day's outlook; with `astronomy`, its chart reads its four astronomy days from there (those
// sharedAstronomy gives it).
DayOutlook computeDay(const Place& place, const calendar::Date& date, const TideChoice& tide = {},
                      const astro::AstronomyDays* astronomy = nullptr);

// The four astronomy days of the chart of each of `dates` at the place, as each chart computes
// them, with every calendar day computed once and shared by the charts that hold it (on up to
// `threads` threads). A day is shared only where each chart computes it from the same inputs: a
// zone that changes its clock twice within a chart's four days gives the day a clock offset of
// that chart's own.
std::vector<astro::AstronomyDays> sharedAstronomy(const Place& place,
                                                  std::span<const calendar::Date> dates,
                                                  int threads);

// Every day of `month` (0 = January) of `year`, in order, one after another (dayRecords computes
// days side by side).
std::vector<DayOutlook> computeMonth(const Place& place, int year, int month,
                                     const TideChoice& tide = {});

}  // namespace cli
