// The chart drawn the way the chart screen draws it, into the graphics framebuffer without a
// display and without the key loop, and the picture written to a PNG file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/activity.h"
#include "chart/chart_state.h"
#include "selection/selection_state.h"

namespace cli {

// The adapter names of the graphics modes: "vga" (640 x 480), "ega" (640 x 350), "cga"
// (640 x 200).
bool knownGraphicsMode(const std::string& mode);

// Starts the named graphics mode as the chart screen starts the adapter's, and draws the chart of
// the record: its first content (the tide panel for a coastal place, the inland species
// otherwise), or, when `panel` names the other one, that content as T shows it (redrawn reusing
// the astronomy); then the cursor at the last column, as every key loop starts. The graphics mode
// stays open for the caller to read the framebuffer. Returns the pass, or nullptr with a message.
// `model` and `station` choose the tide as the chart screen's model does.
std::unique_ptr<chart::ChartPass> drawOffscreenChart(const selection::SelectionState& place,
                                                     const std::string& mode,
                                                     std::optional<chart::ChartContent> panel,
                                                     chart::TideModel model,
                                                     const tides::StationChoice& station,
                                                     std::string* error);

// The PNG of the running graphics mode's picture, as writeChartPng writes it; false with the
// reason.
bool chartPng(bool raw, std::vector<std::uint8_t>* png, std::string* error);

// Writes the picture of the running graphics mode to `path` as PNG: as the screen shows it,
// 640 x 480 in every mode, or with `raw` the framebuffer's own pixels (640 x 350 and 640 x 200
// in the EGA and CGA modes). A regular file (or a
// new one) is replaced safely, keeping its permissions: a failure leaves no file behind and an
// earlier file stays as it was. A FIFO or a character device (/dev/stdout, /dev/null) is
// written into, never replaced; "-" is the standard output; other special files are refused.
bool writeChartPng(const std::string& path, bool raw, std::string* error);

}  // namespace cli
