// The graphics modes in terminals of each kind, through a pseudo-terminal that answers the
// program's queries as such a terminal does: the images the program sends decoded and compared
// with the picture, tmux's passthrough, and the chart in blocks with its texts as characters.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/video.h"
#include "tests/platform/pty_session.h"
#include "tests/png_picture.h"
#include "tests/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using biteline::testing::Picture;
using biteline::testing::readPicture;
using biteline::testing::TempDirectory;
using ptytest::PtySession;
using ptytest::TerminalImage;

constexpr int kWaitMs = 10000;
constexpr const char* kNoSixel = "\x1b[?62;22c";
using Answers = std::vector<std::pair<std::string, std::string>>;
const Answers kKitty = {{"\x1b_Gi=31,", "\x1b_Gi=31;OK\x1b\\"},
                        {"\x1b[>0q", "\x1bP>|kitty(0.26.5)\x1b\\"}};
// A terminal of the kitty protocol that cannot edit a shown image.
const Answers kGhostty = {{"\x1b_Gi=31,", "\x1b_Gi=31;OK\x1b\\"},
                          {"\x1b[>0q", "\x1bP>|ghostty 1.0.1\x1b\\"}};
const Answers kIterm = {{"\x1b[>0q", "\x1bP>|iTerm2 3.5.0\x1b\\"}};
// The demo's picture in 100 x 30 cells of 10 x 20 pixels: 4:3 over 78 x 29 cells from column 11.
constexpr int kChartColumn = 11, kChartColumns = 78, kChartRows = 29;

// The demo's graphics: blue and red halves, a yellow line across, a square in `shade`.
Picture demoPicture(int shade) {
  Picture picture;
  picture.width = 640;
  picture.height = 480;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      int colour = x < 320 ? 1 : 4;
      if (y == 240 && x >= 100 && x < 540) colour = 14;
      if (y >= 20 && y < 60 && x >= 20 && x < 60) colour = shade;
      picture.rgb.push_back(platform::kPalette[colour]);
    }
  return picture;
}

// The image commands of a kind ("a" of kitty's: T, f, d), from the `from`-th image on.
std::vector<const TerminalImage*> commands(const PtySession& session, const std::string& action,
                                           std::size_t from = 0) {
  std::vector<const TerminalImage*> found;
  const std::vector<TerminalImage>& images = session.screen().images();
  for (std::size_t i = from; i < images.size(); ++i)
    if (images[i].kind == TerminalImage::Kind::iterm ? action == "iterm"
                                                     : images[i].key("a") == action)
      found.push_back(&images[i]);
  return found;
}

std::string describe(const Picture& picture) {
  return std::to_string(picture.width) + " x " + std::to_string(picture.height) +
         (picture.empty() ? " (not a PNG)" : "");
}

class DemoTerminal : public ::testing::Test {
 protected:
  void start(const Answers& answers, const std::vector<std::string>& environment = {}) {
    std::vector<std::string> env = environment;
    env.push_back("BITELINE_DISPLAY=terminal");
    session.setCellPixels(10, 20);
    session.setQueryAnswers(answers);
    std::string error;
    ASSERT_TRUE(session.start({TERMINAL_DEMO_PATH, "3"}, 100, 30, env, kNoSixel, &error)) << error;
    ASSERT_TRUE(session.waitForReport("shown", kWaitMs));
  }
  void key(const char* bytes) {
    session.send(bytes);
    ASSERT_TRUE(session.waitForReport("shown", kWaitMs)) << bytes;
  }
  // Back to text: the screen as it was, every image of the chart deleted before it.
  void expectTextScreenBack() {
    const std::size_t deletes = commands(session, "d").size();
    key("t");
    EXPECT_EQ(session.screen().rowText(2).substr(11, 22), "Biteline terminal demo");
    const auto deleted = commands(session, "d");
    std::vector<std::string> ids;
    for (std::size_t i = deletes; i < deleted.size(); ++i) ids.push_back(deleted[i]->key("i"));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2"}));
    session.send("q");
    EXPECT_TRUE(session.waitForReport("done", kWaitMs));
  }
  PtySession session;
};

TEST_F(DemoTerminal, AKittyTerminalGetsTheFramebufferOnTheChartsCellsAndThenOnlyWhatChanged) {
  start(kKitty);
  key("g");
  const auto shown = commands(session, "T");
  ASSERT_EQ(shown.size(), 1u);
  const TerminalImage image = *shown[0];  // a copy: more images come
  EXPECT_EQ(image.key("f"), "100");
  EXPECT_EQ(image.key("c"), std::to_string(kChartColumns));
  EXPECT_EQ(image.key("r"), std::to_string(kChartRows));
  EXPECT_EQ(image.key("C"), "1");  // the cursor stays, and was saved around it anyway
  EXPECT_TRUE(image.cursorSaved);
  EXPECT_EQ(image.row, 0);
  EXPECT_EQ(image.column, kChartColumn);
  const Picture picture = readPicture(image.data);
  ASSERT_EQ(describe(picture), "640 x 480");
  EXPECT_TRUE(picture == demoPicture(2));
  EXPECT_EQ(session.screen().sixelImages(), 0);

  // The square turns light green: kitty gets that square written into the shown image.
  key("p");
  EXPECT_EQ(commands(session, "T").size(), 1u);
  const auto edits = commands(session, "f");
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0]->key("i"), image.key("i"));
  EXPECT_EQ(edits[0]->key("r"), "1");
  EXPECT_EQ(edits[0]->key("x"), "20");
  EXPECT_EQ(edits[0]->key("y"), "20");
  const Picture square = readPicture(edits[0]->data);
  ASSERT_EQ(describe(square), "40 x 40");
  EXPECT_TRUE(std::all_of(square.rgb.begin(), square.rgb.end(),
                          [](std::uint32_t rgb) { return rgb == platform::kPalette[10]; }));
  expectTextScreenBack();
}

TEST_F(DemoTerminal, AnotherTerminalOfTheKittyProtocolGetsOneWholeImagePerChange) {
  start(kGhostty);
  key("g");
  ASSERT_EQ(commands(session, "T").size(), 1u);
  const std::string first = commands(session, "T")[0]->key("i");
  const std::size_t before = session.screen().images().size();
  key("p");
  // The new picture under the other id, then the old one deleted: one image for the change.
  const auto shown = commands(session, "T", before);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0]->key("i"), first);
  EXPECT_TRUE(readPicture(shown[0]->data) == demoPicture(10));
  const auto deleted = commands(session, "d", before);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0]->key("i"), first);
  EXPECT_TRUE(commands(session, "f").empty());
  expectTextScreenBack();
}

TEST_F(DemoTerminal, AnItermTerminalGetsTheFramebufferAsAnInlineImagePerChange) {
  start(kIterm);
  key("g");
  auto shown = commands(session, "iterm");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->key("inline"), "1");
  EXPECT_EQ(shown[0]->key("width"), std::to_string(kChartColumns));
  EXPECT_EQ(shown[0]->key("height"), std::to_string(kChartRows));
  EXPECT_EQ(shown[0]->key("preserveAspectRatio"), "0");
  EXPECT_EQ(shown[0]->key("size"), std::to_string(shown[0]->data.size()));
  EXPECT_EQ(shown[0]->row, 0);
  EXPECT_EQ(shown[0]->column, kChartColumn);
  EXPECT_TRUE(shown[0]->cursorSaved);
  EXPECT_TRUE(readPicture(shown[0]->data) == demoPicture(2));
  key("p");
  shown = commands(session, "iterm");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(readPicture(shown[1]->data) == demoPicture(10));
  key("t");
  EXPECT_EQ(session.screen().rowText(2).substr(11, 22), "Biteline terminal demo");
  EXPECT_EQ(commands(session, "iterm").size(), 2u);
  session.send("q");
  EXPECT_TRUE(session.waitForReport("done", kWaitMs));
}

TEST_F(DemoTerminal, BITELINE_TERMINAL_GRAPHICSForcesAProtocol) {
  // A terminal that answers nothing but its attributes, told it shows iTerm2's images.
  start({}, {"BITELINE_TERMINAL_GRAPHICS=iterm"});
  key("g");
  ASSERT_EQ(commands(session, "iterm").size(), 1u);
  EXPECT_TRUE(readPicture(commands(session, "iterm")[0]->data) == demoPicture(2));
  session.send("q");
  EXPECT_TRUE(session.waitForReport("done", kWaitMs));
}

// The note on an unknown value is wrapped at the terminal's width, whole, over the last rows; the
// picture takes the rows above it.
TEST_F(DemoTerminal, ANoteWiderThanTheTerminalIsWrappedWhole) {
  start({}, {"BITELINE_TERMINAL_GRAPHICS=pixels"});
  key("g");
  const std::pair<std::string, std::string> rows{session.screen().rowText(28),
                                                 session.screen().rowText(29)};
  const auto trimmed = [](std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  };
  EXPECT_EQ(trimmed(rows.first) + " " + trimmed(rows.second),
            "BITELINE_TERMINAL_GRAPHICS=pixels is not sixel, kitty, iterm or blocks; the "
            "terminal's own kind is used.");
  EXPECT_NE(session.screen().at(27, 20).background, -1);  // the picture ends above the note
  EXPECT_EQ(session.screen().at(28, 0).background, -1);
  session.send("q");
  EXPECT_TRUE(session.waitForReport("done", kWaitMs));
}

// tmux, as far as the program sees it: TMUX and TMUX_PANE set, tmux's own answers to the
// queries, and a `tmux` command (first on PATH) that answers display-message with `answer` and
// keeps its arguments.
class TmuxTerminal : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(directory_.created()); }
  void start(const std::string& answer) { startIn(session, answer, {}); }
  // Another session, with more settings, shown its chart.
  void startIn(PtySession& session, const std::string& answer,
               const std::vector<std::string>& environment) {
    const fs::path tmux = directory_ / "tmux";
    std::ofstream(tmux) << "#!/bin/sh\nprintf '%s\\n' \"$*\" > '" << directory_.path().string()
                        << "/arguments'\n[ -n \"$FAKE_TMUX_ANSWER\" ] || exit 1\n"
                        << "printf '%s\\n' \"$FAKE_TMUX_ANSWER\"\n";
    fs::permissions(tmux, fs::perms::owner_all);
    session.setCellPixels(10, 20);
    session.setQueryAnswers({{"\x1b[>0q", "\x1bP>|tmux 3.3a\x1b\\"}});
    const char* path = std::getenv("PATH");
    std::string error;
    std::vector<std::string> env = {
        "BITELINE_DISPLAY=terminal",
        "TERM=tmux-256color",
        "TMUX=/tmp/tmux-1000/default,123,0",
        "TMUX_PANE=%3",
        "PATH=" + directory_.path().string() + ":" + (path ? path : "/usr/bin:/bin"),
        "FAKE_TMUX_ANSWER=" + answer};
    env.insert(env.end(), environment.begin(), environment.end());
    ASSERT_TRUE(session.start({TERMINAL_DEMO_PATH, "3"}, 100, 30, env, "\x1b[?1;2c", &error))
        << error;
    ASSERT_TRUE(session.waitForReport("shown", kWaitMs));
  }
  void key(const char* bytes) {
    session.send(bytes);
    ASSERT_TRUE(session.waitForReport("shown", kWaitMs)) << bytes;
  }
  std::string arguments() const {
    std::ifstream file(directory_ / "arguments");
    std::string line;
    std::getline(file, line);
    return line;
  }
  std::string lastRow() { return session.screen().rowText(29); }
  PtySession session;

 private:
  TempDirectory directory_{"terminal-tmux"};
};

TEST_F(TmuxTerminal, WithPassthroughTheImagesGoWrappedToTheirCellOfTheTerminalOutside) {
  // The pane at row 5 of the window, column 40, under a status line at the top; kitty outside.
  start("3.3a|1|5|40|on|top|256,RGB|xterm-kitty|kitty(0.26.5)");
  key("g");
  EXPECT_EQ(arguments(),
            "display-message -p -t %3 #{version}|#{allow-passthrough}|#{pane_top}|#{pane_left}|"
            "#{status}|#{status-position}|#{client_termfeatures}|#{client_termname}|"
            "#{client_termtype}");
  const auto shown = commands(session, "T");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_GT(session.screen().passedThrough(), shown[0]->data.size());
  EXPECT_EQ(shown[0]->row, 6);
  EXPECT_EQ(shown[0]->column, 40 + kChartColumn);
  EXPECT_TRUE(shown[0]->cursorSaved);
  EXPECT_TRUE(readPicture(shown[0]->data) == demoPicture(2));
  // The kitty query is not sent inside tmux, which would take it for the pane's title.
  EXPECT_TRUE(commands(session, "q").empty());
  key("p");
  ASSERT_EQ(commands(session, "f").size(), 1u);
  key("t");
  EXPECT_EQ(commands(session, "d").size(), 2u);
  EXPECT_EQ(session.screen().rowText(2).substr(11, 22), "Biteline terminal demo");
  session.send("q");
  EXPECT_TRUE(session.waitForReport("done", kWaitMs));
}

TEST_F(TmuxTerminal, WithoutPassthroughBlocksAndOnceAHintOnTheLastRow) {
  start("3.3a|0|0|0|on|bottom|256,RGB|xterm-kitty|kitty(0.26.5)");
  key("g");
  EXPECT_TRUE(session.screen().images().empty());
  EXPECT_EQ(session.screen().passedThrough(), 0u);
  EXPECT_NE(lastRow().find(
                "For the full chart in tmux: tmux set -g allow-passthrough on, and open it again"),
            std::string::npos)
      << lastRow();
  EXPECT_EQ(session.screen().at(20, 20).background, 19);  // the blue half, in blocks
  key("t");
  key("g");  // the next time, the usual note
  EXPECT_NE(lastRow().find("Rough picture"), std::string::npos) << lastRow();
  session.send("q");
  EXPECT_TRUE(session.waitForReport("done", kWaitMs));
}

// A protocol forced in a tmux that passes nothing would leave the chart blank: blocks and the
// hint on passthrough instead.
TEST_F(TmuxTerminal, AForcedProtocolWithoutPassthroughGetsBlocksAndTheHint) {
  for (const char* forced : {"kitty", "Sixel", "iterm"}) {
    SCOPED_TRACE(forced);
    PtySession run;
    startIn(run, "3.3a|0|0|0|on|bottom|256,RGB|xterm-kitty|kitty(0.26.5)",
            {std::string("BITELINE_TERMINAL_GRAPHICS=") + forced});
    run.send("g");
    ASSERT_TRUE(run.waitForReport("shown", kWaitMs));
    EXPECT_TRUE(run.screen().images().empty());
    EXPECT_EQ(run.screen().sixelImages(), 0);
    EXPECT_EQ(run.screen().passedThrough(), 0u);
    EXPECT_EQ(run.screen().at(20, 20).background, 19);  // the blue half, in blocks
    EXPECT_NE(run.screen().rowText(29).find("tmux set -g allow-passthrough on"), std::string::npos)
        << run.screen().rowText(29);
    run.send("q");
    EXPECT_TRUE(run.waitForReport("done", kWaitMs));
  }
}

// With passthrough, a terminal outside that always shows sixel images is known by its name; one
// that does not tell gets blocks and a note, over two rows, naming the setting that says it.
TEST_F(TmuxTerminal, WithPassthroughASixelTerminalOutsideIsFoundOrTheSettingNamed) {
  start("3.3a|1|0|0|on|bottom|256,RGB|foot|foot(1.16.2)");
  key("g");
  EXPECT_EQ(session.screen().sixelImages(), 1);
  EXPECT_GT(session.screen().passedThrough(), 0u);
  session.send("q");
  EXPECT_TRUE(session.waitForReport("done", kWaitMs));

  PtySession xterm;
  startIn(xterm, "3.3a|1|0|0|on|bottom|256,RGB|xterm-256color|XTerm(388)", {});
  xterm.send("g");
  ASSERT_TRUE(xterm.waitForReport("shown", kWaitMs));
  EXPECT_EQ(xterm.screen().sixelImages(), 0);
  EXPECT_EQ(xterm.screen().at(20, 20).background, 19);
  const std::string note = xterm.screen().rowText(28) + " " + xterm.screen().rowText(29);
  std::string squeezed;
  for (char c : note)
    if (c != ' ' || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += c;
  EXPECT_NE(squeezed.find("Rough picture: if the terminal outside tmux shows images, set "
                          "BITELINE_TERMINAL_GRAPHICS to sixel, kitty or iterm"),
            std::string::npos)
      << note;
  xterm.send("q");
  EXPECT_TRUE(xterm.waitForReport("done", kWaitMs));
}

TEST_F(TmuxTerminal, ATmuxThatCannotBeAskedGetsBlocksWithoutAHint) {
  start("");
  key("g");
  EXPECT_TRUE(session.screen().images().empty());
  EXPECT_NE(lastRow().find("Rough picture"), std::string::npos) << lastRow();
  session.send("q");
  EXPECT_TRUE(session.waitForReport("done", kWaitMs));
}

// --- The program itself ---------------------------------------------------------------------

// The program in a pseudo-terminal, in a scratch directory whose profile chooses Boston of
// Boston Harbor, on June 21.
class ProgramChart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(directory_.created());
    std::ofstream(directory_ / "userpro.fil") << "G C F 46 LPT1\n";
  }
  void start(int columns, int rows, const Answers& answers, const std::string& attributes) {
    session.setCellPixels(10, 20);
    session.setQueryAnswers(answers);
    std::string error;
    ASSERT_TRUE(session.start(
        {"/bin/sh", "-c", "cd '" + directory_.path().string() + "' && exec " BITELINE_PROGRAM_PATH},
        columns, rows,
        {"BITELINE_DISPLAY=terminal", "BITELINE_TODAY=06-21", "TZ=EST5EDT,M4.1.0,M10.5.0"},
        attributes, &error))
        << error;
    ASSERT_TRUE(waitForText("Predictions for Boston on June 21, 1994")) << session.screen().text();
    session.waitForQuiet(200, kWaitMs);
  }
  bool waitForText(const std::string& text) {
    return session.waitUntil(
        [&] { return session.screen().text().find(text) != std::string::npos; }, kWaitMs);
  }
  // The chart, from the main menu, drawn to its end.
  void openChart() {
    session.send("c");
    ASSERT_TRUE(session.waitUntil(
        [&] { return session.screen().text().find("Predictions for Boston") == std::string::npos; },
        kWaitMs));
    session.waitForQuiet(700, 3 * kWaitMs);
  }
  // The picture a kitty terminal shows: the last whole image with the changes written into it
  // since.
  Picture shownPicture() const {
    const auto whole = commands(session, "T");
    if (whole.empty()) return {};
    Picture picture = readPicture(whole.back()->data);
    bool after = false;
    for (const TerminalImage& image : session.screen().images()) {
      after = after || &image == whole.back();
      if (!after || image.key("a") != "f" || image.key("i") != whole.back()->key("i")) continue;
      const Picture part = readPicture(image.data);
      const int left = std::atoi(image.key("x").c_str()), top = std::atoi(image.key("y").c_str());
      for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
          if (left + x < picture.width && top + y < picture.height)
            picture.rgb[static_cast<std::size_t>(top + y) * picture.width + left + x] =
                part.rgb[static_cast<std::size_t>(y) * part.width + x];
    }
    return picture;
  }
  TempDirectory directory_{"terminal-chart"};
  PtySession session;
};

std::u32string cells(const ptytest::VtScreen& screen, int row) {
  std::u32string out;
  for (int column = 0; column < screen.columns(); ++column) out += screen.at(row, column).character;
  return out;
}
std::size_t columnOf(const ptytest::VtScreen& screen, int row, const std::string& text) {
  return cells(screen, row).find(std::u32string(text.begin(), text.end()));
}

TEST_F(ProgramChart, InBlocksEveryTextOfTheChartReadsAtItsPlaceInItsColours) {
  start(80, 25, {}, kNoSixel);
  const std::string menu = session.screen().text();
  openChart();
  const ptytest::VtScreen& screen = session.screen();
  ASSERT_TRUE(waitForText("Moon is")) << screen.text();
  // The picture's rows from the bottom: the moon line, the sun row, the moon's times.
  int moonLine = -1;
  for (int row = 0; row < 24; ++row)
    if (columnOf(screen, row, "Moon is nearest and 85% illuminated") != std::u32string::npos)
      moonLine = row;
  ASSERT_EQ(moonLine, 23) << screen.text();
  const int sun = moonLine - 1;
  // Sunrise and sunset of June 21 and 22 where the picture has them (column = pixel / 8):
  // "Rise" at pixel 81 and 321, "20:24" at 232 and 472.
  EXPECT_EQ(columnOf(screen, sun, "Rise 5:08"), 10u) << screen.text();
  EXPECT_EQ(columnOf(screen, sun, "20:24 Set"), 29u) << screen.text();
  const std::u32string sunRow = cells(screen, sun);
  EXPECT_EQ(sunRow.find(U"Rise 5:08", 11), 41u);
  EXPECT_EQ(sunRow.find(U"20:24 Set", 30), 59u);
  // "Rise" in light red on black, the time in black on the light red sun bar (xterm's 203).
  EXPECT_EQ(screen.at(sun, 10).foreground, 203);
  EXPECT_EQ(screen.at(sun, 10).background, 16);
  EXPECT_EQ(screen.at(sun, 15).foreground, 16);
  EXPECT_EQ(screen.at(sun, 15).background, 203);
  // The moon's times in their row, the title, the heading, the day labels, a scale number.
  EXPECT_NE(columnOf(screen, sun - 1, "3:24 Set"), std::u32string::npos) << screen.text();
  EXPECT_NE(columnOf(screen, 0, "Chart of Boston Predictions { 1994 }"), std::u32string::npos);
  EXPECT_NE(screen.text().find("Biteline Prediction"), std::string::npos);
  EXPECT_NE(screen.text().find("am Tue Jun 21 pm"), std::string::npos);
  EXPECT_NE(screen.text().find("+14.6"), std::string::npos);
  EXPECT_NE(screen.rowText(24).find("Rough picture"), std::string::npos);

  // A cursor move: its clock time in the readout at the top right, and a few cells sent.
  int heading = -1;
  for (int row = 0; row < 4; ++row)
    if (columnOf(screen, row, "Biteline Prediction") != std::u32string::npos) heading = row;
  ASSERT_GE(heading, 0);
  const std::size_t before = session.output().size();
  session.send("\x1b[D");
  ASSERT_TRUE(session.waitUntil(
      [&] { return columnOf(screen, heading, "8:36") != std::u32string::npos; }, kWaitMs))
      << screen.text();
  EXPECT_EQ(columnOf(screen, heading, "8:36"), 74u);  // centred on pixel 605
  session.waitForQuiet(100, kWaitMs);
  EXPECT_LT(session.output().size() - before, 1000u);

  // Back to the menu: the text screen exactly as before.
  session.send("\x1b");
  ASSERT_TRUE(waitForText("Predictions for Boston on June 21, 1994"));
  session.waitForQuiet(200, kWaitMs);
  EXPECT_EQ(screen.text(), menu);
  session.send("\x1b");
  EXPECT_GE(session.waitForExit(kWaitMs), 0);
}

TEST_F(ProgramChart, AKittyTerminalGetsTheChartsFramebufferAndTheTextScreenComesBackClean) {
  start(100, 30, kKitty, kNoSixel);
  const std::string menu = session.screen().text();
  openChart();
  // The chart's framebuffer as the command line draws it, cursor at column 638 too.
  const std::string png = (directory_ / "chart.png").string();
  const std::string command = std::string(BITELINE_PROGRAM_PATH) +
                              " chart --place 6/2/5 --date 1994-06-21 --raw --png '" + png + "'";
  ASSERT_EQ(std::system(("TZ=EST5EDT,M4.1.0,M10.5.0 " + command).c_str()), 0);
  const Picture drawn = readPicture(fs::path(png));
  ASSERT_EQ(describe(drawn), "640 x 480");
  EXPECT_TRUE(shownPicture() == drawn);

  // A cursor move sends what changed only, into the image shown: the picture differs from the
  // first one in the two cursor columns and the readout box alone.
  const std::size_t images = session.screen().images().size();
  session.send("\x1b[D");
  ASSERT_TRUE(session.waitUntil([&] { return !commands(session, "f", images).empty(); }, kWaitMs));
  session.waitForQuiet(100, kWaitMs);
  EXPECT_TRUE(commands(session, "T", images).empty());
  const Picture moved = shownPicture();
  ASSERT_EQ(describe(moved), "640 x 480");
  int cursorPixels = 0, readoutPixels = 0, elsewhere = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * 640 + x;
      if (moved.rgb[i] == drawn.rgb[i]) continue;
      if ((x == 637 || x == 638) && y >= 79 && y <= 446) {
        ++cursorPixels;
      } else if (x >= 573 && x <= 637 && y >= 18 && y <= 25) {
        ++readoutPixels;
      } else {
        ++elsewhere;
      }
    }
  EXPECT_GT(cursorPixels, 300);
  EXPECT_GT(readoutPixels, 10);
  EXPECT_EQ(elsewhere, 0);

  // The next move too: the edits hold its two columns (637, where the cursor was, and 636) and
  // the readout box, nothing the move before drew.
  const std::size_t next = session.screen().images().size();
  session.send("\x1b[D");
  ASSERT_TRUE(session.waitUntil([&] { return !commands(session, "f", next).empty(); }, kWaitMs));
  session.waitForQuiet(100, kWaitMs);
  for (const TerminalImage* edit : commands(session, "f", next)) {
    const Picture part = readPicture(edit->data);
    const int x = std::atoi(edit->key("x").c_str()), y = std::atoi(edit->key("y").c_str());
    const bool cursor = x >= 636 && x + part.width <= 638 && y >= 79 && y + part.height <= 447;
    const bool readout = x >= 573 && x + part.width <= 638 && y >= 18 && y + part.height <= 26;
    EXPECT_TRUE(cursor || readout)
        << part.width << " x " << part.height << " at " << x << ", " << y;
  }

  session.send("\x1b");
  ASSERT_TRUE(waitForText("Predictions for Boston on June 21, 1994"));
  session.waitForQuiet(200, kWaitMs);
  EXPECT_EQ(session.screen().text(), menu);
  EXPECT_EQ(commands(session, "d", images).size(), 2u);
  session.send("\x1b");
  EXPECT_GE(session.waitForExit(kWaitMs), 0);
}

TEST_F(ProgramChart, ATerminalThatNeverAnswersIsAskedOncePerRun) {
  start(80, 25, {}, "");
  openChart();
  session.send("\x1b");
  ASSERT_TRUE(waitForText("Predictions for Boston on June 21, 1994"));
  openChart();
  EXPECT_NE(session.screen().text().find("Moon is"), std::string::npos) << session.screen().text();
  session.send("\x1b");
  ASSERT_TRUE(waitForText("Predictions for Boston on June 21, 1994"));
  const std::string& out = session.output();
  for (const char* query : {"\x1b[c", "\x1b[>0q", "\x1b_Gi=31,"}) {
    const std::size_t first = out.find(query);
    EXPECT_NE(first, std::string::npos) << query;
    EXPECT_EQ(out.find(query, first + 1), std::string::npos) << query;
  }
  session.send("\x1b");
  EXPECT_GE(session.waitForExit(kWaitMs), 0);
}

}  // namespace
