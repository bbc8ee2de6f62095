// The graphics dump: the whole graphics screen printed on one of the printer models, turned a
// quarter (the screen's right edge runs along the top of the paper, which prints first), scaled
// to 8 inches down the paper and 6 across, 1 inch from the paper's top and left edges. Head-pass
// printers get bands of dotsPerPass dot rows packed into bitsPerByte-bit bytes; page printers get
// raster rows, one colour plane after another on the colour ones.
#pragma once

#include <string>
#include <string_view>

#include "platform/printer_port.h"
#include "platform/video.h"
#include "print/output_path.h"
#include "print/printer_table.h"

namespace print {

// The colour planes of a video mode, which the "U" and "<Z>" tokens send: 2 for the 2-colour and
// 4-colour modes, 4 for the 16-colour ones (640 x 480 included), 1 for text.
int colourPlanesOfMode(int biosMode);

// One printout of `screen` by `record` into `out`: the job's templates, the positioning and the
// image. Returns out.status (0 when all of it was sent).
int dumpScreen(const PrinterRecord& record, const platform::Framebuffer& screen, OutputPath& out);

struct PrintResult {
  int status = 0;      // 0, or the failure code of the job (output_path.h)
  std::string reason;  // for the user: why nothing, or not all, was printed
  bool ok() const { return status == 0; }
};

// Prints `screen` on printer `printerIndex` through `outputPort`: a port (LPT1 to LPT3, COM1 to
// COM4) or a file name. The bytes go out in writes of 64 KiB. A printer without a record stops the
// job before anything is created; a failed job leaves an earlier file of the name as it was.
PrintResult printChartScreen(
    const platform::Framebuffer& screen, int printerIndex, std::string_view outputPort,
    const platform::printer::PrinterSystem& system = platform::printer::systemPrinters());

}  // namespace print
