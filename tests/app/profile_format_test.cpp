// The text of userpro.fil: what a profile's text says, and the text of a profile, in both the
// layout the file has always had and the odd files users and crashes leave behind.
#include "app/profile_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/printer_choice.h"

namespace app {
namespace {

// Coordinates are packed as degrees times 100 plus minutes: 4215 stands for 42,15 in the file's
// text.
places::SpecialPlaceRecord place(const char* name, std::int16_t latitude, std::int16_t longitude,
                                 std::int16_t timeZone) {
  places::SpecialPlaceRecord record;
  // `copy` writes no terminator and stops one short of the array's end, so the NUL that `describe`
  // needs must already be in the newly made record.
  std::string(name).copy(record.name.data(), record.name.size() - 1);
  record.latitude = {static_cast<std::int16_t>(latitude)};
  record.longitude = {static_cast<std::int16_t>(longitude)};
  record.timeZone = timeZone;
  return record;
}

// Every field of a profile in one line, for comparisons that show what differs.
std::string describe(const Profile& profile) {
  // Indices are printed as plain numbers, so negative ones stay visible. A default profile reads
  // "0/0/0 printer 46 port 'LPT1'", the form that the tables below spell out.
  std::string text = std::to_string(profile.regionIndex) + "/" + std::to_string(profile.areaIndex) +
                     "/" + std::to_string(profile.placeIndex) + " printer " +
                     std::to_string(profile.printer.printerIndex) + " port '" +
                     profile.printer.outputPort + "'";
  // Each place brings its own leading blank, so a profile without places ends at the port's quote.
  // The name is read up to its first NUL; bytes behind that are not compared.
  for (const places::SpecialPlaceRecord& p : profile.specialPlaces)
    text += " [" + std::string(p.name.data()) + " " + std::to_string(p.latitude.packed) + " " +
            std::to_string(p.longitude.packed) + " " + std::to_string(p.timeZone) + "]";
  return text;
}

// Splits at '\n' only, so a '\r' would stay in its line. "a\nb\n" gives two lines, not a third
// empty one, while "a\n\nb" gives three.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  // Keeps a last line that has no line end.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The second line of a written profile, laid out like a place line: 20 columns of name, a blank,
// then the values. Its '#' signs are not numbers, so when parsed as a place it is dropped.
constexpr const char* kCaption = "........NAME........ ##,## ###,## ##";

// Writes a profile with a full list of places, checks the exact layout, then parses the text and
// compares every field.
TEST(ProfileFormat, AFullProfileGoesThroughItsTextUnchanged) {
  Profile profile;
  profile.regionIndex = 6;
  profile.areaIndex = 4;
  profile.placeIndex = 4;
  profile.printer.printerIndex = 46;
  profile.printer.outputPort = "LPT1";
  profile.specialPlaces.push_back(place("Home Pond", 4215, 7110, 5));
  profile.specialPlaces.push_back(place("Twenty characters!!!", 4100, 6900, 10));
  // Fills the list to its limit with values inside the accepted ranges; the zones run through 5 to
  // 10. Some longitudes have minutes of 60 or more, such as 7060 for i = 6, and must also come
  // back unchanged.
  for (int i = 2; i < places::kMaxSpecialPlaces; ++i)
    profile.specialPlaces.push_back(
        place(("Spot " + std::to_string(i)).c_str(), static_cast<std::int16_t>(4120 + i),
              static_cast<std::int16_t>(7000 + 10 * i), static_cast<std::int16_t>(5 + i % 6)));

  const std::string text = profileText(profile);
  const std::vector<std::string> lines = linesOf(text);
  ASSERT_EQ(lines.size(), 2u + places::kMaxSpecialPlaces);
  // Indices are written as letters counted from 'A', so 6/4/4 becomes "G E E". The line ends in a
  // blank, which the length of 43 includes.
  EXPECT_EQ(lines[0], "G E E  46 LPT1        LAT    LON  TimeZone ");
  EXPECT_EQ(lines[0].size(), 43u);
  EXPECT_EQ(lines[1], kCaption);
  // The name is padded to 20 columns and a blank follows, which puts the latitude at column 21.
  // The 20-character name below fills its field exactly, and the zone is right-aligned for one or
  // two digits.
  EXPECT_EQ(lines[2], "Home Pond            42,15  71,10  5");
  EXPECT_EQ(lines[3], "Twenty characters!!! 41,00  69,00 10");
  // `linesOf` gives the same lines with or without a final line end, so that is checked here.
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(describe(parseProfile(text)), describe(profile));

  // Blanks around a name do not come back.
  Profile padded;
  // The one exception to an unchanged round trip: padding cannot be told from blanks in the name,
  // so reading trims both ends.
  padded.specialPlaces.push_back(place("  Pond  ", 4215, 7110, 5));
  EXPECT_EQ(describe(parseProfile(profileText(padded))),
            "0/0/0 printer 46 port 'LPT1' [Pond 4215 7110 5]");
}

// Line 1 alone, as files of every kind have it.
TEST(ProfileFormat, LineOneGivesThePlaceThePrinterAndAKnownPort) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // An index is the character code minus that of 'A': '[' is 91 - 65 = 26 and a blank is 32 - 65 =
  // -33. The first character is taken as it stands, while blanks before the second and third are
  // skipped. Printers 0 to 123 are accepted. "x" in the printer's position stops the reading, so
  // the valid COM2 after it is not used.
  const Case cases[] = {
      {"G E E  46 LPT1        LAT    LON  TimeZone\n", "6/4/4 printer 46 port 'LPT1'"},
      {"B A C   7 COM2        LAT    LON  TimeZone\r\n", "1/0/2 printer 7 port 'COM2'"},
      {"A A A 123 F0315.DAT   LAT    LON  TimeZone\n", "0/0/0 printer 123 port 'F0315.DAT'"},
      {"A A A 0 F1231.DAT", "0/0/0 printer 0 port 'F1231.DAT'"},
      // Printers outside the list, also beyond what a number can hold, load the default.
      {"G E E 124 LPT2", "6/4/4 printer 46 port 'LPT2'"},
      {"G E E -1 LPT2", "6/4/4 printer 46 port 'LPT2'"},
      {"G E E 99999999999 COM3", "6/4/4 printer 46 port 'COM3'"},
      {"G E E -99999999999999999999999999 COM3", "6/4/4 printer 46 port 'COM3'"},
      {"G E E 2147483648 COM3", "6/4/4 printer 46 port 'COM3'"},
      // Only the ports and port files of the dialog: nothing else may name a path.
      {"G E E  46 PRN", "6/4/4 printer 46 port 'LPT1'"},
      {"G E E  46 F0230.DAT", "6/4/4 printer 46 port 'LPT1'"},
      {"G E E  46 F0229.DAT", "6/4/4 printer 46 port 'F0229.DAT'"},
      {"G E E  46 F../x", "6/4/4 printer 46 port 'LPT1'"},
      {"G E E  46 F/../x", "6/4/4 printer 46 port 'LPT1'"},
      {"G E E  46 LPT4", "6/4/4 printer 46 port 'LPT1'"},
      {"G E E  46 com1", "6/4/4 printer 46 port 'LPT1'"},
      // The port is at most 9 characters of the line, trimmed.
      {"G E E  46 F0315.DATX", "6/4/4 printer 46 port 'F0315.DAT'"},
      {"G E E 46COM4", "6/4/4 printer 46 port 'COM4'"},
      {"G E E  46 \tCOM1\t", "6/4/4 printer 46 port 'COM1'"},
      // Letters are indices whatever the character: beyond 'Z', and a blank at the start.
      {"[ a ~  46 LPT1", "26/32/61 printer 46 port 'LPT1'"},
      {" E E  46 LPT1", "-33/4/4 printer 46 port 'LPT1'"},
      {"H A A  46 LPT1", "7/0/0 printer 46 port 'LPT1'"},
      // A value that cannot be read ends the line; what is not read keeps its default.
      {"", "0/0/0 printer 46 port 'LPT1'"},
      {"\n", "0/0/0 printer 46 port 'LPT1'"},
      {"G", "6/0/0 printer 46 port 'LPT1'"},
      {"G E E", "6/4/4 printer 46 port 'LPT1'"},
      {"G E E x COM2", "6/4/4 printer 46 port 'LPT1'"},
      {"G E E 12", "6/4/4 printer 12 port 'LPT1'"},
      {"garbage", "38/32/49 printer 46 port 'LPT1'"},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(parseProfile(c.text)), c.expected) << c.text;
}

// One place line after a line 1 and the caption.
TEST(ProfileFormat, APlaceLineIsKeptOnlyWhenEveryValueIsReadAndLiesInTheState) {
  struct Case {
    const char* line;
    const char* place;  // nullptr: dropped
  };
  // The limits are inclusive and apply to the packed values: latitude 4100 to 4300, longitude 6900
  // to 7400, zone 5 to 10. Hence 41,75 passes although its minutes exceed 59, and +42,-5 gives
  // 4200 - 5 = 4195. Values that would wrap into range must be dropped: 4294967338 is 2^32 + 42,
  // and 69751 is 65536 + 4215. The name is always the first 20 columns, so the short name swallows
  // "42,15  71" and leaves no readable latitude.
  const Case cases[] = {
      {"Home Pond            42,15  71,10  5", "[Home Pond 4215 7110 5]"},
      {"Home Pond            42,15  71,10  5\r", "[Home Pond 4215 7110 5]"},
      {"Twenty characters!!!42,15 71,10 5", "[Twenty characters!!! 4215 7110 5]"},
      {"   Leading blanks    42,15  71,10  5", "[Leading blanks 4215 7110 5]"},
      {"Edges                41,00  69,00 10", "[Edges 4100 6900 10]"},
      {"Far edges            43,00  74,00  5", "[Far edges 4300 7400 5]"},
      {"Sixty minutes        41,75  70,99  6", "[Sixty minutes 4175 7099 6]"},
      {"Signed               +42,-5  71, 10 +5 anything after", "[Signed 4195 7110 5]"},
      {"Too far south        40,59  71,10  5", nullptr},
      {"Too far north        43,01  71,10  5", nullptr},
      {"Too far east         42,15  68,59  5", nullptr},
      {"Too far west         42,15  74,01  5", nullptr},
      {"Zone four            42,15  71,10  4", nullptr},
      {"Zone eleven          42,15  71,10 11", nullptr},
      {"Huge degrees         99999999999,15  71,10  5", nullptr},
      {"Wrapping degrees     4294967338,15  71,10  5", nullptr},
      {"Beyond 16 bits       697,51  71,10  5", nullptr},
      {"Beyond 32 bits       42949715,15  71,10  5", nullptr},  // 2^32 + 4215
      {"No zone              42,15  71,10", nullptr},
      {"Blank before comma   42 ,15  71,10  5", nullptr},
      {"Short name 42,15  71,10  5", nullptr},
      {kCaption, nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("A A A  46 LPT1\n") + kCaption + "\n" + c.line + "\n";
    // The null check has to come before the concatenation, since adding a null `const char*` to a
    // string is undefined. The separating blank appears only with a place.
    EXPECT_EQ(describe(parseProfile(text)), std::string("0/0/0 printer 46 port 'LPT1'") +
                                                (c.place ? " " : "") + (c.place ? c.place : ""))
        << c.line;
  }
}

TEST(ProfileFormat, FilesOfOddShapesKeepTheirPlaces) {
  const std::string good1 = "First                42,15  71,10  5";
  const std::string good2 = "Second               42,20  71,20  6";
  const std::string bad = "Dropped              40,59  71,10  5";
  struct Case {
    const char* what;
    // A string rather than a `const char*`, so that texts with embedded NUL bytes reach the parser
    // whole.
    std::string text;
    const char* expected;
  };
  std::string many = "G E E  46 LPT1\n" + std::string(kCaption) + "\n";
  // More lines than the list holds. The padding shrinks from 14 to 13 when the number gets a
  // second digit, so the latitude stays at column 21.
  for (int i = 0; i < 25; ++i)
    many += "Place " + std::to_string(i) + std::string(i < 10 ? 14 : 13, ' ') + "42,15  71,10  5\n";
  // Has to outlive the table, which keeps only a pointer to its characters.
  std::string expectedMany = "6/4/4 printer 46 port 'LPT1'";
  for (int i = 0; i < places::kMaxSpecialPlaces; ++i)
    expectedMany += " [Place " + std::to_string(i) + " 4215 7110 5]";
  // The caption may be absent, so the second line cannot be skipped by position: a place there
  // must be kept. Explicit lengths carry the NUL bytes into the strings; "Name", the NUL and
  // "ignored" make 12, and 8 blanks complete the 20-column name. In the binary case the bytes
  // count as unsigned: 0 - 65 = -65, 255 - 65 = 190 and 128 - 65 = 63.
  const Case cases[] = {
      {"a dropped line gives its slot to the next",
       "G E E  46 COM2\n" + std::string(kCaption) + "\n" + good1 + "\n" + bad + "\n" + good2 + "\n",
       "6/4/4 printer 46 port 'COM2' [First 4215 7110 5] [Second 4220 7120 6]"},
      {"line 1 without its captions does not swallow the next line",
       "G E E 46 COM2\n" + good1 + "\n" + good2 + "\n",
       "6/4/4 printer 46 port 'COM2' [First 4215 7110 5] [Second 4220 7120 6]"},
      {"CR LF line ends",
       "G E E  46 COM2        LAT    LON  TimeZone\r\n" + std::string(kCaption) + "\r\n" + good1 +
           "\r\n" + good2 + "\r\n",
       "6/4/4 printer 46 port 'COM2' [First 4215 7110 5] [Second 4220 7120 6]"},
      {"no line end at the end", "G E E  46 COM2\n" + good1,
       "6/4/4 printer 46 port 'COM2' [First 4215 7110 5]"},
      {"25 place lines: the first 21", many, expectedMany.c_str()},
      {"a NUL ends a name",
       "G E E  46 LPT1\n" + std::string("Name\0ignored", 12) + std::string(8, ' ') +
           "42,15  71,10  5\n",
       "6/4/4 printer 46 port 'LPT1' [Name 4215 7110 5]"},
      {"binary bytes", std::string("\0\xff\x80\n\xc3\x28\x1b[31m\r\r\n\n\n", 14),
       "-65/190/63 printer 46 port 'LPT1'"},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(parseProfile(c.text)), c.expected) << c.what;
}

}  // namespace
}  // namespace app
