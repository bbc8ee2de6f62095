#include "app/shell.h"

#include <array>
#include <cstdio>
#include <span>
#include <vector>

#include "app/current_selection.h"
#include "app/date_selection.h"
#include "app/information.h"
#include "app/profile.h"
#include "app/status_lines.h"
#include "chart/chart_screen.h"
#include "dialogs/location_menus.h"
#include "dialogs/printer_dialog.h"
#include "dialogs/search_dialog.h"
#include "dialogs/special_places_editor.h"
#include "places/place_database.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/paper.h"
#include "platform/printable.h"
#include "platform/text_screen.h"
#include "platform/video.h"
#include "print/pdf_printout.h"
#include "print/port_check.h"
#include "print/printer_choice.h"
#include "print/screen_dump.h"
#include "selection/selection_state.h"
#include "settings/keys.h"
#include "settings/settings_file.h"
#include "settings/settings_text.h"
#include "textui/input.h"
#include "textui/menu.h"
#include "textui/screen.h"

namespace app {

namespace {

constexpr const char* kMainMenuTitle = "\xB9 Biteline Predictions \xCC";
constexpr std::array<const char*, 8> kMainMenuItems = {
    "Pick a location for predictions",     "Set the date for the predictions",
    "Graphically display the predictions", "Search DataBase for a Specific name",
    "Add or Remove a Special selection",   "Assign a printer and output port",
    "Read information about this program", "\x04 Quit/Exit/End/Abort/Stop/Escape \x04",
};
constexpr int kMenuRow = 7;
constexpr int kMenuColumn = 18;
constexpr int kQuitItem = 7;
// The mouse is held to the item area of the first seven items, one row and column inside.
constexpr int kMouseAreaRow = 10;
constexpr int kMouseAreaColumn = 19;

// The item highlighted when the main menu comes back, by the item chosen last.
constexpr int kFirstHighlight = 2;
constexpr std::array<int, kQuitItem> kHighlightAfter = {1, 2, 0, 2, 0, 2, 6};

constexpr int kBackground = 0x1E;  // yellow on blue
// Movement and the release of each button.
constexpr int kStartMouseEvents =
    textui::kMouseMoved | textui::kLeftReleased | textui::kRightReleased | textui::kMiddleReleased;
constexpr int kChartSettleMilliseconds = 500;

constexpr const char* kProfileMessage = "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n";

void resetMenuColors() { textui::setMenuColors(0x70, 0x6E, 0x4E); }

// The chart runs over a saved copy of the text screen (the graphics mode wipes it) and comes
// back to the menu the same way whether it ended normally or was abandoned: after Ctrl-Break the
// chart closes the graphics mode and throws ChartAbandoned, which stands for the return point.
void runGuardedChart() {
  // P checks the chosen port and prints the screen as shown on the chosen printer; or it prints
  // the chart as a PDF page into its file or on a CUPS queue.
  const chart::ChartPrinting printing = {
      [] {
        const print::PrinterChoice& choice = print::printerChoice();
        if (choice.printout != print::kClassicPrintout) return std::string();
        return print::printerProblem(choice.outputPort);
      },
      [](const std::string& title) {
        const print::PrinterChoice& choice = print::printerChoice();
        const platform::Framebuffer& screen = platform::video::framebuffer();
        if (choice.printout == print::kClassicPrintout)
          return print::printChartScreen(screen, choice.printerIndex, choice.outputPort).reason;
        const std::string utf8Title = platform::cp437ToUtf8(title);
        const platform::pdf::Paper paper = platform::pdf::systemPaper();
        if (choice.printout == print::kPdfFilePrintout) {
          const selection::SelectionState& chosen = currentSelection();
          return print::writeChartPdf(screen, utf8Title, paper,
                                      print::pdfFileName(choice, chosen.month, chosen.day))
              .reason;
        }
        return print::printChartPdf(screen, utf8Title, paper, print::printoutQueue(choice), 1)
            .reason;
      }};
  textui::saveScreen();
  try {
    chart::showChart(currentSelection(), printing);
  } catch (const chart::ChartAbandoned&) {
  }
  platform::delay(kChartSettleMilliseconds);
  textui::restoreScreen();
}

void showSelection() { showSelectionStatus(currentSelection()); }
void showPrinter() { showPrinterStatus(print::printerChoice()); }

void pickLocation() { dialogs::pickLocation(currentSelection()); }
// The run's settings, for the dialogs the main menu runs.
ShellSettings runSettings;

void setDate() { pickDate(currentSelection(), runSettings.calendar); }
void searchByName() { dialogs::searchPlaceByName(currentSelection()); }
void editOwnPlaces() { dialogs::editSpecialPlaces(currentSelection()); }

// The printout kept in the settings file beside the profile; classic when it names none or the
// file cannot be read.
void readPrintout() {
  const auto path = settings::settingsPath(profilePath());
  if (!path) return;
  const settings::LoadedSettings loaded = settings::readSettings(*path);
  const auto& value = settings::fileValue(loaded.text, settings::Key::printout);
  if (!value) return;
  const auto normalised = settings::normalisedValue(settings::Key::printout, *value);
  if (!normalised) return;
  print::PrinterChoice choice = print::printerChoice();
  choice.printout = *normalised;
  print::setPrinterChoice(choice);
}

// After the printer dialog: a new printout is kept in the settings file at once (the profile
// keeps the model and port as ever). A file that cannot be written keeps the choice for the run.
void keepPrintout(const std::string& before) {
  const std::string& after = print::printerChoice().printout;
  if (after == before) return;
  if (const auto path = settings::settingsPath(profilePath()))
    settings::changeSetting(*path, settings::keyName(settings::Key::printout), after);
}

// The name search and the own places' editor set their own menu colours, and either may change
// the selection (the editor when it deletes the selected place or moves it to another slot).
void afterPlaceDialog() {
  resetMenuColors();
  showSelection();
}
// The dialog edits a copy; the printer choice of the run takes what it leaves.
void choosePrinter() {
  print::PrinterChoice choice = print::printerChoice();
  const std::string before = choice.printout;
  dialogs::choosePrinter(currentSelection(), choice);
  print::setPrinterChoice(choice);
  keepPrintout(before);
}

// What each main menu item runs, and what is redrawn after it: the status lines of what the
// dialog changes. Dialogs not yet built leave the menu at once.
struct MenuAction {
  void (*run)();
  void (*afterwards)();
};
constexpr std::array<MenuAction, kQuitItem> kMenuActions = {{
    {pickLocation, showSelection},      // pick a location; then the selection lines
    {setDate, showPrinter},             // set the date; then the printer status line
    {runGuardedChart, nullptr},         // the chart
    {searchByName, afterPlaceDialog},   // search by name
    {editOwnPlaces, afterPlaceDialog},  // the special places editor
    {choosePrinter, showPrinter},       // printer and port; then the printer line
    {showInformation, nullptr},         // the information screen
}};

void runMainMenu(int menu) {
  const auto mouseItems = std::span(kMainMenuItems).first(kQuitItem);
  int lastChoice = -1;
  // Closing the window asks for the end: the dialogs unwind as after Esc, and so does this loop.
  while (!platform::quitRequested()) {
    textui::confineMouseToMenu(kMouseAreaRow, kMouseAreaColumn, mouseItems);
    const int start = lastChoice < 0 ? kFirstHighlight : kHighlightAfter[lastChoice];
    const int choice = textui::runMenu(menu, start);
    if (choice < 0 || choice >= kQuitItem) return;  // Esc, the right button or Quit
    const MenuAction& action = kMenuActions[choice];
    if (action.run) action.run();
    if (action.afterwards) action.afterwards();
    lastChoice = choice;
  }
}

}  // namespace

int runShell(const ShellSettings& settings) {
  runSettings = settings;
  selection::setYear(currentSelection(), settings.year);
  constexpr int lastRow = platform::kTextRows - 1;
  constexpr int lastColumn = platform::kTextColumns - 1;

  // The screen and cursor as the user had them, given back at the end.
  const int userCursor = textui::saveCursorPosition();
  textui::hideCursor();
  const std::vector<textui::TextCell> userScreen = textui::saveRegion(0, 0, lastRow, lastColumn);

  textui::startMouse(kStartMouseEvents);
  textui::setMouseTextCursor(0, 0x0000, 0x3EE8);

  textui::clearScreen(textui::setTextColor(kBackground));
  textui::drawBox(0, 0, lastRow, lastColumn, textui::kDoubleFrame);

  readProfile(currentSelection());
  readPrintout();
  showPrinter();

  resetMenuColors();
  const int menu = textui::createMenu(kMenuRow, kMenuColumn, kMainMenuTitle, kMainMenuItems,
                                      textui::kDoubleFrame);

  // Known before the user changes anything: a profile that cannot be saved ends the run here.
  const std::string problem = profileWriteProblem();
  if (problem.empty()) {
    setDateToToday(currentSelection());
    showSelection();
    runMainMenu(menu);
  }

  textui::startMouse(0);
  textui::setMouseSpeed(8, 16);
  textui::closeMenu(menu);
  textui::restoreRegion(0, 0, lastRow, lastColumn, userScreen);
  textui::setCursorPosition(userCursor / 256, userCursor % 256);
  textui::showCursor();

  const std::string saveProblem =
      problem.empty() ? writeProfile(currentSelection()) : std::string();
  const std::string yearProblem =
      problem.empty() ? keepYear(settings, currentSelection().year) : std::string();
  platform::finish();  // the messages go to the user's own screen
  if (!problem.empty()) {
    std::fputs(kProfileMessage, stdout);
    std::printf("%s: %s\n", platform::printable(profilePath()).c_str(), problem.c_str());
    std::fflush(stdout);
    return 1;
  }
  if (!saveProblem.empty())
    std::fprintf(stderr, "biteline: the profile could not be saved in %s: %s\n",
                 platform::printable(profilePath()).c_str(), saveProblem.c_str());
  if (!yearProblem.empty()) std::fprintf(stderr, "biteline: %s\n", yearProblem.c_str());
  return saveProblem.empty() && yearProblem.empty() ? 0 : 1;
}

}  // namespace app
