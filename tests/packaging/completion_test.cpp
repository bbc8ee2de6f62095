// The shell completions as a user gets them: the build installed into a scratch prefix, bash
// and zsh started in a terminal with their completion systems looking there and Tab typed, fish
// asked for its completions of a command line. Besides, what the bash script offers agrees with
// the command table and the program: every option of each command, each value kind's words, and
// for --place and --printer exactly the names the program finds. (The table against the
// program's parsers and help is tested with the command line, in tests/cli.)
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "cli/place_query.h"
#include "print/printer_table.h"
#include "tests/platform/pty_session.h"
#include "tests/temp_directory.h"

namespace {

using biteline::testing::TempDirectory;

// The output of a shell command and its exit status.
struct Ran {
  int status = -1;
  std::string out;
};

Ran shell(const std::string& command) {
  Ran ran;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return ran;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.out.append(buffer, n);
  const int status = pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::set<std::string> wordsOf(const std::string& text) {
  std::set<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

// The build installed once for all the tests here.
class Completions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempDirectory("biteline-completions");
    const Ran installed =
        shell(quoted(BITELINE_CMAKE) + " --install " + quoted(BITELINE_BUILD_DIR) + " --prefix " +
              quoted(prefix_->path().string()) + " 2>&1");
    installLog_ = new std::string(installed.out);
    installed_ = installed.status == 0;
  }
  static void TearDownTestSuite() {
    delete prefix_;
    delete installLog_;
  }
  void SetUp() override { ASSERT_TRUE(installed_) << *installLog_; }

  static std::filesystem::path share() { return prefix_->path() / "share"; }
  static std::filesystem::path bashScript() {
    return share() / "bash-completion" / "completions" / "biteline";
  }

  // What the bash completion function offers for the words (the last one being completed),
  // called as bash calls it.
  static std::vector<std::string> bashOffers(const std::vector<std::string>& words) {
    std::string array;
    for (const std::string& word : words) array += " " + quoted(word);
    const Ran ran = shell("bash --norc --noprofile -c " +
                          quoted("source " + quoted(bashScript().string()) + "; COMP_WORDS=(" +
                                 array + "); COMP_CWORD=" + std::to_string(words.size() - 1) +
                                 "; _biteline biteline; printf '%s\\n' \"${COMPREPLY[@]}\"") +
                          " 2>&1");
    EXPECT_EQ(ran.status, 0) << ran.out;
    std::vector<std::string> offers = linesOf(ran.out);
    std::erase(offers, "");
    return offers;
  }

  static inline TempDirectory* prefix_ = nullptr;
  static inline std::string* installLog_ = nullptr;
  static inline bool installed_ = false;
};

// ---- bash, typed in a terminal

struct TypedCase {
  const char* typed;   // what is typed before Tab
  const char* line;    // the command line after Tab
  const char* listed;  // the words listed below it, blank-separated; empty: none
};

TEST_F(Completions, BashCompletesWhatIsTypedWithTabFromTheInstalledScript) {
  TempDirectory home("biteline-bash-home");
  ASSERT_TRUE(home.created());
  { std::ofstream(home / "chart-out.png") << "x"; }
  ptytest::PtySession bash;
  std::string error;
  ASSERT_TRUE(bash.start(
      {"/bin/bash", "--norc", "--noprofile", "-i"}, 200, 40,
      {"HOME=" + home.path().string(), "INPUTRC=/dev/null", "XDG_DATA_DIRS=" + share().string(),
       "PATH=" + (prefix_->path() / "bin").string() + ":/usr/bin:/bin", "PS1=$ ",
       "BASH_COMPLETION_USER_DIR=" + (home / "none").string()},
      "", &error))
      << error;
  bash.send("cd " + quoted(home.path().string()) +
            " && bind 'set show-all-if-ambiguous on' && bind 'set completion-query-items 0'"
            " && bind 'set page-completions off' && bind 'set bell-style none'"
            " && source /usr/share/bash-completion/bash_completion && echo READY\r");
  ASSERT_TRUE(bash.waitUntil(
      [&] { return bash.screen().text().find("\nREADY") != std::string::npos; }, 10000))
      << bash.screen().text();

  const TypedCase cases[] = {
      {"biteline mo", "biteline month ", ""},
      {"biteline da", "biteline day", "day days"},
      {"biteline ", "biteline ",
       "places printers day days best month chart print serve settings --help --version --year "
       "--tides"},
      {"biteline day --place Bost", "biteline day --place Boston", "Boston Boston\\ Light"},
      {"biteline day --place barlows\\ landing,",
       "biteline day --place Barlows\\ Landing\\,\\ Pocasset ", ""},
      {"biteline day --place 'gurnet", "biteline day --place 'Gurnet Point' ", ""},
      {"biteline chart --place=6/4/4 --mode=", "biteline chart --place=6/4/4 --mode=",
       "vga ega cga"},
      {"biteline chart --panel s", "biteline chart --panel species ", ""},
      {"biteline print --port LPT", "biteline print --port LPT", "LPT1 LPT2 LPT3"},
      {"biteline print --printer epson\\ mx-8", "biteline print --printer Epson\\ MX-80 ", ""},
      {"biteline day --place Amherst --", "biteline day --place Amherst --",
       "--at --tides --station --date --year --json --ics --ics-tides --help"},
      {"biteline chart --png chart-o", "biteline chart --png chart-out.png ", ""},
      {"biteline --year n", "biteline --year now ", ""},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // An empty line and a clear screen, then the case.
    bash.send("\x15\x0c");
    bash.waitForQuiet(100, 2000);
    bash.send(std::string(c.typed) + "\t");
    const std::string prompt = std::string("$ ") + c.line;
    const auto cursorLine = [&] {
      std::string row = bash.screen().rowText(bash.screen().cursorRow());
      row.resize(std::max(row.size(), prompt.size()), ' ');
      return row.substr(0, prompt.size());
    };
    bash.waitUntil(
        [&] {
          return cursorLine() == prompt &&
                 bash.screen().cursorColumn() == static_cast<int>(prompt.size());
        },
        3000);
    bash.waitForQuiet(200, 3000);
    EXPECT_EQ(cursorLine(), prompt) << bash.screen().text();
    EXPECT_EQ(bash.screen().cursorColumn(), static_cast<int>(prompt.size()))
        << bash.screen().text();
    std::set<std::string> listed;
    for (int r = 0; r < bash.screen().cursorRow(); ++r) {
      const std::string text = bash.screen().rowText(r);
      if (text.rfind("$ ", 0) == 0) continue;
      for (const std::string& word : wordsOf(text)) listed.insert(word);
    }
    EXPECT_EQ(listed, wordsOf(c.listed)) << bash.screen().text();
  }
  bash.send(
      "\x15"
      "exit\r");
  bash.waitForExit(5000);
}

// ---- what the scripts offer, against the table and the program

TEST_F(Completions, BashOffersEveryOptionOfEachCommandOnceAndTheValuesOfEachKind) {
  for (const cli::CommandDefinition& command : cli::commandTable()) {
    SCOPED_TRACE(command.name);
    std::set<std::string> expected = {"--help"};
    for (const cli::OptionDefinition& option : command.options) expected.insert(option.name);
    const std::vector<std::string> offered = bashOffers({"biteline", command.name, ""});
    EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()), expected);
    EXPECT_EQ(offered.size(), expected.size()) << "an option offered twice";

    for (const cli::OptionDefinition& option : command.options) {
      SCOPED_TRACE(option.name);
      // An option given already is not offered again.
      std::vector<std::string> given = {"biteline", command.name, option.name};
      if (option.takesValue) given.push_back("x");
      given.push_back("");
      const std::vector<std::string> after = bashOffers(given);
      if (!option.takesValue) {
        EXPECT_EQ(std::count(after.begin(), after.end(), option.name), 0);
        continue;
      }
      const std::vector<std::string> values =
          bashOffers({"biteline", command.name, option.name, ""});
      const std::set<std::string> valueSet(values.begin(), values.end());
      switch (option.kind) {
        case cli::ValueKind::choice: {
          std::set<std::string> choices;
          std::string all = option.choices;
          std::replace(all.begin(), all.end(), '|', ' ');
          EXPECT_EQ(valueSet, wordsOf(all));
          break;
        }
        case cli::ValueKind::port:
          EXPECT_EQ(valueSet, wordsOf("LPT1 LPT2 LPT3 COM1 COM2 COM3 COM4"));
          break;
        case cli::ValueKind::place: {
          // Exactly the names --place matches (each quoted for the command line), each once.
          std::set<std::string> names;
          for (const cli::Place& place : cli::databasePlaces())
            if (!place.heading) names.insert(place.name());
          std::set<std::string> offeredNames;
          for (const std::string& value : values) {
            const Ran unquoted = shell("printf '%s' " + value);
            offeredNames.insert(unquoted.out);
            cli::Place found;
            std::string error;
            EXPECT_TRUE(cli::findPlace(unquoted.out, &found, &error)) << value << ": " << error;
          }
          EXPECT_EQ(offeredNames, names);
          EXPECT_EQ(values.size(), names.size());
          break;
        }
        case cli::ValueKind::printer: {
          std::set<std::string> names;
          for (int i = 0; i < print::kPrinterCount; ++i) {
            std::string name(print::printerName(i));
            names.insert(name.substr(0, name.find_last_not_of(' ') + 1));
          }
          std::set<std::string> offeredNames;
          for (const std::string& value : values)
            offeredNames.insert(shell("printf '%s' " + value).out);
          EXPECT_EQ(offeredNames, names);
          break;
        }
        case cli::ValueKind::file:
          break;  // the files of the directory
        case cli::ValueKind::year:
          EXPECT_EQ(valueSet, wordsOf("now"));
          break;
        default:
          // A free value (a date, a position, a text): nothing to offer, and no option either.
          EXPECT_TRUE(values.empty()) << values.front();
      }
    }
  }
  // Before a command: the commands, and the interactive program's options.
  std::set<std::string> top = {"--help", "--version"};
  for (const cli::CommandDefinition& command : cli::commandTable()) top.insert(command.name);
  for (const cli::OptionDefinition& option : cli::interactiveOptions()) top.insert(option.name);
  const std::vector<std::string> offered = bashOffers({"biteline", ""});
  EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()), top);
}

// ---- fish and zsh

TEST_F(Completions, FishCompletesFromItsVendorDirectory) {
  const std::string script = (share() / "fish" / "vendor_completions.d" / "biteline.fish").string();
  ASSERT_EQ(shell("fish --no-execute " + quoted(script) + " 2>&1").status, 0);
  struct Case {
    const char* line;
    const char* expected;  // the completions, one per line without their descriptions
  };
  const Case cases[] = {
      {"biteline pri", "print\nprinters"},
      {"biteline day --place Bost", "Boston\nBoston Light"},
      {"biteline chart --mode ", "cga\nega\nvga"},
      {"biteline print --port COM", "COM1\nCOM2\nCOM3\nCOM4"},
      {"biteline print --printer 'Epson MX-8", "Epson MX-80"},
      {"biteline month --c", "--csv"},
  };
  // fish as a user starts it (its own configuration sets the completion path from
  // XDG_DATA_DIRS) with an empty home; it loads a command's completions only for a command on
  // the PATH.
  TempDirectory home("biteline-fish-home");
  ASSERT_TRUE(home.created());
  const std::string environment = "HOME=" + quoted(home.path().string()) +
                                  " XDG_CONFIG_HOME=" + quoted((home / "config").string()) +
                                  " XDG_DATA_HOME=" + quoted((home / "data").string()) +
                                  " XDG_DATA_DIRS=" + quoted(share().string()) + " PATH=" +
                                  quoted((prefix_->path() / "bin").string() + ":/usr/bin:/bin");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Ran ran = shell(environment + " fish -c " +
                          quoted(std::string("complete -C ") + quoted(c.line)) + " 2>&1");
    ASSERT_EQ(ran.status, 0) << ran.out;
    std::vector<std::string> got;
    for (const std::string& line : linesOf(ran.out)) got.push_back(line.substr(0, line.find('\t')));
    std::sort(got.begin(), got.end());
    std::string joined;
    for (const std::string& g : got) joined += (joined.empty() ? "" : "\n") + g;
    EXPECT_EQ(joined, c.expected);
  }
}

TEST_F(Completions, ZshCompletesWhatIsTypedWithTabFromItsVendorDirectory) {
  const std::filesystem::path directory = share() / "zsh" / "vendor-completions";
  ASSERT_EQ(shell("zsh -n " + quoted((directory / "_biteline").string()) + " 2>&1").status, 0);
  TempDirectory home("biteline-zsh-home");
  ASSERT_TRUE(home.created());
  ptytest::PtySession zsh;
  std::string error;
  ASSERT_TRUE(zsh.start({"/bin/zsh", "-f", "-i"}, 200, 40,
                        {"HOME=" + home.path().string(), "ZDOTDIR=" + home.path().string(),
                         "PATH=" + (prefix_->path() / "bin").string() + ":/usr/bin:/bin", "PS1=$ "},
                        "", &error))
      << error;
  // compinit as a user's .zshrc runs it, with the package's directory on fpath as Debian's
  // zsh has /usr/share/zsh/vendor-completions.
  zsh.send("cd " + quoted(home.path().string()) + " && fpath=(" + quoted(directory.string()) +
           " $fpath) && autoload -U compinit && compinit -u -D && unsetopt beep"
           " && echo ${_comps[biteline]}-READY\r");
  ASSERT_TRUE(zsh.waitUntil(
      [&] { return zsh.screen().text().find("\n_biteline-READY") != std::string::npos; }, 10000))
      << zsh.screen().text();

  struct Case {
    const char* typed;  // what is typed before Tab
    const char* line;   // the command line after Tab
  };
  const Case cases[] = {
      {"biteline mon", "biteline month "},
      {"biteline day --place Bost", "biteline day --place Boston"},
      {"biteline day --place gurnet", "biteline day --place Gurnet\\ Point "},
      {"biteline chart --mode=e", "biteline chart --mode=ega "},
      {"biteline print --port COM4", "biteline print --port COM4 "},
      {"biteline print --printer epson\\ mx-8", "biteline print --printer Epson\\ MX-80 "},
      {"biteline month --cs", "biteline month --csv "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // An empty line and a clear screen, then the case.
    zsh.send("\x15\x0c");
    zsh.waitForQuiet(100, 2000);
    zsh.send(std::string(c.typed) + "\t");
    const std::string prompt = std::string("$ ") + c.line;
    const auto cursorLine = [&] {
      std::string row = zsh.screen().rowText(zsh.screen().cursorRow());
      row.resize(std::max(row.size(), prompt.size()), ' ');
      return row.substr(0, prompt.size());
    };
    zsh.waitUntil([&] { return cursorLine() == prompt; }, 3000);
    zsh.waitForQuiet(200, 3000);
    EXPECT_EQ(cursorLine(), prompt) << zsh.screen().text();
    EXPECT_EQ(zsh.screen().cursorColumn(), static_cast<int>(prompt.size())) << zsh.screen().text();
  }
  zsh.send(
      "\x15"
      "exit\r");
  zsh.waitForExit(5000);
}

}  // namespace
