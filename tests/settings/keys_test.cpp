// The values each key takes, matched the same way wherever they are given: case-insensitively,
// blanks around them left out, stored in lower case except a queue's name.
#include "settings/keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using settings::Key;
using settings::normalisedValue;

// A table of key, given text and expected result drives normalisedValue, and an empty optional
// marks a refusal. The other tests tie the remaining lookups to it and to one another: keyNamed
// must undo keyName for the keys in kKeys, and a default must come back from normalisedValue
// unchanged. The two message builders are compared as finished text, control characters included.
// The tests share no state, so they can run in any order.
struct ValueCase {
  Key key;
  std::string given;
  std::optional<std::string> stored;  // none: refused
};

TEST(SettingsValues, EachKeyTakesItsValuesInAnyCase) {
  // The longest queue name accepted; the row that adds one more 'q' makes 128 and is refused.
  const std::string queue127(127, 'q');
  // "noaa\r" is refused, so a carriage return is not among the blanks left out, and whoever splits
  // CR LF lines has to take it off first. A year is matched as four digits, not as a number:
  // "02001" is refused although it equals 2001. "QUEUE:Default" is stored as "queue:default",
  // while other queue names keep their case.
  const ValueCase cases[] = {
      {Key::tides, "classic", "classic"},
      {Key::tides, "noaa", "noaa"},
      {Key::tides, "Noaa", "noaa"},
      {Key::tides, "NOAA", "noaa"},
      {Key::tides, "  ClAsSiC\t", "classic"},
      {Key::tides, "", std::nullopt},
      {Key::tides, "nooa", std::nullopt},
      {Key::tides, "no aa", std::nullopt},
      {Key::tides, "noaa\r", std::nullopt},
      {Key::tides, "ratings", std::nullopt},  // another key's value
      {Key::calendar, "ratings", "ratings"},
      {Key::calendar, "PLAIN", "plain"},
      {Key::calendar, " Plain ", "plain"},
      {Key::calendar, "plainly", std::nullopt},
      {Key::calendar, "classic", std::nullopt},
      {Key::year, "1994", "1994"},
      {Key::year, "1901", "1901"},
      {Key::year, "2099", "2099"},
      {Key::year, " 2001 ", "2001"},
      {Key::year, "1900", std::nullopt},
      {Key::year, "2100", std::nullopt},
      {Key::year, "94", std::nullopt},
      {Key::year, "02001", std::nullopt},
      {Key::year, "+200", std::nullopt},
      {Key::year, "19 94", std::nullopt},
      {Key::year, "now", std::nullopt},  // the option's word, turned into a year by its caller
      {Key::year, "", std::nullopt},
      {Key::printout, "classic", "classic"},
      {Key::printout, "PDF-File", "pdf-file"},
      {Key::printout, "pdf file", std::nullopt},
      {Key::printout, "queue:default", "queue:default"},
      {Key::printout, "QUEUE:Default", "queue:default"},
      {Key::printout, "queue:Office_2.west-Wing", "queue:Office_2.west-Wing"},
      {Key::printout, "Queue:HP", "queue:HP"},
      {Key::printout, " queue:HP\t", "queue:HP"},
      {Key::printout, "queue:" + queue127, "queue:" + queue127},
      {Key::printout, "queue:" + queue127 + "q", std::nullopt},
      {Key::printout, "queue:", std::nullopt},
      {Key::printout, "queue", std::nullopt},
      {Key::printout, "queue:two words", std::nullopt},
      {Key::printout, "queue:a/b", std::nullopt},
      {Key::printout, "queue:caf\xc3\xa9", std::nullopt},
      {Key::printout, "lp:Office", std::nullopt},
      {Key::printout, "queue :HP", std::nullopt},
  };
  for (const ValueCase& c : cases)
    EXPECT_EQ(normalisedValue(c.key, c.given), c.stored)
        << settings::keyName(c.key) << " '" << c.given << "'";
}

TEST(SettingsValues, KeysAreNamedInAnyCaseAndOnlyTheFourExist) {
  for (Key key : settings::kKeys) {
    const std::string name(settings::keyName(key));
    std::string upper = name;
    // Right for lower-case letters alone: 't' (116) becomes 'T' (84), but a digit or a hyphen in a
    // key's name would turn into some other character.
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    EXPECT_EQ(settings::keyNamed(name), key) << name;
    EXPECT_EQ(settings::keyNamed(upper), key) << upper;
  }
  EXPECT_EQ(settings::keyNamed("Tides"), Key::tides);
  // "tides " is refused: keyNamed does not leave out blanks as normalisedValue does, so its caller
  // must trim the name.
  for (const char* other : {"", "tide", "tides ", "printer", "year2", "colour"})
    EXPECT_EQ(settings::keyNamed(other), std::nullopt) << other;
}

TEST(SettingsValues, DefaultsAndEnvironmentVariables) {
  EXPECT_EQ(settings::defaultValue(Key::tides), "classic");
  EXPECT_EQ(settings::defaultValue(Key::calendar), "ratings");
  EXPECT_EQ(settings::defaultValue(Key::printout), "classic");
  EXPECT_EQ(settings::defaultValue(Key::year), std::nullopt);
  // Each default is a value its key takes.
  for (Key key : settings::kKeys) {
    if (const auto value = settings::defaultValue(key)) {
      // Equality with the default itself means that it must be written in its stored form, not
      // merely be acceptable.
      EXPECT_EQ(normalisedValue(key, *value), std::string(*value));
    }
  }
  EXPECT_EQ(settings::environmentVariable(Key::tides), "BITELINE_TIDES");
  EXPECT_EQ(settings::environmentVariable(Key::calendar), "BITELINE_CALENDAR");
  EXPECT_EQ(settings::environmentVariable(Key::year), "");
  EXPECT_EQ(settings::environmentVariable(Key::printout), "");
}

TEST(SettingsValues, ABadValueIsNamedInOneEscapedLine) {
  EXPECT_EQ(settings::badValueMessage("BITELINE_TIDES", Key::tides, "nooa"),
            "BITELINE_TIDES takes classic or noaa, not 'nooa'");
  EXPECT_EQ(settings::badValueMessage("--year", Key::year, "20x1"),
            "--year takes a year 1901 to 2099, not '20x1'");
  // The line feed and the escape byte go in raw and come out as the visible characters \n and
  // \x1b, so a terminal does not act on the sequence.
  EXPECT_EQ(settings::badValueMessage("calendar", Key::calendar, "a\nb\x1b[2J"),
            "calendar takes ratings or plain, not 'a\\nb\\x1b[2J'");
  const std::string printout = settings::badValueMessage("printout", Key::printout, "x");
  // Just the list of choices is looked for; the whole message, with its rules for NAME, is
  // compared in the resolution tests.
  EXPECT_NE(printout.find("classic, pdf-file, queue:default or queue:NAME"), std::string::npos)
      << printout;
  EXPECT_EQ(printout.find('\n'), std::string::npos);
  EXPECT_EQ(settings::unknownKeyMessage("colour\n"),
            "unknown setting 'colour\\n'; choose tides, year, calendar or printout");
}

}  // namespace
