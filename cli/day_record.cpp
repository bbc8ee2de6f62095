/*
 * Turns a computed day into a record of plain numbers and texts for the writers, and makes such
 * records for many dates at once. dayRecord does the conversion; streamDayRecords runs it over the
 * dates on several threads, and dayRecords is the same run with the results collected in a vector.
 * Chart columns count from 1: the pass's time labels are stored from index 0, while its heights
 * and columns are indexed by the column number itself.
 */
#include "cli/day_record.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "chart/activity.h"
#include "chart/layout.h"
#include "cli/ordered_work.h"
#include "cli/text_format.h"
#include "platform/clock.h"

namespace cli {

namespace {

constexpr std::int64_t kDaySeconds = 86400;

std::string isoDate(const platform::clock::LocalTime& time) {
  return format("%04d-%02d-%02d", time.year, time.month + 1, time.day);
}

}  // namespace

// The hours test on the last correction tells the two midnights apart: 23.995 rounds up to 00:00
// and becomes 23:59, while a set at 0.004 keeps its 00:00.
EventTime eventTime(double hours, bool rise) {
  EventTime event{hours, {}};
  // The mark depends on the kind of event: a set at 0.0 still counts as one.
  if (rise ? hours == 0.0 : hours == 24.0) return event;
  event.clock = chart::formatClockTime(hours);
  if (event.clock[0] == ' ') event.clock[0] = '0';
  // The chart rounds the last half minute of the day up to 0:00; the reports keep it in its day.
  if (hours >= 23.0 && event.clock == "00:00") event.clock = "23:59";
  return event;
}

namespace {

// A clock text of the chart ("9:06") as hh:mm ("09:06").
std::string clockText(const chart::TimeLabel& label) {
  const std::string text = label.data();
  return text.size() == 4 ? "0" + text : text;
}

// The turn's instant as ISO 8601 local time with its UTC offset, to the minute.
std::string isoMinute(const platform::clock::LocalTime& local) {
  // The clock's offset counts west as positive, so it is negated: 18000 with daylight saving gives
  // -18000 + 3600 = -14400, written -04:00. The sign is printed apart from the hours, so that half
  // an hour west keeps its minus as -00:30.
  const long east = -platform::clock::standardOffsetSeconds() + (local.daylightSaving ? 3600 : 0);
  const long minutes = std::labs(east) / 60;
  return format("%04d-%02d-%02dT%02d:%02d%c%02ld:%02ld", local.year, local.month + 1, local.day,
                local.hour, local.minute, east < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

std::string weekdayText(const calendar::Date& date) {
  static constexpr const char* kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  return kWeekdays[calendar::weekday(date)];
}

}  // namespace

// `outlook.pass` must be set, as computeDay leaves it; it is read without a test.
DayRecord dayRecord(const Place& place, const DayOutlook& outlook) {
  const chart::ChartPass& pass = *outlook.pass;
  // Column 1 is label 0. A column of 0 would wrap round to a huge index.
  const auto label = [&](int column) -> const chart::TimeLabel& {
    return pass.timeLabels[static_cast<std::size_t>(column - 1)];
  };
  DayRecord record;
  record.date = outlook.date;
  record.weekday = weekdayText(outlook.date);
  record.chartStart = pass.frame.chartStart;
  record.chartStartDate = platform::clock::dateText(platform::clock::localTime(record.chartStart));
  record.chartStartClock = clockText(label(1));

  for (std::size_t i = 0; i < record.days.size(); ++i) {
    const astro::AstronomyDay& day = pass.days[i];
    // Steps of 86400 seconds, not local midnights: over a clock change the local hour moves by
    // one, and the date is read from the shifted time.
    const platform::clock::LocalTime local =
        platform::clock::localTime(record.chartStart + static_cast<std::int64_t>(i) * kDaySeconds);
    record.days[i] = {isoDate(local),
                      platform::clock::dateText(local),
                      eventTime(day.sunrise, true),
                      eventTime(day.sunset, false),
                      eventTime(day.moonrise, true),
                      eventTime(day.moonset, false),
                      day.illuminationPercent,
                      day.moonNearness};
  }

  record.tidePanel = pass.content == chart::ChartContent::tidePanel;
  record.tide = {pass.tideModel, pass.station};
  for (const chart::TideTurn& turn : pass.tideTurns) {
    const auto column = static_cast<std::size_t>(turn.column);
    // Column 1 starts at the chart's start, hence the - 1. The 64-bit factor keeps the product
    // from being computed as int.
    const std::int64_t columnInstant =
        record.chartStart + (turn.column - 1) * std::int64_t{chart::kColumnSeconds};
    const platform::clock::LocalTime local = platform::clock::localTime(columnInstant);
    // Filled by position, so the values must follow the order of TideTurnRecord's fields. Day
    // index 1 is the chosen date, and a height of 3.0 at 80 percent becomes 2.4 feet.
    TideTurnRecord r{turn.column,
                     turn.high,
                     pass.columns[column].dayIndex == 1,
                     platform::clock::dateText(local),
                     isoDate(local),
                     columnInstant,
                     label(turn.column).data(),
                     clockText(label(turn.column)),
                     isoMinute(local),
                     pass.tideHeights[column] * place.tideHeightPercent / 100.0};
    // Only the instant, its texts and the height are replaced; the column, its label, dateText and
    // onChosenDate stay those of the chart's column.
    if (turn.exact) {
      // Its own minute, read with the offset in force then.
      const std::int64_t minute = (turn.at + 30) / 60 * 60;
      const platform::clock::LocalTime own = platform::clock::localTime(minute);
      r.instant = minute;
      r.clock = format("%02d:%02d", own.hour, own.minute);
      r.isoDate = isoDate(own);
      r.at = isoMinute(own);
      r.feet = turn.feet;
    }
    record.tideTurns.push_back(std::move(r));
  }
  record.timeLabels.reserve(chart::kLastColumn);
  if (record.tidePanel) record.tideHeights.reserve(chart::kLastColumn);
  for (int x = 1; x <= chart::kLastColumn; ++x) {
    record.timeLabels.emplace_back(label(x).data());
    if (record.tidePanel)
      record.tideHeights.push_back(pass.tideHeights[static_cast<std::size_t>(x)]);
  }
  record.activityRaw = pass.rawScores;
  record.activitySmoothed = pass.smoothed;

  record.species = outlook.species;
  // The peak is kept beside it unclamped, so that the writers can tell when a day ran over the
  // scale.
  record.rating = std::clamp(outlook.rating.rating, 0, 100);
  record.ratingPeak = outlook.rating.peakValue;
  for (const chart::BestPeriod& period : outlook.rating.periods)
    record.bestPeriods.push_back({period.start, period.peak, period.end,
                                  clockText(label(period.start)), clockText(label(period.peak)),
                                  clockText(label(period.end))});
  return record;
}

bool streamDayRecords(const Place& place, std::span<const calendar::Date> dates, int threads,
                      const TideChoice& tide, std::size_t window,
                      const std::function<void(std::size_t, DayRecord&&)>& made,
                      const std::function<bool(std::size_t)>& take) {
  // Done for all dates before the first record is made, so the first take waits for it. The tasks
  // read the table by reference, and it outlives them because runInOrder is called within its
  // scope.
  const std::vector<astro::AstronomyDays> astronomy = sharedAstronomy(place, dates, threads);
  return runInOrder(
      dates.size(), threads, window,
      [&](std::size_t i) {
        // The outlook is a temporary, so its chart pass is freed as soon as `made` returns.
        made(i, dayRecord(place, computeDay(place, dates[i], tide, &astronomy[i])));
      },
      take);
}

std::vector<DayRecord> dayRecords(const Place& place, std::span<const calendar::Date> dates,
                                  int threads, const TideChoice& tide) {
  std::vector<DayRecord> records(dates.size());
  streamDayRecords(
      place, dates, threads, tide, dates.size(),
      [&](std::size_t i, DayRecord&& record) { records[i] = std::move(record); },
      [](std::size_t) { return true; });
  return records;
}

}  // namespace cli
