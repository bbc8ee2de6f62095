// The terminal's signal handling in this process, without a terminal: whose handler stays when
// the handlers are removed, and the flags the handlers raise.
#include "platform/terminal_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <csignal>
#include <cstring>

namespace platform::terminal::signals {
namespace {

volatile std::sig_atomic_t otherCalls = 0;
void otherHandler(int) { otherCalls = otherCalls + 1; }

struct sigaction actionOf(int signal) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current;
}

void setHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = handler;
  sigaction(signal, &action, nullptr);
}

bool woken() {
  pollfd fd = {wakeDescriptor(), POLLIN, 0};
  return poll(&fd, 1, 0) == 1;
}

TEST(TerminalSignalsTest, RemovingPutsBackThePreviousHandlerOnlyWhereOursIsStillInstalled) {
  setHandler(SIGUSR1, otherHandler);
  setHandler(SIGUSR2, SIG_DFL);
  setHandler(SIGPROF, SIG_IGN);  // ignored before: stays ignored
  ASSERT_TRUE(install());
  EXPECT_NE(actionOf(SIGUSR1).sa_handler, otherHandler);
  EXPECT_EQ(actionOf(SIGPROF).sa_handler, SIG_IGN);
  // Someone installs a handler over ours; removing ours must not undo theirs.
  setHandler(SIGUSR2, otherHandler);
  remove();
  EXPECT_EQ(actionOf(SIGUSR1).sa_handler, otherHandler);  // the previous one is back
  EXPECT_EQ(actionOf(SIGUSR2).sa_handler, otherHandler);  // the later one stays
  EXPECT_EQ(actionOf(SIGPROF).sa_handler, SIG_IGN);
  // A second installation saves the handlers as they are now.
  ASSERT_TRUE(install());
  remove();
  EXPECT_EQ(actionOf(SIGUSR2).sa_handler, otherHandler);
  for (int signal : {SIGUSR1, SIGUSR2, SIGPROF}) setHandler(signal, SIG_DFL);
}

TEST(TerminalSignalsTest, FlagsAreRaisedOnceAndWakeTheInputLoop) {
  ASSERT_TRUE(install());
  drainWake();
  EXPECT_FALSE(woken());
  struct Case {
    int signal;
    bool (*take)();
  };
  for (const Case& c : {Case{SIGWINCH, takeResize}, Case{SIGINT, takeInterrupt}}) {
    SCOPED_TRACE(strsignal(c.signal));
    raise(c.signal);
    EXPECT_TRUE(woken());
    drainWake();
    EXPECT_FALSE(woken());
    EXPECT_TRUE(c.take());
    EXPECT_FALSE(c.take());
  }
  EXPECT_FALSE(takeContinued());
  EXPECT_FALSE(quitAsked());
  raise(SIGTERM);  // the first one only asks
  EXPECT_TRUE(quitAsked());
  EXPECT_TRUE(woken());
  drainWake();
  remove();
  // After removing, the signals take their own course again.
  setHandler(SIGUSR1, otherHandler);
  otherCalls = 0;
  raise(SIGUSR1);
  EXPECT_EQ(otherCalls, 1);
  setHandler(SIGUSR1, SIG_DFL);
}

}  // namespace
}  // namespace platform::terminal::signals
