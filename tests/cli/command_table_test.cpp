// The command table: every command with its usage line and options, the options as the usage
// line names them and described for completion, and the help's usage lines made of the table.
#include "cli/command_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/help_text.h"

namespace cli {
namespace {

// The "--name" words of a usage line.
std::set<std::string> optionsNamed(std::string_view synopsis) {
  std::set<std::string> names;
  for (std::size_t at = synopsis.find("--"); at != std::string_view::npos;
       at = synopsis.find("--", at + 2)) {
    std::size_t end = at + 2;
    while (end < synopsis.size() &&
           (std::isalnum(static_cast<unsigned char>(synopsis[end])) || synopsis[end] == '-'))
      ++end;
    names.insert(std::string(synopsis.substr(at, end - at)));
    at = end - 2;
  }
  return names;
}

// The text with each run of white space as one blank.
std::string collapsed(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

TEST(CommandTable, NamesEveryCommandInTheOrderOfTheHelp) {
  std::vector<std::string> names;
  for (const CommandDefinition& command : commandTable()) {
    names.emplace_back(command.name);
    EXPECT_EQ(std::string_view(command.synopsis).substr(0, names.back().size() + 1),
              names.back() + " ");
    EXPECT_NE(command.run, nullptr) << command.name;
    EXPECT_EQ(findCommand(command.name), &command);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"places", "printers", "day", "days", "best", "month",
                                             "chart", "print", "serve", "settings"}));
  EXPECT_EQ(findCommand("--help"), nullptr);
  EXPECT_EQ(findCommand("Day"), nullptr);
}

TEST(CommandTable, TheUsageLineNamesExactlyTheCommandsOptions) {
  for (const CommandDefinition& command : commandTable()) {
    SCOPED_TRACE(command.name);
    std::set<std::string> defined;
    for (const OptionDefinition& option : command.options) {
      EXPECT_TRUE(defined.insert(option.name).second) << option.name << " is there twice";
      // A flag has no value to complete, an option with a value says what it is.
      EXPECT_EQ(option.kind == ValueKind::none, !option.takesValue) << option.name;
      EXPECT_EQ(option.choices != nullptr, option.kind == ValueKind::choice) << option.name;
      if (option.choices != nullptr) {
        EXPECT_NE(std::string_view(command.synopsis)
                      .find(std::string(option.name) + " " + option.choices),
                  std::string_view::npos)
            << option.name;
      }
    }
    EXPECT_EQ(optionsNamed(command.synopsis), defined);
  }
  ASSERT_EQ(interactiveOptions().size(), 2u);
  EXPECT_STREQ(interactiveOptions()[0].name, "--year");
  EXPECT_TRUE(interactiveOptions()[0].takesValue);
  EXPECT_EQ(interactiveOptions()[0].kind, ValueKind::year);
  EXPECT_STREQ(interactiveOptions()[1].name, "--tides");
  EXPECT_STREQ(interactiveOptions()[1].choices, "classic|noaa");
}

TEST(CommandTable, TheHelpShowsEachUsageLineWithinItsWidth) {
  const std::string help = helpText();
  const std::size_t usage = help.find("Usage:\n");
  const std::size_t commands = help.find("\nCommands:\n");
  ASSERT_NE(usage, std::string::npos);
  ASSERT_NE(commands, std::string::npos);
  const std::string usageText = help.substr(usage, commands - usage);

  // In the table's order, each command's line (its continuations indented to its arguments).
  const std::string lines = collapsed(usageText);
  std::size_t after = 0;
  for (const CommandDefinition& command : commandTable()) {
    const std::size_t at = lines.find("biteline " + collapsed(command.synopsis) + " ", after);
    EXPECT_NE(at, std::string::npos) << command.synopsis;
    after = at == std::string::npos ? after : at;
  }
  // The continuation lines are indented to their command's arguments, and the commands of a
  // place line their arguments up.
  std::istringstream stream(usageText);
  std::size_t arguments = 0;
  std::set<std::size_t> placeColumns;
  for (std::string line; std::getline(stream, line);) {
    EXPECT_LE(line.size(), 100u) << line;
    if (line.starts_with("  biteline ")) {
      arguments = line.find_first_not_of(' ', line.find(' ', 11));
      if (line.compare(arguments, 8, "[--place") == 0) placeColumns.insert(arguments);
    } else if (line != "Usage:") {
      EXPECT_EQ(line.find_first_not_of(' '), arguments) << line;
    }
  }
  EXPECT_EQ(placeColumns, std::set<std::size_t>{std::string_view("  biteline month ").size()});
}

}  // namespace
}  // namespace cli
