// The printer and port dialog of the main menu: the printer list in pages of 22 that open one
// after another to the right (Right) and close back (Left), then the menu of the port or file
// the printouts go to.
#pragma once

namespace print {

// Lets the user choose a printer and its port; a choice becomes the printer choice. The list
// opens on its first page and entry.
void choosePrinter();

// The port menu for printer `printerIndex`: LPT1 to LPT3, COM1 to COM4, and the file named by the
// selected month and day. Returns 0 when the user escapes (the choice stays as it was), else the
// chosen entry's position + 1, with the printer and the entry's text stored as the choice.
int choosePort(int printerIndex);

}  // namespace print
