#include "print/screen_dump.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "print/mul_div_round.h"
#include "print/printer_template.h"

namespace print {
namespace {

// The printout: 8 inches of screen width down the paper, the height from the screen's 4:3 shape,
// 1 inch from the paper's top and left edges.
constexpr int kPrintedWidth = 800;  // hundredths of an inch
constexpr int kOffsetX = 100;
constexpr int kOffsetY = 100;
constexpr int kOutputBufferSize = 1024;

// The ink a colour head-pass printer prints each screen colour with: the colour pass in which its
// dots are set. Pass 7 is never made, so black and white print nothing.
constexpr std::array<int, 16> kColourPass = {7, 3, 6, 2, 5, 1, 4, 7, 0, 3, 6, 2, 5, 1, 4, 7};

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kCarriageReturn = 0x0D;

// A stretch of consecutive dots across the paper that show the same screen row.
struct Run {
  int y = 0;
  int dots = 0;
};

struct Job {
  Job(const PrinterRecord& r, const platform::Framebuffer& s, OutputPath& o)
      : record(r), screen(s), out(o) {}
  const PrinterRecord& record;
  const platform::Framebuffer& screen;
  OutputPath& out;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int dotsAlongX = 0;  // dots down the paper, less one: the screen's width
  int dotsAlongY = 0;  // dots across the paper, less one: the screen's height
  int scaleX = 0;      // dots per pixel, in thousandths
  int scaleY = 0;
  int columns = 0;
  int rowCount = 0;
  std::vector<Run> runs;       // across the paper, from y0
  std::array<bool, 16> ink{};  // which screen colours a one-colour printer prints

  int colourAt(int x, int y) const { return screen.at(x, y) & 0x0F; }
  void send(TemplateField field) { expandTemplate(templateField(record, field), out); }
  // The screen column that dot row r down the paper shows; the first row shows the right edge.
  int screenXOfRow(int r) const { return x0 + mulDivRound(dotsAlongX - r, 1000, scaleX); }
};

// The printed size in printer dots and the dots' scale, for the window x0..x1, y0..y1.
void computeScale(Job& job) {
  const int w = job.x1 - job.x0 + 1;
  const int h = job.y1 - job.y0 + 1;
  const std::int64_t screenWidth = job.screen.width;
  const std::int64_t screenHeight = job.screen.height;
  const int s = kPrintedWidth;
  // The screen counts as four units wide for three high, whatever its pixels.
  const int t = static_cast<int>(s * (screenWidth * 3 * h) / (screenHeight * 4 * w));
  job.dotsAlongX = mulDivRound(s, job.record.verticalDpi, 100) - 1;
  job.dotsAlongY = mulDivRound(t, job.record.horizontalDpi, 100) - 1;
  job.columns = job.dotsAlongY + 1;
  job.rowCount = job.dotsAlongX;
  job.scaleX = mulDivRound(job.dotsAlongX + 1, 1000, w);
  job.scaleY = mulDivRound(job.dotsAlongY + 1, 1000, h);
}

// The runs of dots across the paper that show one screen row each, so that the dump reads a
// pixel once per run rather than once per dot.
void buildRunTable(Job& job) {
  job.runs.clear();
  for (int d = 0; d <= job.dotsAlongY; ++d) {
    const int y = std::min(job.y0 + mulDivRound(d, 1000, job.scaleY), job.y1);
    if (job.runs.empty() || job.runs.back().y != y) {
      job.runs.push_back({y, 1});
    } else {
      ++job.runs.back().dots;
    }
  }
}

// Colours 8 to 15 print as ink, 0 to 7 do not. A 2-colour screen holds only 0 and 1, and there 1,
// the foreground, is the ink: otherwise its chart would print blank.
void chooseInk(Job& job) {
  const bool twoColours = job.screen.colours == 2;
  for (int q = 0; q < 16; ++q) job.ink[q] = twoColours ? q != 0 : q >= 8;
}

// Head-pass printers: bands of dotsPerPass dot rows, one column after another across the paper,
// the first pin in the highest of the bitsPerByte bits of its byte.
void bandMethod(Job& job) {
  const PrinterRecord& record = job.record;
  const int pins = record.dotsPerPass;
  const int bits = record.bitsPerByte;
  const bool colour = record.colourCount > 2;
  const int colourPasses = colour ? record.colourCount - 1 : 1;
  job.out.values.lineBytes = mulDivRound(job.columns, pins, bits);

  std::vector<int> pinX(static_cast<std::size_t>(pins));
  // The colour each pin shows in each run; -1 for a pin beyond the window (no dots).
  std::vector<int> runColours(job.runs.size() * static_cast<std::size_t>(pins));
  for (int r = 0; r <= job.rowCount && job.out.status == 0; r += pins) {
    for (int i = 0; i < pins; ++i) pinX[i] = job.screenXOfRow(r + i);
    for (std::size_t run = 0; run < job.runs.size(); ++run) {
      int* colours = &runColours[run * pins];
      for (int i = 0; i < pins; ++i) {
        if (pinX[i] < job.x0 || pinX[i] > job.x1) {
          colours[i] = -1;
        } else if (i > 0 && pinX[i] == pinX[i - 1]) {
          colours[i] = colours[i - 1];
        } else {
          colours[i] = job.colourAt(pinX[i], job.runs[run].y);
        }
      }
    }
    for (int k = 0; k < colourPasses; ++k) {
      if (colour) {
        job.out.templateByte(kEsc);
        job.out.templateByte('r');
        job.out.templateByte(static_cast<std::uint8_t>(k));
      }
      job.send(TemplateField::lineStart);
      unsigned accumulator = 0;
      int filled = 0;
      for (std::size_t run = 0; run < job.runs.size(); ++run) {
        const int* colours = &runColours[run * pins];
        for (int dot = 0; dot < job.runs[run].dots; ++dot) {
          for (int i = 0; i < pins; ++i) {
            const int q = colours[i];
            const bool set = q >= 0 && (colour ? kColourPass[q] == k : job.ink[q]);
            accumulator = (accumulator << 1) | (set ? 1u : 0u);
            if (++filled == bits) {
              job.out.imageByte(static_cast<std::uint8_t>(accumulator));
              accumulator = 0;
              filled = 0;
            }
          }
        }
      }
      if (colour) job.out.templateByte(kCarriageReturn);
    }
    job.send(TemplateField::lineEnd);
  }
}

// Page printers: one raster row of dots across the paper at a time, in each colour plane. A row
// that shows the same screen column as the row before is sent again without being built.
void rasterMethod(Job& job) {
  const PrinterRecord& record = job.record;
  OutputPath& out = job.out;
  const int bits = record.bitsPerByte;
  const int planeCount = out.values.planeCount;
  const std::size_t bufferSize = static_cast<std::size_t>(job.dotsAlongY / bits + 4);
  std::vector<std::vector<std::uint8_t>> planes(static_cast<std::size_t>(std::max(planeCount, 0)),
                                                std::vector<std::uint8_t>(bufferSize));
  out.values.lineBytes = (job.columns - 1 + 8) / bits * record.dotsPerPass;

  int builtX = -1;  // the screen column the planes hold
  for (int r = 0; r <= job.rowCount && out.status == 0; ++r) {
    const int x = std::min(job.screenXOfRow(r), job.x1);
    if (x != builtX) {
      for (auto& plane : planes) std::fill(plane.begin(), plane.end(), 0);
      std::size_t byte = 0;
      unsigned bit = 0x80;
      for (const Run& run : job.runs) {
        const int q = job.colourAt(x, run.y);
        for (int dot = 0; dot < run.dots; ++dot) {
          if (planeCount == 1) {
            if (job.ink[q]) planes[0][byte] |= bit;
          } else {
            for (int p = 0; p < planeCount; ++p)
              if ((q >> p) & 1) planes[p][byte] |= bit;
          }
          bit >>= 1;
          if (bit == 0) {
            bit = 0x80;
            ++byte;
          }
        }
      }
      builtX = x;
    }
    for (int p = 0; p < planeCount && out.status == 0; ++p) {
      out.values.currentPlane = p + 1;
      job.send(TemplateField::lineStart);
      for (int b = 0; b < out.values.lineBytes; ++b) out.imageByte(planes[p][b]);
      job.send(TemplateField::lineEnd);
    }
  }
}

// The output of printChartScreen: a buffer of 1024 bytes written to the port or file whenever it
// is full and at the end. After a failed write nothing more is written.
class DeviceOutput final : public OutputPath {
 public:
  explicit DeviceOutput(platform::printer::PrinterSink& device) : device_(device) {}
  void flush() {
    if (filled_ > 0 && status == 0 && !device_.write(buffer_.data(), filled_, &reason_))
      fail(kStatusShortWrite);
    filled_ = 0;
  }
  const std::string& reason() const { return reason_; }

 protected:
  void put(std::uint8_t byte) override {
    buffer_[filled_++] = byte;
    if (filled_ == buffer_.size()) flush();
  }

 private:
  platform::printer::PrinterSink& device_;
  std::array<std::uint8_t, kOutputBufferSize> buffer_{};
  std::size_t filled_ = 0;
  std::string reason_;
};

}  // namespace

int colourPlanesOfMode(int biosMode) {
  if (biosMode >= 4 && biosMode <= 6) return 2;
  if (biosMode == 8 || biosMode == 9 || biosMode == 17) return 2;
  if (biosMode >= 10) return 4;
  return 1;
}

int dumpScreen(const PrinterRecord& record, const platform::Framebuffer& screen, OutputPath& out) {
  if (screen.width <= 0 || screen.height <= 0 || record.bitsPerByte < 1 || record.bitsPerByte > 8 ||
      record.dotsPerPass < 1) {
    out.fail(kStatusNoRunTable);
    return out.status;
  }
  Job job(record, screen, out);
  job.x1 = screen.width - 1;
  job.y1 = screen.height - 1;
  out.transform = transformOf(record);
  out.values = TemplateValues{};
  out.values.horizontalDpi = record.horizontalDpi;
  out.values.screenPlanes = colourPlanesOfMode(screen.biosMode);
  out.values.planeCount = 1;
  computeScale(job);
  // "C" is the columns of every pass and raster row of the job.
  out.values.columns = job.columns;
  buildRunTable(job);

  job.send(TemplateField::jobStart);
  expandPositioning(templateField(record, TemplateField::positioning), kOffsetX, kOffsetY, out);
  job.send(TemplateField::graphicsStart);
  chooseInk(job);
  if (record.dotsPerPass == 1) {
    rasterMethod(job);
  } else {
    bandMethod(job);
  }
  job.send(TemplateField::graphicsEnd);
  job.send(TemplateField::pageEject);
  job.send(TemplateField::jobEnd);
  job.send(TemplateField::reset);
  return out.status;
}

PrintResult printChartScreen(const platform::Framebuffer& screen, int printerIndex,
                             std::string_view outputPort,
                             const platform::printer::PrinterSystem& system) {
  const PrinterRecord* record = findPrinterRecord(printerIdAt(printerIndex));
  if (record == nullptr) return {kStatusNoRecord, "no record for the printer"};
  if (screen.width <= 0 || screen.height <= 0) return {kStatusNoRunTable, "no graphics screen"};
  int status = 0;
  bool opened = false;
  const auto job = [&](platform::printer::PrinterSink& sink, std::string* reason) {
    opened = true;
    DeviceOutput out(sink);
    dumpScreen(*record, screen, out);
    out.flush();
    status = out.status;
    if (status == kStatusBadToken) *reason = "the printer's commands cannot be sent";
    return status == 0;
  };
  std::string why;
  if (platform::printer::printToPort(outputPort, job, &why, system)) return {};
  // Not created, or not all written or delivered at the end.
  if (status == 0) status = opened ? kStatusShortWrite : kStatusCannotCreate;
  return {status, why};
}

}  // namespace print
