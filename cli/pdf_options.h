// The PDF page's options of the chart and print commands.
#pragma once

#include "cli/options.h"
#include "platform/pdf_page.h"

namespace cli {

// --paper letter|a4, else the system's paper; 0, or the status of the usage error it reported.
int readPaper(const Options& options, platform::pdf::Paper* paper);

}  // namespace cli
