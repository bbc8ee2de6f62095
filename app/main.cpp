// Biteline Prediction. Without arguments (or with only --year) the interactive program; with
// arguments the commands.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/profile.h"
#include "app/shell.h"
#include "app/shell_settings.h"
#include "cli/commands.h"
#include "platform/backend.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
  // Before anything is opened, so that no file takes the number of a closed standard stream.
  platform::openStandardStreams();
  // The settings file lies beside the profile, wherever the program finds it.
  const app::ProfileLocation profile = app::findProfileLocation();
  cli::setProfileLocation(profile.path, profile.inConfigDirectory);
  if (!cli::startsInteractiveProgram(argc, argv)) return cli::run(argc, argv);
  cli::InteractiveSettings options;
  if (const int status = cli::readInteractiveSettings(argc, argv, &options); status != 0)
    return status;
  const char* calendarVariable = std::getenv("BITELINE_CALENDAR");
  app::ShellSettings settings;
  std::string message;
  if (!app::readShellSettings(
          profile.path, options.year,
          calendarVariable ? std::optional<std::string>(calendarVariable) : std::nullopt, &settings,
          &message)) {
    std::fprintf(stderr, "biteline: %s\n", message.c_str());
    return 2;
  }
  if (!platform::start(&message)) {
    std::fprintf(stderr, "biteline: %s\n", message.c_str());
    return 2;
  }
  const int status = app::runShell(settings);
  platform::finish();
  return platform::endStatus(status);
}
