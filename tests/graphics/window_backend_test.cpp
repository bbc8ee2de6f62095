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

void pushMotion(int x, int y) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = x;
  motion.motion.y = y;
  SDL_PushEvent(&motion);
}

void pushRelease(Uint8 button) {
  SDL_Event release{};
  release.type = SDL_MOUSEBUTTONUP;
  release.button.button = button;
  release.button.state = SDL_RELEASED;
  SDL_PushEvent(&release);
}

void pushWindowEvent(Uint8 which) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = which;
  SDL_PushEvent(&event);
}

struct Motion {
  int mask, dx, dy;
  friend bool operator==(const Motion&, const Motion&) = default;
};

// What the program sees from one wait for input: the events, and the motion counts then.
std::vector<Motion> oneWait() {
  recorded.clear();
  waitForInput();
  std::vector<Motion> seen;
  for (const Recorded& r : recorded) seen.push_back({r.mask, 0, 0});
  if (!seen.empty()) mouse::readMotion(seen.back().dx, seen.back().dy);
  return seen;
}

// In a window of 1000 x 900 the picture is 1000 x 750 from row 75: a chart pixel is 1.5625
// window pixels, a text cell 12.5 x 30.
TEST_F(WindowBackendTest, MotionFollowsThePointerOneToOneAndButtonsComeInTheirPlace) {
  SDL_Window* window = theWindow();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 1000, 900);
  mouse::installHandler(0x7F, record);
  mouse::setSpeed(48, 48);
  using V = std::vector<Motion>;
  constexpr int kMoved = mouse::kMoved;

  // The chart: one mickey per chart pixel, as far as the pointer went.
  ASSERT_TRUE(video::setGraphicsMode(kVgaMode));
  backend().videoModeChanged();
  pushWindowEvent(SDL_WINDOWEVENT_ENTER);
  pushMotion(900, 100);  // where the pointer came in: no motion, wherever the cursor is
  pushMotion(500, 400);
  EXPECT_EQ(oneWait(), (V{{kMoved, -256, 192}}));  // (576, 16) to (320, 208)
  pushMotion(502, 400);
  EXPECT_EQ(oneWait(), (V{{kMoved, 1, 0}}));  // 321.28: one column
  pushMotion(500, 399);
  EXPECT_EQ(oneWait(), (V{{kMoved, -1, -1}}));
  pushMotion(501, 399);  // 320.64: the same chart pixel
  pushRelease(SDL_BUTTON_LEFT);
  EXPECT_EQ(oneWait(), (V{{mouse::kLeftReleased, 0, 0}}));
  // Out of the window and in again elsewhere: no jump.
  pushWindowEvent(SDL_WINDOWEVENT_LEAVE);
  pushWindowEvent(SDL_WINDOWEVENT_ENTER);
  pushMotion(10, 800);
  pushMotion(12, 800);
  EXPECT_EQ(oneWait(), (V{{kMoved, 1, 0}}));

  // The menus: a text cell is 48 mickeys, handed out one cell per wait so that each is one
  // arrow key; a button released after the motion comes after it.
  video::setTextMode();
  backend().videoModeChanged();
  pushWindowEvent(SDL_WINDOWEVENT_ENTER);
  pushMotion(500, 400);       // cell 40, row 10
  pushMotion(500, 400 + 90);  // three rows down at once
  pushRelease(SDL_BUTTON_RIGHT);
  EXPECT_EQ(oneWait(), (V{{kMoved, 0, 48}}));
  EXPECT_EQ(oneWait(), (V{{kMoved, 0, 48}}));
  EXPECT_EQ(oneWait(), (V{{kMoved, 0, 48}}));
  EXPECT_EQ(oneWait(), (V{{mouse::kRightReleased, 0, 0}}));
  pushMotion(488, 460);  // back over the edge into cell 39, and up into row 12
  pushMotion(495, 460);  // within cell 39 still
  pushRelease(SDL_BUTTON_MIDDLE);
  pushRelease(SDL_BUTTON_X1);  // no such button on the PC
  EXPECT_EQ(oneWait(), (V{{kMoved, -48, 0}}));
  EXPECT_EQ(oneWait(), (V{{kMoved, 0, -48}}));
  EXPECT_EQ(oneWait(), (V{{mouse::kMiddleReleased, 0, 0}}));
  // Keys too wait behind the motion.
  pushMotion(513, 460);  // cell 41
  pushKeyPress(SDLK_RETURN, KMOD_NONE);
  EXPECT_EQ(oneWait(), (V{{kMoved, 48, 0}}));
  EXPECT_FALSE(keyboard::keyWaiting());
  EXPECT_EQ(oneWait(), (V{{kMoved, 48, 0}}));
  EXPECT_EQ(oneWait(), V{});
  EXPECT_EQ(queuedBytes(), std::vector<int>{13});
}

TEST_F(WindowBackendTest, ThePointerIsHiddenWhileTheProgramFollowsTheMouse) {
  pushKeyPress(SDLK_a, KMOD_NONE, "a");
  waitForInput();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  mouse::installHandler(mouse::kMoved | mouse::kLeftReleased, record);
  pushKeyPress(SDLK_a, KMOD_NONE, "a");
  waitForInput();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  mouse::installHandler(mouse::kLeftReleased, record);  // buttons only
  pushKeyPress(SDLK_a, KMOD_NONE, "a");
  waitForInput();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  queuedBytes();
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
  EXPECT_EQ(why, "BITELINE_WINDOW_SCALE=huge is not one of fit or integer");
  unsetenv("BITELINE_WINDOW_SCALE");
}

// The bell's device outlives the window: closing it, or quitting SDL's audio, as the window
// closes would keep the program waiting on SDL's audio thread after the window has gone. Each
// window after the first rings on the same device.
TEST(WindowBackendBellTest, TheBellSoundsOnOneDeviceThatOutlivesEachWindow) {
  useTestVideo();
  const auto openDevices = [] {
    std::vector<SDL_AudioDeviceID> open;
    for (SDL_AudioDeviceID id = 1; id < 32; ++id)
      if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) open.push_back(id);
    return open;
  };
  std::vector<SDL_AudioDeviceID> first;
  for (int window = 0; window < 2; ++window) {
    std::string why;
    std::unique_ptr<Backend> previous = installBackend(makeWindowBackend(&why));
    ASSERT_STREQ(backend().name(), "window") << why;
    backend().bell();
    backend().bell();
    const std::vector<SDL_AudioDeviceID> open = openDevices();
    ASSERT_EQ(open.size(), 1u) << "window " << window;
    EXPECT_GT(SDL_GetQueuedAudioSize(open[0]), 0u) << "the bell queued no sound";
    if (window == 0) first = open;
    EXPECT_EQ(open, first) << "window " << window << " opened a device of its own";
    backend().restore();
    installBackend(std::move(previous));  // the window backend ends here
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio was quit with window " << window;
    EXPECT_EQ(openDevices(), first) << "the device was closed with window " << window;
  }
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
