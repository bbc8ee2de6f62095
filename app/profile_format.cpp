#include "app/profile_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "textui/screen.h"

namespace app {

namespace {

constexpr const char* kPlaceCaption = "........NAME........ ##,## ###,## ##";
constexpr std::size_t kNameLength = places::kSpecialNameSize - 1;
constexpr int kLowestTimeZone = 5;
constexpr int kHighestTimeZone = 10;

// Reads one line the way the stored formats were scanned: a blank in the format skips any
// white space (within the line only), a number is an optional sign and decimal digits, and a
// character field takes characters as they are, blanks included.
class LineScanner {
 public:
  explicit LineScanner(std::string_view line) : rest_(line) {}

  std::optional<char> character() {
    if (rest_.empty()) return std::nullopt;
    const char c = rest_.front();
    rest_.remove_prefix(1);
    return c;
  }

  void skipBlanks() {
    while (!rest_.empty() && isBlank(rest_.front())) rest_.remove_prefix(1);
  }

  // Exactly `count` characters, or nothing when fewer are left.
  std::optional<std::string_view> exactly(std::size_t count) {
    if (rest_.size() < count) return std::nullopt;
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return taken;
  }

  // At most `count` characters.
  std::string_view upTo(std::size_t count) {
    const std::string_view taken = rest_.substr(0, std::min(count, rest_.size()));
    rest_.remove_prefix(taken.size());
    return taken;
  }

  bool literal(char expected) {
    if (rest_.empty() || rest_.front() != expected) return false;
    rest_.remove_prefix(1);
    return true;
  }

  enum class Number { read, outOfRange, missing };
  // A decimal number after white space. A number beyond the range of an int is taken from the
  // line but counts as not read. Nothing is taken when no digit follows.
  Number number(int* value) {
    skipBlanks();
    std::string_view digits = rest_;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
      negative = digits.front() == '-';
      digits.remove_prefix(1);
    }
    std::size_t length = 0;
    long long magnitude = 0;
    bool overflow = false;
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    while (length < digits.size() && digits[length] >= '0' && digits[length] <= '9') {
      if (!overflow) {
        magnitude = magnitude * 10 + (digits[length] - '0');
        overflow = magnitude > kLimit;
      }
      ++length;
    }
    if (length == 0) return Number::missing;
    rest_.remove_prefix(rest_.size() - digits.size() + length);
    const long long signedValue = negative ? -magnitude : magnitude;
    if (overflow || signedValue > std::numeric_limits<int>::max() ||
        signedValue < std::numeric_limits<int>::min())
      return Number::outOfRange;
    *value = static_cast<int>(signedValue);
    return Number::read;
  }

 private:
  static bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
  }
  std::string_view rest_;
};

// The index a stored letter stands for; any character counts, 'A' being 0.
std::int16_t indexOfLetter(char letter) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(letter) - 'A');
}

// Line 1: region, area and place letters, the printer and the port (at most 9 characters of
// the line). What follows them, the captions, is not read. The scan ends at the first value
// that is missing; a number out of range is passed over.
void readFirstLine(std::string_view line, Profile* profile) {
  LineScanner scan(line);
  std::int16_t* const letters[] = {&profile->regionIndex, &profile->areaIndex,
                                   &profile->placeIndex};
  for (std::size_t i = 0; i < std::size(letters); ++i) {
    if (i > 0) scan.skipBlanks();
    const std::optional<char> letter = scan.character();
    if (!letter) return;
    *letters[i] = indexOfLetter(*letter);
  }
  int printer = 0;
  const LineScanner::Number read = scan.number(&printer);
  if (read == LineScanner::Number::missing) return;
  if (read == LineScanner::Number::read && printer >= 0 && printer < print::kPrinterCount)
    profile->printer.printerIndex = static_cast<std::int16_t>(printer);
  scan.skipBlanks();
  profile->printer.outputPort =
      print::checkedOutputPort(textui::trimText(scan.upTo(print::kOutputPortLength)));
}

// Degrees and minutes as the place lines store them ("42,15"), when both are read.
std::optional<long long> readCoordinate(LineScanner& scan) {
  int degrees = 0, minutes = 0;
  if (scan.number(&degrees) != LineScanner::Number::read || !scan.literal(',') ||
      scan.number(&minutes) != LineScanner::Number::read)
    return std::nullopt;
  return static_cast<long long>(degrees) * 100 + minutes;
}

// A place line: 20 characters of name, latitude and longitude as degrees,minutes, and the time
// zone. Nothing when a value is missing or out of range, the place lies outside the state or
// the time zone is not one of the state's.
std::optional<places::SpecialPlaceRecord> readPlaceLine(std::string_view line) {
  LineScanner scan(line);
  const std::optional<std::string_view> name = scan.exactly(kNameLength);
  if (!name) return std::nullopt;
  const std::optional<long long> latitude = readCoordinate(scan);
  if (!latitude) return std::nullopt;
  const std::optional<long long> longitude = readCoordinate(scan);
  int timeZone = 0;
  if (!longitude || scan.number(&timeZone) != LineScanner::Number::read) return std::nullopt;
  // Beyond 16 bits a position lies outside the state anyway.
  constexpr long long kLow = std::numeric_limits<std::int16_t>::min();
  constexpr long long kHigh = std::numeric_limits<std::int16_t>::max();
  if (*latitude < kLow || *latitude > kHigh || *longitude < kLow || *longitude > kHigh ||
      places::isOutOfState(static_cast<int>(*latitude), static_cast<int>(*longitude)) ||
      timeZone < kLowestTimeZone || timeZone > kHighestTimeZone)
    return std::nullopt;

  places::SpecialPlaceRecord place;
  // A text ends at a NUL byte.
  const std::string trimmed = textui::trimText(name->substr(0, name->find('\0')));
  trimmed.copy(place.name.data(), kNameLength);
  place.latitude = {static_cast<std::int16_t>(*latitude)};
  place.longitude = {static_cast<std::int16_t>(*longitude)};
  place.timeZone = static_cast<std::int16_t>(timeZone);
  return place;
}

}  // namespace

Profile parseProfile(std::string_view text) {
  Profile profile;
  bool first = true;
  while (!text.empty() &&
         profile.specialPlaces.size() < static_cast<std::size_t>(places::kMaxSpecialPlaces)) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      readFirstLine(line, &profile);
      first = false;
    } else if (const std::optional<places::SpecialPlaceRecord> place = readPlaceLine(line)) {
      // The caption of line 2 never reads as a place, so a file without it loses nothing.
      profile.specialPlaces.push_back(*place);
    }
  }
  return profile;
}

std::string profileText(const Profile& profile) {
  const auto letter = [](std::int16_t index) { return static_cast<char>('A' + index); };
  char line[128];
  // By its length: a letter may be any byte, NUL included.
  const int length = std::snprintf(line, sizeof line, "%c %c %c %3d %-12s%-7s%-5s%-9s\n",
                                   letter(profile.regionIndex), letter(profile.areaIndex),
                                   letter(profile.placeIndex), profile.printer.printerIndex,
                                   profile.printer.outputPort.c_str(), "LAT", "LON", "TimeZone");
  std::string text(line, static_cast<std::size_t>(std::clamp(length, 0, int{sizeof line} - 1)));
  text += kPlaceCaption;
  text += '\n';
  for (const places::SpecialPlaceRecord& place : profile.specialPlaces) {
    const std::string name(place.name.data(), strnlen(place.name.data(), kNameLength));
    std::snprintf(line, sizeof line, "%-20s %2d,%02d %3d,%02d %2d\n", name.c_str(),
                  place.latitude.degrees(), place.latitude.minutes(), place.longitude.degrees(),
                  place.longitude.minutes(), place.timeZone);
    text += line;
  }
  return text;
}

}  // namespace app
