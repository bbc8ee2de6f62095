// Pop-up menus: a framed, shadowed window of items lettered from A, one of them highlighted.
// Arrows or the mouse move the highlight; Enter, the item's letter or the left button choose;
// Esc or the right button leave. Up to ten menus exist at once, so that cascades stay on the
// screen together. A menu is named by its slot 0-9.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace textui {

inline constexpr int kMenuSlots = 10;
inline constexpr int kMenuItems = 24;

// The hot key of an item that cannot be chosen.
inline constexpr int kUnchoosable = 1;

struct MenuRecord {
  int itemCount = 0;    // 0: the slot is free
  int currentItem = 0;  // the highlighted item, -1 after Esc
  int window = -1;
  int lastHighlight = 0;  // the item last drawn in the highlight attribute
  std::array<int, kMenuItems> hotKeys{};
  std::array<std::string, kMenuItems> itemTexts{};  // as displayed
};

// For inspection.
const MenuRecord& menuRecord(int slot);

// Normal and frame attributes of menus created afterwards, and the highlight attribute.
void setMenuColors(int normal, int frame, int highlight);

// A menu whose window's top-left corner is at row, column, drawn at once with nothing
// highlighted. An item starting with "-" in a framed menu is a separator; one starting with "#"
// is shown without the "#" and cannot be chosen. Returns the slot, or -1 when no slot is free or
// the window cannot be opened.
int createMenu(int row, int column, std::string_view title, std::span<const char* const> items,
               int style);

// Items for createMenu that point into `texts`, which must outlive them.
std::vector<const char*> itemPointers(std::span<const std::string> texts);

// Results of runMenu besides an item index.
inline constexpr int kMenuLeft = -1;        // Esc or the right mouse button
inline constexpr int kMenuRightArrow = -2;  // side-arrow mode only
inline constexpr int kMenuLeftArrow = -3;
// Start values beyond the items choose at once: start = kSelfChoosing + item.
inline constexpr int kSelfChoosing = 25;
// Side-arrow mode starting on an item.
constexpr int sideArrowStart(int item) { return -item - 1; }

// Runs the menu. `start` 0-24 highlights that item first; below 0 is side-arrow mode starting on
// item -start - 1, where Right and Left end the menu; above 24 chooses item start - 25 (or the
// next that can be chosen) without waiting for a key.
int runMenu(int slot, int start);

// Draws the highlighted item in the menu's normal colours, as when another menu takes over; the
// menu's next run highlights whatever item it starts on.
void drawHighlightPlain(int slot);

// Closes the menu's window and frees the slot.
void closeMenu(int slot);

// Limits the mouse pointer to the item area of a menu at row, column.
void confineMouseToMenu(int row, int column, std::span<const char* const> items);

}  // namespace textui
