#include "app/information.h"

#include <array>

#include "textui/input.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace app {

namespace {

constexpr int kInformationColours = 0x1F;  // white on blue, frame and text

// The page's lines, each on a row of its own. The longest is 78 characters, which the window
// holds from the screen's left edge to its right one (a frame of 80 columns around 78).
constexpr std::array<const char*, 12> kInformationText = {
    "                   Welcome to Biteline Prediction",
    " This program finds and graphically displays astronomic data needed to predict",
    " optimum wildlife activity times. Location, month and day can be changed.",
    "       See the accompanying READ.ME file for more operating details.",
    " Areas under the lower curve indicate predicted game activity. Higher is",
    " better. The predictions account for MOONRISE, SUNRISE, TIDEFLOW, MOONSET,",
    " MOONPHASE, MOON_TRANSIT, EARTH-MOON_DISTANCE, SEASON, SUNSET and TIDE_EBB.",
    " The prediction curve is then mathematically smoothed. ESC, Enter, Arrows,",
    " Keys, and SpaceBar perform as expected. Typing a 'P', while viewing the",
    " graphics display, will format the display for the printer and send it to",
    " the selected output. A 'T' toggles the display. Each state has a version.",
    " 'N' toggles NOAA tides.   Good Luck Fishin' !      Tamsel",
};
constexpr const char* kFooter = "<<< Strike a key when ready to proceed >>>";

}  // namespace

void showInformation() {
  // The colour settings are the caller's again afterwards.
  const int text = textui::textAttribute();
  const int border = textui::borderAttribute();
  textui::setTextColor(kInformationColours);
  const int window = textui::openWindow(1, 0, 23, 79, textui::kSingleFrame);
  textui::setWindowColors(text, border);
  if (window == -1) return;
  // Each line at its row: a line as wide as the window moves the cursor on by itself, and a
  // line feed after it would leave a blank row.
  for (std::size_t row = 0; row < kInformationText.size(); ++row)
    textui::windowWriteAt(window, static_cast<int>(row), 0, kInformationText[row]);
  textui::windowFooter(window, kFooter, textui::kTitleCentred);
  int key = 0;
  textui::readKey(key, false);
  textui::closeWindow(window);
}

}  // namespace app
