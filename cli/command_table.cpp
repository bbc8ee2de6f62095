#include "cli/command_table.h"

#include "cli/command_runs.h"

namespace cli {

namespace {

constexpr const char* kPanels = "tide|species|plain";
constexpr const char* kModes = "vga|ega|cga";
constexpr const char* kPapers = "letter|a4";

constexpr OptionDefinition kPlacesOptions[] = {
    {"--search", true, ValueKind::text},
    {"--narrow", false},
    {"--area", true, ValueKind::text},
    {"--json", false},
};
constexpr OptionDefinition kPrintersOptions[] = {{"--json", false}};
constexpr OptionDefinition kDayOptions[] = {
    {"--place", true, ValueKind::place},
    {"--at", true, ValueKind::position},
    {"--date", true, ValueKind::date},
    {"--json", false},
};
constexpr OptionDefinition kMonthOptions[] = {
    {"--place", true, ValueKind::place},
    {"--at", true, ValueKind::position},
    {"--date", true, ValueKind::month},
    {"--json", false},
    {"--csv", false},
};
constexpr OptionDefinition kChartOptions[] = {
    {"--place", true, ValueKind::place},
    {"--at", true, ValueKind::position},
    {"--date", true, ValueKind::date},
    {"--panel", true, ValueKind::choice, kPanels},
    {"--mode", true, ValueKind::choice, kModes},
    {"--png", true, ValueKind::file},
    {"--raw", false},
    {"--pdf", true, ValueKind::file},
    {"--paper", true, ValueKind::choice, kPapers},
};
constexpr OptionDefinition kPrintOptions[] = {
    {"--place", true, ValueKind::place},
    {"--at", true, ValueKind::position},
    {"--date", true, ValueKind::date},
    {"--printer", true, ValueKind::printer},
    {"--panel", true, ValueKind::choice, kPanels},
    {"--mode", true, ValueKind::choice, kModes},
    {"--port", true, ValueKind::port},
    {"--output", true, ValueKind::file},
    {"--pdf", true, ValueKind::file},
    {"--queue", true, ValueKind::text},
    {"--copies", true, ValueKind::text},
    {"--paper", true, ValueKind::choice, kPapers},
};
constexpr OptionDefinition kInteractiveOptions[] = {{"--year", true, ValueKind::year}};

constexpr CommandDefinition kCommands[] = {
    {"places", "places [--search TEXT [--narrow]] [--area NAME] [--json]", kPlacesOptions,
     runPlaces},
    {"printers", "printers [--json]", kPrintersOptions, runPrinters},
    {"day", "day (--place PLACE | --at LAT,LON[,TZ]) --date [YYYY-]MM-DD [--json]", kDayOptions,
     runDay},
    {"month", "month (--place PLACE | --at LAT,LON[,TZ]) --date [YYYY-]MM [--json | --csv]",
     kMonthOptions, runMonth},
    {"chart",
     "chart (--place PLACE | --at LAT,LON[,TZ]) --date [YYYY-]MM-DD [--panel tide|species|plain] "
     "[--mode vga|ega|cga] [--raw] [--png FILE] [--pdf FILE] [--paper letter|a4]",
     kChartOptions, runChart},
    {"print",
     "print (--place PLACE | --at LAT,LON[,TZ]) --date [YYYY-]MM-DD [--printer N|NAME] "
     "[--panel tide|species|plain] [--mode vga|ega|cga] "
     "(--port PORT | --output FILE | --pdf FILE | --queue NAME|default) [--copies N] "
     "[--paper letter|a4]",
     kPrintOptions, runPrint},
};

}  // namespace

std::span<const CommandDefinition> commandTable() { return kCommands; }

std::span<const OptionDefinition> interactiveOptions() { return kInteractiveOptions; }

const CommandDefinition* findCommand(std::string_view name) {
  for (const CommandDefinition& command : kCommands)
    if (name == command.name) return &command;
  return nullptr;
}

}  // namespace cli
