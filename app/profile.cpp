#include "app/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "places/place_database.h"
#include "platform/file_replacement.h"
#include "platform/printable.h"
#include "print/printer_choice.h"
#include "selection/selection_state.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProfileName = "userpro.fil";
constexpr const char* kDosProfileName = "USERPRO.FIL";
// Far beyond any profile (21 places are about 800 bytes); more is not read.
constexpr std::size_t kLongestProfile = 1 << 20;

// Set by readProfile; the path is empty until then.
ProfileLocation runLocation;

// An unset variable and an empty one look the same to callers.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool isChoosable(const char* text) { return text != nullptr && text[0] != '#' && text[0] != '-'; }

// All three share a type and are filled by position in applyProfile, so a changed order would
// still compile.
struct PlaceIndices {
  std::int16_t region, area, place;
};

// The stored indices made to name an entry of the database or of the own places that can be
// chosen.
PlaceIndices repaired(PlaceIndices indices) {
  if (indices.area < 0) indices.area = 0;
  // An index equal to regionCount is kept: it has no entry in places::regions, so its area count
  // comes from coastalAreaCount.
  if (indices.region < 0 || indices.region > places::regionCount) indices.region = 0;
  // An area index equal to the count names the own places.
  const int areas = indices.region == places::regionCount
                        ? places::coastalAreaCount
                        : places::regions[static_cast<std::size_t>(indices.region)].areaCount;
  if (indices.area > areas) indices.area = 0;
  // Region and area must already be in range here, as they select the list.
  const places::PlaceList list = places::placeListFor(indices.region, indices.area);
  if (indices.place < 0 || indices.place >= list.count) indices.place = 0;
  // Own places are always plain entries, whatever their names begin with.
  const bool ownPlaces = places::isSpecialSelection(indices.region, indices.area);
  // Tries each entry at most once, wrapping at the end: with 5 entries and headings at 3 and 4, a
  // stored 3 moves to 4, then 0. An empty list skips the loop, and with it the division by zero.
  for (int step = 0; step < list.count; ++step) {
    if (ownPlaces || isChoosable(list.texts[static_cast<std::size_t>(indices.place)]))
      return indices;
    indices.place = static_cast<std::int16_t>((indices.place + 1) % list.count);
  }
  // An empty list, or one of headings only.
  indices.area = 0;
  indices.place = 0;
  return indices;
}

// The contents of a regular file, read without waiting on a FIFO or a device; empty when there
// is none.
std::string readRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    char buffer[8192];
    while (text.size() < kLongestProfile) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      // An interrupted read is repeated; any other error ends the loop and keeps what was read so
      // far.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  // Short reads can leave the size just under the limit before a full buffer is added, hence the
  // cut.
  if (text.size() > kLongestProfile) text.resize(kLongestProfile);
  return text;
}

std::string typeProblem(mode_t mode) {
  if (S_ISREG(mode)) return {};
  return S_ISDIR(mode) ? std::strerror(EISDIR) : "not a regular file";
}

// Makes the profile's directory and the configuration directory it lies in, each the user's
// alone, inside a base that exists: a home that is not there is not the program's to make (root
// could make anything). Empty, or the reason.
std::string makeConfigDirectory(const ProfileLocation& location) {
  const std::string base =
      location.baseIsHome
          ? "the home directory " + platform::printable(location.base)
          : "the directory above XDG_CONFIG_HOME, " + platform::printable(location.base) + ",";
  struct stat status {};
  if (::stat(location.base.c_str(), &status) != 0)
    return base + (errno == ENOENT ? std::string(" does not exist")
                                   : ": " + std::string(std::strerror(errno)));
  if (!S_ISDIR(status.st_mode)) return base + " is not a directory";
  const fs::path directory = fs::path(location.path).parent_path();
  for (const fs::path& each : {directory.parent_path(), directory}) {
    std::error_code error;
    if (fs::create_directory(each, error)) fs::permissions(each, fs::perms::owner_all, error);
    if (error) return error.message();
  }
  return {};
}

}  // namespace

ProfileEnvironment profileEnvironment() {
  return {variable("BITELINE_PROFILE"), variable("XDG_CONFIG_HOME"), variable("HOME")};
}

ProfileLocation profileLocation(const ProfileEnvironment& environment,
                                const std::function<bool(const char* name)>& inCurrentDirectory) {
  if (!environment.profile.empty()) return {environment.profile, false, {}, false};
  for (const char* name : {kProfileName, kDosProfileName})
    if (inCurrentDirectory(name)) return {name, false, {}, false};
  // A relative configuration directory does not count.
  fs::path config, base;
  bool baseIsHome = false;
  if (!environment.configHome.empty() && environment.configHome.front() == '/') {
    config = environment.configHome;
    // "/a/b/" lies in /a as "/a/b" does.
    const fs::path named = config.has_filename() ? config : config.parent_path();
    base = named.parent_path();
  } else if (!environment.home.empty()) {
    base = environment.home;
    baseIsHome = true;
    config = base / ".config";
  } else {
    return {kProfileName, false, {}, false};  // nowhere else to go
  }
  return {(config / "biteline" / kProfileName).string(), true, base.string(), baseIsHome};
}

void applyProfile(const Profile& profile, selection::SelectionState& chosen) {
  places::clearSpecialPlaces();
  int count = 0;
  for (const places::SpecialPlaceRecord& place : profile.specialPlaces) {
    places::SpecialPlaceRecord* slot = places::specialPlaceSlot(count);
    if (slot == nullptr) break;
    *slot = place;
    ++count;
  }
  places::setSpecialPlaceCount(count);
  print::setPrinterChoice(profile.printer);

  const PlaceIndices indices =
      repaired({profile.regionIndex, profile.areaIndex, profile.placeIndex});
  chosen.regionIndex = indices.region;
  chosen.areaIndex = indices.area;
  chosen.placeIndex = indices.place;
  places::applySelection(chosen);
}

Profile currentProfile(const selection::SelectionState& chosen) {
  Profile profile;
  profile.regionIndex = chosen.regionIndex;
  profile.areaIndex = chosen.areaIndex;
  profile.placeIndex = chosen.placeIndex;
  profile.printer = print::printerChoice();
  const auto own = places::specialPlaces();
  profile.specialPlaces.assign(own.begin(), own.end());
  return profile;
}

ProfileLocation findProfileLocation() {
  return profileLocation(profileEnvironment(), [](const char* name) {
    struct stat status {};
    return ::lstat(name, &status) == 0;
  });
}

void readProfile(selection::SelectionState& selection) {
  runLocation = findProfileLocation();
  applyProfile(parseProfile(readRegularFile(runLocation.path)), selection);
}

const std::string& profilePath() { return runLocation.path; }

std::string profileWriteProblem() {
  const std::string& path = runLocation.path;
  if (runLocation.inConfigDirectory) {
    if (std::string problem = makeConfigDirectory(runLocation); !problem.empty()) return problem;
  }
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    return typeProblem(status.st_mode);
  // Without blocking: a FIFO put there meanwhile must not hold the start-up.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  std::string problem;
  if (::fstat(fd, &status) != 0) {
    problem = std::strerror(errno);
  } else {
    problem = typeProblem(status.st_mode);
  }
  ::close(fd);
  return problem;
}

std::string writeProfile(const selection::SelectionState& selection) {
  return platform::replaceFile(runLocation.path, profileText(currentProfile(selection))).reason;
}

}  // namespace app
