/*
 * Builds the full help and the help of a single command from the same two sources: usage lines
 * wrapped out of the command table's synopses, and one long text of descriptions. The full help
 * joins them whole. The help of one command cuts its share out of the finished text line by line,
 * going by how far each line is indented, so the layout of the text decides what a command shows.
 * Nothing is kept between calls; the usage lines are built anew each time.
 */
#include "cli/help_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "cli/command_table.h"

namespace cli {

namespace {

// Ends in a single line break, so that the usage lines of the command table follow directly under
// the same `Usage:` heading.
constexpr const char* kIntroduction =
    R"(Biteline Prediction: when fish and game bite at a place and day (1994 unless a year is given).

Usage:
  biteline [--year YYYY|now] [--tides classic|noaa]   the interactive program (1994 or the year)
  biteline --help | --version | -V
  biteline COMMAND --help      that command's options and examples
)";

// commandHelpText reads the indentation: a command or option starts after two blanks, with a blank
// behind its name, and its further lines need at least four. An empty line or one starting at the
// margin ends the paragraph, which keeps the closing notes on clock times and exit status out of a
// command's help. The text must end in a line break. Limits and defaults are plain words here:
// `default 7` is not tied to kDefaultDayCount, so a change there has to be repeated.
constexpr const char* kDescriptions = R"(
Commands:
  places    The place database: region/area/place indices, entry text, area, latitude and
            longitude (degrees and minutes, north and west), time zone (hours west), and for
            coastal entries the tide time difference, height percentage and reference station.
            --search TEXT keeps the entries whose names sound like TEXT (the first letter and
            up to three consonant sounds after it, as main menu item D searches), inland places
            first, headings included; --narrow keeps what item D offers: at most 23, narrowed on
            the letters of TEXT from its second on (case counts), else the last 23. --area NAME
            keeps the entries of the area of that name, ignoring case. Nothing found: a line on
            stderr and status 1.
  printers  The printer models: index, id and name.
  day       The day's numbers: sun and moon rise and set and the moon's illumination and
            nearness for the four days of the chart, the high and low waters of a coastal place
            (heights in the place's feet), and the species ranking (the coastal list for a
            coastal place, as the chart shows it after T); and the day's rating and best
            periods. Computed by the same chart pass as the chart, on the 640 x 480 screen.
  days      One row a day from the date on (--days N, default 7, at most 62), as month shows
            them; --json: an array of the day command's objects; --csv as month's.
  best      The days of days ranked by their rating, highest first (--species NAME: by that
            species' activity on the day's species panel), each with its best periods and, for a
            coastal place, its high and low waters; --top K keeps the first K.
  month     One line a day of the month: the rating and the best periods, sunrise and sunset,
            moonrise and moonset, illumination and, for a coastal place, the high and low
            waters (on a line of their own under the day). --json: an array of the day
            command's objects; --csv: comma-separated. Rows fit 100 columns.
            The rating is the day's highest activity on the chart's scale (0 at the curve's
            base line, 100 at the top of the middle panel); a best period is a stretch of the
            day where the activity stays at 80% of that or more.
  chart     The chart exactly as the interactive program draws it, with the cursor at the last
            column, written to FILE as PNG: 640 x 480 as the screen shows every mode, or with
            --raw the mode's own pixels (640 x 350, 640 x 200); with --pdf, or as well, as
            one landscape PDF page. Nothing is left behind when it fails.
  print     The same chart printed as P prints it on the chart screen: the printer's byte
            stream sent to a port (checked first, as P checks it) or written to FILE; or the
            chart as a PDF page written to FILE (--pdf) or printed by CUPS (--queue). A
            failed printout says why; an earlier FILE then stays as it was.
  serve     A web page for a phone or a browser (the chart, rating and best periods, sun and
            moon, tides, the days ahead, a place search), and the outputs of day, days, best,
            month and chart at /day.json, /days.json, /best.json, /month.json, /month.csv,
            /month.ics and /chart.png with the parameters place, at, date, year, days, top and
            species, the same bytes as the commands write. Listens on this computer only
            unless --listen names another address; it then has no authentication (README.md).
            Never writes the profile or a file; Ctrl-C (SIGINT) or SIGTERM ends it.
  settings  The settings file beside the profile: alone, each key (tides, year, calendar,
            printout) with its value and where it comes from (an option, the environment, the
            file, the default); KEY VALUE sets one key, keeping every other line of the file;
            --reset removes the file.

Options:
  --place PLACE      REGION/AREA/PLACE as the selection holds them, counted from 0 (6/4/4 is
                     Gurnet Point; region 6 is the coastal list; the 'Special' area's indices
                     name the profile's own places), or a name, ignoring case: the first entry of
                     that name in database order (inland regions first, then the own places),
                     never a heading, given as places prints it or without its leading dots;
                     stderr says how to name the others that share the name and the coastal
                     entries that bear it, as Chatham (inside). Left out (with --at): the
                     profile's current place, named on stderr.
  --at LAT,LON[,TZ]  A position in decimal degrees, north and east positive (Boston is
                     42.35,-71.07), rounded to the minute, within the state as the user's own
                     places must be, and the time zone in whole hours west of Greenwich (5 to 10,
                     default 5). It is an inland place, named by its rounded position.
  --date DAY         today, tomorrow, +N or -N days from today, a weekday (sat or saturday: the
                     next one, today included), YYYY-MM-DD (1901 to 2099), or MM-DD of this year
                     (of --year when given). Left out: today. Today is the clock's date in the
                     place's zone (BITELINE_TODAY=[YYYY-]MM-DD fixes it).
  --date MONTH       For month: this, next, YYYY-MM or MM of this year (of --year). Left out:
                     this month.
  --year YYYY|now    For the commands, the year of MM-DD and MM (left out --date: today's month
                     and day in that year). For the interactive program, the year it starts on
                     (now: the clock's year); PgUp and PgDn in the date dialog step it.
  --days N           days and best: how many days, from --date on (1 to 62, default 7).
  --top K            best: the K best days only.
  --species NAME     best: rank by the activity of that species (its name or a part of it).
  --panel NAME       The middle panel: tide (coastal places, their first panel), species (the
                     saltwater list of a coastal place, shown after T, or the freshwater list of
                     an inland one, its first panel), plain (inland places only: the percentage
                     scale alone, shown after T). Default: the first panel.
  --mode NAME        vga (640 x 480, default), ega (640 x 350) or cga (640 x 200).
  --png FILE         Where the chart goes; - is the standard output.
  --printer N|NAME   The printer model: its index 0 to 123 or its name, ignoring case (see
                     biteline printers).
  --port PORT        LPT1 to LPT3 or COM1 to COM4, reached as README.md describes (the
                     BITELINE_LPT1 ... BITELINE_COM4 settings name other targets).
  --output FILE      A file for the printer's byte stream; - is the standard output.
  --pdf FILE         The chart as one landscape PDF page, 8 x 6 inches with sharp pixels, in
                     the middle of the paper; - is the standard output.
  --queue NAME       A CUPS queue that takes PDF (default: the system's default destination),
                     printed as an ordinary job through lp; --copies N (1 to 99) copies.
  --paper NAME       letter or a4 for the PDF page; default the system's paper (paperconf,
                     else the locale's LC_PAPER, else letter).
  --json             JSON instead of text (members in README.md).
  --csv              Comma-separated values, a header line first.
  --ics              An iCalendar file (RFC 5545) of the best periods, one event each, in UTC;
                     --ics-tides adds the high and low waters as events without duration.
  --listen ADDR:PORT Where serve listens: a numeric IPv4 address or an IPv6 address in
                     brackets, and a port (0: a free one); default 127.0.0.1:8094.
  --tides MODEL      classic (default): the classic tide tables; noaa: the tide of the place's
                     NOAA station, as NOAA predicts it, heights in feet above the station's MLLW.
                     BITELINE_TIDES and the settings file's tides choose it too; the option wins.
                     In noaa a --at position or own place within 10 km of a NOAA station has
                     that station's tide.
  --station ID       In noaa, that NOAA station's tide instead of the place's own choice.
  --stations         The NOAA stations: id, kind, reference station, position and name.

Clock times: the standard time of the place's own zone (its hours west of Greenwich), an hour
later on the days the zone in TZ keeps daylight-saving time; TZ supplies only that rule (unset:
US Eastern time with each year's rule, the state's own clock). A TZ without daylight-saving time
(TZ=UTC) keeps the times at standard time all year, an hour behind the state's summer clock; a
note on stderr says so.
Exit status: 0 done, 1 when places finds nothing, 2 for a usage error, a place or date that
does not exist, a file that cannot be written, or a printout that failed.
)";

// The usage lines are wrapped to this width, between the synopsis' words.
constexpr std::size_t kWidth = 100;

// The words of a synopsis: blank-separated, a bracketed group counting as one word.
std::vector<std::string_view> synopsisWords(std::string_view synopsis) {
  // The words are views into the synopsis, not copies, and last only as long as its characters do.
  std::vector<std::string_view> words;
  // Counts the open brackets, so that groups may nest: `[--at LAT,LON[,TZ]]` reaches 2 at the
  // inner bracket, is back at 0 only after the last one, and comes out as one word. A synopsis
  // must close what it opens, or the rest of it is never split off.
  int depth = 0;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= synopsis.size(); ++i) {
    // The extra step past the end reads as a blank, which closes the last word; without it `places
    // --json` would give `places` alone.
    const char c = i < synopsis.size() ? synopsis[i] : ' ';
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
    if (c != ' ' || depth > 0) continue;
    // Leading, doubled or trailing blanks leave nothing between begin and i, and so add no empty
    // word.
    if (i > begin) words.push_back(synopsis.substr(begin, i - begin));
    begin = i + 1;
  }
  return words;
}

// "  biteline NAME ARGUMENTS", wrapped with the arguments' column kept; the names of commands
// whose arguments begin alike are padded to one width, so that their arguments line up.
std::string usageLines() {
  std::string text;
  const std::span<const CommandDefinition> table = commandTable();
  for (const CommandDefinition& command : table) {
    const std::vector<std::string_view> words = synopsisWords(command.synopsis);
    std::size_t nameWidth = 0;
    // Finds the longest name among the commands with the same first argument, this one included.
    // Only that first word is compared, and the commands need not be neighbours in the table. A
    // command without arguments matches none and keeps width 0.
    for (const CommandDefinition& other : table) {
      const std::vector<std::string_view> otherWords = synopsisWords(other.synopsis);
      if (otherWords.size() > 1 && words.size() > 1 && otherWords[1] == words[1])
        nameWidth = std::max(nameWidth, otherWords[0].size());
    }
    // words[0] is the command's name, so each synopsis in the table must hold at least one word.
    std::string line = "  biteline " + std::string(words[0]);
    // Pads the name but never cuts it: with a nameWidth of 5, `day` grows the line from 14
    // characters to 16, while a command without arguments keeps its own length.
    line.resize(std::max(line.size(), std::string_view("  biteline ").size() + nameWidth), ' ');
    // The offset where the arguments start, one past the blank that the loop puts before each
    // word: 17 in a line padded to 16.
    const std::size_t indent = line.size() + 1;
    for (std::size_t i = 1; i < words.size(); ++i) {
      // The 1 is the joining blank: a line of 80 characters still takes a word of 19, which makes
      // 100, but not one of 20. The first test fails while the line has no argument yet, so a
      // group too long for the width stands on a line by itself instead of leaving an empty one
      // before it.
      if (line.size() > indent && line.size() + 1 + words[i].size() > kWidth) {
        text += line + "\n";
        // One blank short of the arguments' column, because the blank added before the next word
        // supplies the last one.
        line.assign(indent - 1, ' ');
      }
      line += ' ';
      line += words[i];
    }
    // The loop writes a line out only when it wraps, so the last line, or the only one, is still
    // pending here.
    text += line + "\n";
  }
  return text;
}

}  // namespace

// The line break that opens kDescriptions makes the empty line between the usage and `Commands:`.
std::string helpText() { return kIntroduction + usageLines() + kDescriptions; }

std::string commandHelpText(const CommandDefinition& command) {
  // The command's own lines of the help: its usage, its paragraph and those of its options.
  std::string usage;
  const std::string all = usageLines();
  // The blank at the end makes the name match whole: without it `day` would take the usage of
  // `days` too.
  const std::string start = "  biteline " + std::string(command.name) + " ";
  bool ours = false;  // the line, or the one its continuation goes on, is the command's
  for (std::size_t at = 0; at < all.size();) {
    // usageLines ends each line in a line break, so one is found every time. Were the last one
    // absent, end + 1 would wrap round to 0 and the loop would start over without end.
    const std::size_t end = all.find('\n', at);
    const std::string_view lineText = std::string_view(all).substr(at, end - at);
    at = end + 1;
    // Eleven is the length of `  biteline `. A continuation is blank for at least that far and
    // leaves `ours` as the line above set it; any other line opens a command and decides anew.
    if (lineText.substr(0, 11) != "           ") ours = lineText.substr(0, start.size()) == start;
    if (ours) usage += std::string(lineText) + "\n";
  }
  std::string text = "Usage:\n" + usage + "\n";
  const std::string_view descriptions = kDescriptions;
  // Both flags outlast the line that sets them: a head line turns one on, the indented lines below
  // it are taken along, and the next line that is not indented turns it off.
  bool inCommand = false, inOption = false;
  std::string commandPart, optionPart;
  for (std::size_t at = 0; at < descriptions.size();) {
    const std::size_t end = descriptions.find('\n', at);
    const std::string_view lineText = descriptions.substr(at, end - at);
    at = end + 1;
    // Four blanks tell a continuation from a head, which has two. Names mentioned inside a
    // paragraph, as --ics-tides is under --ics, therefore never start a part of their own.
    const bool indented = lineText.substr(0, 4) == "    ";
    if (!indented) {
      inCommand = false;
      inOption = false;
      const std::string name(command.name);
      // Compares up to and including the blank after the name, so that `print` does not pick up
      // the paragraph of `printers`.
      if (lineText.substr(0, 2 + name.size() + 1) == "  " + name + " ") inCommand = true;
      // An option may match several heads: --date takes both its DAY and its MONTH paragraph,
      // whichever the command uses. One that has no head here, such as --raw, which the chart
      // paragraph explains, adds nothing. The paragraphs come in the order of the text, not in
      // that of command.options.
      for (const OptionDefinition& option : command.options) {
        const std::string head = "  " + std::string(option.name) + " ";
        if (lineText.substr(0, head.size()) == head) inOption = true;
      }
    }
    if (inCommand) commandPart += std::string(lineText) + "\n";
    if (inOption) optionPart += std::string(lineText) + "\n";
  }
  // The two parts are collected apart and joined only now, each already ending in a line break.
  // The headings are written even when nothing stands under them.
  text += commandPart + "\nOptions:\n" + optionPart + "\nExamples:\n";
  // Indents each example by two blanks. Empty examples leave the heading alone.
  for (std::string_view examples = command.examples; !examples.empty();) {
    const std::size_t end = examples.find('\n');
    text += "  " + std::string(examples.substr(0, end)) + "\n";
    // Unlike the texts above, the examples may lack a final line break: the rest is then taken
    // whole and removed, which ends the loop.
    examples.remove_prefix(end == std::string_view::npos ? examples.size() : end + 1);
  }
  return text;
}

}  // namespace cli
