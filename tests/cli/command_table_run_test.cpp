// The command table against the real program: each command accepts the options its entry lists,
// every choice of them, and refuses the options of the other commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "tests/program_run.h"
#include "tests/program_test.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using biteline::testing::RunResult;

class CommandTableRun : public biteline::testing::ProgramTest {
 protected:
  CommandTableRun() : ProgramTest("biteline-command-table") {}
};

TEST_F(CommandTableRun, EachCommandAcceptsItsOptionsAndNoOthers) {
  std::set<std::string> everyOption;
  for (const CommandDefinition& command : commandTable())
    for (const OptionDefinition& option : command.options) everyOption.insert(option.name);

  for (const CommandDefinition& command : commandTable()) {
    std::set<std::string> own;
    for (const OptionDefinition& option : command.options) {
      own.insert(option.name);
      // Alone, with a value where it takes one: whatever else is missing, the option is known.
      std::vector<std::string> args = {command.name, option.name};
      if (option.takesValue) args.emplace_back("x");
      const RunResult r = run(args);
      EXPECT_EQ(r.err.find("unknown option"), std::string::npos)
          << command.name << " " << option.name << ": " << r.err;
      EXPECT_EQ(r.err.find("unexpected argument"), std::string::npos)
          << command.name << " " << option.name << ": " << r.err;
      // Given twice, it is the command's parser that says so.
      const std::vector<std::string> again(args.begin() + 1, args.end());
      args.insert(args.end(), again.begin(), again.end());
      const RunResult twice = run(args);
      EXPECT_EQ(twice.status, 2);
      EXPECT_EQ(twice.err, "biteline: option " + std::string(option.name) +
                               " is given twice (see biteline --help)\n");
    }
    for (const std::string& other : everyOption) {
      if (own.count(other) != 0) continue;
      const RunResult r = run({command.name, other, "x"});
      EXPECT_EQ(r.status, 2) << command.name << " " << other;
      EXPECT_EQ(r.err, "biteline: unknown option '" + other + "' (see biteline --help)\n")
          << command.name;
    }
  }
}

TEST_F(CommandTableRun, EveryChoiceOfAnOptionIsAccepted) {
  for (const char* name : {"chart", "print"}) {
    const CommandDefinition* command = findCommand(name);
    ASSERT_NE(command, nullptr);
    for (const OptionDefinition& option : command->options) {
      if (option.kind != ValueKind::choice) continue;
      const std::string choices = option.choices;
      for (std::size_t begin = 0; begin <= choices.size();) {
        const std::size_t end = std::min(choices.find('|', begin), choices.size());
        const std::string choice = choices.substr(begin, end - begin);
        begin = end + 1;
        // The tide panel is a coastal place's, the plain one an inland place's.
        std::vector<std::string> args = {
            name,        "--place", choice == "tide" ? "6/2/5" : "Amherst", "--date", "1994-06-21",
            option.name, choice};
        if (std::string(name) == "chart")
          args.insert(args.end(), {"--png", (dir_ / "chart.png").string()});
        else
          args.insert(args.end(), {"--printer", "0", "--output", (dir_ / "print.dat").string()});
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << name << " " << option.name << " " << choice << ": " << r.err;
        EXPECT_EQ(r.err, "");
      }
    }
  }
}

}  // namespace
}  // namespace cli
