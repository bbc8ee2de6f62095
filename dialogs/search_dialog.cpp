/*
 * Runs one search as a straight sequence in which the prompt window is closed before the list of
 * matches opens. The typed text goes through the sound-alike search and the narrowing, and the
 * resulting matches become the menu's entries. The selection is written only after a choice, so
 * each earlier return leaves it as it was.
 */
#include "dialogs/search_dialog.h"

#include <string>
#include <vector>

#include "places/name_search.h"
#include "places/place_database.h"
#include "textui/menu.h"
#include "textui/screen.h"
#include "textui/text_field.h"
#include "textui/window.h"

namespace dialogs {

namespace {

// The prompt window: rows 11 to 13, columns 10 to 70, one inner line.
constexpr int kWindowTop = 11, kWindowLeft = 10, kWindowBottom = 13, kWindowRight = 70;
constexpr int kWindowStyle = 2;
constexpr const char* kPrompt = "Please input a name for searching: ";
// The prompt's 35 characters, written from column 1, fill columns 1 to 35, so the field starts
// right behind them and its 20 cells end at column 55.
constexpr int kFieldColumn = 36;
constexpr int kFieldWidth = 20;
constexpr const char* kProposed = "....................";

constexpr const char* kNoneSimilar = " Sorry, none of the databased selections are similar. ";

// The list of matches.
constexpr int kMenuRow = 0, kMenuColumn = 20;
constexpr const char* kMenuTitle = " ENT keeps ESC exits ";
constexpr const char* kCutFooter = " More! ";

}  // namespace

void searchPlaceByName(selection::SelectionState& selection) {
  textui::setMenuColors(0x70, 0x3F, 0x4E);
  textui::setWindowColors(0x70, 0x3F);

  const int window =
      textui::openWindow(kWindowTop, kWindowLeft, kWindowBottom, kWindowRight, kWindowStyle);
  if (window == -1) return;
  textui::windowWriteAt(window, 0, 1, kPrompt);
  std::string typed;
  const int ended = textui::editTextField(window, 0, kFieldColumn, kFieldWidth, kProposed, typed);
  textui::closeWindow(window);
  if (ended == textui::kTextFieldEscape) return;

  const places::NarrowedMatches found =
      places::narrowMatches(places::findSoundAlikes(typed), typed, places::kMaxListLength);
  if (found.matches.empty()) {
    textui::showMessageBox(kNoneSimilar);
    return;
  }
  // Each match with its area; a heading keeps its "#", so the menu shows it but offers no choice.
  std::vector<std::string> texts;
  for (const places::SearchMatch& match : found.matches)
    texts.push_back(std::string(match.name) + ", " + match.areaName);
  // These pointers refer to the strings in `texts`, which must stay unchanged while the menu uses
  // them.
  const std::vector<const char*> items = textui::itemPointers(texts);

  const int menu =
      textui::createMenu(kMenuRow, kMenuColumn, kMenuTitle, items, textui::kSingleFrame);
  if (menu == -1) return;
  if (found.cut)
    textui::windowFooter(textui::menuRecord(menu).window, kCutFooter, textui::kTitleCentred);
  // One row and column further in than the menu's corner, past its frame.
  textui::confineMouseToMenu(kMenuRow + 1, kMenuColumn + 1, items);
  const int chosen = textui::runMenu(menu, 0);
  if (chosen >= 0) {
    // Entries and matches run in the same order, headings included, so the menu's result indexes
    // `found.matches` directly; a negative result means nothing was chosen.
    const places::SearchMatch& match = found.matches[static_cast<std::size_t>(chosen)];
    selection.regionIndex = static_cast<std::int16_t>(match.region);
    selection.areaIndex = static_cast<std::int16_t>(match.area);
    selection.placeIndex = static_cast<std::int16_t>(match.place);
    places::applySelection(selection);
  }
  textui::closeMenu(menu);
}

}  // namespace dialogs
