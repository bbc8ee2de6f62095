/*
 * Sorts the command line into the interactive program or one command, and runs the latter.
 * startsInteractiveProgram makes the choice; readInteractiveSettings then reads that program's
 * options, while run finds the command in the table and passes it the words after its name. A help
 * word anywhere takes precedence over both.
 */
#include "cli/commands.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "chart/chart_screen.h"
#include "cli/command_support.h"
#include "cli/command_table.h"
#include "cli/help_text.h"
#include "cli/options.h"
#include "platform/printable.h"

#ifndef BITELINE_VERSION
// It must be a string literal, since it is joined to "biteline " at compile time.
#define BITELINE_VERSION "unknown"
#endif

namespace cli {

namespace {

std::span<char* const> wordsAfterProgram(int argc, char** argv) {
  return {argv + 1, static_cast<std::size_t>(argc > 1 ? argc - 1 : 0)};
}

bool isHelp(const char* word) {
  return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0;
}

}  // namespace

bool startsInteractiveProgram(int argc, char** argv) {
  if (argc < 2) return true;
  // With `--year 2026 --help` this gives false, so run prints the general help.
  for (int i = 1; i < argc; ++i)
    if (isHelp(argv[i])) return false;
  // The interactive program's settings come first ("--year 2026", "--year=2026").
  const std::string_view first = argv[1];
  for (const OptionDefinition& option : interactiveOptions()) {
    const std::string_view name = option.name;
    // "--year=2026" matches because its first six characters are the name and the next is '=';
    // "--yearly" fails on the 'l'. The size test comes first so that the index is read only when a
    // character is there.
    if (first.substr(0, name.size()) == name &&
        (first.size() == name.size() || first[name.size()] == '='))
      return true;
  }
  return false;
}

int readInteractiveSettings(int argc, char** argv, InteractiveSettings* settings) {
  Options options;
  std::string error;
  if (!parseOptions(wordsAfterProgram(argc, argv), interactiveOptions(), &options, &error))
    return usageError(error);
  if (options.has("--year")) {
    int year = 0;
    if (!parseYear(options.value("--year"), &year, &error)) return usageError(error, false);
    settings->year = year;
  }
  chart::TideModel model = chart::TideModel::classic;
  // The message has already been written when this fails, so only the status is returned.
  if (!readTideModel(&options, &model, false)) return kUsageError;
  chart::setChartTideModel(model);
  return 0;
}

int run(int argc, char** argv) {
  const std::span<char* const> words = wordsAfterProgram(argc, argv);
  if (words.empty()) return usageError("no command");
  const std::string_view name = words[0];
  const std::span<char* const> rest = words.subspan(1);
  // All words are searched before anything runs, so `print --output - --help` prints help and no
  // chart.
  for (const char* word : words) {
    if (isHelp(word)) {
      // `COMMAND --help`: that command's usage, options and examples.
      const CommandDefinition* command = findCommand(name);
      std::fputs((command ? commandHelpText(*command) : helpText()).c_str(), stdout);
      return finishOutput();
    }
  }
  if (name == "--version" || name == "-V") {
    if (!rest.empty()) return usageError(std::string(name) + " takes no arguments");
    std::puts("biteline " BITELINE_VERSION);
    return finishOutput();
  }
  if (const CommandDefinition* command = findCommand(name)) return command->run(rest);
  if (name.substr(0, 1) == "-")
    return usageError("unknown option '" + platform::printable(name) + "'");
  return usageError("unknown command '" + platform::printable(name) + "'");
}

}  // namespace cli
