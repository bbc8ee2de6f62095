/*
 * Keeps the open menus in a fixed table of slots and draws each in a window of its own. createMenu
 * letters the items, opens the window and fills a slot; runMenu then loops on readKey, moving the
 * highlight until a choice or an exit; closeMenu gives the slot back. A record holds both the
 * current item and the one last drawn highlighted, so that a later run can wipe the old highlight
 * before drawing a new one.
 */
#include "textui/menu.h"

#include <algorithm>
#include <cstring>

#include "platform/keyboard.h"
#include "textui/input.h"
#include "textui/screen.h"
#include "textui/window.h"

namespace textui {

namespace {

struct MenuState {
  int normal = 0x1F;
  int frame = 0x71;
  int highlight = 0x31;
  std::array<MenuRecord, kMenuSlots> menus{};
};
MenuState state;

const MenuRecord kFreeMenu{};

bool isMenu(int slot) { return slot >= 0 && slot < kMenuSlots && state.menus[slot].itemCount > 0; }

bool framed(const MenuRecord& menu) { return windowTable()[menu.window].hasBorder != 0; }

bool isSeparator(const MenuRecord& menu, int item) {
  return framed(menu) && !menu.itemTexts[item].empty() && menu.itemTexts[item][0] == '-';
}

// The attribute the menu's items are drawn in when not highlighted: its window's text colour.
int normalAttribute(const MenuRecord& menu) { return windowTable()[menu.window].textAttribute; }

void drawItem(const MenuRecord& menu, int item, int attribute) {
  // Lets callers pass currentItem unchecked when it is -1, as on Esc in a menu with nothing
  // choosable.
  if (item < 0 || item >= menu.itemCount) return;
  if (isSeparator(menu, item)) {
    windowDivider(menu.window, item);
  } else {
    windowSetCursor(menu.window, item, 0);
    putText(menu.itemTexts[item], attribute);
  }
}

// Steps on from `item` in the given direction, wrapping at the ends, until a choosable item turns
// up: with item 1 a separator, Down from 0 lands on 2 and Up from 2 lands on 0.
void moveHighlight(MenuRecord& menu, int item, bool down) {
  drawItem(menu, menu.lastHighlight, normalAttribute(menu));
  // At most one round: a menu without a choosable item highlights nothing.
  for (int tries = 0; menu.hotKeys[item] == kUnchoosable; ++tries) {
    if (tries == menu.itemCount) {
      menu.currentItem = -1;
      return;
    }
    if (down) {
      item = item + 1 == menu.itemCount ? 0 : item + 1;
    } else {
      item = item == 0 ? menu.itemCount - 1 : item - 1;
    }
  }
  menu.currentItem = menu.lastHighlight = item;
  // Mapped like the window colours, so that the highlight stays visible on a monochrome display.
  drawItem(menu, item, monoAttribute(state.highlight));
}

int upperCase(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

int itemWithLetter(const MenuRecord& menu, int letter) {
  // kUnchoosable is 1, which is also the character of Ctrl-A, so such items have to be skipped
  // explicitly.
  for (int i = 0; i < menu.itemCount; ++i)
    if (menu.hotKeys[i] != kUnchoosable && menu.hotKeys[i] == letter) return i;
  return -1;
}

int longestText(std::span<const char* const> items) {
  std::size_t longest = 0;
  for (const char* text : items) longest = std::max(longest, std::strlen(text));
  return static_cast<int>(longest);
}

}  // namespace

const MenuRecord& menuRecord(int slot) {
  return slot >= 0 && slot < kMenuSlots ? state.menus[slot] : kFreeMenu;
}

// Normal and frame colours are read when a menu is created, but the highlight at each drawing, so
// open menus pick up a new one the next time their highlight moves.
void setMenuColors(int normal, int frame, int highlight) {
  state.normal = normal;
  state.frame = frame;
  state.highlight = highlight;
}

std::vector<const char*> itemPointers(std::span<const std::string> texts) {
  std::vector<const char*> items;
  items.reserve(texts.size());
  for (const std::string& text : texts) items.push_back(text.c_str());
  return items;
}

int createMenu(int row, int column, std::string_view title, std::span<const char* const> items,
               int style) {
  const int count = static_cast<int>(items.size());
  if (count < 1 || count > kMenuItems) return -1;
  int slot = 0;
  while (slot < kMenuSlots && state.menus[slot].itemCount != 0) ++slot;
  if (slot == kMenuSlots) return -1;

  // With a longest item of 18 characters the width is 23: 4 for the prefix of blank, letter, dot
  // and blank, and 19 for the text.
  const int width = std::max(longestText(items) + 5, 20);
  MenuRecord menu;
  for (int i = 0; i < count; ++i) {
    const std::string_view text = items[i];
    if (style != 0 && text.starts_with('-')) {
      menu.itemTexts[i] = std::string(text);
      menu.hotKeys[i] = kUnchoosable;
      continue;
    }
    const bool hidden = text.starts_with('#');
    // The letter follows the position, separators included: in a framed menu of Open, - and Quit
    // the last item is C. With at most 24 items the letters end at X.
    const char letter = static_cast<char>('A' + i);
    menu.itemTexts[i] =
        std::string{' ', letter, '.', ' '} + trimAndPad(hidden ? text.substr(1) : text, width - 4);
    menu.hotKeys[i] = hidden ? kUnchoosable : letter;
  }

  setWindowColors(state.normal, state.frame);
  const int framedBy = style != 0 ? 1 : 0;
  menu.window = openShadowedWindow(row, column, row + count - 1 + 2 * framedBy,
                                   column + width - 1 + 2 * framedBy, style);
  // The slot is written only at the end, so a failure here leaves it free.
  if (menu.window == -1) return -1;
  menu.itemCount = count;
  if (style != 0 && !title.empty()) windowTitle(menu.window, title, kTitleCentred);
  for (int i = 0; i < count; ++i) drawItem(menu, i, normalAttribute(menu));
  menu.currentItem = menu.lastHighlight = 0;
  state.menus[slot] = std::move(menu);
  return slot;
}

int runMenu(int slot, int start) {
  if (!isMenu(slot)) return kMenuLeft;
  MenuRecord& menu = state.menus[slot];
  const bool selfChoosing = start >= kSelfChoosing;
  const bool sideArrows = start < 0;
  // Both -3 and 27 start on item 2: 3 - 1 and 27 - 25.
  int first = sideArrows ? -start - 1 : selfChoosing ? start - kSelfChoosing : start;
  if (first >= menu.itemCount) first = 0;

  hideCursor();
  moveHighlight(menu, first, true);
  // Drops a button release left over from before, which the first readKey would otherwise return
  // as Enter or Esc.
  clearMouseEvent();

  namespace scan = platform::keyboard::scan;
  int letterIndex = start - kSelfChoosing;  // the letter tried next in self-choosing mode
  for (int tries = 0;;) {
    int key = 0;
    bool extended = false;
    if (selfChoosing) {
      key = 'A' + letterIndex;
    } else {
      readKey(key, true);
      extended = lastKeyExtended();
    }
    if (extended) {
      const int current = std::max(menu.currentItem, 0);
      if (key == scan::kUp) {
        moveHighlight(menu, current == 0 ? menu.itemCount - 1 : current - 1, false);
      } else if (key == scan::kDown) {
        moveHighlight(menu, current + 1 == menu.itemCount ? 0 : current + 1, true);
      } else if (sideArrows && key == scan::kRight) {
        // The side-arrow exits leave the item highlighted and the cursor hidden;
        // drawHighlightPlain can then remove the highlight.
        return kMenuRightArrow;
      } else if (sideArrows && key == scan::kLeft) {
        return kMenuLeftArrow;
      }
      continue;
    }
    if (key == platform::keyboard::kEscape && !selfChoosing) {
      drawItem(menu, menu.currentItem, normalAttribute(menu));
      menu.currentItem = -1;
      break;
    }
    if (key == platform::keyboard::kEnter) break;
    if (const int item = itemWithLetter(menu, upperCase(key)); item != -1) {
      menu.currentItem = item;
      break;
    }
    if (selfChoosing) {
      letterIndex = letterIndex >= 25 ? 0 : letterIndex + 1;
      // Every letter tried: nothing to choose.
      if (++tries > 26) {
        menu.currentItem = -1;
        break;
      }
    }
  }
  // A letter may have chosen an item other than the highlighted one, so the highlight moves there
  // before the return.
  if (menu.currentItem != -1) moveHighlight(menu, menu.currentItem, true);
  showCursor();
  return menu.currentItem;
}

void drawHighlightPlain(int slot) {
  if (!isMenu(slot)) return;
  const MenuRecord& menu = state.menus[slot];
  drawItem(menu, menu.lastHighlight, normalAttribute(menu));
}

void closeMenu(int slot) {
  if (!isMenu(slot)) return;
  // The window goes first, since resetting the record loses its number. The reset also sets
  // itemCount to 0, which makes a second close do nothing.
  closeShadowedWindow(state.menus[slot].window);
  state.menus[slot] = MenuRecord{};
}

void confineMouseToMenu(int row, int column, std::span<const char* const> items) {
  const int longest = longestText(items);
  const int count = static_cast<int>(items.size());
  // setMouseRange takes pixels, 8 to a character cell: row 1 with three items gives 16 to 32
  // vertically.
  setMouseRange(kHorizontalRange, (column + 1) * 8, (column + longest + 2) * 8);
  setMouseRange(kVerticalRange, (row + 1) * 8, (row + count) * 8);
}

}  // namespace textui
