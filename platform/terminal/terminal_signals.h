// The signals that end a full-screen run. SIGTERM and SIGHUP (a dropped
// connection) are noted when they arrive and acted on at the backend's next
// wait, so that a save in progress completes; the backend then runs the
// program's last work (platform/end_of_run_hook.h), gives the terminal back and
// lets the signal's default action end the process. Should the program not
// come back to a wait soon, the handler gives the terminal back itself. More
// end signals while one is pending change nothing. Crashes (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT) give the terminal back, then take their default
// action (a core dump where the system keeps one). SIGINT is not touched: it is
// the editor's break key; SIGTSTP is the terminal library's, which gives the
// terminal back on a stop and redraws on SIGCONT.
#pragma once

#include <string_view>

namespace platform::terminal {

// Called before curses takes the terminal: the terminal's modes are saved for a
// handler to put back. Handlers are installed only where the program has none
// of its own.
void InstallTerminalSignals();
// What a handler writes to the terminal when it has to give it back itself.
void SetRestoreSequence(std::string_view restore);
void RemoveTerminalSignals();

// After curses has started: SIGWINCH is noted here as well, and then handed on
// to the handler curses installed for it.
void WatchResize();
// True once after each SIGWINCH: the input must be read for the size change
// that curses hands over as a key.
bool TakeResizeNotice();

// SIGTERM or SIGHUP when one has arrived and not been acted on, else 0.
int PendingEndSignal();
// The program acts on the pending signal now: the grace time is stretched for
// the work it does before it ends.
void AllowLastWork();
// The pending signal is being acted on: RemoveTerminalSignals() does not
// deliver it again.
void ClearPendingEndSignal();
// SIGTERM and SIGHUP wait from now on: the run is ending by one of them, and a
// second one (a dropped connection brings two) must not cut the last work or
// the note short. EndBySignal lets its own signal through.
void HoldEndSignals();
// Ends the process by that signal's default action (the terminal given back
// already); if the signal does not end it, exits with 128 + the signal.
[[noreturn]] void EndBySignal(int sig);

}  // namespace platform::terminal
