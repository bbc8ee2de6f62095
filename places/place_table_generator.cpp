// Maintenance tool: turns the place data of places/data/ into the compiled-in tables
// places/inland_places.inc and places/coastal_places.inc, which place_database.cpp includes.
//
//   place_table_generator INLAND.tsv COASTAL.tsv INLAND.inc COASTAL.inc
//       writes the two tables
//   place_table_generator --check INLAND.tsv COASTAL.tsv INLAND.inc COASTAL.inc
//       compares the tables with what it would write and names the first line that differs
//
// The tables are checked in, so that the build needs neither the data nor this tool; a test runs
// the check so that data and tables cannot drift apart. The '#' lines of each data file (its
// provenance) open its table as comments.
#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Failure {
  std::string message;
};

// A data file: its '#' lines, then a header line that names the columns, then rows of fields
// separated by tabs.
struct DataFile {
  std::string path;
  std::vector<std::string> provenance;
  std::vector<std::vector<std::string>> rows;
  std::vector<int> lineNumbers;  // of each row, for the messages
};

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

std::string joinTabs(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
  return line;
}

DataFile readDataFile(const std::string& path, const std::vector<std::string>& columns) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot open " + path};
  DataFile file{path, {}, {}, {}};
  std::string line;
  int number = 0;
  bool headerSeen = false;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (!line.empty() && line.back() == '\r') throw Failure{where + "line ends in CR LF"};
    if (!headerSeen && line.starts_with('#')) {
      file.provenance.push_back(line.substr(1));
      continue;
    }
    if (!headerSeen) {
      if (splitTabs(line) != columns)
        throw Failure{where + "the columns must be: " + joinTabs(columns)};
      headerSeen = true;
      continue;
    }
    std::vector<std::string> fields = splitTabs(line);
    if (fields.size() != columns.size())
      throw Failure{where + std::to_string(fields.size()) + " fields instead of " +
                    std::to_string(columns.size())};
    file.rows.push_back(std::move(fields));
    file.lineNumbers.push_back(number);
  }
  if (!headerSeen) throw Failure{path + ": no header line"};
  if (file.provenance.empty())
    throw Failure{path + ": no provenance ('#' lines) before the header"};
  return file;
}

int toNumber(const std::string& text, const std::string& where, const char* what) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw Failure{where + std::string(what) + " is not a number: '" + text + "'"};
  return value;
}

// Degrees x 100 + minutes, or sign and hours x 100 + minutes: the minutes are below 60.
int toMinuteValue(const std::string& text, const std::string& where, const char* what) {
  const int value = toNumber(text, where, what);
  if ((value < 0 ? -value : value) % 100 >= 60)
    throw Failure{where + std::string(what) + " has 60 minutes or more: " + text};
  return value;
}

// A text the table holds as a C string literal: printable ASCII without quote or backslash, so
// that it stands in the table as it is.
const std::string& checkedText(const std::string& text, std::size_t maxLength,
                               const std::string& where) {
  if (text.empty() || text.size() > maxLength)
    throw Failure{where + "the text '" + text + "' must have 1 to " + std::to_string(maxLength) +
                  " characters"};
  for (const char c : text)
    if (c < ' ' || c > '~' || c == '"' || c == '\\')
      throw Failure{where + "the text '" + text + "' has a character the table cannot hold"};
  return text;
}

std::string provenanceComments(const DataFile& file) {
  std::string out = "// clang-format off\n";
  for (const std::string& line : file.provenance) out += "//" + line + "\n";
  return out;
}

std::string rowWhere(const DataFile& file, std::size_t row) {
  return file.path + ":" + std::to_string(file.lineNumbers[row]) + ": ";
}

// Inland: region, areaIndex, area, placeIndex, name, latitude, longitude, gnisId. The areas come
// region by region in order, their places in character-code order of their names.
std::string inlandTable(const DataFile& file) {
  std::string out = provenanceComments(file);
  out += R"(//
// One place per line: name, latitude, longitude (degrees x 100 + minutes), and the GNIS
// feature id. A comment line opens each area: region index, area index, area name.
)";
  int region = -1;
  int area = -1;
  std::string areaName;
  int nextPlace = 0;
  std::string previousName;
  for (std::size_t r = 0; r < file.rows.size(); ++r) {
    const std::vector<std::string>& f = file.rows[r];
    const std::string where = rowWhere(file, r);
    const int rowRegion = toNumber(f[0], where, "region");
    const int rowArea = toNumber(f[1], where, "areaIndex");
    const int place = toNumber(f[3], where, "placeIndex");
    const bool sameArea = rowRegion == region && rowArea == area;
    if (!sameArea) {
      const bool nextArea = rowRegion == region && rowArea == area + 1;
      const bool nextRegion = rowRegion == region + 1 && rowArea == 0;
      if (!nextArea && !nextRegion)
        throw Failure{where + "area " + f[0] + " " + f[1] + " does not follow area " +
                      std::to_string(region) + " " + std::to_string(area)};
      region = rowRegion;
      area = rowArea;
      areaName = checkedText(f[2], 40, where);
      nextPlace = 0;
      previousName.clear();
      out += "// " + std::to_string(region) + " " + std::to_string(area) + " " + areaName + "\n";
    } else if (f[2] != areaName) {
      throw Failure{where + "area name '" + f[2] + "' instead of '" + areaName + "'"};
    }
    if (place != nextPlace)
      throw Failure{where + "placeIndex " + f[3] + " instead of " + std::to_string(nextPlace)};
    ++nextPlace;
    const std::string& name = checkedText(f[4], 19, where);
    if (name < previousName)  // two places of an area may share a name
      throw Failure{where + "'" + name + "' is not in name order after '" + previousName + "'"};
    previousName = name;
    const int latitude = toMinuteValue(f[5], where, "latitude");
    const int longitude = toMinuteValue(f[6], where, "longitude");
    const int gnisId = toNumber(f[7], where, "gnisId");
    out += "{\"" + name + "\", " + std::to_string(latitude) + ", " + std::to_string(longitude) +
           "},  // GNIS " + std::to_string(gnisId) + "\n";
  }
  return out;
}

// Coastal: area (from 1), areaName, placeIndex, kind, text, latitude, longitude, timeDifference,
// heightPercent. The table stores a heading's text with "#" before it and a sub-item's with a dot
// and three blanks, which is how the menus tell them apart.
std::string coastalTable(const DataFile& file) {
  std::string out = provenanceComments(file);
  out += R"(//
// Coastal entries, area by area: text, latitude, longitude (degrees x 100 + minutes), tide time
// difference from the reference station (sign and hours x 100 + minutes) and tide height as a
// percentage of the reference station's. A text beginning with "#" is a heading (its numbers are
// 0); one beginning with a dot and three blanks is listed under the heading above it.
)";
  int area = 0;
  std::string areaName;
  int nextPlace = 0;
  std::string previousKind = "entry";
  for (std::size_t r = 0; r < file.rows.size(); ++r) {
    const std::vector<std::string>& f = file.rows[r];
    const std::string where = rowWhere(file, r);
    const int rowArea = toNumber(f[0], where, "area");
    if (rowArea != area) {
      if (rowArea != area + 1)
        throw Failure{where + "area " + f[0] + " does not follow area " + std::to_string(area)};
      if (previousKind == "heading") throw Failure{where + "a heading ends the area before"};
      area = rowArea;
      areaName = checkedText(f[1], 40, where);
      nextPlace = 0;
      out += "// " + std::to_string(area) + " " + areaName + "\n";
    } else if (f[1] != areaName) {
      throw Failure{where + "area name '" + f[1] + "' instead of '" + areaName + "'"};
    }
    if (toNumber(f[2], where, "placeIndex") != nextPlace)
      throw Failure{where + "placeIndex " + f[2] + " instead of " + std::to_string(nextPlace)};
    ++nextPlace;
    const std::string& kind = f[3];
    std::string text;
    if (kind == "entry") {
      text = f[4];
    } else if (kind == "heading") {
      text = "#" + f[4];
    } else if (kind == "sub-item") {
      if (previousKind == "entry") throw Failure{where + "a sub-item without a heading above it"};
      text = ".   " + f[4];
    } else {
      throw Failure{where + "kind '" + kind + "' is none of entry, heading, sub-item"};
    }
    if (previousKind == "heading" && kind != "sub-item")
      throw Failure{where + "a heading must be followed by a sub-item"};
    previousKind = kind;
    checkedText(text, 25, where);
    const int latitude = toMinuteValue(f[5], where, "latitude");
    const int longitude = toMinuteValue(f[6], where, "longitude");
    const int timeDifference = toMinuteValue(f[7], where, "timeDifference");
    const int heightPercent = toNumber(f[8], where, "heightPercent");
    const bool zero = latitude == 0 && longitude == 0 && timeDifference == 0 && heightPercent == 0;
    if ((kind == "heading") != zero)
      throw Failure{where + (zero ? "an entry without numbers" : "a heading with numbers")};
    out += "{\"" + text + "\", " + std::to_string(latitude) + ", " + std::to_string(longitude) +
           ", " + std::to_string(timeDifference) + ", " + std::to_string(heightPercent) + "},\n";
  }
  if (previousKind == "heading") throw Failure{file.path + ": a heading ends the last area"};
  return out;
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot open " + path};
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void writeWhole(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  out.close();
  if (!out) throw Failure{"cannot write " + path};
}

// The first line where the table differs from what the data gives, or nothing when they agree.
std::string firstDifference(const std::string& path, const std::string& expected) {
  const std::string actual = readWhole(path);
  if (actual == expected) return {};
  std::istringstream a(actual);
  std::istringstream e(expected);
  std::string actualLine;
  std::string expectedLine;
  for (int number = 1;; ++number) {
    const bool moreActual = static_cast<bool>(std::getline(a, actualLine));
    const bool moreExpected = static_cast<bool>(std::getline(e, expectedLine));
    if (!moreActual && !moreExpected)
      return path + ": differs from the data in its line ends";  // e.g. a missing last newline
    if (!moreActual || !moreExpected || actualLine != expectedLine)
      return path + ":" + std::to_string(number) + ": the table has\n  " +
             (moreActual ? actualLine : "(end of file)") + "\nthe data gives\n  " +
             (moreExpected ? expectedLine : "(end of file)");
  }
}

int run(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool check = !args.empty() && args[0] == "--check";
  if (check) args.erase(args.begin());
  if (args.size() != 4)
    throw Failure{
        "usage: place_table_generator [--check] INLAND.tsv COASTAL.tsv INLAND.inc COASTAL.inc"};

  const DataFile inland = readDataFile(args[0], {"region", "areaIndex", "area", "placeIndex",
                                                 "name", "latitude", "longitude", "gnisId"});
  const DataFile coastal =
      readDataFile(args[1], {"area", "areaName", "placeIndex", "kind", "text", "latitude",
                             "longitude", "timeDifference", "heightPercent"});
  const std::string tables[2] = {inlandTable(inland), coastalTable(coastal)};
  const std::string paths[2] = {args[2], args[3]};

  if (!check) {
    for (int t = 0; t < 2; ++t) writeWhole(paths[t], tables[t]);
    return 0;
  }
  int differing = 0;
  for (int t = 0; t < 2; ++t) {
    const std::string difference = firstDifference(paths[t], tables[t]);
    if (difference.empty()) continue;
    std::fprintf(stderr, "%s\n", difference.c_str());
    ++differing;
  }
  if (differing > 0)
    std::fprintf(stderr,
                 "The tables do not match places/data/: regenerate them (README, Development).\n");
  return differing > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "place_table_generator: %s\n", failure.message.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "place_table_generator: %s\n", e.what());
    return 1;
  }
}
