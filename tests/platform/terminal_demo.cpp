// A small program on the platform layer that the terminal tests and benchmarks run in a
// pseudo-terminal: it draws a screen with a menu-like highlight, then reports every key byte,
// Ctrl-Break and mouse event on the file descriptor given as its argument, one line each, and
// "shown" after each redraw. Keys: Down/Up move the highlight, g/t switch to a graphics mode and
// back, p changes a few graphics pixels, d waits 300 ms, w stays busy for good, x aborts, q quits
// (as does a request to quit from outside).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/text_screen.h"
#include "platform/video.h"

namespace {

int reportFd = -1;

void report(const std::string& line) {
  const std::string text = line + "\n";
  if (reportFd >= 0) {
    [[maybe_unused]] const ssize_t written = write(reportFd, text.data(), text.size());
  }
}

void put(int row, int column, const std::string& text, std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) < platform::kTextColumns;
       ++i)
    platform::textScreen().at(row, column + static_cast<int>(i)) = {
        static_cast<std::uint8_t>(text[i]), attribute};
}

constexpr int kMenuTop = 4, kMenuItems = 6, kMenuLeft = 30, kMenuWidth = 20;

void drawMenuItem(int item, bool highlighted) {
  std::string line = " Item " + std::to_string(item + 1);
  line.resize(kMenuWidth, ' ');
  put(kMenuTop + 1 + item, kMenuLeft + 1, line, highlighted ? 0x4E : 0x70);
}

void drawScreen(int highlight) {
  platform::TextScreen& screen = platform::textScreen();
  for (platform::TextCell& cell : screen.cells) cell = {0xB0, 0x1E};
  put(0, 0, " Biteline terminal demo ", 0x1E);
  std::string top = "\xC9", bottom = "\xC8";
  top.append(kMenuWidth, '\xCD');
  bottom.append(kMenuWidth, '\xCD');
  put(kMenuTop, kMenuLeft, top + "\xBB", 0x6E);
  put(kMenuTop + kMenuItems + 1, kMenuLeft, bottom + "\xBC", 0x6E);
  for (int item = 0; item < kMenuItems; ++item) {
    put(kMenuTop + 1 + item, kMenuLeft, "\xBA", 0x6E);
    put(kMenuTop + 1 + item, kMenuLeft + kMenuWidth + 1, "\xBA", 0x6E);
    drawMenuItem(item, item == highlight);
  }
  // Every code page 437 code, 64 to a row, and the blink bit.
  for (int code = 0; code < 256; ++code)
    screen.at(16 + code / 64, 8 + code % 64) = {static_cast<std::uint8_t>(code), 0x07};
  put(21, 8, "blinking", 0x8C);
  put(24, 0, "Status line", 0x6F);
  platform::bios::setCursorPosition(2, 11);
  platform::bios::setCursorShape(6, 7);
}

void drawGraphics(int shade) {
  platform::Framebuffer& fb = platform::video::framebuffer();
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x)
      fb.at(x, y) = static_cast<std::uint8_t>(x < fb.width / 2 ? 1 : 4);
  for (int x = 100; x < 540; ++x) fb.at(x, fb.height / 2) = 14;  // a one-pixel line
  for (int y = 20; y < 60; ++y)
    for (int x = 20; x < 60; ++x) fb.at(x, y) = static_cast<std::uint8_t>(shade);
  // Written here rather than drawn: the display learns of it as of drawing.
  platform::markAreaChanged(fb, 0, 0, fb.width, fb.height);
}

void onMouse(int mask, int, int, int) {
  if (mask == platform::mouse::kMoved) {
    int dx = 0, dy = 0;
    platform::mouse::readMotion(dx, dy);
    report("move " + std::to_string(dx) + " " + std::to_string(dy));
  } else {
    report("mouse " + std::to_string(mask));
  }
}

void onBreak() { report("break"); }

void shown() {
  platform::backend().present();
  report("shown");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) reportFd = std::atoi(argv[1]);
  std::printf("shell text before the program\r\n");
  std::fflush(stdout);
  std::string message;
  if (!platform::start(&message)) {
    report("failed " + message);
    std::fprintf(stderr, "terminal_demo: %s\n", message.c_str());
    return 2;
  }
  report(std::string("backend ") + platform::backend().name() +
         (platform::mouse::present() ? " mouse" : " no-mouse"));
  platform::mouse::reset();
  platform::mouse::setSpeed(8, 8);
  namespace mouse = platform::mouse;
  mouse::installHandler(
      mouse::kMoved | mouse::kLeftReleased | mouse::kRightReleased | mouse::kMiddleReleased,
      onMouse);
  platform::keyboard::setBreakHandler(onBreak);
  int highlight = 0;
  drawScreen(highlight);
  shown();
  int shade = 2;
  for (;;) {
    const int byte = platform::keyboard::readByte();
    if (platform::quitRequested()) {
      report("asked to quit");
      break;
    }
    if (byte == 0) {
      const int scanCode = platform::keyboard::readByte();
      report("ext " + std::to_string(scanCode));
      if ((scanCode == 80 || scanCode == 72) && !platform::video::inGraphics()) {
        drawMenuItem(highlight, false);
        highlight = (highlight + (scanCode == 80 ? 1 : kMenuItems - 1)) % kMenuItems;
        drawMenuItem(highlight, true);
      }
      shown();
      continue;
    }
    report("key " + std::to_string(byte));
    if (byte == 'q') break;
    if (byte == 'x') std::abort();
    if (byte == 'w') {  // busy for good, never looking at the keyboard
      report("busy");
      for (;;) platform::delay(50);
    }
    if (byte == 'g') {
      platform::video::setGraphicsMode(platform::kVgaMode);
      drawGraphics(shade);
    } else if (byte == 'p' && platform::video::inGraphics()) {
      drawGraphics(shade = shade == 2 ? 10 : 2);
    } else if (byte == 't') {
      platform::video::setTextMode();
      drawScreen(highlight);
    } else if (byte == 'd') {
      platform::delay(300);
      report("delayed");
    }
    shown();
  }
  platform::finish();
  report("done");
  return 0;
}
