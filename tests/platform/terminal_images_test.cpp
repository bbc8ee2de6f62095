/*
 * Checks the functions that decide how a picture reaches a terminal and build the bytes for it,
 * without any terminal: inputs are literals and results are compared exactly. Protocol choice
 * takes the environment, the terminal's answers and tmux's state, the last of which is parsed in
 * its own test from the text tmux prints. The remaining tests cover the escape sequences that
 * carry an image and the search for changed rectangles, whose cropped pixels can be sent as an
 * edit. The tests share no state, so their order does not matter.
 */
#include "platform/terminal_images.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::terminal {
namespace {

// Lets a failed comparison print the protocol as a word. The switch has no default, and a value
// outside the enumeration falls through to "?".
const char* name(ImageProtocol protocol) {
  switch (protocol) {
    case ImageProtocol::blocks:
      return "blocks";
    case ImageProtocol::sixel:
      return "sixel";
    case ImageProtocol::kitty:
      return "kitty";
    case ImageProtocol::iterm:
      return "iterm";
  }
  return "?";
}

// The leading true says that the terminal answered at all. So answered() with no arguments, a
// terminal that replied but claimed nothing, differs from a plain {} in the table below, where
// nothing came back.
TerminalAnswers answered(const std::string& version = "", bool sixel = false, bool kitty = false) {
  return {true, sixel, kitty, version};
}

TEST(TerminalImagesTest, TheTerminalsAnswersChooseTheProtocolAndItsNamesOnlyWhereItGaveNone) {
  // The other tmux states are copies of this one, each changed only where its case needs it. A
  // field set here reaches them all, so closed still has kitty outside and differs in passthrough
  // alone.
  TmuxState passing;
  passing.known = passing.passthrough = true;
  passing.outerVersion = "kitty(0.26.5)";
  TmuxState closed = passing;
  closed.passthrough = false;
  TmuxState sixelOutside = passing;
  sixelOutside.outerVersion = "XTerm(379)";
  sixelOutside.outerSixel = true;
  // With the version emptied, only the outer TERM is left to name the terminal.
  TmuxState weztermByTerm = passing;
  weztermByTerm.outerVersion = "";
  weztermByTerm.outerTerm = "wezterm";
  // The two flags at the end stand for running inside tmux and inside GNU screen, in that order.
  const GraphicsEnvironment plain{}, inTmux{"", "tmux", "tmux-256color", true, false};
  auto with = [](std::string forced, std::string program, std::string term) {
    return GraphicsEnvironment{forced, program, term, false, false};
  };
  // The last two members default to false, so a row that stops at the protocol still asserts that
  // nothing goes through tmux and that no note is given.
  struct Case {
    const char* name;
    GraphicsEnvironment environment;
    TerminalAnswers answers;
    TmuxState tmux;
    ImageProtocol protocol;
    bool throughTmux = false;
    bool note = false;
  };
  // Several rows give conflicting evidence to pin down which wins. iTerm2 also reports sixel here,
  // yet its version decides for iterm; a forced iterm beats a sixel answer; an unknown forced
  // value falls back to the sixel the terminal reported and adds a note.
  const Case cases[] = {
      {"kitty's OK", plain, answered("", false, true), {}, ImageProtocol::kitty, false, false},
      {"ghostty by its version", plain, answered("ghostty 1.0.1"), {}, ImageProtocol::kitty},
      {"iTerm2 by its version", plain, answered("iTerm2 3.5.0", true), {}, ImageProtocol::iterm},
      {"WezTerm by its version", plain, answered("WezTerm 20240203"), {}, ImageProtocol::iterm},
      {"sixel attribute", plain, answered("XTerm(379)", true), {}, ImageProtocol::sixel},
      {"nothing but text", plain, answered("XTerm(379)"), {}, ImageProtocol::blocks},
      // The names count only where the answers are silent: iTerm2 before it answered XTVERSION;
      // a TERM of kitty whose terminal answered without kitty's OK is not kitty.
      {"TERM_PROGRAM iTerm.app",
       with("", "iTerm.app", "xterm-256color"),
       answered(),
       {},
       ImageProtocol::iterm},
      {"TERM xterm-kitty, answered",
       with("", "", "xterm-kitty"),
       answered(),
       {},
       ImageProtocol::blocks},
      {"TERM xterm-kitty, no answers", with("", "", "xterm-kitty"), {}, {}, ImageProtocol::kitty},
      {"TERM_PROGRAM WezTerm, no answers",
       with("", "WezTerm", "xterm-256color"),
       {},
       {},
       ImageProtocol::iterm},
      {"forced", with("iterm", "", "xterm"), answered("", true), {}, ImageProtocol::iterm},
      {"forced blocks in kitty",
       with("blocks", "", ""),
       answered("", false, true),
       {},
       ImageProtocol::blocks},
      {"forced, unknown",
       with("png", "", ""),
       answered("", true),
       {},
       ImageProtocol::sixel,
       false,
       true},
      {"GNU screen passes no images",
       GraphicsEnvironment{"", "iTerm.app", "screen", false, true},
       answered(),
       {},
       ImageProtocol::blocks},
      // Inside tmux the answers are tmux's own; the terminal outside is known from tmux.
      {"tmux passing to kitty", inTmux, answered("tmux 3.3a"), passing, ImageProtocol::kitty, true},
      {"tmux passing to a sixel terminal", inTmux, answered("tmux 3.3a"), sixelOutside,
       ImageProtocol::sixel, true},
      {"tmux passing, outer TERM", inTmux, answered("tmux 3.3a"), weztermByTerm,
       ImageProtocol::iterm, true},
      {"tmux not passing", inTmux, answered("tmux 3.3a"), closed, ImageProtocol::blocks, false,
       true},
      {"tmux that does not answer", inTmux, answered("tmux 3.3a"), {}, ImageProtocol::blocks},
      {"tmux showing sixel itself", inTmux, answered("tmux 3.4", true), closed,
       ImageProtocol::sixel},
      {"forced in tmux", GraphicsEnvironment{"kitty", "tmux", "screen", true, false}, answered(),
       passing, ImageProtocol::kitty, true},
      // A tmux that passes nothing would show nothing: blocks and the hint, but its own sixel.
      {"forced in tmux not passing", GraphicsEnvironment{"kitty", "tmux", "screen", true, false},
       answered(), closed, ImageProtocol::blocks, false, true},
      {"forced sixel in tmux showing sixel itself",
       GraphicsEnvironment{"sixel", "tmux", "screen", true, false}, answered("tmux 3.4", true),
       closed, ImageProtocol::sixel},
  };
  for (const Case& c : cases) {
    // Each row depends only on its three inputs, so rows can be added or reordered freely; the
    // streamed row name tells which one failed.
    const GraphicsChoice choice = chooseGraphics(c.environment, c.answers, c.tmux);
    EXPECT_STREQ(name(choice.protocol), name(c.protocol)) << c.name;
    EXPECT_EQ(choice.throughTmux, c.throughTmux) << c.name;
    EXPECT_EQ(!choice.note.empty(), c.note) << c.name << ": " << choice.note;
  }
  // The table only checks whether a note exists; its exact wording is held here and in the next
  // check.
  EXPECT_EQ(chooseGraphics(inTmux, answered("tmux 3.3a"), closed).note,
            "For the full chart in tmux: tmux set -g allow-passthrough on, and open it again");
  EXPECT_EQ(chooseGraphics(with("png", "", ""), answered(), {}).note,
            "BITELINE_TERMINAL_GRAPHICS=png is not sixel, kitty, iterm or blocks; the terminal's "
            "own kind is used.");
}

TEST(TerminalImagesTest, TmuxSaysWhatItPassesAndWhereThePaneIs) {
  // The row and column expected are those of the pane in the terminal outside, not in tmux's
  // window.
  struct Case {
    const char* answer;
    bool known, passthrough;
    int row, column;
    const char* outerVersion;
    bool outerSixel;
  };
  // The fields are version, passthrough, pane top, pane left, status, status position, client
  // features, TERM and client type. An empty passthrough field counts as passing, and so does
  // "all". Only the first eight bars separate fields, so a bar in the client type survives as
  // "a|b", while the newline at the end is dropped.
  for (const Case& c : {
           Case{"3.3a|1|0|0|on|bottom|256,RGB,title|xterm-kitty|kitty(0.26.5)\n", true, true, 0, 0,
                "kitty(0.26.5)", false},
           Case{"3.3a|0|5|40|on|top|RGB,sixel|xterm|XTerm(379)", true, false, 6, 40, "XTerm(379)",
                true},
           Case{"3.4|all|0|0|2|top|||", true, true, 2, 0, "", false},
           Case{"3.2a||3|0|off|top|||a|b", true, true, 3, 0, "a|b", false},  // no option yet
           Case{"", false, false, 0, 0, "", false},
           Case{"no such thing", false, false, 0, 0, "", false},
       }) {
    const TmuxState state = parseTmuxState(c.answer);
    EXPECT_EQ(state.known, c.known) << c.answer;
    EXPECT_EQ(state.passthrough, c.passthrough) << c.answer;
    // Status lines at the top push the pane down: top 5 with status "on" gives row 6, and top 0
    // with status 2 gives row 2. At the bottom or switched off they add nothing.
    EXPECT_EQ(state.paneRow, c.row) << c.answer;
    EXPECT_EQ(state.paneColumn, c.column) << c.answer;
    EXPECT_EQ(state.outerVersion, c.outerVersion) << c.answer;
    EXPECT_EQ(state.outerSixel, c.outerSixel) << c.answer;
  }
}

TEST(TerminalImagesTest, EscapeSequencesOfTheImageProtocols) {
  const std::vector<std::uint8_t> bytes = {'M', 'a', 'n'};
  // Three bytes fill four characters exactly; the two shorter inputs after it need one and two
  // padding signs.
  EXPECT_EQ(base64(bytes), "TWFu");
  EXPECT_EQ(base64(std::vector<std::uint8_t>{'M', 'a'}), "TWE=");
  EXPECT_EQ(base64(std::vector<std::uint8_t>{'M'}), "TQ==");
  // The bits 111111 111110 1111(00) give 63, 62 and 60, which covers the two characters that are
  // neither letters nor digits.
  EXPECT_EQ(base64(std::vector<std::uint8_t>{0xFF, 0xEF}), "/+8=");

  // C=1 keeps the cursor in place, and q=2 silences the terminal's replies, which would otherwise
  // arrive as keyboard input.
  EXPECT_EQ(kittyImage(bytes, 2, 78, 29),
            "\x1b_Ga=T,f=100,t=d,i=2,C=1,c=78,r=29,m=0,q=2;TWFu\x1b\\");
  // Here r=1 is the frame to edit, not a row count as in the image above, and X=1 overwrites
  // pixels instead of blending them.
  EXPECT_EQ(kittyFrameEdit(bytes, 1, 637, 18),
            "\x1b_Ga=f,f=100,t=d,i=1,r=1,X=1,x=637,y=18,m=0,q=2;TWFu\x1b\\");
  EXPECT_EQ(kittyDelete(1), "\x1b_Ga=d,d=I,i=1,q=2\x1b\\");
  // The size is that of the raw bytes, 3, not of their four base64 characters.
  EXPECT_EQ(itermImage(bytes, 78, 29),
            "\x1b]1337;File=inline=1;size=3;width=78;height=29;preserveAspectRatio=0;"
            "doNotMoveCursor=1:TWFu\a");
  // Every escape inside is doubled, including the one of the inner terminator, so that tmux does
  // not end the wrapper early. The literal is split before the 7 because a hex escape would
  // swallow that digit.
  EXPECT_EQ(tmuxPassthrough("\x1b"
                            "7\x1b_Ga=d\x1b\\"),
            "\x1bPtmux;\x1b\x1b"
            "7\x1b\x1b_Ga=d\x1b\x1b\\\x1b\\");

  // A long payload goes in chunks of 4096 base64 bytes, the keys with the first, each chunk but
  // the last saying more follow.
  const std::vector<std::uint8_t> large(7000, 0x41);
  // The 7000 bytes make 2334 groups of up to three, hence 9336 characters: two chunks of 4096 and
  // a last one of 1144. Since 4096 is a multiple of four, no group is cut.
  const std::string chunks = kittyImage(large, 1, 10, 5);
  const std::string payload = base64(large);
  ASSERT_EQ(payload.size(), 9336u);
  EXPECT_EQ(chunks, "\x1b_Ga=T,f=100,t=d,i=1,C=1,c=10,r=5,m=1,q=2;" + payload.substr(0, 4096) +
                        "\x1b\\\x1b_Gm=1,q=2;" + payload.substr(4096, 4096) +
                        "\x1b\\\x1b_Gm=0,q=2;" + payload.substr(8192) + "\x1b\\");
}

TEST(TerminalImagesTest, ChangesComeAsAFewRectangles) {
  Framebuffer fb;
  fb.width = 640;
  fb.height = 480;
  fb.colours = 16;
  fb.pixels.assign(640 * 480, 0);
  const std::vector<std::uint8_t> before = fb.pixels;
  // An unchanged picture must give no rectangle at all, so that nothing is sent for it.
  EXPECT_TRUE(changedRectangles(fb, before).empty());
  // A cursor line moved by a column, and the readout box's text.
  for (int y = 79; y <= 446; ++y) fb.at(600, y) = 15;
  for (int y = 18; y <= 25; y += 2)
    for (int x = 580; x < 630; x += 3) fb.at(x, y) = 15;
  // Right and bottom are exclusive: the last dots at x 628 and y 24 give 629 and 25. The small
  // gaps between dots are bridged, but the rows from 25 to 78 keep box and line apart.
  EXPECT_EQ(changedRectangles(fb, before),
            (std::vector<PixelRect>{{580, 18, 629, 25}, {600, 79, 601, 447}}));
  // Changes within kChangeGap of each other are taken together.
  std::vector<std::uint8_t> moved = fb.pixels;
  for (int y = 79; y <= 446; ++y) fb.at(607, y) = 15;
  // The comparison is now with the copy taken before column 607 was drawn, so the older line at
  // 600 is not reported again.
  EXPECT_EQ(changedRectangles(fb, moved), (std::vector<PixelRect>{{607, 79, 608, 447}}));
  fb.at(615, 100) = 3;
  // One pixel at 615 widens the whole rectangle to 616, although it touches a single row.
  EXPECT_EQ(changedRectangles(fb, moved), (std::vector<PixelRect>{{607, 79, 616, 447}}));
  // Scattered changes make one box.
  fb.pixels = before;
  // One piece more than the limit: the expected box implies nine points, from (20, 300) to (340,
  // 140), each too far from the next to be joined.
  for (int i = 0; i < kChangePieces + 1; ++i) fb.at(20 + 40 * i, 300 - 20 * i) = 9;
  EXPECT_EQ(changedRectangles(fb, before), (std::vector<PixelRect>{{20, 140, 341, 301}}));

  // The crop takes rows 299 and 300 of columns 20 and 21. Only (20, 300) was set, so the 9 comes
  // first in the second row.
  const Framebuffer part = cropPicture(fb, {20, 299, 22, 301});
  EXPECT_EQ(part.width, 2);
  EXPECT_EQ(part.height, 2);
  EXPECT_EQ(part.pixels, (std::vector<std::uint8_t>{0, 0, 9, 0}));
}

}  // namespace
}  // namespace platform::terminal
