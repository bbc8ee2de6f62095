// What `biteline --help` prints: the usage lines of the command table, the commands, the options.
#pragma once

#include <string>

namespace cli {

std::string helpText();
// What `biteline COMMAND --help` prints: the command's usage lines, its description, its options'
// descriptions and its examples.
struct CommandDefinition;
std::string commandHelpText(const CommandDefinition& command);

}  // namespace cli
