// The terminal backend's signal handling. While the program has the terminal in its own modes
// (raw input, the alternate screen, mouse reporting), a signal must not leave the terminal like
// that:
// - every signal whose default action ends the program (SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, the
//   processor faults, the real-time signals...) gives the terminal back, then takes its previous
//   course, so that the program ends with that signal's status (or a previous handler, such as a
//   sanitizer's, runs on);
// - SIGTERM and SIGHUP ask the program to quit (it unwinds as after Esc); the second one ends it
//   at once like the signals above;
// - SIGINT raises Ctrl-Break, SIGWINCH tells of a new size;
// - SIGTSTP gives the terminal back while the program is stopped, and SIGCONT takes it again
//   (when the program is in the foreground) and asks for a full redraw.
// Signals that were ignored when the handlers were installed (nohup, a background job) stay
// ignored.
//
// The handlers touch only what is prepared here beforehand and use async-signal-safe calls. The
// flags they raise are taken by the backend's input loop, which polls wakeDescriptor() to wake.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

namespace platform::terminal::signals {

// How the terminal is given back (`leave`: the bytes that switch the program's modes off, and
// the terminal modes the user had) and taken again after a stop (`enter`, and the program's
// modes). Either modes pointer may be null (modes not known: not set). Safe to call while the
// handlers are installed: they are held off meanwhile.
void prepare(std::string_view leave, const termios* userModes, std::string_view enter,
             const termios* programModes);

// Installs the handlers (and creates the wake pipe once). False when the pipe cannot be had.
bool install();
// Puts back the handlers that were there before, for each signal whose handler is still ours (a
// handler installed over ours since stays).
void remove();

// Whether the terminal is in the program's modes, so that the handlers give it back. Set by the
// backend once its modes are on, cleared when it restores the terminal itself; the stop and
// continue handlers clear and set it too.
void setHeld(bool held);
bool held();

// The read end of the pipe that receives a byte whenever a flag below is raised; drainWake()
// empties it.
int wakeDescriptor();
void drainWake();

// Flags raised by the handlers; each take function clears its flag.
bool takeResize();     // SIGWINCH
bool takeInterrupt();  // SIGINT
bool takeContinued();  // continued after a stop: measure again, draw the screen in full
bool quitAsked();      // SIGTERM or SIGHUP came (stays set)

// Writes all of `data` to `fd`, again after an interruption, until the descriptor refuses;
// async-signal-safe, so the handlers and the backend write the same way.
void writeAll(int fd, const char* data, std::size_t length);

}  // namespace platform::terminal::signals
