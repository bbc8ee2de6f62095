// A clean toolkit for each test: a fresh colour screen, no windows or menus, default colours,
// an empty keyboard queue and a mouse that reports every event.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/text_screen.h"
#include "textui/input.h"
#include "textui/menu.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace textui::testing {

inline void resetToolkit(int videoMode = platform::kColourTextMode) {
  for (int slot = 0; slot < kMenuSlots; ++slot) closeMenu(slot);
  while (currentWindow() != -1) closeWindow(currentWindow());
  platform::resetTextScreen(videoMode);
  resetVideoDetection();
  setTextColor(7);
  setMenuColors(0x1F, 0x71, 0x31);
  platform::keyboard::clear();
  platform::mouse::setPresent(true);
  startMouse(kMouseMoved | kLeftReleased | kRightReleased | kMiddleReleased);
  clearMouseEvent();
}

// Every cell different from its neighbours, so that a misplaced copy shows.
inline void paintPattern() {
  auto& cells = platform::textScreen().cells;
  for (std::size_t i = 0; i < cells.size(); ++i)
    cells[i] = {static_cast<std::uint8_t>('!' + i % 90), static_cast<std::uint8_t>(1 + i % 127)};
}

// Input for the code under test; the program ends (status 3) if it waits for more.
inline void script(const std::string& text) {
  auto backend = platform::makeScriptedBackend(text);
  ASSERT_NE(backend, nullptr) << text;
  platform::installBackend(std::move(backend));
}

// The characters of a screen row from `left` to `right`.
inline std::string rowText(int row, int left, int right) {
  std::string text;
  for (int column = left; column <= right; ++column)
    text += static_cast<char>(platform::textScreen().at(row, column).character);
  return text;
}

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override { resetToolkit(); }
  void TearDown() override { resetToolkit(); }
};

}  // namespace textui::testing
