#include "app/information.h"

#include <array>

#include "textui/input.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace app {

namespace {

constexpr int kInformationColours = 0x1F;  // white on blue, frame and text

// One line feed ends each line; the window's wrapping carries a line longer than the window on
// to the next row.
constexpr std::array<const char*, 12> kInformationText = {
    "                   Welcome to Biteline Prediction\n",
    " This program finds and graphically displays astronomic data needed to predict\n",
    " optimum wildlife activity times. Location, month and day can be changed.\n",
    "       See the accompanying READ.ME file for more operating details.\n",
    " Areas under the lower curve indicate predicted game activity. Higher is\n",
    " better. The predictions account for MOONRISE, SUNRISE, TIDEFLOW, MOONSET,\n",
    " MOONPHASE, MOON_TRANSIT, EARTH-MOON_DISTANCE, SEASON, SUNSET and TIDE_EBB.\n",
    " The prediction curve is then mathematically smoothed. ESC, Enter, Arrows,\n",
    " Keys, and SpaceBar perform as expected. Typing a 'P', while viewing the\n",
    " graphics display, will format the display for the printer and send it to\n",
    " the selected output. A 'T' toggles the display. Each state has a version.\n",
    "                           Good Luck Fishin' !      Tamsel",
};
constexpr const char* kFooter = "<<< Strike a key when ready to proceed >>>";

}  // namespace

void showInformation() {
  // The colour settings are the caller's again afterwards.
  const int text = textui::textAttribute();
  const int border = textui::borderAttribute();
  textui::setTextColor(kInformationColours);
  const int window = textui::openWindow(1, 1, 23, 78, textui::kSingleFrame);
  textui::setWindowColors(text, border);
  if (window == -1) return;
  for (const char* line : kInformationText) textui::windowWrite(window, line);
  textui::windowFooter(window, kFooter, textui::kTitleCentred);
  int key = 0;
  textui::readKey(key, false);
  textui::closeWindow(window);
}

}  // namespace app
