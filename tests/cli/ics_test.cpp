// The pieces of the iCalendar text: UTC time stamps, escaped values and folded lines.
#include "cli/ics.h"

#include <gtest/gtest.h>

#include <string>

namespace cli {
namespace {

TEST(Ics, TimeStampsAreUtc) {
  EXPECT_EQ(icsUtc(0), "19700101T000000Z");
  EXPECT_EQ(icsUtc(772146000), "19940620T210000Z");  // 17:00 EDT on 20 June 1994
  EXPECT_EQ(icsUtc(-1), "19691231T235959Z");
}

TEST(Ics, ValuesAreEscaped) {
  EXPECT_EQ(icsEscaped("Cohasset Hrbr, White Head; a\\b\nc"),
            "Cohasset Hrbr\\, White Head\\; a\\\\b\\nc");
}

TEST(Ics, LongLinesFoldAt75OctetsOutsideCharacters) {
  const std::string plain(160, 'x');
  const std::string folded = icsFolded(plain);
  EXPECT_EQ(folded, plain.substr(0, 75) + "\r\n " + plain.substr(75, 74) + "\r\n " +
                        plain.substr(149) + "\r\n");
  EXPECT_EQ(icsFolded(std::string(75, 'y')), std::string(75, 'y') + "\r\n");
  // A two-octet character that would straddle octet 75 goes to the next line whole.
  const std::string text = std::string(74, 'a') + "\xC3\xA9" + "b";
  EXPECT_EQ(icsFolded(text), std::string(74, 'a') + "\r\n \xC3\xA9" + "b\r\n");
}

}  // namespace
}  // namespace cli
