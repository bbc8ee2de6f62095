// Which setting decides: the option, then the environment, then the settings file, then the
// default; a bad option or environment value is an error, never passed over.
#include "settings/resolution.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using settings::Given;
using settings::Key;
using settings::Resolved;
using settings::Source;

// Calls settings::resolve with settings texts parsed from memory. The helper resolved() folds the
// result, the source's name and the error into one Outcome, which is compared as a whole with one
// built by success() or failure(). The notes that parsing makes are dropped here, so a bad line in
// the file shows up merely as a key without a value. Precedence is checked over a full grid for
// tides, and the later tests cover what differs for the other keys.
settings::SettingsText fileWith(const std::string& text) {
  return settings::parseSettings(text, "settings").text;
}

// The defaulted comparison covers all four members, so a success that leaves an error text behind
// fails the test too.
struct Outcome {
  bool ok = false;
  std::optional<std::string> value;
  std::string source;
  std::string error;
  bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this operator by the argument's namespace and prints a readable line on a
// mismatch instead of the object's raw bytes.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << (o.ok ? "ok " : "error ") << o.value.value_or("(none)") << " from " << o.source
             << " [" << o.error << "]";
}

Outcome resolved(Key key, const Given& given, const settings::SettingsText& file) {
  Outcome outcome;
  Resolved result;
  outcome.ok = settings::resolve(key, given, file, &result, &outcome.error);
  // The result is read on success alone, so these tests demand nothing of what resolve leaves in
  // it after an error.
  if (outcome.ok) {
    outcome.value = result.value;
    outcome.source = std::string(settings::sourceName(result.source));
  }
  return outcome;
}

// The value is optional because a resolution can succeed with none: year has no default.
Outcome success(std::optional<std::string> value, const char* source) {
  return {true, std::move(value), source, ""};
}
Outcome failure(std::string error) { return {false, std::nullopt, "", std::move(error)}; }

// Every combination for tides, whose four places all hold distinct values where they can: an
// option absent, good or bad; the environment unset, empty, good or bad; the file without the
// key, with a good value or with a bad one.
TEST(SettingsResolution, TheOptionThenTheEnvironmentThenTheFileThenTheDefault) {
  const std::optional<std::string> options[] = {std::nullopt, "NOAA", "tidal"};
  const std::optional<std::string> environments[] = {std::nullopt, "", "Classic", "moon"};
  // In turn: no line for tides, a good one and a bad one. With the options and environments this
  // makes 3 x 4 x 3 = 36 cases.
  const std::string files[] = {"colour = red\n", "tides = noaa\n", "tides = spring\n"};
  for (const auto& option : options) {
    for (const auto& environment : environments) {
      for (const std::string& file : files) {
        Outcome expected;
        // The branches run from the strongest place to the weakest, so their order is the rule
        // under test. An absent option compares unequal to "NOAA" and is false in the next branch,
        // so it falls through to the environment. With no option, an empty environment and "tides
        // = noaa", the file decides; with "moon" in the environment the same file is never
        // reached.
        if (option == "NOAA") {
          expected = success("noaa", "option");
        } else if (option) {
          expected = failure("--tides takes classic or noaa, not 'tidal'");
        } else if (environment == "Classic") {
          expected = success("classic", "environment");
        } else if (environment == "moon") {
          expected = failure("BITELINE_TIDES takes classic or noaa, not 'moon'");
        } else if (file == "tides = noaa\n") {
          expected = success("noaa", "settings file");
        } else {
          // "tides = spring" ends here as well: a bad value in the file gives way to the default,
          // where a bad option or variable is an error.
          expected = success("classic", "default");
        }
        EXPECT_EQ(resolved(Key::tides, {option, environment, ""}, fileWith(file)), expected)
            << "option " << option.value_or("-") << ", environment " << environment.value_or("-")
            << ", file " << file;
      }
    }
  }
}

TEST(SettingsResolution, EachKeyHasItsOwnDefaultAndVariable) {
  const auto empty = fileWith("");
  EXPECT_EQ(resolved(Key::calendar, {}, empty), success("ratings", "default"));
  EXPECT_EQ(resolved(Key::printout, {}, empty), success("classic", "default"));
  EXPECT_EQ(resolved(Key::year, {}, empty), success(std::nullopt, "default"));
  // The file holds a good value that differs, so the result shows that the environment won.
  EXPECT_EQ(resolved(Key::calendar, {std::nullopt, "PLAIN", ""}, fileWith("calendar=ratings")),
            success("plain", "environment"));
  EXPECT_EQ(resolved(Key::calendar, {std::nullopt, "weekly", ""}, empty),
            failure("BITELINE_CALENDAR takes ratings or plain, not 'weekly'"));

  // year and printout have no variable: a value handed in for one counts for nothing.
  EXPECT_EQ(resolved(Key::year, {std::nullopt, "2001", ""}, fileWith("year = 1999\n")),
            success("1999", "settings file"));
  EXPECT_EQ(resolved(Key::printout, {std::nullopt, "junk", ""}, empty),
            success("classic", "default"));

  EXPECT_EQ(resolved(Key::year, {"2005", std::nullopt, ""}, fileWith("year = 1999\n")),
            success("2005", "option"));
  EXPECT_EQ(resolved(Key::year, {"1899", std::nullopt, ""}, fileWith("year = 1999\n")),
            failure("--year takes a year 1901 to 2099, not '1899'"));
  // A value from the file arrives in its stored form: the prefix in lower case, the queue's name
  // as written.
  EXPECT_EQ(resolved(Key::printout, {std::nullopt, std::nullopt, ""},
                     fileWith("printout = QUEUE:Office\n")),
            success("queue:Office", "settings file"));
}

TEST(SettingsResolution, AnEmptyOptionIsABadValueAndTheOptionCanBeRenamed) {
  // Unlike an empty variable, which counts as unset in the grid above, an empty option is refused,
  // and the good value in the environment does not stand in for it.
  EXPECT_EQ(resolved(Key::tides, {"", "noaa", ""}, fileWith("")),
            failure("--tides takes classic or noaa, not ''"));
  // The third member of Given replaces the key's usual option name at the head of the message.
  EXPECT_EQ(resolved(Key::printout, {"lpt1", std::nullopt, "--print-to"}, fileWith("")),
            failure("--print-to takes classic, pdf-file, queue:default or queue:NAME (NAME: "
                    "letters, digits, '-', '_' and '.', 127 at most), not 'lpt1'"));
}

TEST(SettingsResolution, TheSourcesAreNamedForTheListing) {
  // success() is given these same words, so a change to one of them has to be made in the tests
  // above as well.
  EXPECT_EQ(settings::sourceName(Source::option), "option");
  EXPECT_EQ(settings::sourceName(Source::environment), "environment");
  EXPECT_EQ(settings::sourceName(Source::settingsFile), "settings file");
  EXPECT_EQ(settings::sourceName(Source::byDefault), "default");
}

}  // namespace
