// The check before a printout: whether the printer on a parallel port is ready. Serial ports,
// files and the targets a setting names are not checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/printer_port.h"

namespace print {

inline constexpr std::string_view kPrinterOffMessage =
    "Printer is off or not connected to designated port.";
inline constexpr std::string_view kPrinterOfflineMessage = "Printer is not on line.";
inline constexpr std::string_view kPaperOutMessage = "Printer is out of paper or warming up.";
inline constexpr std::string_view kIoErrorMessage = "I/O ERROR";

// The message for a status of the BIOS printer service (bits 1 and 2 are ignored); nullopt when
// no printer answered. Empty when the printer is ready.
std::string_view problemOfStatus(std::optional<std::uint8_t> status);

// Empty when a printout to `outputPort` may start, else the message for the user.
std::string printerProblem(
    std::string_view outputPort,
    const platform::printer::PrinterSystem& system = platform::printer::systemPrinters());

}  // namespace print
