// The window backend: one SDL2 window showing the text screen or the graphics framebuffer as a
// 4:3 picture, with the keyboard and mouse of the window as the PC's. Built as a module of its
// own, which the program loads only when it shows a window: the rest of the time neither SDL
// nor the libraries it brings (X11, Wayland, sound, the message bus) are loaded at all. The
// module uses the program's own keyboard, mouse and screens, which the program exports.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/text_screen.h"
#include "platform/video.h"
#include "platform/window_frame.h"

namespace platform {

namespace {

namespace scan = keyboard::scan;

constexpr Uint32 kBlinkHalfPeriodMs = 267;  // the adapter's blink: 16 frames on, 16 off

// SDL's video drivers that show nothing: used only when SDL_VIDEODRIVER names them.
bool invisibleDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

struct SdlDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// The extended key of a navigation key, or 0. Ctrl turns Left and Right into word moves.
int navigationScan(SDL_Keycode key, bool ctrl, bool numLock) {
  switch (key) {
    case SDLK_UP:
      return scan::kUp;
    case SDLK_DOWN:
      return scan::kDown;
    case SDLK_LEFT:
      return ctrl ? scan::kCtrlLeft : scan::kLeft;
    case SDLK_RIGHT:
      return ctrl ? scan::kCtrlRight : scan::kRight;
    case SDLK_HOME:
      return scan::kHome;
    case SDLK_END:
      return scan::kEnd;
    case SDLK_PAGEUP:
      return scan::kPageUp;
    case SDLK_PAGEDOWN:
      return scan::kPageDown;
    case SDLK_INSERT:
      return scan::kInsert;
    case SDLK_DELETE:
      return scan::kDelete;
    default:
      break;
  }
  if (numLock) return 0;  // the keypad types digits then, through text input
  switch (key) {
    case SDLK_KP_8:
      return scan::kUp;
    case SDLK_KP_2:
      return scan::kDown;
    case SDLK_KP_4:
      return ctrl ? scan::kCtrlLeft : scan::kLeft;
    case SDLK_KP_6:
      return ctrl ? scan::kCtrlRight : scan::kRight;
    case SDLK_KP_7:
      return scan::kHome;
    case SDLK_KP_1:
      return scan::kEnd;
    case SDLK_KP_9:
      return scan::kPageUp;
    case SDLK_KP_3:
      return scan::kPageDown;
    case SDLK_KP_0:
      return scan::kInsert;
    case SDLK_KP_PERIOD:
      return scan::kDelete;
    default:
      return 0;
  }
}

class WindowBackend : public Backend {
 public:
  ~WindowBackend() override { close(); }
  const char* name() const override { return "window"; }
  bool open(std::string* message);

  void present() override;
  void pump(bool wait) override;
  void delay(int milliseconds) override;
  void bell() override;
  void videoModeChanged() override;
  void restore() override { close(); }

 private:
  // Handles one event; true when input reached the program by it.
  bool handle(const SDL_Event& event);
  void dispatch(const SDL_Event& event);
  void handleKey(const SDL_Keysym& pressed);
  void handleText(const char* text);
  void handleMotion(int x, int y);
  // Input for the program: at once, or behind the motion not handed out yet, so that the
  // program sees everything in the order it happened.
  void deliver(std::function<void()> action);
  void key(int code) {
    deliver([code] { keyboard::pushKey(code); });
  }
  void extended(int scanCode) {
    deliver([scanCode] { keyboard::pushExtended(scanCode); });
  }
  bool deliverPending();
  void toggleFullScreen();
  void showPicture(const window::Viewport& picture);
  bool blinkVisible() const { return SDL_GetTicks() / kBlinkHalfPeriodMs % 2 == 0; }
  int waitTimeout() const;
  void close();

  std::unique_ptr<SDL_Window, SdlDeleter> window_;
  std::unique_ptr<SDL_Renderer, SdlDeleter> renderer_;
  std::unique_ptr<SDL_Texture, SdlDeleter> texture_;
  int textureWidth_ = 0, textureHeight_ = 0;
  // The picture enlarged by whole factors, smoothed from there into the window.
  std::unique_ptr<SDL_Texture, SdlDeleter> prescaled_;
  window::Prescale prescale_;
  window::Image image_;
  window::Scaling scaling_ = window::Scaling::fit;
  bool dirty_ = true;
  // Full screen made by hand (no window manager to do it), and the window's place before.
  bool byHand_ = false;
  SDL_Rect windowed_{};
  // What the window shows now, to skip presenting an unchanged screen.
  bool shownGraphics_ = false;
  std::vector<std::uint8_t> shownPixels_;
  TextScreen shownText_;
  bool shownBlink_ = true;
  window::PointerTracker pointer_;
  bool pointerHidden_ = false;
  // Input waiting behind text-mode motion, which goes to the program one text cell per wait so
  // that each cell the pointer crosses is one arrow key.
  struct Pending {
    bool motion = false;
    std::function<void()> action;
  };
  std::deque<Pending> pending_;
  bool arrived_ = false;      // input reached the program in the event being handled
  bool swallowText_ = false;  // the text of the key press just handled as a key
  bool sdlStarted_ = false;
};

bool WindowBackend::open(std::string* message) {
  const auto fail = [&](const std::string& why) {
    if (message) *message = why;
    close();
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
    return false;
  };
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (const char* scaling = std::getenv("BITELINE_WINDOW_SCALE");
      !window::parseScaling(scaling, &scaling_))
    return fail(std::string("BITELINE_WINDOW_SCALE=") + scaling + " is not one of fit or integer");
  // Only the drivers of the displays the environment names: SDL would otherwise end up with a
  // driver that shows nothing when the display named is gone (a stale DISPLAY).
  std::string drivers;
  if (requested && *requested) {
    drivers = requested;
  } else {  // the program's loader saw one of them set
    if (wayland && *wayland) drivers = "wayland";
    if (x11 && *x11) drivers += drivers.empty() ? "x11" : ",x11";
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const std::string where = x11 && *x11 && !(requested && *requested)
                                  ? std::string(" on DISPLAY=") + x11
                                  : std::string();
    return fail("cannot open a window" + where + ": " + SDL_GetError());
  }
  sdlStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (invisibleDriver(driver) && !(requested && std::strstr(requested, driver)))
    return fail(std::string("cannot open a window: SDL's ") + driver + " driver shows nothing");

  // The largest whole multiple of 640 x 480 (up to 3) that leaves room on the desktop.
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    scale = std::max(1, std::min({3, usable.w * 9 / 10 / window::kPictureWidth,
                                  usable.h * 9 / 10 / window::kPictureHeight}));
  window_.reset(SDL_CreateWindow("Biteline Prediction", SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, scale * window::kPictureWidth,
                                 scale * window::kPictureHeight, SDL_WINDOW_RESIZABLE));
  if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_.get(), window::kPictureWidth / 2, window::kPictureHeight / 2);
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) return fail(std::string("cannot draw in a window: ") + SDL_GetError());
  SDL_StartTextInput();
  SDL_ShowCursor(SDL_ENABLE);  // until the program follows the mouse
  pointerHidden_ = false;
  mouse::setPresent(true);
  return true;
}

void WindowBackend::close() {
  pending_.clear();
  prescaled_.reset();
  texture_.reset();
  renderer_.reset();
  window_.reset();
  // SDL's video stays started until the program ends: quitting it unloads its X libraries,
  // whose allocations the sanitizer build's leak checker would then report without names. The
  // bell's device stays open too (see speaker()).
}

void WindowBackend::present() {
  if (!renderer_) return;
  const bool graphics = video::inGraphics();
  const TextScreen& text = textScreen();
  const Framebuffer& fb = video::framebuffer();
  const bool blink = graphics || !window::anyBlinking(text) || blinkVisible();
  const bool unchanged = graphics ? shownGraphics_ && shownPixels_ == fb.pixels
                                  : !shownGraphics_ && shownBlink_ == blink &&
                                        shownText_.cells == text.cells &&
                                        shownText_.cursorRow == text.cursorRow &&
                                        shownText_.cursorColumn == text.cursorColumn &&
                                        shownText_.cursorStartLine == text.cursorStartLine &&
                                        shownText_.cursorEndLine == text.cursorEndLine &&
                                        shownText_.videoMode == text.videoMode;
  if (unchanged && !dirty_) return;
  if (graphics) {
    window::composeGraphics(fb, image_);
    shownPixels_ = fb.pixels;
  } else {
    window::composeText(text, blink, image_);
    shownText_ = text;
    shownBlink_ = blink;
  }
  shownGraphics_ = graphics;
  dirty_ = false;

  if (!texture_ || textureWidth_ != image_.width || textureHeight_ != image_.height) {
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                     SDL_TEXTUREACCESS_STREAMING, image_.width, image_.height));
    if (!texture_) return;
    textureWidth_ = image_.width;
    textureHeight_ = image_.height;
  }
  SDL_UpdateTexture(texture_.get(), nullptr, image_.pixels.data(),
                    image_.width * static_cast<int>(sizeof(std::uint32_t)));
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
  showPicture(window::placePicture(outputWidth, outputHeight, scaling_));
}

void WindowBackend::showPicture(const window::Viewport& v) {
  SDL_Renderer* renderer = renderer_.get();
  SDL_Texture* source = texture_.get();
  SDL_SetTextureScaleMode(source, SDL_ScaleModeNearest);
  const window::Prescale p = window::prescaleFor(image_.width, image_.height, v);
  if (p.smooth && SDL_RenderTargetSupported(renderer)) {
    if (!prescaled_ || !(prescale_ == p)) {
      prescaled_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                         p.width, p.height));
      prescale_ = p;
    }
    if (prescaled_ && SDL_SetRenderTarget(renderer, prescaled_.get()) == 0) {
      SDL_RenderCopy(renderer, source, nullptr, nullptr);  // whole factors, pixels repeated
      SDL_SetRenderTarget(renderer, nullptr);
      SDL_SetTextureScaleMode(prescaled_.get(), SDL_ScaleModeLinear);
      source = prescaled_.get();
    }
  }
  const SDL_Rect target{v.x, v.y, v.width, v.height};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, source, nullptr, &target);
  SDL_RenderPresent(renderer);
}

void WindowBackend::handleKey(const SDL_Keysym& pressed) {
  const bool ctrl = (pressed.mod & KMOD_CTRL) != 0;
  // Only the left Alt: the right one is AltGr on many layouts and types characters.
  const bool alt = (pressed.mod & KMOD_LALT) != 0;
  const SDL_Keycode k = pressed.sym;
  if (k == SDLK_PAUSE || (ctrl && k == SDLK_c)) {
    keyboard::raiseBreak();
    arrived_ = true;
  } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
    key(keyboard::kEnter);
  } else if (k == SDLK_ESCAPE) {
    key(keyboard::kEscape);
  } else if (k == SDLK_BACKSPACE) {
    key(keyboard::kBackspace);
  } else if (k == SDLK_TAB) {
    key(keyboard::kTab);
  } else if (k >= SDLK_F1 && k <= SDLK_F10) {
    extended(scan::kF1 + static_cast<int>(k - SDLK_F1));
  } else if (k == SDLK_F11) {
    toggleFullScreen();
  } else if (const int navigation = navigationScan(k, ctrl, (pressed.mod & KMOD_NUM) != 0)) {
    extended(navigation);
  } else if (alt && k >= SDLK_a && k <= SDLK_z) {
    extended(scan::altLetter(static_cast<char>(k)));
  } else if (ctrl && !alt && k >= SDLK_a && k <= SDLK_z) {
    key(static_cast<int>(k - SDLK_a) + 1);
  } else {
    return;  // an ordinary character: it comes as text input
  }
  swallowText_ = true;
}

void WindowBackend::toggleFullScreen() {
  SDL_Window* window = window_.get();
  if (byHand_) {
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
    byHand_ = false;
  } else if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    SDL_SetWindowFullscreen(window, 0);
  } else {
    // A window manager frames the window (X11 tells the frame's size) and carries out the full
    // screen request. Without one nothing would: SDL would draw for the screen's size into the
    // window as it is, so the window is made to cover the screen by hand.
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool framed = SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 ||
                        top + left + bottom + right > 0;
    SDL_Rect screen{};
    if (framed || SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) {
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
      SDL_SetWindowBordered(window, SDL_FALSE);
      SDL_SetWindowPosition(window, screen.x, screen.y);
      SDL_SetWindowSize(window, screen.w, screen.h);
      byHand_ = true;
    }
  }
  dirty_ = true;
}

void WindowBackend::handleText(const char* text) {
  if (swallowText_) return;
  std::string_view rest = text;
  for (Utf8Character c; (c = decodeUtf8(rest)).length > 0;) {
    rest.remove_prefix(c.length);
    if (const int code = typedCp437(c.character); code > 0) key(code);
  }
}

bool WindowBackend::handle(const SDL_Event& event) {
  arrived_ = false;
  dispatch(event);
  return arrived_;
}

void WindowBackend::dispatch(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // A second request (the window closed again while the program is still winding down)
      // ends it at once.
      if (quitRequested()) exitProgram(0);
      requestQuit();
      arrived_ = true;
      return;
    case SDL_TEXTINPUT:
      handleText(event.text.text);
      return;
    case SDL_TEXTEDITING:  // an input method composing: its result comes as text input
      return;
    default:
      break;
  }
  // The text of a key press comes between its key down and key up.
  swallowText_ = false;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      // Where the pointer comes back in is no motion, nor is the picture moving under it.
      if (event.window.event == SDL_WINDOWEVENT_ENTER ||
          event.window.event == SDL_WINDOWEVENT_LEAVE ||
          event.window.event == SDL_WINDOWEVENT_MOVED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        pointer_.forget();
      dirty_ = true;
      return;
    case SDL_KEYDOWN:
      handleKey(event.key.keysym);
      return;
    case SDL_MOUSEMOTION:
      handleMotion(event.motion.x, event.motion.y);
      return;
    case SDL_MOUSEBUTTONUP: {
      const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                         : event.button.button == SDL_BUTTON_RIGHT  ? 1
                         : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
      if (button >= 0) deliver([button] { mouse::feedButtonRelease(button); });
      return;
    }
    default:
      return;
  }
}

void WindowBackend::handleMotion(int x, int y) {
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
  const bool graphics = video::inGraphics();
  const Framebuffer& fb = video::framebuffer();
  int dx = 0, dy = 0;
  pointer_.moveTo(x, y, window::placePicture(windowWidth, windowHeight, scaling_),
                  graphics ? fb.width : kTextColumns, graphics ? fb.height : kTextRows, dx, dy);
  if (dx == 0 && dy == 0) return;
  if (graphics) {
    // One framebuffer pixel is one mickey: the chart's cursor moves a column per pixel.
    deliver([dx, dy] { mouse::feedMickeys(dx, dy); });
    return;
  }
  // One text cell is the driver's speed in mickeys, as on the PC; each its own event.
  const auto step = [this](int mickeysX, int mickeysY) {
    pending_.push_back({true, [=] { mouse::feedMickeys(mickeysX, mickeysY); }});
  };
  for (; dx != 0; dx -= dx > 0 ? 1 : -1)
    step(dx > 0 ? mouse::horizontalSpeed() : -mouse::horizontalSpeed(), 0);
  for (; dy != 0; dy -= dy > 0 ? 1 : -1)
    step(0, dy > 0 ? mouse::verticalSpeed() : -mouse::verticalSpeed());
  // handed out by the waits, one cell each
}

void WindowBackend::deliver(std::function<void()> action) {
  if (pending_.empty()) {
    action();
    arrived_ = true;
  } else {
    pending_.push_back({false, std::move(action)});
  }
}

bool WindowBackend::deliverPending() {
  if (pending_.empty()) return false;
  const std::function<void()> action = std::move(pending_.front().action);
  pending_.pop_front();
  action();
  return true;
}

void WindowBackend::videoModeChanged() {
  dirty_ = true;
  // Text cells crossed before the switch mean nothing to the new mode.
  std::erase_if(pending_, [](const Pending& p) { return p.motion; });
}

int WindowBackend::waitTimeout() const {
  if (video::inGraphics() || !window::anyBlinking(textScreen())) return 1000;
  return static_cast<int>(kBlinkHalfPeriodMs - SDL_GetTicks() % kBlinkHalfPeriodMs) + 1;
}

void WindowBackend::pump(bool wait) {
  if (!renderer_) return;
  // The program draws its own cursor (the highlight, the chart's line) while it follows the
  // mouse: the system's pointer would only stand elsewhere.
  if (const bool hide = mouse::tracksMotion(); hide != pointerHidden_) {
    SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
    pointerHidden_ = hide;
  }
  bool arrived = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) arrived |= handle(event);
  if (!wait) return;
  if (!arrived) arrived = deliverPending();
  present();
  while (!arrived && !quitRequested()) {
    if (SDL_WaitEventTimeout(&event, waitTimeout())) {
      arrived |= handle(event);
      while (SDL_PollEvent(&event)) arrived |= handle(event);
      if (!arrived) arrived = deliverPending();
    }
    present();
  }
}

void WindowBackend::delay(int milliseconds) {
  if (!renderer_) return;
  present();
  const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(std::max(0, milliseconds));
  while (!quitRequested()) {
    const Uint32 now = SDL_GetTicks();
    if (static_cast<Sint32>(end - now) <= 0) break;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::min<int>(static_cast<int>(end - now), waitTimeout())))
      handle(event);
    present();
  }
}

// The device the bell sounds on, opened at the first bell of the run (0 when there is none) and
// left open until the process ends. Closing it waits for SDL's audio thread, which waits for the
// sound server to ask for more sound: with PulseAudio up to two seconds after the device was
// opened, and the program would linger that long after its window has gone. Quitting SDL's audio
// would wait for its device watcher too (a tenth of a second with ALSA).
SDL_AudioDeviceID speaker() {
  static const SDL_AudioDeviceID device = [] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_AudioDeviceID{0};
    SDL_AudioSpec want{}, have{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (opened) SDL_PauseAudioDevice(opened, 0);
    return opened;
  }();
  return device;
}

void WindowBackend::bell() {
  const SDL_AudioDeviceID audio = speaker();
  if (!audio) {
    if (window_) SDL_FlashWindow(window_.get(), SDL_FLASH_BRIEFLY);
    return;
  }
  // A short square wave, like the PC speaker's.
  constexpr int kRate = 22050, kHertz = 800, kMilliseconds = 120;
  std::vector<Sint16> samples(kRate * kMilliseconds / 1000);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = (i * 2 * kHertz / kRate) % 2 ? 3000 : -3000;
  SDL_ClearQueuedAudio(audio);
  SDL_QueueAudio(audio, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
}

}  // namespace

}  // namespace platform

// What the program's loader looks up in this module (see window_loader.cpp): a new window
// backend, or nullptr with the reason in `message`.
extern "C" __attribute__((visibility("default"))) platform::Backend* bitelineMakeWindowBackend(
    std::string* message) {
  auto backend = std::make_unique<platform::WindowBackend>();
  if (!backend->open(message)) return nullptr;
  return backend.release();
}
