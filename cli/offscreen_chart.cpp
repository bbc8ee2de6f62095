#include "cli/offscreen_chart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "chart/chart_screen.h"
#include "platform/graphics.h"
#include "platform/video.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

// The temporary file while it exists, for the signal handler to remove.
char pendingTemporary[4096] = {};

void removeTemporaryAndDie(int signal) {
  if (pendingTemporary[0] != '\0') unlink(pendingTemporary);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Removes the temporary file when the write fails or the program is interrupted meanwhile.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {
    if (path_.size() < sizeof pendingTemporary) {
      std::memcpy(pendingTemporary, path_.c_str(), path_.size() + 1);
      for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        previous_[index(signal)] = std::signal(signal, removeTemporaryAndDie);
    }
  }
  ~TemporaryFile() {
    if (!kept_) unlink(path_.c_str());
    if (pendingTemporary[0] != '\0') {
      for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, previous_[index(signal)]);
      pendingTemporary[0] = '\0';
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& path() const { return path_; }
  void keep() {
    kept_ = true;
    pendingTemporary[0] = '\0';
  }

 private:
  static int index(int signal) { return signal == SIGINT ? 0 : signal == SIGTERM ? 1 : 2; }
  std::string path_;
  bool kept_ = false;
  void (*previous_[3])(int) = {SIG_DFL, SIG_DFL, SIG_DFL};
};

// The permissions a newly created file gets (mkstemp makes it private to the user).
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The reason of a failure that names the temporary file, without its name.
std::string reasonOnly(const std::string& message, const std::string& temporary) {
  const std::size_t at = message.find(temporary + ": ");
  return at == std::string::npos ? message : message.substr(at + temporary.size() + 2);
}

}  // namespace

bool knownGraphicsMode(const std::string& mode) {
  return mode == "vga" || mode == "ega" || mode == "cga";
}

std::unique_ptr<chart::ChartPass> drawOffscreenChart(const std::string& mode,
                                                     std::optional<chart::ChartContent> panel,
                                                     std::string* error) {
  // The adapter setting stands in for the hardware the chart screen detects.
  setenv("BITELINE_GRAPHICS", mode.c_str(), 1);
  const int result = chart::openChartGraphics();
  if (result != 0) {
    *error = result == chart::kResourceRefused
                 ? std::string("the built-in graphics drivers or fonts were refused")
                 : std::string("graphics system error: ") +
                       platform::graphics::graphErrorMessage(result);
    return nullptr;
  }
  chart::chartContent = chart::firstChartContent();
  auto pass = std::make_unique<chart::ChartPass>();
  chart::drawChart(*pass);
  if (panel && *panel != pass->content) {
    chart::switchChartContent();
    pass = std::make_unique<chart::ChartPass>();
    chart::drawChart(*pass);
    chart::skipAstronomy = false;
  }
  chart::drawCursor(chart::kLastColumn);
  return pass;
}

bool writeChartPng(const std::string& path, std::string* error) {
  const auto fail = [&](const std::string& why) {
    *error = "cannot write " + path + ": " + why;
    return false;
  };
  if (path.empty()) return fail("no file name");
  const fs::path target(path);
  std::error_code ignored;
  if (!target.has_filename() || fs::is_directory(target, ignored))
    return fail(std::strerror(EISDIR));
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string hidden = ".";
  hidden += target.filename().string();
  hidden += ".XXXXXX";
  std::string pattern = (directory / hidden).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return fail(std::strerror(errno));
  close(fd);
  TemporaryFile temporary(pattern);

  std::string why;
  if (!platform::writePng(platform::video::framebuffer(), temporary.path(), &why))
    return fail(reasonOnly(why, temporary.path()));
  // On the disk before it takes the name, so that the name never stands for a partial file.
  const int written = open(temporary.path().c_str(), O_RDONLY);
  if (written < 0 || fsync(written) != 0) {
    const int code = errno;
    if (written >= 0) close(written);
    return fail(std::strerror(code));
  }
  close(written);
  if (chmod(temporary.path().c_str(), newFileMode()) != 0 ||
      rename(temporary.path().c_str(), path.c_str()) != 0)
    return fail(std::strerror(errno));
  temporary.keep();
  return true;
}

}  // namespace cli
