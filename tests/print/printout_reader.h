// Reading printouts back, for the tests of the graphics dump: what the paper should show (the
// screen turned a quarter and scaled), and readers that turn a printer stream into the dots it
// prints. Two readers know the printers' languages themselves (the ESC/P bit-image commands and
// PCL raster graphics); one walks any printer's stream by its own templates.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video.h"
#include "print/mul_div_round.h"
#include "print/output_path.h"
#include "print/printer_table.h"
#include "print/printer_template.h"

namespace biteline::testing {

using Bytes = std::vector<std::uint8_t>;

// Dots of a printout: row 0 is the top of the paper, column 0 its left edge.
struct Dots {
  int rows = 0, columns = 0;
  std::vector<std::uint8_t> set;
  Dots() = default;
  Dots(int r, int c) : rows(r), columns(c), set(static_cast<std::size_t>(r) * c) {}
  std::uint8_t& at(int r, int c) { return set[static_cast<std::size_t>(r) * columns + c]; }
  std::uint8_t at(int r, int c) const { return set[static_cast<std::size_t>(r) * columns + c]; }
  bool operator==(const Dots&) const = default;
};

// Where the first difference lies, for a readable failure.
inline std::string firstDifference(const Dots& got, const Dots& want) {
  if (got.rows != want.rows || got.columns != want.columns)
    return "size " + std::to_string(got.rows) + " x " + std::to_string(got.columns) + ", want " +
           std::to_string(want.rows) + " x " + std::to_string(want.columns);
  for (int r = 0; r < got.rows; ++r)
    for (int c = 0; c < got.columns; ++c)
      if (got.at(r, c) != want.at(r, c))
        return "dot row " + std::to_string(r) + " column " + std::to_string(c) + ": " +
               std::to_string(got.at(r, c)) + ", want " + std::to_string(want.at(r, c));
  return "none";
}

// The printout's size for a whole screen: 8 inches of its width down the paper and the height
// for a 4:3 picture across, and the screen pixel each dot shows.
struct Geometry {
  int rows = 0;     // dots down the paper
  int columns = 0;  // dots across
  int scaleX = 0, scaleY = 0;
  int width = 0, height = 0;

  Geometry(const print::PrinterRecord& record, int screenWidth, int screenHeight)
      : width(screenWidth), height(screenHeight) {
    const int across = 600;  // hundredths of an inch: 8 inches at 4:3
    rows = print::mulDivRound(800, record.verticalDpi, 100);
    columns = print::mulDivRound(across, record.horizontalDpi, 100);
    scaleX = print::mulDivRound(rows, 1000, width);
    scaleY = print::mulDivRound(columns, 1000, height);
  }
  // The top of the paper shows the screen's right edge.
  int screenX(int row) const { return print::mulDivRound(rows - 1 - row, 1000, scaleX); }
  int screenY(int column) const {
    return std::min(print::mulDivRound(column, 1000, scaleY), height - 1);
  }
};

// What the paper should show: ink(q) of the screen colour each dot shows. Rows are counted in
// whole passes of `rowsPerPass`; rows beyond the picture stay blank. A head-pass printer's row
// whose rounded screen column lies beyond the right edge prints nothing; a page printer's raster
// row (rowsPerPass 1) shows the edge column instead.
inline Dots expectedDots(const platform::Framebuffer& screen, const Geometry& g, int rowsPerPass,
                         const std::function<bool(int)>& ink) {
  const int passes = (g.rows + rowsPerPass - 1) / rowsPerPass;
  Dots dots(passes * rowsPerPass, g.columns);
  for (int r = 0; r < g.rows; ++r) {
    int x = g.screenX(r);
    if (x >= screen.width) {
      if (rowsPerPass > 1) continue;
      x = screen.width - 1;
    }
    for (int c = 0; c < g.columns; ++c) dots.at(r, c) = ink(screen.at(x, g.screenY(c))) ? 1 : 0;
  }
  return dots;
}

// A screen of pseudo-random colours, so that every dot of a printout tells whether it is right.
inline platform::Framebuffer noiseScreen(int width, int height, int colours, int biosMode) {
  platform::Framebuffer screen;
  screen.width = width;
  screen.height = height;
  screen.colours = colours;
  screen.biosMode = biosMode;
  screen.pixels.resize(static_cast<std::size_t>(width) * height);
  std::uint32_t state = 12345;
  for (auto& pixel : screen.pixels) {
    state = state * 1103515245u + 12345u;
    pixel = static_cast<std::uint8_t>((state >> 16) % static_cast<std::uint32_t>(colours));
  }
  return screen;
}

inline platform::Framebuffer vgaNoise() { return noiseScreen(640, 480, 16, platform::kVgaMode); }

// ---- A reader of the ESC/P bit-image subset (9-pin and 24-pin Epson printers).

struct EscPPrintout {
  Dots dots;
  int bitImageCommands = 0;
  std::vector<std::string> commands;  // every escape sequence other than bit images, in order
  int formFeeds = 0;
};

// `pins` is 8 or 24; line spacing commands count in the printer's units (ESC A n: n/72 inch on
// 9-pin printers, n/60 on 24-pin; ESC 3 n: n/216 or n/180), turned into dot rows at
// `verticalDpi`. A bit image lies at the current line; CR returns to column 0.
inline EscPPrintout readEscP(const Bytes& stream, int pins, int verticalDpi, int columns) {
  EscPPrintout out;
  struct Image {
    int row, column, pins;
    std::vector<std::uint32_t> columnBits;
  };
  std::vector<Image> images;
  int spacing = verticalDpi / 6;
  int row = 0, column = 0;
  std::size_t at = 0;
  const auto next = [&]() -> std::uint8_t {
    if (at >= stream.size()) throw std::runtime_error("stream ends inside a command");
    return stream[at++];
  };
  while (at < stream.size()) {
    const std::uint8_t byte = next();
    if (byte == 0x0D) {
      column = 0;
    } else if (byte == 0x0A) {
      row += spacing;
    } else if (byte == 0x0C) {
      ++out.formFeeds;
    } else if (byte == 0x1B) {
      const std::uint8_t command = next();
      std::string text(1, static_cast<char>(command));
      if (command == 'K' || command == '*') {
        int mode = 0;
        if (command == '*') mode = next();
        const int low = next(), high = next();
        const int count = low + 256 * high;
        const int imagePins = command == '*' && mode >= 32 ? 24 : 8;
        if (imagePins != pins) throw std::runtime_error("bit image of other pins");
        Image image{row, column, imagePins, {}};
        for (int c = 0; c < count; ++c) {
          std::uint32_t bits = 0;
          for (int b = 0; b < imagePins / 8; ++b) bits = (bits << 8) | next();
          image.columnBits.push_back(bits);
        }
        column += count;
        images.push_back(std::move(image));
        ++out.bitImageCommands;
        continue;
      }
      if (command == 'A') {
        const int n = next();
        spacing = n * verticalDpi / (pins == 24 ? 60 : 72);
        text += std::to_string(n);
      } else if (command == '3') {
        const int n = next();
        spacing = n * verticalDpi / (pins == 24 ? 180 : 216);
        text += std::to_string(n);
      } else if (command == '2') {
        spacing = verticalDpi / 6;
      } else if (command == 'l' || command == 'r') {
        text += std::to_string(next());
      } else if (command != '@' && command != 'g') {
        throw std::runtime_error("unknown command ESC " + text);
      }
      out.commands.push_back(text);
    } else {
      throw std::runtime_error("stray byte " + std::to_string(byte));
    }
  }
  if (images.empty()) return out;
  const int top = images.front().row;
  int bottom = 0;
  for (const Image& image : images) bottom = std::max(bottom, image.row - top + image.pins);
  out.dots = Dots(bottom, columns);
  for (const Image& image : images)
    for (int c = 0; c < static_cast<int>(image.columnBits.size()); ++c)
      for (int pin = 0; pin < image.pins; ++pin)
        if ((image.columnBits[c] >> (image.pins - 1 - pin)) & 1u)
          out.dots.at(image.row - top + pin, image.column + c) = 1;
  return out;
}

// ---- A reader of PCL raster graphics (the LaserJet's and PaintJet's commands).

struct PclPrintout {
  // Each raster row as its planes of bytes.
  std::vector<std::vector<Bytes>> rows;
  std::vector<std::string> commands;  // every command other than raster data, as "*t150R"
  int formFeeds = 0;
  int planesSet = 0;    // the value of ESC *r#U, 0 when none came
  Bytes configuration;  // the data of ESC *v#W

  // The dots of plane `plane` of every row, `columns` wide.
  Dots planeDots(int plane, int columns) const {
    Dots dots(static_cast<int>(rows.size()), columns);
    for (int r = 0; r < dots.rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const Bytes& bytes = rows[r].at(plane);
        const std::size_t byte = static_cast<std::size_t>(c / 8);
        dots.at(r, c) = byte < bytes.size() && ((bytes[byte] >> (7 - c % 8)) & 1) ? 1 : 0;
      }
    return dots;
  }
};

inline PclPrintout readPcl(const Bytes& stream) {
  PclPrintout out;
  std::vector<Bytes> planes;
  std::size_t at = 0;
  while (at < stream.size()) {
    const std::uint8_t byte = stream[at++];
    if (byte == 0x0C) {
      ++out.formFeeds;
      continue;
    }
    if (byte != 0x1B || at >= stream.size()) throw std::runtime_error("stray byte");
    const char family = static_cast<char>(stream[at++]);
    if (family == 'E') {
      out.commands.push_back("E");
      continue;
    }
    if (family != '*' && family != '&') throw std::runtime_error("unknown command");
    const char group = static_cast<char>(stream.at(at++));
    // Parameters: a number and a letter, lower case when another follows.
    for (;;) {
      std::string number;
      while (at < stream.size() && (std::isdigit(stream[at]) || stream[at] == '-'))
        number += static_cast<char>(stream[at++]);
      const char letter = static_cast<char>(stream.at(at++));
      const int value = number.empty() ? 0 : std::stoi(number);
      const char upper = static_cast<char>(std::toupper(letter));
      const std::string name = std::string(1, family) + group + number + upper;
      if (family == '*' && group == 'b' && (upper == 'W' || upper == 'V')) {
        planes.emplace_back(stream.begin() + at, stream.begin() + at + value);
        at += value;
        if (upper == 'W') {
          out.rows.push_back(std::move(planes));
          planes.clear();
        }
      } else if (family == '*' && group == 'v' && upper == 'W') {
        out.configuration.assign(stream.begin() + at, stream.begin() + at + value);
        at += value;
        out.commands.push_back(name);
      } else {
        if (family == '*' && group == 'r' && upper == 'U') out.planesSet = value;
        out.commands.push_back(name);
      }
      // A lower-case letter means another parameter follows, unless the next byte is none.
      if (letter == upper || at >= stream.size() ||
          !(std::isdigit(stream[at]) || std::isalpha(stream[at])))
        break;
    }
  }
  if (!planes.empty()) throw std::runtime_error("planes without a last plane");
  return out;
}

// ---- A reader of any printer's stream by its own templates.

// A field as the engine sends it with these values.
inline Bytes expandedField(const print::PrinterRecord& record, print::TemplateField field,
                           const print::TemplateValues& values) {
  print::ByteVectorOutput out;
  out.values = values;
  print::expandTemplate(print::templateField(record, field), out);
  return out.bytes;
}

inline Bytes expandedPositioning(const print::PrinterRecord& record,
                                 const print::TemplateValues& values) {
  print::ByteVectorOutput out;
  out.values = values;
  print::expandPositioning(print::templateField(record, print::TemplateField::positioning), 100,
                           100, out);
  return out.bytes;
}

// Walks a stream that must hold, in order, the given pieces; image data in between is taken
// value by value, a doubled byte counting once.
class StreamWalker {
 public:
  StreamWalker(const Bytes& stream, std::uint8_t doubledByte)
      : stream_(stream), doubled_(doubledByte) {}
  // Consumes `expected` exactly, or reports where it differs.
  void expect(const Bytes& expected, const std::string& what) {
    if (failed_) return;
    if (at_ + expected.size() > stream_.size() ||
        !std::equal(expected.begin(), expected.end(), stream_.begin() + at_)) {
      fail("expected " + what + " at byte " + std::to_string(at_));
      return;
    }
    at_ += expected.size();
  }
  // One image data value; a value equal to the doubled byte must come twice.
  std::uint8_t value() {
    if (failed_ || at_ >= stream_.size()) {
      fail("stream ends in image data");
      return 0;
    }
    const std::uint8_t byte = stream_[at_++];
    if (doubled_ != 0 && byte == doubled_) {
      ++doubledCount_;
      if (at_ >= stream_.size() || stream_[at_] != byte) {
        fail("byte " + std::to_string(byte) + " not doubled at " + std::to_string(at_));
        return 0;
      }
      ++at_;
    }
    return byte;
  }
  bool atEnd() const { return at_ == stream_.size(); }
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  int doubledCount() const { return doubledCount_; }

 private:
  void fail(const std::string& why) {
    if (!failed_) failure_ = why;
    failed_ = true;
  }
  const Bytes& stream_;
  std::uint8_t doubled_;
  std::size_t at_ = 0;
  bool failed_ = false;
  std::string failure_;
  int doubledCount_ = 0;
};

}  // namespace biteline::testing
