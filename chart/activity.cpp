#include "chart/activity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "places/place_database.h"
#include "platform/clock.h"
#include "tides/station_model.h"
#include "tides/tide_prediction.h"

namespace chart {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kEightHours = 28800;  // from midnight back to 16:00 of the day before

// The tide panel needs the station of a coastal place and a positive scale, or a NOAA point in
// the station model.
bool tidePanelPossible(const ChartRequest& request) {
  if (request.stationTide()) return true;
  const ChartPlace& place = request.place;
  return place.tideReference != nullptr && place.tideHeightPercent > 0 &&
         place.tideReference->meanRange + place.tideReference->meanLevel > 0;
}

// The station model's scale: its mean level above MLLW, and as much again and a third for the
// spring tides, rounded up to the half foot.
float stationScaleTop(const tides::NoaaStation& station) {
  return static_cast<float>(std::ceil(tides::stationMeanLevel(station) * 2.6 * 2.0) / 2.0);
}

// The station model's tide of the chart: heights per column and the turns refined between them,
// placed on their nearest column.
struct StationTide {
  std::array<float, kChartColumns> heights{};
  std::vector<TideTurn> turns;
};

StationTide stationTide(const tides::NoaaStation& station, const calendar::Date& date,
                        std::int64_t chartStart) {
  const std::int64_t yearStart = kSecondsPerDay * calendar::daysSince1970({date.year, 0, 1});
  const double first = static_cast<double>(chartStart - yearStart) / 3600.0;
  const tides::ChartStationTide tide = tides::stationTideFrom(station, date.year, first);
  StationTide out;
  for (std::size_t i = 0; i < tide.heights.size() && i + 1 < kChartColumns; ++i)
    out.heights[i + 1] = static_cast<float>(tide.heights[i]);
  for (const tides::TideTurn& t : tide.turns) {
    const double offsetSeconds = (t.hours - first) * 3600.0;
    const int column = 1 + static_cast<int>(std::lround(offsetSeconds / kColumnSeconds));
    out.turns.push_back({column, t.high, true,
                         chartStart + static_cast<std::int64_t>(std::lround(offsetSeconds)),
                         t.feet});
  }
  return out;
}

// "FULL and ", "NEW and ", "nearest and ", "farthest and " for an extreme among the neighbours.
std::string moonPhrase(const astro::AstronomyDays& days, int day) {
  // Day indexes are clamped, so at day 0 or 3 one neighbour is the day itself and the strict
  // comparisons find no extreme. Two equal neighbouring days give no phrase either. Illumination
  // of 97, 99 and 98 yields "FULL and " for the middle day.
  const astro::AstronomyDay& before = astronomyDay(days, day - 1);
  const astro::AstronomyDay& now = astronomyDay(days, day);
  const astro::AstronomyDay& after = astronomyDay(days, day + 1);
  std::string phrase;
  if (now.illuminationPercent > before.illuminationPercent &&
      now.illuminationPercent > after.illuminationPercent) {
    phrase = "FULL and ";
  } else if (now.illuminationPercent < before.illuminationPercent &&
             now.illuminationPercent < after.illuminationPercent) {
    phrase = "NEW and ";
  }
  if (now.moonNearness > before.moonNearness && now.moonNearness > after.moonNearness) {
    phrase += "nearest and ";
  } else if (now.moonNearness < before.moonNearness && now.moonNearness < after.moonNearness) {
    phrase += "farthest and ";
  }
  return phrase;
}

std::string moonHalf(const astro::AstronomyDays& days, int day) {
  char percent[16];
  std::snprintf(percent, sizeof percent, "%2d",
                static_cast<int>(astronomyDay(days, day).illuminationPercent));
  return "Moon is " + moonPhrase(days, day) + percent + "% illuminated";
}

// At column x the tide is sampled; after column 20 a fast fall or rise scores and a high or low
// water at x - 1 is marked.
// In the station model the turns are its refined ones (`stationTurns`), marked as the sampled
// ones are: after column 20, in the column after their own.
void tideStep(ChartPass& pass, float h, int x, const std::vector<TideTurn>* stationTurns) {
  PassState& st = pass.state;
  ColumnMarks& marks = pass.columns[static_cast<std::size_t>(x)];
  const int y480 = static_cast<int>(h * pass.k480);  // k480 < 0: a rising tide lowers y480
  if (x > 20) {
    if (y480 - st.prevY480 > 1) {
      marks.tideFlow = true;
      pass.curve[static_cast<std::size_t>(x)] += 3.0f;  // ebb
    } else if (st.prevY480 - y480 > 1) {
      marks.tideFlow = true;
      pass.curve[static_cast<std::size_t>(x)] += 5.0f;  // flood
    }
    if (stationTurns) {
      for (const TideTurn& turn : *stationTurns) {
        if (turn.column != x - 1) continue;
        marks.tideTurnBefore = true;
        pass.tideTurns.push_back(turn);
      }
    } else if ((st.h1 > h && st.h1 > st.h2) || (st.h1 < h && st.h1 < st.h2)) {
      marks.tideTurnBefore = true;
      pass.tideTurns.push_back({x - 1, st.h1 > h});
    }
  }
  st.prevY480 = y480;
  marks.tideRow480 = y480;
  st.h2 = st.h1;
  st.h1 = h;
  pass.tideHeights[static_cast<std::size_t>(x)] = h;
}

bool moonUp(const astro::AstronomyDay& day, double hours) {
  const double rise = day.moonrise, set = day.moonset;
  // A rise later than the set means the moon is up across midnight. With rise 20.5 and set 6.25 it
  // is up at 3.0 and 22.0 but down at 12.0.
  return rise < set ? rise <= hours && hours <= set : hours < set || hours > rise;
}

// The moon's row at column x; when the moon has set (or the last column closes an interval still
// open) the interval is recorded and its bumps scored.
void moonStep(ChartPass& pass, int x, double hours, int lastColumn) {
  PassState& st = pass.state;
  ColumnMarks& marks = pass.columns[static_cast<std::size_t>(x)];
  if (x < lastColumn && moonUp(astronomyDay(pass.days, st.dayIndex), hours)) {
    marks.moonUp = true;
    // Zero can stand for "no open interval" because the walk starts at column 1. The start day is
    // kept as well, since midnight may advance dayIndex before the moon sets.
    if (st.moonStart == 0) {
      st.moonStart = x;
      st.moonStartDay = st.dayIndex;
    }
    return;
  }
  if (st.moonStart == 0) return;

  // Column 81 is the first midnight and column 561 the third, so a rise time is written if the
  // moon sets after the first, and a set time if it rose before column 560.
  const bool riseTime = x > 80;
  const bool setTime = st.moonStart < 560;
  marks.moonIntervalClosed = static_cast<int>(pass.moonIntervals.size());
  pass.moonIntervals.push_back({st.moonStart, st.moonStartDay, x, st.dayIndex, riseTime, setTime});

  const float nearAtRise = astronomyDay(pass.days, st.moonStartDay).moonNearness;
  const float nearAtSet = astronomyDay(pass.days, st.dayIndex).moonNearness;
  ActivityCurve& curve = pass.curve;
  // Nearness lifts the rise and set bumps and lowers the two transit bumps: at nearness 1 they are
  // 4.5, 5.0, 3.0 and 2.5, at nearness 0 they are 1.5, 2.5, 6.0 and 5.0.
  addBump(curve, st.moonStart - 8, st.moonStart + 7,
          static_cast<float>((nearAtRise / 2 + 0.25) * 6.0), 1);                     // moonrise
  addBump(curve, x - 8, x + 7, static_cast<float>((nearAtSet / 2 + 0.5) * 5.0), 1);  // moonset
  const int overhead = (st.moonStart + x) / 2;
  addBump(curve, overhead - 8, overhead + 7, static_cast<float>((1.0 - nearAtRise / 2) * 6.0), 1);
  // The moon is underfoot halfway between the previous moonset and this rise, so the first
  // interval has no such bump. A set at 20 and a rise at 100 put it at column 60, over columns 52
  // to 67.
  if (st.lastMoonset != 0) {
    const int underfoot = (st.moonStart + st.lastMoonset) / 2;
    addBump(curve, underfoot - 8, underfoot + 7, static_cast<float>((1.0 - nearAtRise / 2) * 5.0),
            1);
  }
  st.moonStart = 0;
  st.lastMoonset = x;
}

// The sun's row at column x. The test does not wrap past midnight, and an interval still open at
// the last column is left to the end of the pass.
void sunStep(ChartPass& pass, int x, double hours) {
  PassState& st = pass.state;
  ColumnMarks& marks = pass.columns[static_cast<std::size_t>(x)];
  const astro::AstronomyDay& day = astronomyDay(pass.days, st.dayIndex);
  if (day.sunrise <= hours && hours <= day.sunset) {
    marks.sunUp = true;
    if (st.sunStart == 0) st.sunStart = x;
    return;
  }
  if (st.sunStart == 0) return;
  marks.sunIntervalClosed = static_cast<int>(pass.sunIntervals.size());
  pass.sunIntervals.push_back({st.sunStart, x, st.dayIndex, x > 80});
  // A start at column 1 means the sun was already up when the chart began, so there is no sunrise
  // to score.
  if (st.sunStart > 1) addBump(pass.curve, st.sunStart - 5, st.sunStart + 5, 5.0f, 0);  // sunrise
  addBump(pass.curve, x - 5, x + 5, 2.0f, 0);                                           // sunset
  st.sunStart = 0;
}

}  // namespace

ChartContent firstChartContent(const selection::SelectionState& state) {
  return places::isCoastalSelection(state) ? ChartContent::tidePanel : ChartContent::inlandSpecies;
}

ChartRequest chartRequest(const selection::SelectionState& state, ChartContent content,
                          const ScreenValues& screen) {
  ChartRequest request;
  // Initialised by position: the order must follow ChartPlace's fields, because swapped 16-bit
  // values would still compile.
  request.place = {state.placeName,        state.latitude,      state.longitude,
                   state.timeZone,         state.tideReference, state.tideTimeDifference,
                   state.tideHeightPercent};
  request.date = selection::dateOf(state);
  request.content = content;
  request.screen = screen;
  return request;
}

tides::StationChoice stationChoiceFor(const selection::SelectionState& state, TideModel model) {
  if (model != TideModel::noaa) return {};
  const double latitude = state.latitude.decimalDegrees();
  const double longitude = -state.longitude.decimalDegrees();
  if (places::isCoastalSelection(state))
    return state.placeName ? tides::stationForPlace(state.placeName, latitude, longitude)
                           : tides::StationChoice{};
  // An own place (a position given with --at is one) near a NOAA point; an inland entry of the
  // database has no tide.
  if (!places::isSpecialSelection(state.regionIndex, state.areaIndex)) return {};
  return tides::stationForPlace("", latitude, longitude);
}

void setTideModel(ChartRequest& request, TideModel model, const tides::StationChoice& station) {
  request.tideModel = model;
  request.station = station;
  if (request.stationTide() && request.content == ChartContent::inlandSpecies)
    request.content = ChartContent::tidePanel;
}

std::int64_t chartStart(const calendar::Date& date) {
  const calendar::Date clamped = {date.year, std::clamp(date.month, 0, 11),
                                  std::clamp(date.day, 1, 31)};
  const std::int64_t startOfYear = kSecondsPerDay * calendar::daysSince1970({date.year, 0, 1});
  return startOfYear + platform::clock::standardOffsetSeconds() +
         kSecondsPerDay * calendar::dayOfYear(clamped) - kEightHours;
}

ChartFrame chartFrameFor(const ChartRequest& request) {
  ChartFrame frame;
  frame.screen = request.screen;
  frame.content = request.content;
  frame.layoutIndex = layoutIndex(request.screen.maxY);
  frame.layout = chartLayouts[static_cast<std::size_t>(frame.layoutIndex)];
  const ChartPlace& place = request.place;
  frame.tideHeightPercent = place.tideHeightPercent;
  if (frame.tide() && request.stationTide()) {
    // Heights are the station's own, above its MLLW.
    frame.tideHeightPercent = 100;
    frame.stationDatum = true;
    frame.meanLevel = static_cast<float>(tides::stationMeanLevel(*request.station.station));
    frame.heightScaleTop = stationScaleTop(*request.station.station);
  } else if (frame.tide() && place.tideReference) {
    const tides::TideReferenceRecord& station = *place.tideReference;
    frame.meanLevel = tides::stationMeanLevel(station);
    frame.heightScaleTop =
        (station.meanRange / 10.0f + frame.meanLevel) * place.tideHeightPercent / 100.0f;
  } else {
    frame.heightScaleTop = 100.0f;
  }
  frame.pixelsPerUnit = frame.layout.panelHalfHeight / frame.heightScaleTop;

  const std::string name = place.placeName ? places::displayName(place.placeName) : "";
  frame.title = "Chart of " + name + " Predictions { " + std::to_string(request.date.year) + " }";
  frame.chartStart = chartStart(request.date);
  for (int day = 1; day <= 2; ++day) {
    const auto date = platform::clock::localTime(frame.chartStart + day * kSecondsPerDay);
    frame.dayLabels[static_cast<std::size_t>(day)] = dayLabel(platform::clock::dateText(date));
  }
  return frame;
}

const astro::AstronomyDay& astronomyDay(const astro::AstronomyDays& days, int index) {
  return days[static_cast<std::size_t>(std::clamp(index, 0, 3))];
}

float dayBase(const astro::AstronomyDays& days, int day) {
  const astro::AstronomyDay& entry = astronomyDay(days, day);
  // At 90% illumination, sunrise 5.0 and sunset 19.0, phase is 0.8 and season is 2.0, giving 2.8.
  // The floor at 0 keeps short days from lowering the score.
  const double p = entry.illuminationPercent / 100.0;
  const double phase = 2.0 * std::fabs(p - 0.5);  // 1 at new and full moon, 0 at the quarters
  // Half a unit per hour of daylight beyond ten hours.
  const double season = std::max((entry.sunset - entry.sunrise - 10.0) / 2.0, 0.0);
  return static_cast<float>(phase + season);
}

std::string moonTextLine(const astro::AstronomyDays& days) {
  return moonHalf(days, 1) + "   \xB3   " + moonHalf(days, 2);
}

void addBump(ActivityCurve& curve, int first, int last, float value, int lowest) {
  // Clipping lets callers pass bumps that overhang the chart: -7 to 8 with lowest 1 touches
  // columns 1 to 8. A range wholly outside adds nothing.
  const int from = std::max(first, lowest);
  const int to = std::min(last, kChartColumns - 1);
  for (int i = from; i <= to; ++i) curve[static_cast<std::size_t>(i)] += value;
}

double curveHeightFactor(ChartContent content) {
  return content == ChartContent::tidePanel ? 1.0 : 1.5;
}

void smoothActivityCurve(ChartPass& pass, ChartDrawing& drawing) {
  std::array<double, kChartColumns> working{};
  std::array<double, kChartColumns> output{};  // entries 0, 1, 638 and 639 stay 0
  for (int i = 0; i < kChartColumns; ++i) working[i] = pass.curve[i] / 20.0;
  for (int round = 0; round < 5; ++round) {
    drawing.working(pass);
    for (int i = 2; i < kChartColumns - 2; ++i) {
      // The weights sum to 1, so a level stretch keeps its height away from the edges. A lone 1.0
      // becomes 0.1, 0.2, 0.4, 0.2, 0.1 after one round, and five rounds carry it ten columns each
      // way. Writing to a second array keeps a round from reading its own results.
      output[i] = 0.1 * working[i - 2] + 0.2 * working[i - 1] + 0.4 * working[i] +
                  0.2 * working[i + 1] + 0.1 * working[i + 2];
    }
    working = output;
  }
  pass.smoothed = output;
  const double scale = pass.frame.layout.curveScale * curveHeightFactor(pass.content);
  for (int i = 0; i < kChartColumns; ++i) pass.curve[i] = static_cast<float>(output[i] * scale);
  drawing.working(pass);  // six times: a blinking indication ends as it was
}

ChartPass computeChart(const ChartRequest& asked, ChartDrawing& drawing) {
  ChartRequest request = asked;
  if (request.content == ChartContent::tidePanel && !tidePanelPossible(request))
    request.content = ChartContent::coastalSpecies;
  const bool tide = request.content == ChartContent::tidePanel;
  const bool station = tide && request.stationTide();

  ChartPass pass;
  pass.content = request.content;
  pass.tideModel = request.tideModel;
  if (station) pass.station = request.station;
  pass.frame = chartFrameFor(request);
  drawing.frame(pass);

  drawing.message(pass, "Performing Astronomy Calculations ...");
  if (request.astronomy) {
    pass.days = *request.astronomy;
  } else {
    const ChartPlace& place = request.place;
    pass.days =
        astro::computeAstronomyDays({place.latitude, place.longitude, place.timeZone}, request.date,
                                    pass.frame.chartStart, [&] { drawing.working(pass); });
  }
  pass.moonText = moonTextLine(pass.days);
  drawing.moonLine(pass);

  tides::TidePrediction prediction;
  StationTide stationCurve;
  if (tide) {
    drawing.message(pass, "Calculating Oceanographics and Plotting ...");
    if (station) {
      stationCurve = stationTide(*request.station.station, request.date, pass.frame.chartStart);
    } else {
      prediction = tides::prepareTide(*request.place.tideReference, request.date,
                                      request.place.tideTimeDifference);
    }
  } else {
    drawing.message(pass, "Calculating Predictions ...");
  }

  pass.timeLabels.assign(kChartColumns, TimeLabel{});
  drawing.columnsBegin(pass);

  PassState& st = pass.state;
  st.dayBase = dayBase(pass.days, 0);
  if (tide) {
    // Rows of a 480-row screen whatever the mode, so the flow thresholds hold in every mode.
    pass.k480 = pass.frame.layout.panelHalfHeight / pass.frame.heightScaleTop * 480 /
                pass.frame.screen.maxY * pass.frame.tideHeightPercent / 100;
  }

  const int last = std::min(pass.frame.screen.maxX - 1, kLastColumn);
  // The columns' clock readings, one column's seconds apart.
  platform::clock::ClockCursor cursor = platform::clock::clockCursor(pass.frame.chartStart);
  for (int x = 1; x <= last; ++x) {
    pass.curve[static_cast<std::size_t>(x)] += st.dayBase;
    if (x > 1) platform::clock::advanceClock(cursor, kColumnSeconds);
    const platform::clock::LocalTime& clock = cursor.local;
    pass.timeLabels[static_cast<std::size_t>(x - 1)] = timeLabel(clock.hour, clock.minute);
    if (station) {
      tideStep(pass, stationCurve.heights[static_cast<std::size_t>(x)], x, &stationCurve.turns);
    } else if (tide) {
      tideStep(pass, tides::nextTideHeight(prediction), x, nullptr);
    }
    ColumnMarks& marks = pass.columns[static_cast<std::size_t>(x)];
    if (clock.minute == 0 && clock.hour % 2 == 0) {
      if (clock.hour == 0) {
        // Three midnights at most fall in the window; a zone rule that repeats midnight would
        // otherwise run past the four days.
        st.dayIndex = std::min(st.dayIndex + 1, 3);
        st.dayBase = dayBase(pass.days, st.dayIndex);
      }
      marks.hourMark = clock.hour;
    }
    marks.dayIndex = st.dayIndex;
    const double hours = clock.hour + clock.minute / 60.0;
    moonStep(pass, x, hours, last);
    sunStep(pass, x, hours);
    if (x == last) pass.lastColumnYearDay = clock.yearDay;
    drawing.column(pass, x);
  }
  if (st.sunStart != 0) addBump(pass.curve, st.sunStart - 5, st.sunStart + 5, 5.0f, 0);

  if (showsSpecies(pass.content))
    pass.species = speciesRanking(pass.content, pass.lastColumnYearDay);
  drawing.scale(pass);
  drawing.message(pass, "Computing and Smoothing Fishing Prediction Curve ...");
  pass.rawScores = pass.curve;
  smoothActivityCurve(pass, drawing);
  drawing.curve(pass);
  drawing.message(pass, "");
  return pass;
}

}  // namespace chart
