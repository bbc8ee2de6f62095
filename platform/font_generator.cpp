// Build-time tool: turns the system's Hershey fonts (.jhf) and PC console fonts (.psf, .psf.gz)
// into the C++ tables of platform/fonts.h, so that the program needs no font file at run time.
//
//   font_generator OUTPUT.cpp triplex=FILE.jhf sansSerif=FILE.jhf small=FILE.jhf
//                  bitmap8=FILE.psf.gz[,FILE...] console16=FILE.psf.gz[,FILE...]
//
// A console font list is searched in order for each code page 437 character (through the
// fonts' Unicode tables). A character that no 8-line font has is made from its 16-line glyph by
// merging pairs of rows.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace {

// Thrown by the helpers below and caught in main, which prints the message and exits with 1. It
// does not derive from std::exception, so main needs a catch clause of its own for it.
struct Failure {
  std::string message;
};

// Returns the whole decompressed contents as raw bytes. The gzFile has no owning object, so each
// way out of the loop has to close it, the throwing one included.
std::string readGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are, too
  if (!file) throw Failure{"cannot open " + path};
  std::string data;
  char buffer[65536];
  for (;;) {
    const int n = gzread(file, buffer, sizeof buffer);
    if (n < 0) {
      gzclose(file);
      throw Failure{"cannot read " + path};
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  gzclose(file);
  return data;
}

// A console font: glyph rows (one byte per row, 8 pixels wide) and Unicode -> glyph index.
struct ConsoleFont {
  std::string path;
  int height = 0;
  // Kept in file order: the values of the map below are positions in this vector.
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::map<char32_t, std::size_t> unicode;
};

// Each byte goes through uint8_t first, since a plain char may be signed and would smear its sign
// over the higher bits; the top byte is widened to 32 bits so that the shift by 24 cannot overflow
// an int. The bytes 72 B5 4A 86 give 0x864AB572. The caller makes sure that four bytes exist at
// `at`.
std::uint32_t little32(const std::string& d, std::size_t at) {
  return static_cast<std::uint8_t>(d[at]) | static_cast<std::uint8_t>(d[at + 1]) << 8 |
         static_cast<std::uint8_t>(d[at + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 3])) << 24;
}

// Accepts both PSF versions, told apart by their first bytes. Each header branch only sets the
// height, glyph count, offset and table flag; the glyph rows are then read by common code, and the
// Unicode table is expected directly behind them.
ConsoleFont loadConsoleFont(const std::string& path) {
  const std::string d = readGzip(path);
  ConsoleFont font;
  font.path = path;
  std::size_t count = 0, offset = 0;
  bool hasTable = false, psf2 = false;
  if (d.size() >= 4 && static_cast<std::uint8_t>(d[0]) == 0x36 &&
      static_cast<std::uint8_t>(d[1]) == 0x04) {
    const std::uint8_t mode = static_cast<std::uint8_t>(d[2]);
    font.height = static_cast<std::uint8_t>(d[3]);
    // Bit 0 selects the glyph count and either of bits 1 and 2 announces a table: mode 0x05 means
    // 512 glyphs with a table.
    count = mode & 0x01 ? 512 : 256;
    hasTable = (mode & 0x06) != 0;
    offset = 4;
  } else if (d.size() >= 32 && little32(d, 0) == 0x864AB572u) {
    psf2 = true;
    const std::uint32_t headerSize = little32(d, 8), flags = little32(d, 12);
    count = little32(d, 16);
    const std::uint32_t bytesPerGlyph = little32(d, 20);
    font.height = static_cast<int>(little32(d, 24));
    // At 8 pixels wide a row is one byte, so the bytes per glyph must equal the height: 16 and 16
    // for an 8x16 font.
    if (little32(d, 28) != 8 || bytesPerGlyph != static_cast<std::uint32_t>(font.height))
      throw Failure{path + " is not a font 8 pixels wide"};
    hasTable = (flags & 1) != 0;
    // Taken from the file, not assumed to be 32, so a longer header is skipped whole.
    offset = headerSize;
  } else {
    throw Failure{path + " is not a PSF console font"};
  }
  const std::size_t h = static_cast<std::size_t>(font.height);
  // Must come before the loop, which reads through a raw pointer. With the 4-byte header, 256
  // glyphs of 16 rows need 4100 bytes.
  if (d.size() < offset + count * h) throw Failure{path + " is cut short"};
  for (std::size_t g = 0; g < count; ++g) {
    const auto* rows = reinterpret_cast<const std::uint8_t*>(d.data() + offset + g * h);
    font.glyphs.emplace_back(rows, rows + h);
  }
  if (!hasTable) throw Failure{path + " has no Unicode table"};
  // The table holds one list of characters per glyph, in glyph order, with no index stored: only
  // the end marker of a list moves `glyph` on.
  std::size_t i = offset + count * h, glyph = 0;
  bool sequence = false;  // entries after a sequence marker are combining sequences: skipped
  while (glyph < count && i < d.size()) {
    if (psf2) {
      const std::uint8_t b = static_cast<std::uint8_t>(d[i]);
      // 0xFF and 0xFE never occur in UTF-8, so they can be tested as markers before anything is
      // decoded.
      if (b == 0xFF) {
        ++glyph, ++i, sequence = false;
      } else if (b == 0xFE) {
        ++i, sequence = true;
      } else {
        const platform::Utf8Character c = platform::decodeUtf8(std::string_view(d).substr(i));
        if (c.length == 0) break;  // cut short
        // Broken bytes also have a length of at least one, so the loop moves on past them without
        // mapping anything.
        i += c.length;
        // emplace keeps the first entry, so a character listed for two glyphs stays with the
        // earlier one.
        if (!sequence && c.valid) font.unicode.emplace(c.character, glyph);
      }
    } else {
      if (i + 1 >= d.size()) break;
      // The older format stores 16-bit units, low byte first: 41 00 is U+0041.
      const char32_t c = static_cast<std::uint8_t>(d[i]) | static_cast<std::uint8_t>(d[i + 1]) << 8;
      i += 2;
      if (c == 0xFFFF) {
        ++glyph, sequence = false;
      } else if (c == 0xFFFE) {
        sequence = true;
      } else if (!sequence) {
        font.unicode.emplace(c, glyph);
      }
    }
  }
  return font;
}

// Other characters that show the same shape, for fonts that file a glyph under another name.
std::vector<char32_t> candidates(char32_t c) {
  static const std::map<char32_t, std::vector<char32_t>> kAlternatives = {
      {U'\u25BA', {U'\u25B6', U'\u25B8'}},
      {U'\u25C4', {U'\u25C0', U'\u25C2'}},
      {U'\u00C5', {U'\u212B'}},
      {U'\u00B5', {U'\u03BC'}},
      {U'\u03A9', {U'\u2126'}},
      {U'\u2219', {U'\u00B7'}},
      {U'\u00A0', {U' '}},
      {U'\u03B2', {U'\u00DF'}},
  };
  // The character itself comes first, so within a font a lookalike is used only when the exact one
  // is absent.
  std::vector<char32_t> result = {c};
  if (auto it = kAlternatives.find(c); it != kAlternatives.end())
    result.insert(result.end(), it->second.begin(), it->second.end());
  return result;
}

// The font list is the outer loop, so a lookalike in an earlier font wins over the exact character
// in a later one. With nullopt the caller decides: generate gives up for the 16-line set and
// merges rows for the 8-line set.
std::optional<std::vector<std::uint8_t>> findGlyph(const std::vector<ConsoleFont>& fonts,
                                                   std::uint8_t code) {
  const char32_t c = platform::cp437ToUnicode(code);
  for (const ConsoleFont& font : fonts)
    for (char32_t candidate : candidates(c))
      if (auto it = font.unicode.find(candidate); it != font.unicode.end())
        return font.glyphs[it->second];
  return std::nullopt;
}

// Keeps the order of the comma-separated list, which is the search order of findGlyph. The height
// check matters later: generate writes the rows into arrays of fixed size and indexes them without
// further tests.
std::vector<ConsoleFont> loadList(const std::string& list, int height) {
  std::vector<ConsoleFont> fonts;
  std::stringstream items(list);
  std::string path;
  while (std::getline(items, path, ',')) {
    fonts.push_back(loadConsoleFont(path));
    if (fonts.back().height != height)
      throw Failure{path + " is " + std::to_string(fonts.back().height) + " lines high, not " +
                    std::to_string(height)};
  }
  if (fonts.empty()) throw Failure{"no console font given for height " + std::to_string(height)};
  return fonts;
}

struct HersheyGlyph {
  int left = 0, right = 0;
  std::vector<std::pair<int, int>> points;  // x == kPenUp lifts the pen
};

// Outside what printable characters can encode (a blank, the lowest, gives 32 - 82 = -50), yet
// still within the int8_t of the generated point table.
constexpr int kPenUp = -128;

// A .jhf file: records of a 5-character glyph number, a 3-character count of coordinate pairs
// (the first pair holds the left and right extent) and the pairs as letters offset from 'R';
// " R" lifts the pen. Long records may continue on the next line.
std::vector<HersheyGlyph> loadHershey(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot open " + path};
  std::string all, line;
  while (std::getline(in, line)) {
    // A leftover carriage return would shift the fixed columns of the records once the lines are
    // joined.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    all += line;
  }
  std::vector<HersheyGlyph> glyphs;
  std::size_t i = 0;
  while (i + 8 <= all.size()) {
    // stoi skips the leading blanks of the padded count, so "  9" is 9. Text that is no number
    // throws a standard exception, which ends up in main's second handler.
    const int pairs = std::stoi(all.substr(i + 5, 3));
    i += 8;
    // At least one pair is required because the extents are read unconditionally below.
    if (pairs < 1 || i + 2 * static_cast<std::size_t>(pairs) > all.size())
      throw Failure{path + ": a glyph record is cut short"};
    HersheyGlyph glyph;
    // 'R' is 82, so 'J' (74) gives -8 and 'Z' (90) gives 8.
    glyph.left = all[i] - 'R';
    glyph.right = all[i + 1] - 'R';
    for (int p = 1; p < pairs; ++p) {
      const char x = all[i + 2 * p], y = all[i + 2 * p + 1];
      // Tested before the offset is taken off, since the blank would otherwise pass for the
      // coordinate -50.
      if (x == ' ' && y == 'R')
        glyph.points.emplace_back(kPenUp, 0);
      else
        glyph.points.emplace_back(x - 'R', y - 'R');
    }
    i += 2 * static_cast<std::size_t>(pairs);
    glyphs.push_back(std::move(glyph));
  }
  if (glyphs.size() < 95) throw Failure{path + " does not hold the 95 printable ASCII glyphs"};
  // Glyphs are used by position, so records beyond the first 95 are dropped.
  glyphs.resize(95);
  return glyphs;
}

// The double braces initialise a std::array: one pair for the object, one for the array inside it.
void writeRows(std::ostream& out, const std::vector<std::uint8_t>& rows) {
  out << "{{";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%s0x%02X", r ? ", " : "", rows[r]);
    out << hex;
  }
  out << "}}";
}

// Writes one table of glyph records and one flat list of coordinates. `first` counts points, not
// numbers: after a glyph of 8 points the next starts at 8, which is element 16 of the list.
void writeStrokeFont(std::ostream& out, const std::string& name,
                     const std::vector<HersheyGlyph>& glyphs) {
  std::ostringstream table, points;
  std::size_t first = 0;
  for (const HersheyGlyph& g : glyphs) {
    table << "    {" << g.left << ", " << g.right << ", " << first << ", " << g.points.size()
          << "},\n";
    for (const auto& [x, y] : g.points) points << x << ", " << y << ", ";
    points << "\n";
    first += g.points.size();
  }
  if (first > 65535) throw Failure{name + " has too many points"};
  out << "const StrokeGlyph k" << name << "Glyphs[kStrokeGlyphs] = {\n"
      << table.str() << "};\n"
      << "const std::int8_t k" << name << "Points[] = {\n"
      << points.str() << "0};\n";
}

void generate(int argc, char** argv) {
  if (argc < 2) throw Failure{"usage: font_generator OUTPUT.cpp NAME=FILE..."};
  std::map<std::string, std::string> inputs;
  for (int a = 2; a < argc; ++a) {
    const std::string arg = argv[a];
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos) throw Failure{"argument without NAME=: " + arg};
    // Only the first '=' splits, so a file name may contain more of them. A name given twice keeps
    // its last value.
    inputs[arg.substr(0, eq)] = arg.substr(eq + 1);
  }
  const auto input = [&](const std::string& name) {
    auto it = inputs.find(name);
    if (it == inputs.end()) throw Failure{"missing " + name + "=..."};
    return it->second;
  };
  const std::vector<ConsoleFont> fonts8 = loadList(input("bitmap8"), 8);
  const std::vector<ConsoleFont> fonts16 = loadList(input("console16"), 16);

  std::ostringstream out;
  out << "// Generated by font_generator from the system's console and Hershey fonts. Do not "
         "edit.\n#include \"platform/fonts.h\"\n\nnamespace platform::fonts {\n\n";
  // Collects the codes first, so that one run reports all the characters the fonts lack.
  std::string missing;
  std::array<std::vector<std::uint8_t>, 256> glyphs16;
  for (int code = 0; code < 256; ++code) {
    auto glyph = findGlyph(fonts16, static_cast<std::uint8_t>(code));
    if (!glyph) {
      char hex[8];
      std::snprintf(hex, sizeof hex, " %02X", code);
      missing += hex;
      continue;
    }
    glyphs16[code] = *glyph;
  }
  if (!missing.empty())
    throw Failure{"the 16-line console fonts lack code page 437 characters" + missing};
  out << "const std::array<std::array<std::uint8_t, 16>, 256> kConsole8x16 = {{\n";
  for (int code = 0; code < 256; ++code) {
    out << "    ";
    // Code 0 is written blank whatever glyph the font supplied.
    writeRows(out, code == 0 ? std::vector<std::uint8_t>(16, 0) : glyphs16[code]);
    out << ",\n";
  }
  out << "}};\n\nconst std::array<std::array<std::uint8_t, 8>, 256> kBitmap8x8 = {{\n";
  for (int code = 0; code < 256; ++code) {
    std::vector<std::uint8_t> rows(8, 0);
    if (code != 0) {
      if (auto glyph = findGlyph(fonts8, static_cast<std::uint8_t>(code))) {
        rows = *glyph;
      } else {
        // A dot in either row of a pair survives: 0x18 and 0x24 merge to 0x3C. This relies on the
        // 16-line glyphs having been collected for all codes above.
        for (int r = 0; r < 8; ++r) rows[r] = glyphs16[code][2 * r] | glyphs16[code][2 * r + 1];
      }
    }
    out << "    ";
    writeRows(out, rows);
    out << ",\n";
  }
  out << "}};\n\nnamespace {\n";
  static const char* const kStrokeNames[3][2] = {
      {"triplex", "Triplex"}, {"sansSerif", "SansSerif"}, {"small", "Small"}};
  for (const auto& names : kStrokeNames)
    writeStrokeFont(out, names[1], loadHershey(input(names[0])));
  out << "}  // namespace\n\n";
  // The font objects refer to the tables by name, so they have to follow them in the output.
  for (const auto& names : kStrokeNames)
    out << "const StrokeFont k" << names[1] << " = {k" << names[1] << "Glyphs, k" << names[1]
        << "Points};\n";
  out << "\n}  // namespace platform::fonts\n";

  // Opened, and thereby emptied, only once the whole text is built: a bad input font leaves an
  // existing output file as it was.
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << out.str();
  // Pushes the buffered bytes out first, so that a failed write shows in the stream state tested
  // next.
  file.flush();
  if (!file) throw Failure{std::string("cannot write ") + argv[1]};
}

}  // namespace

int main(int argc, char** argv) {
  try {
    generate(argc, argv);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "font_generator: %s\n", failure.message.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "font_generator: %s\n", e.what());
    return 1;
  }
  return 0;
}
