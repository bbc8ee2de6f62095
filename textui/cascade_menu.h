// Menus that hang side by side from the top line of the screen and step from one to the next
// with Right and Left: the location menus and the pages of the printer list. Each has a
// "   More   " footer with two paging arrows that show whether Left and Right lead anywhere.
#pragma once

#include <vector>

namespace textui {

// Positions of a menu in a cascade, for its paging arrows.
inline constexpr int kFirstMenuLevel = 0;   // nothing to the left
inline constexpr int kMiddleMenuLevel = 1;  // menus on both sides
inline constexpr int kLastMenuLevel = 2;    // nothing to the right

// The two arrows over a "   More   " footer: the left arrow at `column` and the right arrow seven
// columns further, on screen row `row`. An arrow that leads to another menu blinks.
void drawPagingArrows(int column, int row, int level);

struct CascadePlacement {
  int column;         // the menu's left edge; its top frame line is screen row 0
  const char* title;  // on the top frame line, centred
  int level;          // kFirstMenuLevel, kMiddleMenuLevel or kLastMenuLevel
};

// One menu of a cascade while it is open: a framed pop-up menu with the footer and its arrows,
// centred on the bottom frame line. Closing it restores what it covered.
class CascadeMenu {
 public:
  CascadeMenu(const CascadePlacement& placement, std::vector<const char*> entries);
  ~CascadeMenu();
  CascadeMenu(const CascadeMenu&) = delete;
  CascadeMenu& operator=(const CascadeMenu&) = delete;

  bool isOpen() const { return slot_ != -1; }
  int count() const { return static_cast<int>(entries_.size()); }
  int slot() const { return slot_; }

  // Runs the menu from `start` (a runMenu start value) with the mouse held to its entries.
  // `highlight` becomes the entry that was highlighted when the menu ended: the menu leaves the
  // cursor on that entry's row.
  int run(int start, int& highlight);

 private:
  CascadePlacement placement_;
  std::vector<const char*> entries_;
  int slot_ = -1;
};

}  // namespace textui
