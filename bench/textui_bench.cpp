// The toolkit's costs on the emulated screen: a shadowed menu window opened and closed over a
// full screen, and the menu highlight moving down the main menu.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "textui/menu.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace {

const std::vector<const char*> kItems = {
    "Pick a location for predictions",     "Set the date for the predictions",
    "Graphically display the predictions", "Search DataBase for a Specific name",
    "Add or Remove a Special selection",   "Assign a printer and output port",
    "Read information about this program", "\x04 Quit/Exit/End/Abort/Stop/Escape \x04",
};

void background() {
  platform::resetTextScreen(platform::kColourTextMode);
  textui::setTextColor(0x1E);
  textui::clearScreen(0x1E);
  textui::drawBox(0, 0, 24, 79, textui::kDoubleFrame);
}

void BM_OpenCloseShadowedWindow(benchmark::State& state) {
  background();
  textui::setWindowColors(0x70, 0x6E);
  for (auto _ : state) {
    const int w = textui::openShadowedWindow(7, 18, 16, 59, textui::kDoubleFrame);
    textui::closeShadowedWindow(w);
  }
  benchmark::DoNotOptimize(platform::textScreen().cells.data());
}
BENCHMARK(BM_OpenCloseShadowedWindow);

// Raising the bottom one of three overlapping windows and putting the order back.
void BM_RaiseWindowOfThree(benchmark::State& state) {
  background();
  const int first = textui::openWindow(3, 5, 12, 40, textui::kSingleFrame);
  const int second = textui::openWindow(6, 20, 16, 60, textui::kDoubleFrame);
  const int third = textui::openWindow(9, 35, 20, 75, textui::kSingleFrame);
  for (auto _ : state) {
    textui::bringWindowToFront(first);
    textui::bringWindowToFront(second);
    textui::bringWindowToFront(third);
  }
  for (const int w : {third, second, first}) textui::closeWindow(w);
}
BENCHMARK(BM_RaiseWindowOfThree);

// One run of the main menu over `moves` Down keys and Enter; reported per highlight move.
void BM_MenuHighlightMove(benchmark::State& state) {
  background();
  textui::setMenuColors(0x70, 0x6E, 0x4E);
  const int menu =
      textui::createMenu(7, 18, "\xB9 Biteline Predictions \xCC", kItems, textui::kDoubleFrame);
  const int moves = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    platform::keyboard::clear();
    for (int i = 0; i < moves; ++i)
      platform::keyboard::pushExtended(platform::keyboard::scan::kDown);
    platform::keyboard::pushKey(platform::keyboard::kEnter);
    state.ResumeTiming();
    benchmark::DoNotOptimize(textui::runMenu(menu, 2));
  }
  state.SetItemsProcessed(state.iterations() * moves);
  textui::closeMenu(menu);
}
BENCHMARK(BM_MenuHighlightMove)->Arg(64);

}  // namespace
