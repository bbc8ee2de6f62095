/*
 * Static tables describe the program's commands, and lookups hand out views into them. A command
 * entry ties a name to its usage line, its option array, the function that runs it and its help
 * examples, so dispatch, option parsing and help read the same data. The option arrays stand
 * before the command table because its entries refer to them. Nothing is built or changed at run
 * time, so the spans and pointers returned stay valid for the whole run. A new command needs its
 * run function, an option array and one entry here.
 */
#include "cli/command_table.h"

#include "cli/command_runs.h"

namespace cli {

namespace {

// Choices are held in one string, parted by bars. The synopses further down spell the same words
// out by hand, so a choice added here must be added there too, or the usage line will not show it.
constexpr const char* kPanels = "tide|species|plain";
constexpr const char* kModes = "vga|ega|cga";
constexpr const char* kPapers = "letter|a4";
constexpr const char* kTideModels = "classic|noaa";

// The columns are the option's name, whether a value follows it, the kind of that value and, for a
// choice, the words allowed. A flag such as --json stops after the second column. Relations
// between options are not held here: that --narrow belongs with --search stands only in the
// synopsis.
constexpr OptionDefinition kPlacesOptions[] = {
    {"--search", true, ValueKind::text},
    {"--narrow", false},
    {"--area", true, ValueKind::text},
    {"--stations", false},
    {"--json", false},
};
constexpr OptionDefinition kPrintersOptions[] = {{"--json", false}};
// A single day has neither --days nor --csv; the array is otherwise the same as that of `days`.
// The arrays are written out in full, so an option meant for several commands has to be added to
// each of them.
constexpr OptionDefinition kDayOptions[] = {
    {"--place", true, ValueKind::place},
    {"--at", true, ValueKind::position},
    {"--tides", true, ValueKind::choice, kTideModels},
    {"--station", true, ValueKind::text},
    {"--date", true, ValueKind::date},
    {"--year", true, ValueKind::year},
    {"--json", false},
    {"--ics", false},
    {"--ics-tides", false},
};
constexpr OptionDefinition kDaysOptions[] = {
    {"--place", true, ValueKind::place},
    {"--at", true, ValueKind::position},
    {"--tides", true, ValueKind::choice, kTideModels},
    {"--station", true, ValueKind::text},
    {"--date", true, ValueKind::date},
    {"--year", true, ValueKind::year},
    {"--days", true, ValueKind::count},
    {"--json", false},
    {"--csv", false},
    {"--ics", false},
    {"--ics-tides", false},
};
// These are the options of `days` with --top and --species added. --top is a count like --days,
// while --species is free text here, not a choice from a fixed list.
constexpr OptionDefinition kBestOptions[] = {
    {"--place", true, ValueKind::place},
    {"--at", true, ValueKind::position},
    {"--tides", true, ValueKind::choice, kTideModels},
    {"--station", true, ValueKind::text},
    {"--date", true, ValueKind::date},
    {"--year", true, ValueKind::year},
    {"--days", true, ValueKind::count},
    {"--top", true, ValueKind::count},
    {"--species", true, ValueKind::text},
    {"--json", false},
    {"--csv", false},
    {"--ics", false},
    {"--ics-tides", false},
};
// --date has the kind month here, not date, since its value names a whole month, as in `--date
// next`. There is no --days, because the month itself sets how many days are reported.
constexpr OptionDefinition kMonthOptions[] = {
    {"--place", true, ValueKind::place},
    {"--at", true, ValueKind::position},
    {"--tides", true, ValueKind::choice, kTideModels},
    {"--station", true, ValueKind::text},
    {"--date", true, ValueKind::month},
    {"--year", true, ValueKind::year},
    {"--json", false},
    {"--csv", false},
    {"--ics", false},
    {"--ics-tides", false},
};
constexpr OptionDefinition kChartOptions[] = {
    {"--place", true, ValueKind::place},
    {"--at", true, ValueKind::position},
    {"--tides", true, ValueKind::choice, kTideModels},
    {"--station", true, ValueKind::text},
    {"--date", true, ValueKind::date},
    {"--year", true, ValueKind::year},
    {"--panel", true, ValueKind::choice, kPanels},
    {"--mode", true, ValueKind::choice, kModes},
    {"--png", true, ValueKind::file},
    {"--raw", false},
    {"--pdf", true, ValueKind::file},
    {"--paper", true, ValueKind::choice, kPapers},
};
// Each option here takes a value; there are no flags. --copies is declared as text although its
// synopsis shows a number, so this table does not mark it as a count the way it marks --days.
constexpr OptionDefinition kPrintOptions[] = {
    {"--place", true, ValueKind::place},
    {"--at", true, ValueKind::position},
    {"--tides", true, ValueKind::choice, kTideModels},
    {"--station", true, ValueKind::text},
    {"--date", true, ValueKind::date},
    {"--year", true, ValueKind::year},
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
constexpr OptionDefinition kServeOptions[] = {{"--listen", true, ValueKind::text}};
// These belong to no command. startsInteractiveProgram compares the first word with these names,
// so an option added here also makes a command line that begins with it start the interactive
// program.
constexpr OptionDefinition kInteractiveOptions[] = {
    {"--year", true, ValueKind::year}, {"--tides", true, ValueKind::choice, kTideModels}};
// KEY and VALUE in the synopsis are plain words, not options, so only --reset is listed.
constexpr OptionDefinition kSettingsOptions[] = {{"--reset", false}};

// The order of entries is the order commandTable hands out. A synopsis begins with the command's
// own name, so renaming a command means changing the name, the synopsis and the examples together.
// Each example line ends in a line feed, the last one included.
constexpr CommandDefinition kCommands[] = {
    {"places", "places [--search TEXT [--narrow]] [--area NAME] [--stations] [--json]",
     kPlacesOptions, runPlaces,
     "biteline places --search Canal\nbiteline places --area 'Barnstable A-C' --json\n"
     "biteline places --stations\n"},
    {"printers", "printers [--json]", kPrintersOptions, runPrinters, "biteline printers\n"},
    {"day",
     "day [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] "
     "[--tides classic|noaa] [--station ID] [--json | --ics [--ics-tides]]",
     kDayOptions, runDay,
     "biteline day\nbiteline day --place Boston --date sat\n"
     "biteline day --place 6/4/4 --date 2027-06-21 --json\n"},
    {"days",
     "days [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] [--days N] "
     "[--tides classic|noaa] [--station ID] [--json | --csv | --ics [--ics-tides]]",
     kDaysOptions, runDays,
     "biteline days\nbiteline days --place Amherst --date 04-01 --days 30 --csv\n"},
    {"best",
     "best [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] [--days N] [--top K] "
     "[--species NAME] [--tides classic|noaa] [--station ID] [--json | --csv | --ics "
     "[--ics-tides]]",
     kBestOptions, runBest,
     "biteline best --top 3\nbiteline best --place Amherst --date 04-01 --days 30 --species "
     "trout --top 5\nbiteline best --place Boston --ics > best.ics\n"},
    {"month",
     "month [--place PLACE | --at LAT,LON[,TZ]] [--date MONTH] [--year YYYY] "
     "[--tides classic|noaa] [--station ID] [--json | --csv | --ics [--ics-tides]]",
     kMonthOptions, runMonth, "biteline month\nbiteline month --place Chatham --date next --csv\n"},
    {"chart",
     "chart [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] "
     "[--panel tide|species|plain] [--mode vga|ega|cga] [--tides classic|noaa] [--station ID] "
     "[--raw] [--png FILE] [--pdf FILE] [--paper letter|a4]",
     kChartOptions, runChart,
     "biteline chart --place 6/4/4 --date tomorrow --png chart.png\n"
     "biteline chart --png - > today.png\n"},
    {"print",
     "print [--place PLACE | --at LAT,LON[,TZ]] [--date DAY] [--year YYYY] [--printer N|NAME] "
     "[--panel tide|species|plain] [--mode vga|ega|cga] [--tides classic|noaa] [--station ID] "
     "(--port PORT | --output FILE | --pdf FILE | --queue NAME|default) [--copies N] "
     "[--paper letter|a4]",
     kPrintOptions, runPrint,
     "biteline print --printer 0 --port LPT1\nbiteline print --printer 5 --output - > chart.prn\n"},
    {"serve", "serve [--listen ADDR:PORT]", kServeOptions, runServe,
     "biteline serve\nbiteline serve --listen 192.168.1.20:8094\n"},
    {"settings", "settings [KEY VALUE | --reset]", kSettingsOptions, runSettings,
     "biteline settings\nbiteline settings tides noaa\nbiteline settings --reset\n"},
};

}  // namespace

std::span<const CommandDefinition> commandTable() { return kCommands; }

std::span<const OptionDefinition> interactiveOptions() { return kInteractiveOptions; }

const CommandDefinition* findCommand(std::string_view name) {
  // The whole name must match, case included: "day" does not find `days`, and an abbreviation such
  // as "pl" finds nothing.
  for (const CommandDefinition& command : kCommands)
    if (name == command.name) return &command;
  return nullptr;
}

}  // namespace cli
