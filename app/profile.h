// The user profile, userpro.fil: the chosen place, the printer and port, and the user's own
// places kept between runs. The shell reads it at start-up, checks that it can be written, and
// saves it when the user quits.
#pragma once

#include <functional>
#include <string>

#include "app/profile_format.h"
#include "selection/selection_state.h"

namespace app {

// What decides where the profile lives.
struct ProfileEnvironment {
  std::string profile;     // BITELINE_PROFILE
  std::string configHome;  // XDG_CONFIG_HOME
  std::string home;        // HOME
};
ProfileEnvironment profileEnvironment();

struct ProfileLocation {
  std::string path;
  // In the configuration directory: biteline/ and the directory it lies in are made when missing,
  // but only inside `base`, which must exist (the home, or the directory above XDG_CONFIG_HOME).
  bool inConfigDirectory = false;
  std::string base;
  bool baseIsHome = false;
};
// BITELINE_PROFILE when set; else userpro.fil, or USERPRO.FIL as copied from a DOS disk, when
// the current directory has one (`inCurrentDirectory` tells); else userpro.fil in biteline/ of
// $XDG_CONFIG_HOME (an absolute path), or of ~/.config.
ProfileLocation profileLocation(const ProfileEnvironment& environment,
                                const std::function<bool(const char* name)>& inCurrentDirectory);

// The location of this run's profile: profileLocation of the environment and the current
// directory.
ProfileLocation findProfileLocation();

// The values a profile holds put into the program: the own places, the printer choice and the
// place, whose indices are first repaired so that they name an entry that can be chosen (an
// index out of range becomes 0, a heading or separator gives way to the next entry); then
// places::applySelection on `selection`.
void applyProfile(const Profile& profile, selection::SelectionState& selection);
// The program's values as a profile, the place that of `selection`.
Profile currentProfile(const selection::SelectionState& selection);

// Finds the profile of this run and applies what it holds; a missing, unreadable or special
// file (a FIFO, a device) gives the defaults. Never blocks and never fails.
void readProfile(selection::SelectionState& selection);
// The path found by readProfile.
const std::string& profilePath();
// Whether the profile can be written: it is opened for writing (created when missing, with its
// configuration directory, never with a home or the directory above XDG_CONFIG_HOME) without
// blocking. Empty, or the reason it cannot: a special file
// cannot be.
std::string profileWriteProblem();
// Saves the program's values in the profile safely (the old file stays whole when it fails).
// Empty, or the reason of the failure.
std::string writeProfile(const selection::SelectionState& selection);

}  // namespace app
