// Drives dialogs in-process from a script and keeps pictures of the screen. The script is the
// headless backend's; "dump NAME" takes a snapshot called NAME instead of writing files, at the
// moment the dialog next waits for input, so it shows the screen as the events before it left it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/status_lines.h"
#include "places/place_database.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/text_screen.h"
#include "print/printer_choice.h"
#include "selection/selection_state.h"
#include "tests/textui/toolkit_fixture.h"
#include "textui/menu.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace app::testing {

struct Snapshot {
  platform::TextScreen screen;
  int windows = 0;  // open windows of the toolkit

  int character(int row, int column) const { return screen.at(row, column).character; }
  int attribute(int row, int column) const { return screen.at(row, column).attribute; }
  // The characters of a row from `left` to `right`.
  std::string text(int row, int left, int right) const {
    std::string shown;
    for (int column = left; column <= right; ++column)
      shown += static_cast<char>(screen.at(row, column).character);
    return shown;
  }
};

inline Snapshot snapshotNow() { return {platform::textScreen(), textui::openWindowCount()}; }

class SnapshotBackend : public platform::Backend {
 public:
  explicit SnapshotBackend(std::vector<platform::ScriptEvent> events)
      : events_(std::move(events)) {}
  const char* name() const override { return "snapshots"; }
  void present() override {}
  void delay(int) override {}
  void bell() override {}
  void pump(bool wait) override {
    if (!wait) return;
    while (next_ < events_.size()) {
      const platform::ScriptEvent& event = events_[next_++];
      if (event.kind == platform::ScriptEvent::Kind::Dump) {
        snapshots_[event.path] = snapshotNow();
        continue;
      }
      apply(event);
      return;
    }
    // A dialog that wants more keys than the script has: Esc unwinds it, and the test fails.
    ADD_FAILURE() << "the script ran out while a dialog waited for a key";
    if (++extraEscapes_ > 50) std::abort();
    platform::keyboard::pushKey(platform::keyboard::kEscape);
  }

  bool exhausted() const { return next_ >= events_.size(); }
  const Snapshot& operator[](const std::string& name) const {
    static const Snapshot kMissing{};
    const auto found = snapshots_.find(name);
    if (found == snapshots_.end()) {
      ADD_FAILURE() << "no snapshot " << name;
      return kMissing;
    }
    return found->second;
  }

 private:
  static void apply(const platform::ScriptEvent& event) {
    using Kind = platform::ScriptEvent::Kind;
    switch (event.kind) {
      case Kind::Key:
        platform::keyboard::pushKey(event.a);
        break;
      case Kind::Extended:
        platform::keyboard::pushExtended(event.a);
        break;
      case Kind::Mouse:
        platform::mouse::feedMickeys(event.a, event.b);
        break;
      case Kind::Click:
        platform::mouse::feedButtonRelease(event.a);
        break;
      case Kind::Break:
        platform::keyboard::raiseBreak();
        break;
      case Kind::Dump:
        break;
    }
  }

  std::vector<platform::ScriptEvent> events_;
  std::size_t next_ = 0;
  std::map<std::string, Snapshot> snapshots_;
  int extraEscapes_ = 0;
};

// Installs a backend playing `script`; it stays installed until the next one.
inline SnapshotBackend& playScript(const std::string& script) {
  std::vector<platform::ScriptEvent> events;
  std::string error;
  EXPECT_TRUE(platform::parseScript(script, &events, &error)) << error;
  auto backend = std::make_unique<SnapshotBackend>(std::move(events));
  SnapshotBackend& installed = *backend;
  platform::installBackend(std::move(backend));
  return installed;
}

// The main screen as the shell shows it between dialogs, without the main menu: the background in
// its frame, the menu colours and the status lines of the fixture's own selection record and
// printer choice, which the tests hand to the dialogs. The own places are emptied afterwards.
class MainScreenTest : public ::testing::Test {
 protected:
  static constexpr int kHighlight = 0x4E;

  void SetUp() override {
    textui::testing::resetToolkit();
    textui::clearScreen(textui::setTextColor(0x1E));
    textui::drawBox(0, 0, platform::kTextRows - 1, platform::kTextColumns - 1,
                    textui::kDoubleFrame);
    textui::setMenuColors(0x70, 0x6E, kHighlight);
  }
  void TearDown() override {
    textui::testing::resetToolkit();
    places::clearSpecialPlaces();
  }

  // Chooses a place as the dialogs do, and shows the status lines for it.
  void select(int region, int area, int place) {
    selection_.regionIndex = static_cast<std::int16_t>(region);
    selection_.areaIndex = static_cast<std::int16_t>(area);
    selection_.placeIndex = static_cast<std::int16_t>(place);
    ASSERT_EQ(places::applySelection(selection_), 0) << region << "/" << area << "/" << place;
    showSelectionStatus(selection_);
    showPrinterStatus(choice_);
  }

  selection::SelectionState selection_;
  print::PrinterChoice choice_;
};

}  // namespace app::testing
