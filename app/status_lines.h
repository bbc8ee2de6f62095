// The status boxes around the main menu: what the next chart is made for (place and date, area
// and state, coordinates and time zone), the chosen printer and port, and the version block.
// The shell redraws them after every dialog that changes what they show.
#pragma once

#include <string_view>

#include "print/printer_choice.h"
#include "selection/selection_state.h"

namespace app {

// Screen rows of the boxes.
inline constexpr int kSelectionRow = 2;
inline constexpr int kAreaRow = 5;
inline constexpr int kPrinterRow = 19;
inline constexpr int kLocatedRow = 22;

// One box centred on a screen row: rows row - 1 to row + 1 are blanked inside the main frame,
// then the text is written white on brown inside a double-horizontal frame.
void drawStatusBox(std::string_view text, int row);

// The boxes of rows 2, 5 and 22 and the version block, from the selection record.
void showSelectionStatus(const selection::SelectionState& chosen);

// The box of row 19, from the printer choice.
void showPrinterStatus(const print::PrinterChoice& choice);

}  // namespace app
