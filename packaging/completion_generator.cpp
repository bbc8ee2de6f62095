// Writes the shell completions of the command line (bash, zsh, fish) from the table the command
// line parses its words with, and the names the values can take: the shown names of the place
// database as --place matches them, the printer models' names, the ports, and each choice.
//
//   completion_generator OUTPUT_DIRECTORY
//
// makes OUTPUT_DIRECTORY/biteline (bash), OUTPUT_DIRECTORY/_biteline (zsh) and
// OUTPUT_DIRECTORY/biteline.fish.
#include <cstdio>
#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_table.h"
#include "cli/options.h"
#include "places/place_database.h"
#include "print/printer_table.h"

namespace {

using cli::OptionDefinition;
using cli::ValueKind;

constexpr const char* kPorts[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"};
// The program's own options before a command.
constexpr const char* kTopLevelFlags[] = {"--help", "--version"};

// The shown names of the database's entries in database order (inland regions first, then the
// coastal areas), each once; headings are never matched by --place, so they are left out.
std::vector<std::string> placeNames() {
  std::vector<std::string> names;
  std::set<std::string> seen;
  const auto add = [&](const char* text) {
    if (places::isHeading(text)) return;
    std::string name = places::displayName(text);
    if (!name.empty() && seen.insert(name).second) names.push_back(std::move(name));
  };
  for (const places::RegionRecord& region : places::regions)
    for (int a = 0; a < region.areaCount; ++a)
      for (int p = 0; p < region.areas[a].placeCount; ++p) add(region.areas[a].places[p].name);
  for (const places::CoastalAreaRecord& area : places::coastalAreas)
    for (int p = 0; p < area.placeCount; ++p) add(area.places[p].name);
  return names;
}

// The printer models' names without their padding, as --printer matches them.
std::vector<std::string> printerNames() {
  std::vector<std::string> names;
  for (int i = 0; i < print::kPrinterCount; ++i) {
    std::string_view name = print::printerName(i);
    name = name.substr(0, name.find_last_not_of(' ') + 1);
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

std::vector<std::string> choicesOf(const OptionDefinition& option) {
  std::vector<std::string> choices;
  if (option.choices == nullptr) return choices;
  std::string_view rest = option.choices;
  while (!rest.empty()) {
    const std::size_t bar = rest.find('|');
    if (bar != 0) choices.emplace_back(rest.substr(0, bar));
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return choices;
}

// The fixed words a value of that option can be; empty when the value is free or a file.
std::vector<std::string> fixedValues(const OptionDefinition& option) {
  switch (option.kind) {
    case ValueKind::choice:
      return choicesOf(option);
    case ValueKind::port:
      return {std::begin(kPorts), std::end(kPorts)};
    case ValueKind::year:
      return {"now"};
    default:
      return {};
  }
}

// Single quotes for every shell here: bash, zsh and fish all read 'it'\''s' as "it's".
std::string quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string fishQuoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

std::string joined(const std::vector<std::string>& words, const char* separator = " ") {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : separator) + word;
  return out;
}

std::vector<std::string> optionNames(std::span<const OptionDefinition> options) {
  std::vector<std::string> names;
  for (const OptionDefinition& option : options) names.emplace_back(option.name);
  return names;
}

std::vector<std::string> commandNames() {
  std::vector<std::string> names;
  for (const cli::CommandDefinition& command : cli::commandTable())
    names.emplace_back(command.name);
  return names;
}

// What a value completes with, as a word the scripts dispatch on.
const char* kindWord(ValueKind kind) {
  switch (kind) {
    case ValueKind::place:
      return "place";
    case ValueKind::printer:
      return "printer";
    case ValueKind::file:
      return "file";
    case ValueKind::choice:
    case ValueKind::port:
    case ValueKind::year:
      return "words";
    default:
      return "none";
  }
}

void writeArray(std::ostream& out, const char* name, const std::vector<std::string>& items) {
  out << name << "=(\n";
  for (const std::string& item : items) out << "  " << quoted(item) << "\n";
  out << ")\n";
}

// ---- bash

// The option's value completions: "KIND" or "words WORD...".
std::string bashValueSpec(const OptionDefinition& option) {
  std::string spec = kindWord(option.kind);
  if (spec == "words") spec += " " + joined(fixedValues(option));
  return spec;
}

void writeBash(std::ostream& out, const std::vector<std::string>& placeList,
               const std::vector<std::string>& printerList) {
  out << R"sh(# bash completion for biteline                                      -*- shell-script -*-
# Generated at build time from the program's tables of commands and options; do not edit.

)sh";
  writeArray(out, "_biteline_place_names", placeList);
  writeArray(out, "_biteline_printer_names", printerList);
  out << "\n# _biteline_options COMMAND: the options COMMAND takes.\n"
         "_biteline_options() {\n  case $1 in\n";
  for (const cli::CommandDefinition& command : cli::commandTable())
    out << "    " << command.name << ") REPLY=" << quoted(joined(optionNames(command.options)))
        << " ;;\n";
  out << "    --year) REPLY=" << quoted(joined(optionNames(cli::interactiveOptions()))) << " ;;\n"
      << "    *) REPLY= ;;\n  esac\n}\n";

  out << "\n# _biteline_value COMMAND OPTION: how the value of OPTION completes (a kind, or "
         "\"words\"\n"
         "# and the words), empty when OPTION takes no value.\n"
         "_biteline_value() {\n  case \"$1 $2\" in\n";
  for (const cli::CommandDefinition& command : cli::commandTable())
    for (const OptionDefinition& option : command.options)
      if (option.takesValue)
        out << "    " << quoted(std::string(command.name) + " " + option.name)
            << ") REPLY=" << quoted(bashValueSpec(option)) << " ;;\n";
  for (const OptionDefinition& option : cli::interactiveOptions())
    if (option.takesValue)
      out << "    " << quoted(std::string("--year ") + option.name)
          << ") REPLY=" << quoted(bashValueSpec(option)) << " ;;\n";
  out << "    *) REPLY= ;;\n  esac\n}\n";

  out << "\n_biteline_commands=" << quoted(joined(commandNames())) << "\n";
  out << "_biteline_top_level="
      << quoted(joined({std::begin(kTopLevelFlags), std::end(kTopLevelFlags)}) + " " +
                joined(optionNames(cli::interactiveOptions())))
      << "\n";
  out << R"sh(
# _biteline_names CURRENT NAME...: the names that CURRENT begins (ignoring case), quoted for the
# command line unless CURRENT opens a quote itself.
_biteline_names() {
  local current=$1 quote= name
  shift
  case $current in
    \'* | \"*) quote=${current:0:1} current=${current:1} ;;
    *) current=${current//\\/} ;;
  esac
  local lower=${current,,}
  for name in "$@"; do
    local folded=${name,,}
    [[ $folded == "$lower"* ]] || continue
    if [[ -n $quote ]]; then
      COMPREPLY+=("$name")
    else
      COMPREPLY+=("$(printf '%q' "$name")")
    fi
  done
}

_biteline() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev= option= i
  COMPREPLY=()
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # --option=value: the line splits at '=' into the option, '=' and the value.
  if [[ $cur == = ]]; then
    option=$prev cur=
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*} cur=${cur#*=}
  else
    option=$prev
  fi

  if ((COMP_CWORD == 1)); then
    local word
    for word in $_biteline_commands $_biteline_top_level; do
      [[ $word == "$cur"* ]] && COMPREPLY+=("$word")
    done
    return 0
  fi

  local command=${COMP_WORDS[1]} REPLY
  _biteline_value "$command" "$option"
  if [[ -n $REPLY ]]; then
    local kind=${REPLY%% *} words=${REPLY#* }
    case $kind in
      place) _biteline_names "$cur" "${_biteline_place_names[@]}" ;;
      printer) _biteline_names "$cur" "${_biteline_printer_names[@]}" ;;
      file)
        compopt -o filenames 2>/dev/null
        local IFS=$'\n'
        COMPREPLY=($(compgen -f -- "$cur"))
        ;;
      words)
        local word
        for word in $words; do
          [[ ${word,,} == "${cur,,}"* ]] && COMPREPLY+=("$word")
        done
        ;;
    esac
    return 0
  fi

  # The options not given yet (the program takes each at most once).
  _biteline_options "$command"
  local candidate given
  for candidate in $REPLY --help; do
    for ((i = 1; i < COMP_CWORD; i++)); do
      given=${COMP_WORDS[i]%%=*}
      [[ $given == "$candidate" ]] && continue 2
    done
    [[ $candidate == "$cur"* ]] && COMPREPLY+=("$candidate")
  done
  return 0
}
complete -F _biteline biteline
)sh";
}

// ---- zsh

std::string zshAction(const OptionDefinition& option) {
  switch (option.kind) {
    case ValueKind::place:
      return "_biteline_places";
    case ValueKind::printer:
      return "_biteline_printers";
    case ValueKind::file:
      return "_files";
    case ValueKind::choice:
    case ValueKind::port:
    case ValueKind::year:
      return "(" + joined(fixedValues(option)) + ")";
    default:
      return " ";
  }
}

const char* valueMessage(ValueKind kind) {
  switch (kind) {
    case ValueKind::text:
      return "text";
    case ValueKind::place:
      return "place";
    case ValueKind::date:
      return "date (today, tomorrow, +N, -N, a weekday, [YYYY-]MM-DD)";
    case ValueKind::month:
      return "month (this, next, [YYYY-]MM)";
    case ValueKind::count:
      return "number";
    case ValueKind::year:
      return "year (YYYY or now)";
    case ValueKind::file:
      return "file";
    case ValueKind::printer:
      return "printer";
    case ValueKind::port:
      return "port";
    case ValueKind::choice:
      return "choice";
    case ValueKind::position:
      return "position (LAT,LON[,TZ])";
    default:
      return "";
  }
}

std::string zshSpec(const OptionDefinition& option) {
  if (!option.takesValue) return quoted(option.name);
  return quoted(std::string(option.name) + "=:" + valueMessage(option.kind) + ":" +
                zshAction(option));
}

void writeZsh(std::ostream& out, const std::vector<std::string>& placeList,
              const std::vector<std::string>& printerList) {
  out << "#compdef biteline\n"
         "# zsh completion for biteline, generated at build time from the program's tables of "
         "commands\n# and options; do not edit.\n\n";
  writeArray(out, "_biteline_place_names", placeList);
  writeArray(out, "_biteline_printer_names", printerList);
  out << R"sh(
_biteline_places() {
  compadd -M 'm:{a-zA-Z}={A-Za-z}' -a _biteline_place_names
}

_biteline_printers() {
  compadd -M 'm:{a-zA-Z}={A-Za-z}' -a _biteline_printer_names
}

_biteline() {
  local curcontext=$curcontext state line
  local -a commands
)sh";
  out << "  commands=(" << joined(commandNames()) << ")\n";
  out << "  _arguments -C '(- *)--help' '(- *)--version'";
  for (const OptionDefinition& option : cli::interactiveOptions())
    out << " "
        << quoted(std::string("(1 *)") + option.name + "=:" + valueMessage(option.kind) + ":" +
                  zshAction(option));
  out << " '1: :->command' '*:: :->arguments' && return\n";
  out << R"sh(  case $state in
    command) _describe -t commands command commands ;;
    arguments)
      curcontext=${curcontext%:*:*}:biteline-$words[1]:
      case $words[1] in
)sh";
  for (const cli::CommandDefinition& command : cli::commandTable()) {
    out << "        " << command.name << ") _arguments '(- *)--help'";
    for (const OptionDefinition& option : command.options) out << " " << zshSpec(option);
    out << " ;;\n";
  }
  out << R"sh(      esac
      ;;
  esac
}

_biteline "$@"
)sh";
}

// ---- fish

void writeFish(std::ostream& out, const std::vector<std::string>& placeList,
               const std::vector<std::string>& printerList) {
  out << "# fish completion for biteline, generated at build time from the program's tables of "
         "commands\n# and options; do not edit.\n\n";
  const auto writeFunction = [&](const char* name, const std::vector<std::string>& items) {
    out << "function " << name << "\n  printf '%s\\n' \\\n";
    for (std::size_t i = 0; i < items.size(); ++i)
      out << "    " << fishQuoted(items[i]) << (i + 1 < items.size() ? " \\\n" : "\n");
    out << "end\n\n";
  };
  writeFunction("__biteline_place_names", placeList);
  writeFunction("__biteline_printer_names", printerList);

  const std::string commands = joined(commandNames());
  out << "complete -c biteline -f\n";
  out << "complete -c biteline -n __fish_use_subcommand -a " << fishQuoted(commands) << "\n";
  for (const char* flag : kTopLevelFlags)
    out << "complete -c biteline -n __fish_use_subcommand -l " << std::string_view(flag).substr(2)
        << "\n";
  const auto writeOption = [&](const std::string& condition, const OptionDefinition& option) {
    out << "complete -c biteline -n " << fishQuoted(condition) << " -l "
        << std::string_view(option.name).substr(2);
    if (option.takesValue) {
      switch (option.kind) {
        case ValueKind::file:
          out << " -r -F";
          break;
        case ValueKind::place:
          out << " -x -a '(__biteline_place_names)'";
          break;
        case ValueKind::printer:
          out << " -x -a '(__biteline_printer_names)'";
          break;
        default: {
          out << " -x";
          const std::vector<std::string> words = fixedValues(option);
          if (!words.empty()) out << " -a " << fishQuoted(joined(words));
        }
      }
      if (*valueMessage(option.kind)) out << " -d " << fishQuoted(valueMessage(option.kind));
    }
    out << "\n";
  };
  for (const OptionDefinition& option : cli::interactiveOptions())
    writeOption("__fish_use_subcommand", option);
  for (const cli::CommandDefinition& command : cli::commandTable()) {
    const std::string condition = std::string("__fish_seen_subcommand_from ") + command.name;
    out << "complete -c biteline -n " << fishQuoted(condition) << " -l help\n";
    for (const OptionDefinition& option : command.options) writeOption(condition, option);
  }
}

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) std::fprintf(stderr, "completion_generator: cannot write %s\n", path.c_str());
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: completion_generator OUTPUT_DIRECTORY\n");
    return 2;
  }
  const std::string directory = argv[1];
  const std::vector<std::string> placeList = placeNames();
  const std::vector<std::string> printerList = printerNames();
  std::ostringstream bash, zsh, fish;
  writeBash(bash, placeList, printerList);
  writeZsh(zsh, placeList, printerList);
  writeFish(fish, placeList, printerList);
  const bool written = writeFile(directory + "/biteline", bash.str()) &&
                       writeFile(directory + "/_biteline", zsh.str()) &&
                       writeFile(directory + "/biteline.fish", fish.str());
  return written ? 0 : 1;
}
