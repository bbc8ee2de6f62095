// Screens written by the headless backend's "dump PATH" script token, read back as code page 437
// cells, so that a test can look at a dialog while it waits for its next key.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/text_screen.h"

namespace textui::testing {

// A directory of its own for a test's dumps, removed afterwards.
class DumpDirectory {
 public:
  DumpDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "biteline-dumps-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~DumpDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  DumpDirectory(const DumpDirectory&) = delete;
  DumpDirectory& operator=(const DumpDirectory&) = delete;
  // The base path of a dump named `name` (the script token is "dump " + this).
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

struct ScreenDump {
  std::vector<std::string> rows;  // code page 437 bytes, 80 per row
  std::vector<std::vector<int>> attributes;
  int cursorRow = -1, cursorColumn = -1;
  bool cursorVisible = false;

  bool complete() const {
    if (rows.size() != platform::kTextRows || attributes.size() != platform::kTextRows)
      return false;
    for (int row = 0; row < platform::kTextRows; ++row)
      if (rows[row].size() != platform::kTextColumns ||
          attributes[row].size() != platform::kTextColumns)
        return false;
    return true;
  }
  std::string text(int row, int left, int right) const {
    return rows.at(row).substr(left, right - left + 1);
  }
  int attribute(int row, int column) const { return attributes.at(row).at(column); }

  static ScreenDump load(const std::string& base) {
    ScreenDump dump;
    std::ifstream text(base + ".txt", std::ios::binary);
    for (std::string line; std::getline(text, line);) dump.rows.push_back(toCp437(line));
    std::ifstream attributes(base + ".attr");
    for (std::string line; std::getline(attributes, line);) {
      std::vector<int> row;
      for (std::size_t i = 0; i + 1 < line.size(); i += 2)
        row.push_back(std::stoi(line.substr(i, 2), nullptr, 16));
      dump.attributes.push_back(row);
    }
    std::ifstream cursor(base + ".cursor");
    int visible = 0;
    cursor >> dump.cursorRow >> dump.cursorColumn >> visible;
    dump.cursorVisible = visible != 0;
    return dump;
  }

 private:
  // UTF-8 back to code page 437 (0x00 and the blank both show as a blank and come back as one).
  static std::string toCp437(std::string_view utf8) {
    std::string out;
    for (platform::Utf8Character c; (c = platform::decodeUtf8(utf8)).length > 0;) {
      utf8.remove_prefix(c.length);
      const int code = c.valid ? platform::unicodeToCp437(c.character) : -1;
      out += code < 0 ? '?' : static_cast<char>(code);
    }
    return out;
  }
};

}  // namespace textui::testing
