/*
 * Draws a framebuffer as one landscape PDF page and either writes it to a path or hands it to a
 * print queue. Both ways first refuse a screen without a size, then build the page with chartPage
 * and have writePage make the whole document in memory, so a failure up to there leaves file and
 * queue untouched. Errors come back as a status code with a text, success as an empty result.
 */
#include "print/pdf_printout.h"

#include <cmath>

#include "platform/file_replacement.h"
#include "platform/printable.h"
#include "platform/printer_port.h"

namespace print {

namespace {

// A margin in whole picture pixels, so that a rendering at the picture's own scale puts each
// pixel on one device pixel.
double wholePixels(double points, double pointsPerPixel) {
  // Rounds down: at 0.9 points to a pixel, a margin of 133 points is 147.8 pixels and becomes 147
  // pixels, or 132.3 points.
  return std::floor(points / pointsPerPixel) * pointsPerPixel;
}

}  // namespace

platform::pdf::Page chartPage(const platform::Framebuffer& screen, const std::string& title,
                              const platform::pdf::Paper& paper) {
  const platform::Framebuffer picture = platform::screenPicture(screen);
  platform::pdf::Page page;
  page.paper = paper;
  page.width = picture.width;
  page.height = picture.height;
  page.rgb.reserve(picture.pixels.size());
  // With two colours, any index but 0 is white; otherwise the mask keeps the palette index within
  // 0 to 15.
  for (const std::uint8_t index : picture.pixels)
    page.rgb.push_back(picture.colours == 2 ? (index == 0 ? 0x000000u : 0xFFFFFFu)
                                            : platform::kPalette[index & 0x0F]);
  page.pointsPerPixel = platform::pdf::kPointsPerInch / kPdfPixelsPerInch;
  // Landscape: the paper's height runs across.
  page.left =
      wholePixels((paper.height - page.width * page.pointsPerPixel) / 2, page.pointsPerPixel);
  page.top =
      wholePixels((paper.width - page.height * page.pointsPerPixel) / 2, page.pointsPerPixel);
  page.title = title;
  page.creator = kPdfCreator;
  return page;
}

PrintResult writeChartPdf(const platform::Framebuffer& screen, const std::string& title,
                          const platform::pdf::Paper& paper, const std::string& path) {
  // The status is shared with the run table's failure, so only the text tells that the screen was
  // missing.
  if (screen.width <= 0 || screen.height <= 0) return {kStatusNoRunTable, "no graphics screen"};
  std::string document, error;
  if (!platform::pdf::writePage(chartPage(screen, title, paper), &document, &error))
    return {kStatusCannotCreate, error};
  const platform::ReplaceResult result = platform::replaceFile(
      path, document, {.writeThroughSpecialFiles = true, .dashIsStandardOutput = true});
  if (!result)
    return {kStatusCannotCreate,
            "cannot write " + platform::printable(path) + ": " + result.reason};
  return {};
}

PrintResult printChartPdf(const platform::Framebuffer& screen, const std::string& title,
                          const platform::pdf::Paper& paper, const std::string& queue, int copies) {
  if (screen.width <= 0 || screen.height <= 0) return {kStatusNoRunTable, "no graphics screen"};
  std::string name, error;
  // Nothing is made for a queue that cannot print it.
  if (!platform::printer::queueState(queue, &name, &error)) return {kStatusCannotCreate, error};
  std::string document;
  if (!platform::pdf::writePage(chartPage(screen, title, paper), &document, &error))
    return {kStatusCannotCreate, error};
  // The job goes to the name queueState filled in, since `queue` may be empty for the default
  // destination. A failure here has its own status, apart from those before the job was handed
  // over.
  if (!platform::printer::printDocument({name, copies, title}, document, &error))
    return {kStatusShortWrite, error};
  return {};
}

}  // namespace print
