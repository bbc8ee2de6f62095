// Shared set-up of the chart tests: a place and date as a request, a graphics mode started the
// way the chart screen starts it, and helpers to read the framebuffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "astro/astronomy_days.h"
#include "chart/activity.h"
#include "chart/chart_screen.h"
#include "chart/chart_state.h"
#include "chart/drawing.h"
#include "places/place_database.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"
#include "selection/selection_state.h"
#include "textui/input.h"

namespace chart::testing {

// Clock readings are those of the program's default zone, whatever zone the environment names.
inline const bool kDefaultZone = [] {
  return setenv("TZ", platform::clock::kDefaultZone, 1) == 0;
}();

// Places of the database used throughout: region, area and entry indices.
struct PlaceIndex {
  int region, area, place;
};
inline constexpr PlaceIndex kBoston{6, 2, 5};          // "Boston" of Boston Harbor
inline constexpr PlaceIndex kChathamInside{6, 4, 17};  // ".   Chatham (inside)"
inline constexpr PlaceIndex kAmherst{2, 11, 1};        // inland, Hampshire A-E

// The record of a place and a date (month 0 = January) as the location and date dialogs make it.
inline selection::SelectionState placeRecord(PlaceIndex index, int month, int day) {
  selection::SelectionState state;
  state.regionIndex = static_cast<std::int16_t>(index.region);
  state.areaIndex = static_cast<std::int16_t>(index.area);
  state.placeIndex = static_cast<std::int16_t>(index.place);
  EXPECT_EQ(places::applySelection(state), 0);
  selection::setMonth(state, month);
  state.day = static_cast<std::int16_t>(day);
  return state;
}

// The chart screen's request for the place and date: the place's first content unless another
// is given, on `screen`.
inline ChartRequest chartOf(PlaceIndex index, int month, int day, const ScreenValues& screen = {},
                            std::optional<ChartContent> content = std::nullopt) {
  const selection::SelectionState state = placeRecord(index, month, day);
  return chartRequest(state, content.value_or(firstChartContent(state)), screen);
}

// Starts a graphics mode (vga, ega or cga) as the chart screen does; the mode's screen values.
inline ScreenValues startMode(const std::string& adapter) {
  namespace gfx = platform::graphics;
  const int driver = adapter == "cga" ? gfx::kCga : adapter == "ega" ? gfx::kEga : gfx::kVga;
  const int mode = adapter == "cga" ? gfx::kCgaHi : adapter == "ega" ? gfx::kEgaHi : gfx::kVgaHi;
  ScreenValues screen;
  EXPECT_EQ(openChartGraphics(driver, mode, &screen), 0) << adapter;
  return screen;
}

// The chart pass drawn on the running graphics mode, as the chart screen draws it.
inline std::unique_ptr<ChartPass> drawChart(const ChartRequest& request) {
  ScreenChartDrawing drawing;
  return std::make_unique<ChartPass>(computeChart(request, drawing));
}

class ChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::installBackend(platform::makeScriptedBackend(""));
    platform::keyboard::clear();
    resetWorkingIndicator();
  }
  void TearDown() override {
    platform::graphics::closeGraph();
    platform::keyboard::setBreakHandler(nullptr);
  }
  // Input for the code under test, as the headless display hands it out.
  void script(const std::string& text) {
    auto backend = platform::makeScriptedBackend(text);
    ASSERT_NE(backend, nullptr);
    platform::installBackend(std::move(backend));
    platform::mouse::setPresent(true);
    textui::startMouse(textui::kMouseMoved | textui::kLeftReleased | textui::kRightReleased |
                       textui::kMiddleReleased);
  }
};

inline int pixel(int x, int y) { return platform::graphics::getPixel(x, y); }

// A whole-day astronomy table without sun (never up), with a base of 0 on every day, for tests
// that look at the moon's bumps alone.
inline astro::AstronomyDays quietAstronomy() {
  astro::AstronomyDays days{};
  for (astro::AstronomyDay& day : days) {
    day.sunrise = 25.0;
    day.sunset = -1.0;
    day.moonrise = 25.0;  // the moon never up either, until a test says otherwise
    day.moonset = -1.0;
    day.illuminationPercent = 50.0f;
    day.moonNearness = 0.5f;
  }
  return days;
}

}  // namespace chart::testing
