// The window backend fed with SDL events. It runs under SDL's dummy video driver unless
// SDL_VIDEODRIVER names another (offscreen, or x11 under xvfb-run, work as well; the offscreen
// driver loads the GL libraries, whose memory the leak checker reports once SDL unloads them).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/text_screen.h"
#include "platform/video.h"
#include "platform/window_frame.h"

namespace platform {
namespace {

struct Recorded {
  int mask, x, y;
};
std::vector<Recorded> recorded;
void record(int mask, int, int x, int y) { recorded.push_back({mask, x, y}); }
int breaks = 0;
void countBreak() { ++breaks; }

// The software renderer keeps the presented picture readable.
void useTestVideo() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("BITELINE_WINDOW_SCALE");
}

SDL_Window* theWindow() {
  for (Uint32 id = 1; id < 100; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

void pushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  SDL_PushEvent(&event);
}

// A key press as SDL reports it: key down, the text it types (if any), key up.
void pushKeyPress(SDL_Keycode key, Uint16 mod, const char* text = nullptr) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
  if (text) pushText(text);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  SDL_PushEvent(&event);
}

std::vector<int> queuedBytes() {
  std::vector<int> bytes;
  while (keyboard::keyWaiting()) bytes.push_back(keyboard::readByte());
  return bytes;
}

class WindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useTestVideo();
    std::string why;
    std::unique_ptr<Backend> window = makeWindowBackend(&why);
    ASSERT_TRUE(window) << why;
    EXPECT_STREQ(window->name(), "window");
    previous_ = installBackend(std::move(window));
    keyboard::clear();
    mouse::reset();
    recorded.clear();
    breaks = 0;
  }
  void TearDown() override {
    if (previous_) installBackend(std::move(previous_));
    keyboard::setBreakHandler(nullptr);
  }
  std::unique_ptr<Backend> previous_;
};

TEST_F(WindowBackendTest, KeysArriveAsThePcsCodes) {
  struct Case {
    const char* what;
    SDL_Keycode key;
    Uint16 mod;
    const char* text;  // what SDL types for the key press, if anything
    std::vector<int> bytes;
  };
  const Case cases[] = {
      {"Enter", SDLK_RETURN, KMOD_NONE, nullptr, {13}},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, nullptr, {13}},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, nullptr, {27}},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, nullptr, {8}},
      {"Tab", SDLK_TAB, KMOD_NONE, nullptr, {9}},
      {"Up", SDLK_UP, KMOD_NONE, nullptr, {0, 72}},
      {"Down", SDLK_DOWN, KMOD_NONE, nullptr, {0, 80}},
      {"Left", SDLK_LEFT, KMOD_NONE, nullptr, {0, 75}},
      {"Right", SDLK_RIGHT, KMOD_NONE, nullptr, {0, 77}},
      {"Home", SDLK_HOME, KMOD_NONE, nullptr, {0, 71}},
      {"End", SDLK_END, KMOD_NONE, nullptr, {0, 79}},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, nullptr, {0, 73}},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, nullptr, {0, 81}},
      {"Ins", SDLK_INSERT, KMOD_NONE, nullptr, {0, 82}},
      {"Del", SDLK_DELETE, KMOD_NONE, nullptr, {0, 83}},
      {"F1", SDLK_F1, KMOD_NONE, nullptr, {0, 59}},
      {"F10", SDLK_F10, KMOD_NONE, nullptr, {0, 68}},
      {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, nullptr, {0, 115}},
      {"Ctrl+Right", SDLK_RIGHT, KMOD_RCTRL, nullptr, {0, 116}},
      {"keypad 8 without NumLock", SDLK_KP_8, KMOD_NONE, nullptr, {0, 72}},
      {"keypad 8 with NumLock", SDLK_KP_8, KMOD_NUM, "8", {'8'}},
      {"Alt+Q", SDLK_q, KMOD_LALT, "q", {0, 16}},
      {"Alt+X", SDLK_x, KMOD_LALT, nullptr, {0, 45}},
      {"a", SDLK_a, KMOD_NONE, "a", {'a'}},
      {"Shift+a", SDLK_a, KMOD_LSHIFT, "A", {'A'}},
      {"AltGr+q types @", SDLK_q, KMOD_RALT, "@", {'@'}},
      {"Ctrl+A", SDLK_a, KMOD_LCTRL, nullptr, {1}},
      {"space", SDLK_SPACE, KMOD_NONE, " ", {' '}},
      {"e acute", SDLK_e, KMOD_NONE, "\xC3\xA9", {0x82}},
      {"degree sign", SDLK_UNKNOWN, KMOD_NONE, "\xC2\xB0", {0xF8}},
      {"euro sign: not on the PC", SDLK_UNKNOWN, KMOD_NONE, "\xE2\x82\xAC", {}},
      {"F11 switches full screen", SDLK_F11, KMOD_NONE, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.key != SDLK_UNKNOWN)
      pushKeyPress(c.key, c.mod, c.text);
    else
      pushText(c.text);
    EXPECT_EQ(queuedBytes(), c.bytes);
  }
  pushKeyPress(SDLK_F11, KMOD_NONE);  // and back
  EXPECT_EQ(queuedBytes(), std::vector<int>{});
}

TEST_F(WindowBackendTest, CtrlBreakPauseAndCtrlCRaiseTheBreak) {
  keyboard::setBreakHandler(countBreak);
  for (const auto& [key, mod] : std::vector<std::pair<SDL_Keycode, Uint16>>{
           {SDLK_PAUSE, KMOD_LCTRL}, {SDLK_PAUSE, KMOD_NONE}, {SDLK_c, KMOD_RCTRL}}) {
    const int before = breaks;
    pushKeyPress(key, mod, "c");  // the text of the same key press types nothing
    EXPECT_EQ(queuedBytes(), std::vector<int>{});
    EXPECT_EQ(breaks, before + 1);
  }
}

TEST_F(WindowBackendTest, MotionBecomesMickeysAndButtonReleasesBecomeEvents) {
  mouse::installHandler(0x7F, record);
  mouse::setSpeed(8, 16);
  SDL_Window* window = theWindow();
  ASSERT_NE(window, nullptr);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const window::Viewport picture = window::placePicture(width, height, true);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = picture.width / 80 * 3;  // three text cells to the right
  motion.motion.yrel = -picture.height / 5;     // five rows up
  SDL_PushEvent(&motion);
  for (Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1}) {
    SDL_Event release{};
    release.type = SDL_MOUSEBUTTONUP;
    release.button.button = button;
    release.button.state = SDL_RELEASED;
    SDL_PushEvent(&release);
  }
  waitForInput();
  keyboard::keyWaiting();
  int dx = 0, dy = 0;
  mouse::readMotion(dx, dy);
  EXPECT_EQ(dx, 24);
  EXPECT_EQ(dy, -5 * 16);
  ASSERT_EQ(recorded.size(), 4u);
  EXPECT_EQ(recorded[0].mask, mouse::kMoved);
  EXPECT_EQ(recorded[0].x, 320 + 24);
  EXPECT_EQ(recorded[1].mask, mouse::kLeftReleased);
  EXPECT_EQ(recorded[2].mask, mouse::kRightReleased);
  EXPECT_EQ(recorded[3].mask, mouse::kMiddleReleased);
}

TEST_F(WindowBackendTest, WaitingReturnsOnceInputArrivesAndDelayKeepsTypedKeys) {
  pushKeyPress(SDLK_DOWN, KMOD_NONE);
  waitForInput();
  const Uint32 start = SDL_GetTicks();
  pushText("x");
  delay(60);
  EXPECT_GE(SDL_GetTicks() - start, 60u);
  EXPECT_EQ(queuedBytes(), (std::vector<int>{0, 80, 'x'}));
}

std::uint32_t windowPixel(int x, int y) {
  SDL_Renderer* renderer = SDL_GetRenderer(theWindow());
  std::uint32_t pixel = 0;
  const SDL_Rect one{x, y, 1, 1};
  if (SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &pixel, 4) != 0) return 0xDEAD;
  return pixel & 0xFFFFFF;
}

TEST_F(WindowBackendTest, PresentShowsTheScreenInTheMiddleOfTheWindow) {
  SDL_Window* window = theWindow();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 900, 480);  // a 4:3 picture of 640 x 480 with bars at the sides
  resetTextScreen(kColourTextMode);
  for (TextCell& cell : textScreen().cells) cell = {0xDB, 0x0E};  // yellow full blocks
  backend().present();
  EXPECT_EQ(windowPixel(450, 240), kPalette[14]);
  EXPECT_EQ(windowPixel(130 + 1, 10), kPalette[14]);
  EXPECT_EQ(windowPixel(50, 240), 0x000000u);

  ASSERT_TRUE(video::setGraphicsMode(kEgaMode));
  video::framebuffer().pixels.assign(video::framebuffer().pixels.size(), 12);
  video::framebuffer().at(639, 349) = 0;
  backend().present();
  EXPECT_EQ(windowPixel(450, 240), kPalette[12]);
  EXPECT_EQ(windowPixel(130 + 639, 479), 0x000000u) << "the last pixel, stretched to 4:3";
  EXPECT_EQ(windowPixel(880, 240), 0x000000u);
  video::setTextMode();
}

TEST(WindowBackendStartTest, WithoutADisplayThereIsNoWindowAndAReason) {
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  std::vector<std::string> saved;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    saved.push_back(value ? value : "");
    unsetenv(name);
  }
  std::string why;
  EXPECT_EQ(makeWindowBackend(&why), nullptr);
  EXPECT_EQ(why, "no display for a window (DISPLAY and WAYLAND_DISPLAY are not set)");
  for (std::size_t i = 0; i < saved.size(); ++i)
    if (!saved[i].empty()) setenv(names[i], saved[i].c_str(), 1);

  useTestVideo();
  setenv("BITELINE_WINDOW_SCALE", "huge", 1);
  EXPECT_EQ(makeWindowBackend(&why), nullptr);
  EXPECT_EQ(why, "BITELINE_WINDOW_SCALE=huge is not one of integer or fit");
  unsetenv("BITELINE_WINDOW_SCALE");
}

// Closing the window asks the program to quit: from then on reading a key gives Esc, waits
// return at once, and a second close ends the program. Each runs in a process of its own.
void closeTheWindowOnce() {
  useTestVideo();
  installBackend(makeWindowBackend(nullptr));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  pushKeyPress(SDLK_a, KMOD_NONE, "a");
  SDL_PushEvent(&quit);
  bool ok = keyboard::keyWaiting() && quitRequested();
  ok = ok && keyboard::readByte() == 'a';  // what was typed before is kept
  waitForInput();
  ok = ok && keyboard::keyWaiting() && keyboard::readByte() == 27 && keyboard::readByte() == 27;
  std::exit(ok ? 5 : 1);
}

void closeTheWindowTwice() {
  useTestVideo();
  installBackend(makeWindowBackend(nullptr));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  SDL_PushEvent(&quit);
  keyboard::keyWaiting();
  std::exit(1);
}

TEST(WindowBackendQuitDeathTest, ClosingTheWindowReadsAsEscUntilTheProgramHasLeft) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(closeTheWindowOnce(), ::testing::ExitedWithCode(5), "");
  EXPECT_EXIT(closeTheWindowTwice(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
