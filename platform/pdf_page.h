// One PDF page of a picture, made by the PDF module (biteline-pdf.so, with cairo and what it pulls
// in), which the program loads only when it makes a PDF, so that no other command starts with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::pdf {

// PDF points: 72 to the inch.
inline constexpr double kPointsPerInch = 72.0;

struct Paper {
  const char* name;  // "letter", "a4"
  double width;      // points, held upright
  double height;
};
inline constexpr Paper kLetter = {"letter", 612.0, 792.0};
inline constexpr Paper kA4 = {"a4", 595.2756, 841.8898};  // 210 x 297 mm

// A landscape page of the paper with the picture on it. Each picture pixel becomes a square of
// pointsPerPixel points, drawn without smoothing, its top left corner at (left, top) points from
// the page's top left corner.
struct Page {
  Paper paper = kLetter;
  int width = 0;  // the picture's pixels
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
  double pointsPerPixel = 1.0;
  double left = 0.0;
  double top = 0.0;
  std::string title;    // the document's title
  std::string creator;  // the program that made it
};

// The page as a PDF file in `*document`. False with a reason when the module cannot be loaded or
// cairo fails.
bool writePage(const Page& page, std::string* document, std::string* error);

}  // namespace platform::pdf
