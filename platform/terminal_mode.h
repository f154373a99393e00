// Single key presses from a terminal on stdin: non-canonical input without
// echo, switched on only while the line backend reads a key and put back
// afterwards, at exit and when a signal arrives.
#pragma once

namespace platform {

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
