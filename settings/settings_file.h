// The settings file on the disk: `settings` in the profile's directory, read without ever
// blocking, written with the profile's safe replacement, removed on a reset. The caller owns what
// was read and prints its notes once on stderr.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_text.h"

namespace settings {

// More is never read or written.
inline constexpr std::size_t kLongestSettings = 64 * 1024;

// The settings file beside the profile at `profilePath`: its directory and "settings" ("settings"
// in the current directory for a profile named without one). None when the profile itself is
// called settings: the two would be one file.
std::optional<std::string> settingsPath(std::string_view profilePath);

struct LoadedSettings {
  SettingsText text;  // empty when there is no file or it was not read
  // Why a file that is there was not read: "not a regular file" (a directory, a FIFO, a
  // device), "larger than 64 KiB", or the system's reason ("Permission denied"). Empty when it
  // was read or is missing. A file that was not read is never rewritten.
  std::string problem;
  // For stderr, one line each: the notes on broken lines, or the one note of the problem.
  std::vector<std::string> notes;
};

// A missing file is no settings and no note.
LoadedSettings readSettings(const std::string& path);

// Writes `text` in place of the file safely: a temporary file beside it takes its name, so that
// the old file stays whole when the write fails; its permissions stay, a new file gets those the
// umask leaves of 0666, as a new profile does. The directory must exist (the program makes the
// profile's at start-up). Empty, or "the settings could not be saved in PATH: REASON".
std::string writeSettings(const std::string& path, const SettingsText& text);

// Reads the file, sets the key named `name` to `value` (see setValue) and writes it back; every
// other line stays byte for byte. A file that cannot be read is left alone. Empty, or the one-line
// reason nothing changed.
std::string changeSetting(const std::string& path, std::string_view name, std::string_view value);

// Removes the file (not what a symbolic link there points at); a missing file is no error. Empty,
// or "the settings file PATH could not be removed: REASON".
std::string removeSettings(const std::string& path);

}  // namespace settings
