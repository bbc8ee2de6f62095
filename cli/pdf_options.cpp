/*
 * Turns the optional --paper value into a page size: without the option the system's paper is
 * taken, and an unknown name returns the usage error's status with *paper left unwritten.
 */
#include "cli/pdf_options.h"

#include "cli/command_support.h"
#include "platform/paper.h"
#include "platform/printable.h"

namespace cli {

int readPaper(const Options& options, platform::pdf::Paper* paper) {
  if (!options.has("--paper")) {
    *paper = platform::pdf::systemPaper();
    return 0;
  }
  const auto named = platform::pdf::paperNamed(options.value("--paper"));
  if (!named)
    return usageError("unknown paper '" + platform::printable(options.value("--paper")) +
                          "'; choose letter or a4",
                      false);
  *paper = *named;
  return 0;
}

}  // namespace cli
