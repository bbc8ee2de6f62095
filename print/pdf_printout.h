// The chart as one PDF page: landscape, the 640 x 480 picture as the screen shows it at 80 pixels
// to the inch (8 inches by 6, as the printer models print it), its pixels sharp, centred on the
// paper at whole pixels; written to a file or handed to a CUPS queue as an ordinary job.
#pragma once

#include <string>

#include "platform/pdf_page.h"
#include "platform/video.h"
#include "print/screen_dump.h"

namespace print {

inline constexpr int kPdfPixelsPerInch = 80;
inline constexpr const char* kPdfCreator = "Biteline Prediction";

// The page of the picture of `screen` (screenPicture: 640 x 480 in every mode; the 2-colour mode
// black and white) on the paper, with `title` as the document's title.
platform::pdf::Page chartPage(const platform::Framebuffer& screen, const std::string& title,
                              const platform::pdf::Paper& paper);

// Writes the page as PDF to `path`: a regular file replaced only once the document is complete
// (a failure leaves an earlier file as it was), a FIFO or character device written into, "-" the
// standard output.
PrintResult writeChartPdf(const platform::Framebuffer& screen, const std::string& title,
                          const platform::pdf::Paper& paper, const std::string& path);

// Prints the page on a CUPS queue (empty: the default destination), `copies` times. The queue is
// checked before the document is made.
PrintResult printChartPdf(const platform::Framebuffer& screen, const std::string& title,
                          const platform::pdf::Paper& paper, const std::string& queue, int copies);

}  // namespace print
