// The signals that end a full-screen run. SIGTERM and SIGHUP (a dropped
// connection) are noted when they arrive and acted on at the backend's next
// wait, so that a save in progress completes; the backend then gives the
// terminal back and lets the signal's default action end the process. Should
// the program not come back to a wait soon (or the signal come twice), the
// handler gives the terminal back itself. Crashes give it back before the core
// dump. SIGINT is not touched: it is the editor's break key.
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
// Ends the process by that signal's default action (the terminal given back
// already); if the signal does not end it, exits with 128 + the signal.
[[noreturn]] void EndBySignal(int sig);

}  // namespace platform::terminal
