#include "print/port_check.h"

namespace print {

std::string_view problemOfStatus(std::optional<std::uint8_t> status) {
  if (!status) return kPrinterOffMessage;
  const unsigned bits = *status & 0xF9u;
  if (bits == platform::printer::kReadyStatus) return {};
  const bool timeOut = (bits & 0x01u) != 0;
  const bool ioError = (bits & 0x08u) != 0;
  const bool notBusy = (bits & 0x80u) != 0;
  if ((!timeOut && !ioError) || notBusy) return kPrinterOffMessage;
  if ((bits & 0xE0u) == 0) return kPrinterOfflineMessage;
  if ((bits & 0x20u) != 0) return kPaperOutMessage;
  return kIoErrorMessage;
}

std::string printerProblem(std::string_view outputPort,
                           const platform::printer::PrinterSystem& system) {
  // Only LPT1 to LPT3 are asked; a file name begins with F, COM ports are never tested.
  if (outputPort.size() < 4 || outputPort[0] != 'L' || outputPort[3] < '1' || outputPort[3] > '3')
    return {};
  return std::string(
      problemOfStatus(platform::printer::parallelPrinterStatus(outputPort[3] - '1', system)));
}

}  // namespace print
