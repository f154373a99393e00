// Every signal the programs handle, in one place, so that their handlers and
// the order they are put in and taken out can be read together:
//
// - the break key: SIGINT (Ctrl-C) must not end the editor in the middle of a
//   screen or a save, so while it is caught it does nothing at all;
// - the terminal's mode: while the line backend reads a key from a terminal in
//   key mode, a signal that stops, suspends or ends the program first gives the
//   terminal its own mode back, then takes the course it would have taken
//   without us, and a read that goes on afterwards gets key mode again;
// - the end of a full-screen run: SIGTERM and SIGHUP (a dropped connection) are
//   noted when they arrive and acted on at the terminal backend's next wait, so
//   that a save in progress completes; the backend then runs the program's last
//   work (platform/end_of_run_hook.h), gives the terminal back and lets the
//   signal's default action end the process. Should the program not come back
//   to a wait soon, the handler gives the terminal back itself. More end
//   signals while one is pending change nothing. Crashes (SIGSEGV, SIGBUS,
//   SIGFPE, SIGILL, SIGABRT) give the terminal back, then take their default
//   action (a core dump where the system keeps one). SIGTSTP is the terminal
//   library's there, which gives the terminal back on a stop and puts its own
//   picture back on SIGCONT: first the terminal is left plain (the picture is
//   drawn around the library, which does not know its colours), and once the
//   program goes on that is noted, for the picture to be drawn again; SIGWINCH
//   is noted, then handed on to it.
#pragma once

#include <string_view>

namespace platform {

// The break key caught: Ctrl-C does nothing. Catching it again while caught
// does nothing; ReleaseBreakKey puts the handler that was there before back.
void CatchBreakKey();
void ReleaseBreakKey();

// Releases the break key on every way out of the scope that caught it.
class BreakKeyScope {
 public:
  BreakKeyScope() = default;
  ~BreakKeyScope() { ReleaseBreakKey(); }
  BreakKeyScope(const BreakKeyScope&) = delete;
  BreakKeyScope& operator=(const BreakKeyScope&) = delete;
};

// Once per process, when key mode is first entered: SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGTSTP and SIGCONT call `leave` (async-signal-safe: it puts the
// terminal's mode back) before their own course, and `resume` after it, should
// the program go on. A signal the process ignores stays ignored.
void WatchKeyModeSignals(void (*leave)(), void (*resume)());

// Called before curses takes the terminal: the terminal's modes are saved for a
// handler to put back. Handlers are installed only where the program has none
// of its own.
void InstallEndSignals();
// What a handler writes to the terminal when it has to give it back itself.
void SetRestoreSequence(std::string_view restore);
void RemoveEndSignals();

// After curses has started: SIGWINCH is noted here as well, and then handed on
// to the handler curses installed for it.
void WatchResize();
// True once after each SIGWINCH: the input must be read for the size change
// that curses hands over as a key.
bool TakeResizeNotice();

// After curses has started: a stop (SIGTSTP) first writes what SetStopSequence
// gave, then goes on to the handler curses installed for it, which stops the
// program; once it goes on, TakeResumeNotice turns true once.
void WatchStop();
void SetStopSequence(std::string_view bytes);
bool TakeResumeNotice();

// SIGTERM or SIGHUP when one has arrived and not been acted on, else 0.
int PendingEndSignal();
// The program acts on the pending signal now: the grace time is stretched for
// the work it does before it ends.
void AllowLastWork();
// The pending signal is being acted on: RemoveEndSignals() does not deliver it
// again.
void ClearPendingEndSignal();
// SIGTERM and SIGHUP wait from now on: the run is ending by one of them, and a
// second one (a dropped connection brings two) must not cut the last work or
// the note short. EndBySignal lets its own signal through.
void HoldEndSignals();
// Ends the process by that signal's default action (the terminal given back
// already); if the signal does not end it, exits with 128 + the signal.
[[noreturn]] void EndBySignal(int sig);

}  // namespace platform
