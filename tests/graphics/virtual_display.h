// An X virtual frame buffer (Xvfb) for the tests of the window: the server started on a free
// display, and what a user does there through Xlib: find the program's window, move and resize
// it, move the pointer, press keys and buttons, close the window, take a screenshot.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace xtest {

// Pixels as 0xRRGGBB, row by row.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  friend bool operator==(const Screenshot&, const Screenshot&) = default;

  // Writes an RGB PNG (for looking at what a test saw); false when it cannot.
  bool writePng(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
      png_init_io(png, file);
      png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                   PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_write_info(png, info);
      std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const std::uint32_t p = at(x, y);
          row[3 * x] = static_cast<png_byte>(p >> 16);
          row[3 * x + 1] = static_cast<png_byte>(p >> 8);
          row[3 * x + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
      }
      png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return std::fclose(file) == 0 && ok;
  }
};

// Polls `done` every 20 ms for up to `timeoutMs`.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The picture `take` gives once it has stayed the same for `settleMs` (tried up to 50 times).
inline Screenshot settled(const std::function<Screenshot()>& take, int settleMs) {
  Screenshot last = take();
  for (int tries = 0; tries < 50; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    Screenshot now = take();
    if (now == last) return now;
    last = std::move(now);
  }
  return last;
}

class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay() {
    if (x_) XCloseDisplay(x_);
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }

  // Starts Xvfb with one screen of `width` x `height` on a display it picks, and connects.
  bool start(int width, int height, std::string* error) {
    int ready[2];
    if (pipe(ready) != 0) return fail(error, "pipe failed");
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(ready[1]);
    server_ = fork();
    if (server_ < 0) return fail(error, "fork failed");
    if (server_ == 0) {
      close(ready[0]);
      // The server ends with the test, however the test ends (a failed assertion, a signal):
      // left behind it would hold the test runner's output pipe open.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() == 1) _exit(127);
      // Quiet, and off the runner's pipes: it names every display number it finds taken on its
      // way to a free one.
      if (const int none = open("/dev/null", O_RDWR); none >= 0) {
        dup2(none, 0);
        dup2(none, 1);
        dup2(none, 2);
      }
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty())
      return fail(error, "Xvfb did not start (install it with scripts/install-deps --tests)");
    name_ = ":" + number;
    // An error about a window that has gone (the program ended) fails the request, not the
    // whole test process as Xlib's own handler would.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    x_ = XOpenDisplay(name_.c_str());
    if (!x_) return fail(error, "cannot connect to " + name_);
    return true;
  }

  const std::string& name() const { return name_; }
  Display* x() const { return x_; }
  Window root() const { return DefaultRootWindow(x_); }

  // Whether `window` exists and is mapped on the screen.
  bool isViewable(Window window) const {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(x_, window, &attributes) && attributes.map_state == IsViewable;
  }

  // The top-level window named `title` that is on the screen, or 0.
  Window findWindow(const std::string& title) const {
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(x_, root(), &rootReturn, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      // Only a window on the screen: one being replaced may still carry the title.
      if (!isViewable(children[i])) continue;
      char* name = nullptr;
      if (XFetchName(x_, children[i], &name) && name) {
        if (title == name) found = children[i];
        XFree(name);
      }
    }
    if (children) XFree(children);
    return found;
  }

  void moveResize(Window window, int x, int y, int width, int height) const {
    XMoveResizeWindow(x_, window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XSync(x_, False);
  }

  // Moves the pointer to a point of the screen, as the user's hand would.
  void movePointer(int x, int y) const {
    XWarpPointer(x_, None, root(), 0, 0, 0, 0, x, y);
    XSync(x_, False);
  }

  void pressKey(Window window, KeySym symbol) const {
    XKeyEvent key{};
    key.display = x_;
    key.window = window;
    key.root = root();
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(x_, symbol);
    key.type = KeyPress;
    XSendEvent(x_, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
    key.type = KeyRelease;
    XSendEvent(x_, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
    XSync(x_, False);
  }

  // Asks the window to close, as its close button does.
  void closeWindow(Window window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x_, window, False, NoEventMask, &event);
    XSync(x_, False);
  }

  Screenshot screenshot(Window window) const {
    Screenshot shot;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x_, window, &attributes)) return shot;
    XImage* image = XGetImage(x_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        shot.pixels[static_cast<std::size_t>(y) * shot.width + x] =
            static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return shot;
  }

 private:
  static bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
  }
  pid_t server_ = -1;
  std::string name_;
  Display* x_ = nullptr;
};

}  // namespace xtest
