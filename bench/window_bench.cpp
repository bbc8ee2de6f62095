// One frame of the window backend: the screen changed, present() composes it, scales it into
// the window and shows it. Runs under SDL's offscreen driver unless a display is set
// (e.g. under xvfb-run, with the renderer the display offers).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/text_screen.h"
#include "platform/video.h"

namespace {

std::unique_ptr<platform::Backend> openWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string why;
  auto window = platform::makeWindowBackend(&why);
  if (!window) state.SkipWithError(why.c_str());
  return window;
}

void report(benchmark::State& state) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 100 && !window; ++id) window = SDL_GetWindowFromID(id);
  if (!window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(SDL_GetRenderer(window), &info);
  state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) + " " + info.name + " " +
                 std::to_string(w) + "x" + std::to_string(h));
}

void BM_PresentGraphics(benchmark::State& state) {
  auto window = openWindow(state);
  if (!window) return;
  platform::video::setGraphicsMode(platform::kVgaMode);
  auto& pixels = platform::video::framebuffer().pixels;
  std::uint8_t colour = 0;
  for (auto _ : state) {
    pixels[1000] = ++colour & 15;  // a change to show
    window->present();
  }
  report(state);
  platform::video::setTextMode();
  window->restore();
}
BENCHMARK(BM_PresentGraphics)->Unit(benchmark::kMillisecond);

void BM_PresentText(benchmark::State& state) {
  auto window = openWindow(state);
  if (!window) return;
  platform::resetTextScreen(platform::kColourTextMode);
  auto& screen = platform::textScreen();
  for (int i = 0; i < platform::kTextCells; ++i)
    screen.cells[i] = {static_cast<std::uint8_t>('A' + i % 26), 0x1E};
  std::uint8_t character = 0;
  for (auto _ : state) {
    screen.cells[500].character = ++character;
    window->present();
  }
  report(state);
  window->restore();
}
BENCHMARK(BM_PresentText)->Unit(benchmark::kMillisecond);

}  // namespace
