#include "cli/offscreen_chart.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "chart/chart_screen.h"
#include "platform/file_replacement.h"
#include "platform/graphics.h"
#include "platform/video.h"

namespace cli {

bool knownGraphicsMode(const std::string& mode) {
  return mode == "vga" || mode == "ega" || mode == "cga";
}

std::unique_ptr<chart::ChartPass> drawOffscreenChart(const std::string& mode,
                                                     std::optional<chart::ChartContent> panel,
                                                     std::string* error) {
  // The adapter setting stands in for the hardware the chart screen detects.
  setenv("BITELINE_GRAPHICS", mode.c_str(), 1);
  const int result = chart::openChartGraphics();
  if (result != 0) {
    *error = result == chart::kResourceRefused
                 ? std::string("the built-in graphics drivers or fonts were refused")
                 : std::string("graphics system error: ") +
                       platform::graphics::graphErrorMessage(result);
    return nullptr;
  }
  chart::chartContent = chart::firstChartContent();
  auto pass = std::make_unique<chart::ChartPass>();
  chart::drawChart(*pass);
  if (panel && *panel != pass->content) {
    chart::switchChartContent();
    pass = std::make_unique<chart::ChartPass>();
    chart::drawChart(*pass);
    chart::skipAstronomy = false;
  }
  chart::drawCursor(chart::kLastColumn);
  return pass;
}

bool writeChartPng(const std::string& path, std::string* error) {
  std::vector<std::uint8_t> png;
  std::string why;
  if (!platform::encodePng(platform::video::framebuffer(), &png, &why)) {
    *error = "cannot write " + path + ": " + why;
    return false;
  }
  const platform::ReplaceResult result = platform::replaceFile(
      path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
      {.writeThroughSpecialFiles = true, .dashIsStandardOutput = true});
  if (!result) *error = "cannot write " + path + ": " + result.reason;
  return static_cast<bool>(result);
}

}  // namespace cli
