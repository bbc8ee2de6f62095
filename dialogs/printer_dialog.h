// The printer and port dialog of the main menu: the printer list in pages of 22 that open one
// after another to the right (Right) and close back (Left), then the menu of the port or file
// the printouts go to.
#pragma once

#include "print/printer_choice.h"
#include "selection/selection_state.h"

namespace dialogs {

// Lets the user choose a printer and its port; a choice is written into `choice`, Esc leaves it
// as it was. The list opens on its first page and entry; the port menu's file is named by the
// selection's month and day.
void choosePrinter(const selection::SelectionState& selection, print::PrinterChoice& choice);

// The port menu for printer `printerIndex`: LPT1 to LPT3, COM1 to COM4, the file named by the
// selection's month and day, and the chart as a PDF page: "System printer" (the default CUPS
// queue) and "PDF file" (F0415.PDF), which set the choice's printout. Returns 0 when the user
// escapes (`choice` stays as it was), else the chosen entry's position + 1, with the printer and
// the entry's text written into `choice`.
int choosePort(int printerIndex, const selection::SelectionState& selection,
               print::PrinterChoice& choice);

}  // namespace dialogs
