#include "print/printer_choice.h"

namespace print {

std::int16_t printerIndex = kDefaultPrinterIndex;
std::string outputPort = "LPT1";

}  // namespace print
