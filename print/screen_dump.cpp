#include "print/screen_dump.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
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
constexpr int kOutputBufferSize = 64 * 1024;
// The most bytes one dot column of a head pass fills (24 pins in 8-bit bytes: 3).
constexpr int kMaxDotBytes = 4;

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

  // The pins of a band in spans that show the same screen column (two or three pins a column at
  // the usual densities), so that a pixel is read once per span.
  struct PinSpan {
    int x = -1;  // -1 beyond the window: no dots
    int pins = 0;
    std::uint32_t mask = 0;  // the span's bits, in its lowest bits
  };
  std::vector<PinSpan> spans;
  spans.reserve(static_cast<std::size_t>(pins));
  const std::uint32_t byteMask = (1u << bits) - 1u;
  const bool wholeBytes = pins % bits == 0 && pins / bits <= kMaxDotBytes;
  const int dotByteCount = pins / bits;
  for (int r = 0; r <= job.rowCount && job.out.status == 0; r += pins) {
    spans.clear();
    for (int i = 0; i < pins; ++i) {
      int x = job.screenXOfRow(r + i);
      if (x < job.x0 || x > job.x1) x = -1;
      if (spans.empty() || spans.back().x != x) spans.push_back({x, 0, 0});
      ++spans.back().pins;
      spans.back().mask = spans.back().mask << 1 | 1u;
    }
    for (int k = 0; k < colourPasses; ++k) {
      if (colour) {
        job.out.templateByte(kEsc);
        job.out.templateByte('r');
        job.out.templateByte(static_cast<std::uint8_t>(k));
      }
      job.send(TemplateField::lineStart);
      // All ones where this pass sets a dot of the colour.
      std::array<std::uint32_t, 16> dotOf{};
      for (int q = 0; q < 16; ++q)
        dotOf[q] = (colour ? kColourPass[q] == k : job.ink[q]) ? ~0u : 0u;
      // Every dot of a run has the same pins set: the pins' bits once per run. When each dot fills
      // whole bytes, their bytes are built once for the neighbouring runs of the same bits and
      // repeated; otherwise the bits are shifted in a dot at a time.
      std::uint64_t accumulator = 0;
      int filled = 0;
      std::uint32_t pending = 0;
      int pendingDots = 0;
      const auto sendPending = [&] {
        std::array<std::uint8_t, kMaxDotBytes> dotBytes{};
        for (int byte = 0; byte < dotByteCount; ++byte)
          dotBytes[byte] =
              static_cast<std::uint8_t>(pending >> (bits * (dotByteCount - 1 - byte)) & byteMask);
        job.out.repeatedImageBytes(dotBytes.data(), static_cast<std::size_t>(dotByteCount),
                                   pendingDots);
      };
      for (std::size_t run = 0; run < job.runs.size(); ++run) {
        const std::uint8_t* row = &job.screen.pixels[static_cast<std::size_t>(job.runs[run].y) *
                                                     static_cast<std::size_t>(job.screen.width)];
        std::uint32_t pattern = 0;
        for (const PinSpan& span : spans)
          pattern =
              (pattern << span.pins) | (span.x < 0 ? 0u : dotOf[row[span.x] & 0x0F] & span.mask);
        const int dots = job.runs[run].dots;
        if (wholeBytes) {
          if (pendingDots > 0 && pattern == pending) {
            pendingDots += dots;
            continue;
          }
          if (pendingDots > 0) sendPending();
          pending = pattern;
          pendingDots = dots;
          continue;
        }
        for (int dot = 0; dot < dots; ++dot) {
          accumulator = (accumulator << pins) | pattern;
          filled += pins;
          while (filled >= bits) {
            filled -= bits;
            job.out.imageByte(static_cast<std::uint8_t>(accumulator >> filled & byteMask));
          }
          accumulator &= (std::uint64_t{1} << filled) - 1u;
        }
      }
      if (pendingDots > 0) sendPending();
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
  std::vector<std::vector<std::uint8_t>> sent(planes.size());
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
      // Transformed once for every raster row that shows this column.
      for (std::size_t p = 0; p < planes.size(); ++p)
        transformedImageBytes(
            out.transform, planes[p].data(),
            std::min(static_cast<std::size_t>(std::max(out.values.lineBytes, 0)), planes[p].size()),
            &sent[p]);
      builtX = x;
    }
    for (int p = 0; p < planeCount && out.status == 0; ++p) {
      out.values.currentPlane = p + 1;
      job.send(TemplateField::lineStart);
      out.sendTransformed(sent[static_cast<std::size_t>(p)]);
      job.send(TemplateField::lineEnd);
    }
  }
}

// The output of printChartScreen: a buffer of 64 KiB written to the port or file whenever it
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
  void putBytes(const std::uint8_t* bytes, std::size_t count) override {
    while (count > 0 && status == 0) {
      const std::size_t length = std::min(count, buffer_.size() - filled_);
      std::memcpy(buffer_.data() + filled_, bytes, length);
      filled_ += length;
      bytes += length;
      count -= length;
      if (filled_ == buffer_.size()) flush();
    }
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
