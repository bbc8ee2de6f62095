// The words the settings (environment variables) take are matched without regard to case, the
// same for every setting: "Sixel", "Integer" and "Terminal" are sixel, integer and terminal.
#pragma once

#include <string_view>

namespace platform {

// True when `value` is `word` (lower case) in any mix of cases.
inline bool isSettingWord(std::string_view value, std::string_view word) {
  if (value.size() != word.size()) return false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c =
        value[i] >= 'A' && value[i] <= 'Z' ? static_cast<char>(value[i] - 'A' + 'a') : value[i];
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace platform
