// Shared set-up of the chart tests: a place and date in the selection state, a graphics mode
// started the way the chart screen starts it, and helpers to read the framebuffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/selection_state.h"
#include "astro/astronomy_days.h"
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

// Chooses a place and a date (month 0 = January) the way the location and date dialogs do.
inline void selectPlace(PlaceIndex index, int month, int day) {
  app::selection.regionIndex = static_cast<std::int16_t>(index.region);
  app::selection.areaIndex = static_cast<std::int16_t>(index.area);
  app::selection.placeIndex = static_cast<std::int16_t>(index.place);
  ASSERT_EQ(places::applySelection(), 0);
  app::selection.month = static_cast<std::int16_t>(month);
  app::selection.day = static_cast<std::int16_t>(day);
}

// Starts a graphics mode (vga, ega or cga) as the chart screen does.
inline void startMode(const char* adapter) {
  setenv("BITELINE_GRAPHICS", adapter, 1);
  ASSERT_EQ(openChartGraphics(), 0);
}

class ChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::installBackend(platform::makeScriptedBackend(""));
    platform::keyboard::clear();
    workingShown = false;
    skipAstronomy = false;
  }
  void TearDown() override {
    platform::graphics::closeGraph();
    platform::keyboard::setBreakHandler(nullptr);
    unsetenv("BITELINE_GRAPHICS");
    skipAstronomy = false;
  }
  // Input for the code under test, as the headless display hands it out.
  void script(const std::string& text) {
    auto backend = platform::makeScriptedBackend(text);
    ASSERT_NE(backend, nullptr);
    platform::installBackend(std::move(backend));
    platform::mouse::setPresent(true);
    textui::startMouse(0x55);
  }
};

inline int pixel(int x, int y) { return platform::graphics::getPixel(x, y); }

// A whole-day astronomy table without sun (never up), with a base of 0 on every day, for tests
// that look at the moon's bumps alone.
inline void quietAstronomy() {
  for (astro::AstronomyDay& day : astro::astronomyDays) {
    day.sunrise = 25.0;
    day.sunset = -1.0;
    day.moonrise = 25.0;  // the moon never up either, until a test says otherwise
    day.moonset = -1.0;
    day.illuminationPercent = 50.0f;
    day.moonNearness = 0.5f;
  }
}

}  // namespace chart::testing
