// The signals whose default action ends the program, for the handlers that must put something
// right before it ends (the terminal given back, a temporary file removed).
#pragma once

#include <signal.h>

namespace platform {

// Calls `f` for each of them, the real-time signals included.
template <typename F>
void forEachEndingSignal(F f) {
  for (const int signal :
       {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS, SIGFPE,    SIGUSR1, SIGSEGV,
        SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGSYS, SIGVTALRM, SIGPROF, SIGIO})
    f(signal);
#ifdef SIGSTKFLT
  f(SIGSTKFLT);
#endif
#ifdef SIGPWR
  f(SIGPWR);
#endif
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) f(signal);
}

// A fault raised by the processor, which repeats when its handler returns.
inline bool isProcessorFault(int signal) {
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
}

}  // namespace platform
