#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/ending_signals.h"

namespace platform::terminal::signals {

namespace {

// What the handlers may touch: plain data, written only while they are held off.
struct Prepared {
  char leave[512] = {};
  std::size_t leaveLength = 0;
  char enter[512] = {};
  std::size_t enterLength = 0;
  termios userModes{};
  termios programModes{};
  bool haveUserModes = false;
  bool haveProgramModes = false;
};
Prepared prepared;

volatile std::sig_atomic_t heldFlag = 0;      // the terminal is in the program's modes
volatile std::sig_atomic_t givenForStop = 0;  // given back for a stop, to be taken again
volatile std::sig_atomic_t stopping = 0;      // the stop handler is between leaving and retaking
volatile std::sig_atomic_t resizeFlag = 0;
volatile std::sig_atomic_t interruptFlag = 0;
volatile std::sig_atomic_t continuedFlag = 0;
volatile std::sig_atomic_t quitFlag = 0;
int wakePipe[2] = {-1, -1};

struct sigaction previous[NSIG];
bool installed[NSIG] = {};

// Calls `f` for every signal handled here: those whose default action ends the program (SIGINT,
// SIGTERM and SIGHUP among them, each with a handler of its own) and those of a new size, a stop
// and a continue.
template <typename F>
void forEachSignal(F f) {
  forEachEndingSignal(f);
  for (int s : {SIGWINCH, SIGTSTP, SIGCONT}) f(s);
}

void wake() {
  const char byte = 0;
  if (wakePipe[1] >= 0) writeAll(wakePipe[1], &byte, 1);
}

void leave() {
  if (!heldFlag) return;
  heldFlag = 0;
  writeAll(STDOUT_FILENO, prepared.leave, prepared.leaveLength);
  if (prepared.haveUserModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &prepared.userModes);
}

// Takes the terminal again after a stop, if the program is in the foreground; in the background
// it stays the user's until a later continue finds the program in front.
void takeBack() {
  if (tcgetpgrp(STDIN_FILENO) != getpgrp()) return;
  if (prepared.haveProgramModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &prepared.programModes);
  writeAll(STDOUT_FILENO, prepared.enter, prepared.enterLength);
  heldFlag = 1;
  givenForStop = 0;
  continuedFlag = 1;
  wake();
}

void putBackPrevious(int signal) {
  sigaction(signal, &previous[signal], nullptr);
  installed[signal] = false;
}

void onEnding(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  leave();
  putBackPrevious(signal);
  // A fault raised by the processor repeats when the handler returns and then reaches the
  // previous handler with its own details; anything else is raised again, and arrives once this
  // handler has returned.
  if (!isProcessorFault(signal) || info == nullptr || info->si_code <= 0) raise(signal);
  errno = savedErrno;
}

void onQuit(int signal, siginfo_t* info, void* context) {
  if (quitFlag) {
    onEnding(signal, info, context);
    return;
  }
  const int savedErrno = errno;
  quitFlag = 1;
  wake();
  errno = savedErrno;
}

void onFlag(int signal, siginfo_t*, void*) {
  const int savedErrno = errno;
  (signal == SIGWINCH ? resizeFlag : interruptFlag) = 1;
  wake();
  errno = savedErrno;
}

void onStop(int, siginfo_t*, void*) {
  const int savedErrno = errno;
  const bool wasHeld = heldFlag;
  leave();
  if (wasHeld) givenForStop = 1;
  stopping = 1;
  // Stop as the default action would, then carry on here when continued.
  struct sigaction ours {};
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(SIGTSTP, &byDefault, &ours);
  sigset_t stop, mask;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, &mask);
  raise(SIGTSTP);  // (an orphaned process group is not stopped: then this returns at once)
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  stopping = 0;
  if (givenForStop) takeBack();
  errno = savedErrno;
}

// Continued: after a stop of our own the stop handler takes the terminal back; after one it did
// not see (SIGSTOP, or SIGTTIN in the background), this does.
void onContinue(int, siginfo_t*, void*) {
  const int savedErrno = errno;
  if (!stopping && (heldFlag || givenForStop)) takeBack();
  errno = savedErrno;
}

using Handler = void (*)(int, siginfo_t*, void*);

Handler handlerFor(int signal) {
  if (signal == SIGTERM || signal == SIGHUP) return onQuit;
  if (signal == SIGINT || signal == SIGWINCH) return onFlag;
  if (signal == SIGTSTP) return onStop;
  if (signal == SIGCONT) return onContinue;
  return onEnding;
}

bool isOurs(const struct sigaction& action) {
  if (!(action.sa_flags & SA_SIGINFO)) return false;
  for (Handler h : {onQuit, onFlag, onStop, onContinue, onEnding})
    if (action.sa_sigaction == h) return true;
  return false;
}

// Holds off every handled signal while the prepared data changes.
class HoldOff {
 public:
  HoldOff() {
    sigset_t all;
    sigemptyset(&all);
    forEachSignal([&](int s) { sigaddset(&all, s); });
    sigprocmask(SIG_BLOCK, &all, &saved_);
  }
  ~HoldOff() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  HoldOff(const HoldOff&) = delete;
  HoldOff& operator=(const HoldOff&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace

void writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void prepare(std::string_view leaveBytes, const termios* userModes, std::string_view enterBytes,
             const termios* programModes) {
  const HoldOff holdOff;
  prepared.leaveLength = std::min(leaveBytes.size(), sizeof prepared.leave);
  std::memcpy(prepared.leave, leaveBytes.data(), prepared.leaveLength);
  prepared.enterLength = std::min(enterBytes.size(), sizeof prepared.enter);
  std::memcpy(prepared.enter, enterBytes.data(), prepared.enterLength);
  prepared.haveUserModes = userModes != nullptr;
  if (userModes) prepared.userModes = *userModes;
  prepared.haveProgramModes = programModes != nullptr;
  if (programModes) prepared.programModes = *programModes;
}

bool install() {
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  forEachSignal([](int signal) {
    if (installed[signal]) return;
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) return;
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_sigaction = handlerFor(signal);
    // Input waits resume after a flag; a stack overflow's fault runs on the alternate stack
    // where one is set up.
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    if (sigaction(signal, &action, &previous[signal]) == 0) installed[signal] = true;
  });
  return true;
}

void remove() {
  forEachSignal([](int signal) {
    if (!installed[signal]) return;
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && isOurs(current)) putBackPrevious(signal);
    installed[signal] = false;
  });
}

void setHeld(bool isHeld) {
  const HoldOff holdOff;
  heldFlag = isHeld ? 1 : 0;
  givenForStop = 0;
}

bool held() { return heldFlag != 0; }

int wakeDescriptor() { return wakePipe[0]; }

void drainWake() {
  char drain[64];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], drain, sizeof drain) > 0) {
  }
}

bool takeResize() {
  if (!resizeFlag) return false;
  resizeFlag = 0;
  return true;
}

bool takeInterrupt() {
  if (!interruptFlag) return false;
  interruptFlag = 0;
  return true;
}

bool takeContinued() {
  if (!continuedFlag) return false;
  continuedFlag = 0;
  return true;
}

bool quitAsked() { return quitFlag != 0; }

}  // namespace platform::terminal::signals
