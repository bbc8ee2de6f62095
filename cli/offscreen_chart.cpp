/*
 * Draws a chart into the graphics framebuffer and turns that framebuffer into a PNG.
 * drawOffscreenChart() comes first: it opens the graphics mode and leaves the picture there, and
 * chartPng() and writeChartPng() then read it through the shared platform framebuffer instead of
 * receiving it as an argument. Failures come back as a null pointer or false, with the message in
 * `error`.
 */
#include "cli/offscreen_chart.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "chart/chart_screen.h"
#include "chart/drawing.h"
#include "platform/file_replacement.h"
#include "platform/graphics.h"
#include "platform/printable.h"
#include "platform/video.h"

namespace cli {

namespace {

namespace gfx = platform::graphics;

struct DriverMode {
  int driver, mode;
};

// The graphics driver and mode of an adapter name.
std::optional<DriverMode> graphicsDriver(const std::string& name) {
  // Names match exactly, in lower case; any other spelling gives nullopt.
  if (name == "vga") return DriverMode{gfx::kVga, gfx::kVgaHi};
  if (name == "ega") return DriverMode{gfx::kEga, gfx::kEgaHi};
  if (name == "cga") return DriverMode{gfx::kCga, gfx::kCgaHi};
  return std::nullopt;
}

}  // namespace

// Asks the same lookup that drawing uses, so a name accepted here is one drawOffscreenChart()
// knows.
bool knownGraphicsMode(const std::string& mode) { return graphicsDriver(mode).has_value(); }

std::unique_ptr<chart::ChartPass> drawOffscreenChart(const selection::SelectionState& place,
                                                     const std::string& mode,
                                                     std::optional<chart::ChartContent> panel,
                                                     chart::TideModel model,
                                                     const tides::StationChoice& station,
                                                     std::string* error) {
  // The named mode stands in for the adapter the chart screen detects.
  const std::optional<DriverMode> driver = graphicsDriver(mode);
  if (!driver) {
    *error = "unknown graphics mode '" + mode + "'";
    return nullptr;
  }
  chart::ScreenValues screen;
  // Fills `screen`, which the chart request below is built from, so the mode has to be open before
  // anything is computed.
  const int result = chart::openChartGraphics(driver->driver, driver->mode, &screen);
  if (result != 0) {
    *error = result == chart::kResourceRefused
                 ? std::string("the built-in graphics drivers or fonts were refused")
                 : std::string("graphics system error: ") +
                       platform::graphics::graphErrorMessage(result);
    return nullptr;
  }
  chart::ChartRequest request = chart::chartRequest(place, chart::firstChartContent(place), screen);
  chart::setTideModel(request, model, station);
  chart::ScreenChartDrawing drawing;
  auto pass = std::make_unique<chart::ChartPass>(chart::computeChart(request, drawing));
  // The first content is always computed, even when the other one is wanted, because the second
  // pass takes its days from it. Without `panel`, or when it names the content already drawn, one
  // pass is enough.
  if (panel && *panel != pass->content) {
    // The panel asked for: T's other content, or a position's own list after its station tide.
    chart::switchChartContent(pass->content);
    request.content = *panel;
    // Hands over the days already computed, so that only the content changes in the second pass.
    request.astronomy = pass->days;
    // The new pass is complete before the assignment destroys the old one.
    pass = std::make_unique<chart::ChartPass>(chart::computeChart(request, drawing));
  }
  // Drawn after the last pass, so that the cursor belongs to the frame that is returned.
  chart::drawCursor(pass->frame, chart::kLastColumn);
  return pass;
}

bool chartPng(bool raw, std::vector<std::uint8_t>* png, std::string* error) {
  const platform::Framebuffer& framebuffer = platform::video::framebuffer();
  return raw ? platform::encodePng(framebuffer, png, error)
             : platform::encodeScreenPng(framebuffer, png, error);
}

bool writeChartPng(const std::string& path, bool raw, std::string* error) {
  std::vector<std::uint8_t> png;
  // Kept apart from `error`, so that the reason can follow the path in the message.
  std::string why;
  // The whole picture is encoded in memory before `path` is touched, so a failed encoding leaves
  // an existing file alone.
  if (!chartPng(raw, &png, &why)) {
    *error = "cannot write " + platform::printable(path) + ": " + why;
    return false;
  }
  // The PNG bytes are passed as a character view with an explicit length, so zero bytes within
  // them do not end the data.
  const platform::ReplaceResult result = platform::replaceFile(
      path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
      {.writeThroughSpecialFiles = true, .dashIsStandardOutput = true, .syncNewFile = false});
  if (!result) *error = "cannot write " + platform::printable(path) + ": " + result.reason;
  return static_cast<bool>(result);
}

}  // namespace cli
