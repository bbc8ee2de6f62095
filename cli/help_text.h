// What `biteline --help` prints: the usage lines of the command table, the commands, the options.
#pragma once

#include <string>

namespace cli {

std::string helpText();

}  // namespace cli
