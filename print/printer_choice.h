// The printer choice: which printer description a printout uses and where it goes. The profile
// loads it at start-up and saves it at the end; the printer and port dialog changes it; the
// printer status line and the printing engine read it.
#pragma once

#include <cstdint>
#include <string>

#include "print/printer_table.h"

namespace print {

// The longest port text: "LPT1" to "LPT3", "COM1" to "COM4", or a file name such as F0315.DAT.
inline constexpr std::size_t kOutputPortLength = 9;

// Index into the printer list; Epson MX-80 until a profile or the dialog says otherwise.
extern std::int16_t printerIndex;
// The chosen output, at most kOutputPortLength characters.
extern std::string outputPort;

}  // namespace print
