// The commands of the command line and their options: the one place they are defined. The
// dispatcher, each command's option parsing and the help's usage lines read it, and so can
// tools that describe the command line (completions, the manual page).
#pragma once

#include <span>
#include <string_view>

#include "cli/options.h"

namespace cli {

struct CommandDefinition {
  const char* name;      // "day"
  const char* synopsis;  // the usage line as --help shows it, without "biteline "
  std::span<const OptionDefinition> options;
  int (*run)(std::span<char* const> words);  // the words after the name; the exit status
  const char* examples;                      // lines of `COMMAND --help`'s examples
};

// places, printers, day, days, best, month, chart, print, serve, in the order --help lists them.
std::span<const CommandDefinition> commandTable();
// The interactive program's options (--year).
std::span<const OptionDefinition> interactiveOptions();

// The entry of that name; nullptr for none.
const CommandDefinition* findCommand(std::string_view name);

}  // namespace cli
