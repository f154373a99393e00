// Single key presses from a terminal on stdin: non-canonical input without
// echo, switched on only while the line backend reads a key and put back
// afterwards, at exit and when a signal arrives.
#pragma once

#include <termios.h>

namespace platform {

// The DOS keyboard had no signal keys and no flow control: Ctrl-\, Ctrl-S,
// Ctrl-Q (and Ctrl-Y, Ctrl-T, Ctrl-V, Ctrl-O where the system gives them a
// job) reach the program as their codes. Ctrl-C stays the break key (SIGINT)
// and Ctrl-Z still suspends; those keep their job.
void MakeEveryKeyAKey(termios& mode);

class KeyModeScope {
 public:
  explicit KeyModeScope(bool stdinIsTerminal);
  ~KeyModeScope();
  KeyModeScope(const KeyModeScope&) = delete;
  KeyModeScope& operator=(const KeyModeScope&) = delete;

 private:
  bool entered_ = false;
};

// Puts the terminal's own mode back if a key read left it switched.
void LeaveKeyMode();

}  // namespace platform
