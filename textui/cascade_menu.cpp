#include "textui/cascade_menu.h"

#include <utility>

#include "textui/menu.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace textui {

namespace {

constexpr int kLeadingArrow = 27;
constexpr int kTrailingArrow = 26;
constexpr int kArrowSpacing = 7;  // the second and the ninth character of the footer
constexpr int kLiveArrow = 0xEE;  // blinking yellow on brown: leads to another menu
constexpr int kDeadArrow = 0x6F;  // white on brown: leads nowhere
constexpr const char* kFooter = "   More   ";

// The menus' top frame line is screen row 0, so an entry's screen row is its index + 1.
constexpr int kMenuTop = 0;

}  // namespace

void drawPagingArrows(int column, int row, int level) {
  setCursorPosition(row, column);
  putCell(kLeadingArrow, monoAttribute(level == kFirstMenuLevel ? kDeadArrow : kLiveArrow));
  setCursorPosition(row, column + kArrowSpacing);
  putCell(kTrailingArrow, monoAttribute(level == kLastMenuLevel ? kDeadArrow : kLiveArrow));
}

CascadeMenu::CascadeMenu(const CascadePlacement& placement, std::vector<const char*> entries)
    : placement_(placement), entries_(std::move(entries)) {
  slot_ = createMenu(kMenuTop, placement.column, placement.title, entries_, kSingleFrame);
  if (slot_ == -1) return;
  const int window = menuRecord(slot_).window;
  windowFooter(window, kFooter, kTitleCentred);
  drawPagingArrows((windowLastColumn(window) - 5) / 2 + placement.column, kMenuTop + count() + 1,
                   placement.level);
}

CascadeMenu::~CascadeMenu() {
  if (slot_ != -1) closeMenu(slot_);
}

int CascadeMenu::run(int start, int& highlight) {
  confineMouseToMenu(kMenuTop + 1, placement_.column + 1, entries_);
  const int result = runMenu(slot_, start);
  int row = 0;
  int column = 0;
  getCursorPosition(row, column);
  highlight = row - kMenuTop - 1;
  if (highlight < 0 || highlight >= count()) highlight = 0;
  return result;
}

}  // namespace textui
