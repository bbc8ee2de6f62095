// The settings file's text: what it gives each key, the notes on its broken lines, and a rewrite
// that gives back every byte it read except the value that was set.
#include "settings/settings_text.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using settings::Key;
using settings::parseSettings;
using settings::serializeSettings;

// Takes texts through parseSettings, which yields a SettingsText and the notes on ignored lines.
// fileValue then looks a key up, setValue changes the SettingsText in place, and serializeSettings
// turns it back into bytes. The tests lean on that round trip: an unchanged text must come back
// identical, broken and repeated lines included, and a changed one must differ in the set value or
// an added line. Texts and expected results stand side by side in tables, with a label that is
// printed when a row fails.
constexpr const char* kName = "/home/angler/.config/biteline/settings";
// A std::string rather than a literal, so that + can join it to the texts in the tables.
const std::string kBom = "\xEF\xBB\xBF";

// The file's values in the order tides, year, calendar, printout.
using Values = std::array<std::optional<std::string>, settings::kKeyCount>;
const std::nullopt_t none = std::nullopt;

// The line numbers that have a note, from the notes' "line N" part.
std::vector<int> notedLines(const std::vector<std::string>& notes) {
  std::vector<int> numbers;
  for (const std::string& note : notes) {
    const std::size_t at = note.find(", line ");
    numbers.push_back(at == std::string::npos ? -1 : std::stoi(note.substr(at + 7)));
  }
  return numbers;
}

struct TextCase {
  const char* what;
  std::string text;
  Values values;
  std::vector<int> noted;
};

TEST(SettingsText, ReadsEachFileAndGivesItBackByteForByte) {
  // Of a repeated key the last line decides even when its value is bad: "tides = noaa" followed by
  // "tides = tidal" leaves tides without a value and puts a note on both lines. A repeated unknown
  // key gets no note. '#' starts a comment at the beginning of a line, after blanks at most, and
  // not behind a value. The row with bytes that are not text gives its length, 14, because a plain
  // literal would end at the zero byte.
  const TextCase cases[] = {
      {"empty", "", {none, none, none, none}, {}},
      {"all four",
       "tides = noaa\nyear = 2001\ncalendar = plain\nprintout = queue:Office\n",
       {"noaa", "2001", "plain", "queue:Office"},
       {}},
      {"unknown keys, comments and blank lines",
       "# my settings\n\ncolour = green\n  # indented comment = not a key\ntides=NOAA\n\t\n"
       "future.key = anything at all\n",
       {"noaa", none, none, none},
       {}},
      {"CR LF lines", "tides = noaa\r\ncalendar = Plain\r\n", {"noaa", none, "plain", none}, {}},
      {"a byte-order mark", kBom + "year = 1999\n", {none, "1999", none, none}, {}},
      {"a byte-order mark on a comment",
       kBom + "# x\ntides = noaa",
       {"noaa", none, none, none},
       {}},
      {"blanks around the key, '=' and the value",
       "  \tTides\t =   noaa  \t\n calendar=ratings \n",
       {"noaa", none, "ratings", none},
       {}},
      {"no line end at the end", "year = 2010", {none, "2010", none, none}, {}},
      {"a lone CR at the end", "tides = noaa\r", {"noaa", none, none, none}, {}},
      {"broken lines",
       "tides noaa\n= classic\ncalendar = weekly\nyear = 1994\n   =\n",
       {none, "1994", none, none},
       {1, 2, 3, 5}},
      {"an empty value", "tides =\ncalendar = plain\n", {none, none, "plain", none}, {1}},
      {"a key twice: the last line counts",
       "tides = noaa\ncalendar = plain\nTIDES = classic\n",
       {"classic", none, "plain", none},
       {1}},
      {"a key twice, the last value bad",
       "tides = noaa\ntides = tidal\n",
       {none, none, none, none},
       {1, 2}},
      {"a key three times",
       "year=2001\nyear=2002\nyear=2003\n",
       {none, "2003", none, none},
       {1, 2}},
      {"an unknown key twice", "colour = red\ncolour = blue\n", {none, none, none, none}, {}},
      {"bytes that are not text",
       std::string("colour = \xff\xfe\0x\n", 14) + "tides = \x1b[31mnoaa\n",
       {none, none, none, none},
       {2}},
      {"an inline comment is part of the value",
       "tides = noaa # tidal\n",
       {none, none, none, none},
       {1}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    const settings::ParsedSettings parsed = parseSettings(c.text, kName);
    // The enumerator is used as the index, so the columns of Values must follow the numeric order
    // of Key.
    for (Key key : settings::kKeys)
      EXPECT_EQ(settings::fileValue(parsed.text, key), c.values[static_cast<std::size_t>(key)])
          << settings::keyName(key);
    EXPECT_EQ(notedLines(parsed.notes), c.noted);
    // Lines that were ignored have to be kept as well, or saving one key would delete them from
    // the user's file.
    EXPECT_EQ(serializeSettings(parsed.text), c.text);
  }
}

TEST(SettingsText, ANoteNamesTheFileTheLineAndTheLineEscaped) {
  const auto notes =
      parseSettings("# fine\ntides noaa\r\ncalendar = \x1b[2Jplain\ntides = NOAA\ntides = x\n",
                    "/tmp/my\nsettings")
          .notes;
  // Fatal, because the lines below index up to notes[3].
  ASSERT_EQ(notes.size(), 4u);
  // The file's name is escaped like the line, and the CR of the CR LF end is not quoted as part of
  // the line.
  EXPECT_EQ(notes[0], "/tmp/my\\nsettings, line 2 ignored: 'tides noaa' (no '=')");
  EXPECT_EQ(notes[1],
            "/tmp/my\\nsettings, line 3 ignored: 'calendar = \\x1b[2Jplain' (calendar takes "
            "ratings or plain)");
  EXPECT_EQ(notes[2],
            "/tmp/my\\nsettings, line 4 ignored: 'tides = NOAA' (tides is set again on "
            "line 5)");
  EXPECT_EQ(notes[3],
            "/tmp/my\\nsettings, line 5 ignored: 'tides = x' (tides takes classic or "
            "noaa)");
  // The line is quoted with its leading blank, not trimmed.
  EXPECT_EQ(parseSettings(" = noaa\n", "s").notes,
            std::vector<std::string>{"s, line 1 ignored: ' = noaa' (no name before '=')"});
}

struct SetCase {
  const char* what;
  std::string before;
  const char* key;
  const char* value;
  std::string after;
};

TEST(SettingsText, SettingAKeyChangesOnlyItsValue) {
  // A replaced value keeps the blanks around it: "=  NOAA  " becomes "=  classic  ", and
  // "tides=noaa" gains none. An empty "tides =" does get a blank before its new value. An added
  // line takes the line end the file already uses, and a last line without one is ended first so
  // that the two do not run together. The length 4 keeps the zero byte in the text.
  const SetCase cases[] = {
      {"a new file", "", "tides", "NOAA", "tides = noaa\n"},
      {"appended after the others", "# mine\ncolour = red\n", "year", "2001",
       "# mine\ncolour = red\nyear = 2001\n"},
      {"appended with the file's CR LF", "a = 1\r\nb = 2\r\n", "calendar", "plain",
       "a = 1\r\nb = 2\r\ncalendar = plain\r\n"},
      {"the last line is ended first", "colour = red", "tides", "noaa",
       "colour = red\ntides = noaa\n"},
      {"the last line is ended as the others", "a = 1\r\nb = 2", "tides", "noaa",
       "a = 1\r\nb = 2\r\ntides = noaa\r\n"},
      {"replaced in place, spelling, blanks and line end kept",
       "# c\r\n  Tides\t=  NOAA  \r\nfoo=bar\r\n", "tides", "classic",
       "# c\r\n  Tides\t=  classic  \r\nfoo=bar\r\n"},
      {"a byte-order mark stays", kBom + "tides=noaa\nx=1\n", "TIDES", "Classic",
       kBom + "tides=classic\nx=1\n"},
      {"a bad value of the key is replaced", "calendar = weekly\n", "calendar", "plain",
       "calendar = plain\n"},
      {"an empty value is filled in", "tides =\nx=1", "tides", "noaa", "tides = noaa\nx=1"},
      {"a broken line of another key stays", "tides = nooa\nyear=1999\nno equals here\n = orphan\n",
       "year", "2000", "tides = nooa\nyear=2000\nno equals here\n = orphan\n"},
      {"of a key twice the last line changes", "tides = noaa\ncolour=1\ntides = classic\n", "tides",
       "noaa", "tides = noaa\ncolour=1\ntides = noaa\n"},
      {"a queue keeps its case", "printout = Queue:Office\n", "printout", "QUEUE:Lab",
       "printout = queue:Lab\n"},
      {"a line that is not text stays", std::string("\xff\xfe\0\n", 4) + "year = 1995\n", "year",
       "1996", std::string("\xff\xfe\0\n", 4) + "year = 1996\n"},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.what);
    settings::SettingsText text = parseSettings(c.before, kName).text;
    EXPECT_EQ(settings::setValue(text, c.key, c.value), "");
    EXPECT_EQ(serializeSettings(text), c.after);
    // What the text says now, read again, is what was set.
    const Key key = *settings::keyNamed(c.key);
    // A fresh parse, so the value must be found in the bytes that would be saved.
    const auto reread = parseSettings(serializeSettings(text), kName).text;
    EXPECT_EQ(settings::fileValue(reread, key), settings::normalisedValue(key, c.value));
    // The changed object has to agree with them without being parsed again.
    EXPECT_EQ(settings::fileValue(text, key), settings::normalisedValue(key, c.value));
  }
}

TEST(SettingsText, SettingTwiceAndSettingOthersKeepsEveryOtherLine) {
  const std::string before = "# header\r\nfuture = 1\r\ncalendar=PLAIN\r\nbroken line\r\n";
  settings::SettingsText text = parseSettings(before, kName).text;
  EXPECT_EQ(settings::setValue(text, "year", "2001"), "");
  // Changes the line that the first call added; a second year line would show in the text below.
  EXPECT_EQ(settings::setValue(text, "year", "2002"), "");
  EXPECT_EQ(settings::setValue(text, "calendar", "ratings"), "");
  EXPECT_EQ(serializeSettings(text),
            "# header\r\nfuture = 1\r\ncalendar=ratings\r\nbroken line\r\nyear = 2002\r\n");
}

TEST(SettingsText, ARefusedSettingChangesNothing) {
  // No line end at the end, so a refusal that had already prepared for an added line would show as
  // an extra byte.
  const std::string before = "tides = noaa\nyear = 2001";
  settings::SettingsText text = parseSettings(before, kName).text;
  EXPECT_EQ(settings::setValue(text, "colour", "red"),
            "unknown setting 'colour'; choose tides, year, calendar or printout");
  // The message quotes the value as it was given, not in lower case.
  EXPECT_EQ(settings::setValue(text, "tides", "Nooa"), "tides takes classic or noaa, not 'Nooa'");
  EXPECT_EQ(settings::setValue(text, "year", "2100"), "year takes a year 1901 to 2099, not '2100'");
  EXPECT_EQ(serializeSettings(text), before);
  // The values held in memory must be unchanged as well as the bytes.
  EXPECT_EQ(settings::fileValue(text, Key::tides), "noaa");
  EXPECT_EQ(settings::fileValue(text, Key::year), "2001");
}

}  // namespace
