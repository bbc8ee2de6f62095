// Chart passes on several threads at once give, to the last bit, the numbers of the same passes
// run one after another: the engines (astronomy, tide, clock) share nothing a pass could see
// another one change. The threads go first, so that the clock's month tables are read while
// other threads convert with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "chart/activity.h"
#include "places/place_database.h"
#include "selection/selection_state.h"
#include "tides/tide_station.h"

namespace chart {
namespace {

// Every number of a pass in one sequence, floating-point values by their bits, with the name of
// each for a message.
class PassNumbers {
 public:
  explicit PassNumbers(const ChartPass& pass) { collect(pass); }

  // The first entry in which the two differ, or an empty text.
  std::string firstDifference(const PassNumbers& other) const {
    const std::size_t n = std::min(values_.size(), other.values_.size());
    for (std::size_t i = 0; i < n; ++i) {
      if (values_[i] != other.values_[i] || names_[i] != other.names_[i])
        return std::string(names_[i]) + "[" + std::to_string(indices_[i]) +
               "]: " + std::to_string(values_[i]) + " against " + std::to_string(other.values_[i]);
    }
    if (values_.size() != other.values_.size()) return "a different count of numbers";
    return {};
  }

 private:
  template <typename T>
  void put(const char* name, T value, int index = 0) {
    std::uint64_t bits = 0;
    if constexpr (std::is_same_v<T, double>) {
      bits = std::bit_cast<std::uint64_t>(value);
    } else if constexpr (std::is_same_v<T, float>) {
      bits = std::bit_cast<std::uint32_t>(value);
    } else {
      bits = static_cast<std::uint64_t>(value);
    }
    values_.push_back(bits);
    names_.push_back(name);
    indices_.push_back(index);
  }
  void putText(const char* name, std::string_view text) {
    put(name, text.size());
    for (std::size_t i = 0; i < text.size(); ++i) put(name, text[i], static_cast<int>(i));
  }

  void collect(const ChartPass& pass) {
    put("content", static_cast<int>(pass.content));
    const ChartFrame& f = pass.frame;
    put("frame.content", static_cast<int>(f.content));
    put("frame.layoutIndex", f.layoutIndex);
    put("frame.heightScaleTop", f.heightScaleTop);
    put("frame.pixelsPerUnit", f.pixelsPerUnit);
    put("frame.meanLevel", f.meanLevel);
    put("frame.tideHeightPercent", f.tideHeightPercent);
    put("frame.chartStart", f.chartStart);
    putText("frame.title", f.title);
    for (const std::string& label : f.dayLabels) putText("frame.dayLabels", label);
    for (int i = 0; i < 4; ++i) {
      const astro::AstronomyDay& d = pass.days[static_cast<std::size_t>(i)];
      put("days.sunrise", d.sunrise, i);
      put("days.sunset", d.sunset, i);
      put("days.moonrise", d.moonrise, i);
      put("days.moonset", d.moonset, i);
      put("days.illuminationPercent", d.illuminationPercent, i);
      put("days.moonNearness", d.moonNearness, i);
    }
    putText("moonText", pass.moonText);
    for (int x = 0; x < kChartColumns; ++x) {
      const auto i = static_cast<std::size_t>(x);
      put("curve", pass.curve[i], x);
      put("rawScores", pass.rawScores[i], x);
      put("smoothed", pass.smoothed[i], x);
      put("tideHeights", pass.tideHeights[i], x);
      const ColumnMarks& m = pass.columns[i];
      put("columns.tideRow480", m.tideRow480, x);
      put("columns.tideFlow", m.tideFlow, x);
      put("columns.tideTurnBefore", m.tideTurnBefore, x);
      put("columns.hourMark", m.hourMark, x);
      put("columns.dayIndex", m.dayIndex, x);
      put("columns.moonUp", m.moonUp, x);
      put("columns.sunUp", m.sunUp, x);
      put("columns.moonIntervalClosed", m.moonIntervalClosed, x);
      put("columns.sunIntervalClosed", m.sunIntervalClosed, x);
    }
    for (const TimeLabel& label : pass.timeLabels)
      putText("timeLabels", std::string_view(label.data()));
    const PassState& s = pass.state;
    for (const int value :
         {s.dayIndex, s.sunStart, s.moonStart, s.moonStartDay, s.lastMoonset, s.prevY480})
      put("state", value);
    put("state.dayBase", s.dayBase);
    put("state.h1", s.h1);
    put("state.h2", s.h2);
    put("k480", pass.k480);
    for (const TideTurn& t : pass.tideTurns) {
      put("tideTurns.column", t.column);
      put("tideTurns.high", t.high);
    }
    for (const MoonInterval& m : pass.moonIntervals) {
      for (const int value : {m.start, m.startDay, m.end, m.endDay}) put("moonIntervals", value);
      put("moonIntervals.riseTimeShown", m.riseTimeShown);
      put("moonIntervals.setTimeShown", m.setTimeShown);
    }
    for (const SunInterval& m : pass.sunIntervals) {
      for (const int value : {m.start, m.end, m.day}) put("sunIntervals", value);
      put("sunIntervals.labelled", m.labelled);
    }
    put("lastColumnYearDay", pass.lastColumnYearDay);
    for (const RankedSpecies& r : pass.species) {
      putText("species.name", std::string_view(r.name));
      put("species.activity", r.activity);
    }
  }

  std::vector<std::uint64_t> values_;
  std::vector<const char*> names_;
  std::vector<int> indices_;
};

struct Place {
  int region, area, place;
  int station;  // 1 to 3, 0 for an inland place
};

// An inland place and a place of each of the three tide stations, in the years of the calendar's
// ends, of 1970 and of the rule changes, on both daylight-saving switch days of the year's rule and
// across a year end; the first content of each place and the other one (T) as well.
std::vector<ChartRequest> requests() {
  const Place places[] = {{2, 11, 1, 0}, {6, 0, 0, 1}, {6, 2, 5, 2}, {6, 10, 2, 3}};
  struct Day {
    int month, day;
  };
  const Day days[] = {{0, 1}, {2, 11}, {3, 3}, {5, 21}, {9, 30}, {10, 4}, {11, 31}};
  std::vector<ChartRequest> list;
  for (const Place& p : places) {
    selection::SelectionState state;
    state.regionIndex = static_cast<std::int16_t>(p.region);
    state.areaIndex = static_cast<std::int16_t>(p.area);
    state.placeIndex = static_cast<std::int16_t>(p.place);
    EXPECT_EQ(places::applySelection(state), 0);
    const tides::TideReferenceRecord* station =
        p.station == 0 ? nullptr
                       : &tides::referenceStations[static_cast<std::size_t>(p.station - 1)];
    EXPECT_EQ(state.tideReference, station) << p.region << '/' << p.area << '/' << p.place;
    for (const int year : {1901, 1918, 1969, 1970, 1994, 2007, 2026, 2099}) {
      for (const Day& d : days) {
        state.month = static_cast<std::int16_t>(d.month);
        state.day = static_cast<std::int16_t>(d.day);
        const ChartContent first = firstChartContent(state);
        for (const ChartContent content : {first, toggledContent(first)}) {
          ChartRequest request = chartRequest(state, content);
          request.date.year = year;
          list.push_back(request);
        }
      }
    }
  }
  return list;
}

std::unique_ptr<PassNumbers> numbersOf(const ChartRequest& request) {
  ChartDrawing noDrawing;
  const auto pass = std::make_unique<ChartPass>(computeChart(request, noDrawing));
  return std::make_unique<PassNumbers>(*pass);
}

TEST(ChartThreadsTest, PassesOnEightThreadsGiveTheNumbersOfPassesOneAfterAnother) {
  const std::vector<ChartRequest> asked = requests();
  ASSERT_EQ(asked.size(), 4u * 8u * 7u * 2u);

  std::vector<std::unique_ptr<PassNumbers>> together(asked.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (std::size_t i = next++; i < asked.size(); i = next++) together[i] = numbersOf(asked[i]);
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (std::size_t i = 0; i < asked.size(); ++i) {
    const ChartRequest& r = asked[i];
    SCOPED_TRACE(testing::Message()
                 << r.place.placeName << ' ' << r.date.year << '-' << r.date.month + 1 << '-'
                 << r.date.day << " content " << static_cast<int>(r.content));
    const std::unique_ptr<PassNumbers> alone = numbersOf(r);
    ASSERT_NE(together[i], nullptr);
    EXPECT_EQ(together[i]->firstDifference(*alone), "");
  }
}

}  // namespace
}  // namespace chart
