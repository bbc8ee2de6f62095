// The PDF module: cairo's PDF surface with the picture painted on it, its pixels kept sharp (the
// nearest-pixel filter, which the PDF carries as an image not to be interpolated).
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>
#include <string>

#include "platform/pdf_page.h"

namespace {

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

bool failed(cairo_status_t status, std::string* error) {
  if (status == CAIRO_STATUS_SUCCESS) return false;
  *error = std::string("cairo: ") + cairo_status_to_string(status);
  return true;
}

}  // namespace

// The loader looks this function up by its unmangled name and casts the result to its own
// WritePage type, so a changed name or parameter list must be changed there too; the compiler
// cannot notice a mismatch.
extern "C" __attribute__((visibility("default"))) bool bitelineWritePdfPage(
    const platform::pdf::Page& page, std::string* document, std::string* error) {
  // The width is widened before multiplying, so the product cannot overflow an int. The row copies
  // below rely on this exact size.
  if (page.width <= 0 || page.height <= 0 ||
      page.rgb.size() != static_cast<std::size_t>(page.width) * page.height) {
    *error = "no picture for the page";
    return false;
  }
  cairo_surface_t* picture =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.width, page.height);
  // cairo reports failure through an error surface instead of a null pointer, and that surface is
  // destroyed like any other.
  if (failed(cairo_surface_status(picture), error)) {
    cairo_surface_destroy(picture);
    return false;
  }
  cairo_surface_flush(picture);
  unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  for (int y = 0; y < page.height; ++y) {
    // The stride counts bytes and may exceed width * 4, so rows are found by stride and copied one
    // at a time.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    std::memcpy(row, &page.rgb[static_cast<std::size_t>(y) * page.width],
                static_cast<std::size_t>(page.width) * sizeof(std::uint32_t));
  }
  // Pixels written behind cairo's back must be announced, or it may paint from stale cached data.
  cairo_surface_mark_dirty(picture);

  std::string out;
  // Landscape: the paper's long side across.
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      appendToString, &out, page.paper.height, page.paper.width);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, page.title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, page.creator.c_str());
  cairo_t* cr = cairo_create(surface);
  // Moving before scaling keeps left and top in points: with left 36 and 0.5 points per pixel,
  // pixel column 100 starts at 36 + 50 = 86.
  cairo_translate(cr, page.left, page.top);
  cairo_scale(cr, page.pointsPerPixel, page.pointsPerPixel);
  cairo_set_source_surface(cr, picture, 0, 0);
  // The filter belongs to the source pattern, so it can be set only after the picture has become
  // the source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_show_page(cr);
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing writes the rest of the PDF into `out` and can itself fail, so the status is taken
  // again afterwards, before the surface is destroyed.
  cairo_surface_finish(surface);
  const cairo_status_t finished = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  cairo_surface_destroy(picture);
  if (failed(drawn, error) || failed(finished, error)) return false;
  *document = std::move(out);
  return true;
}
