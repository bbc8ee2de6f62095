// Biteline Prediction. Without arguments (or with only --year) the interactive program; with
// arguments the commands.
#include <cstdio>
#include <string>

#include "app/shell.h"
#include "cli/commands.h"
#include "platform/backend.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
  // Before anything is opened, so that no file takes the number of a closed standard stream.
  platform::openStandardStreams();
  if (!cli::startsInteractiveProgram(argc, argv)) return cli::run(argc, argv);
  cli::InteractiveSettings settings;
  if (const int status = cli::readInteractiveSettings(argc, argv, &settings); status != 0)
    return status;
  std::string message;
  if (!platform::start(&message)) {
    std::fprintf(stderr, "biteline: %s\n", message.c_str());
    return 2;
  }
  const int status = app::runShell(settings.year);
  platform::finish();
  return platform::endStatus(status);
}
