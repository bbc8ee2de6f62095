// Loads the PDF module (biteline-pdf.so) on the first page asked for, as the window module is
// loaded: beside the program, where an installation puts it, or where this build made it.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "platform/pdf_page.h"

namespace platform::pdf {

#ifdef BITELINE_PDF_MODULE
namespace {

using WritePage = bool (*)(const Page&, std::string*, std::string*);

std::string programDirectory() {
  std::array<char, PATH_MAX> path{};
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  const std::string program(path.data(), static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/') + 1);
}

WritePage loadModule(std::string* error) {
  const std::string directory = programDirectory();
  const std::vector<std::string> places = {directory + BITELINE_PDF_MODULE,
                                           directory + BITELINE_PDF_MODULE_INSTALLED,
                                           BITELINE_PDF_MODULE_BUILT};
  std::string why;
  for (const std::string& place : places) {
    // Kept loaded for the rest of the run.
    if (void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      if (auto write = reinterpret_cast<WritePage>(dlsym(module, "bitelineWritePdfPage")))
        return write;
      *error = "the PDF module " BITELINE_PDF_MODULE " is not this program's";
      return nullptr;
    }
    if (why.empty() && access(place.c_str(), F_OK) == 0) why = dlerror();
  }
  *error = "cannot load the PDF module " BITELINE_PDF_MODULE +
           (why.empty() ? std::string(": not found beside the program") : ": " + why);
  return nullptr;
}

}  // namespace
#endif

bool writePage(const Page& page, std::string* document, std::string* error) {
#ifdef BITELINE_PDF_MODULE
  static std::string loadError;
  static const WritePage write = loadModule(&loadError);
  if (!write) {
    *error = loadError;
    return false;
  }
  return write(page, document, error);
#else
  (void)page;
  (void)document;
  *error = "this build makes no PDF (cairo was not found)";
  return false;
#endif
}

}  // namespace platform::pdf
