#include "platform/console/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/signals.h"

namespace platform {

namespace {

termios savedMode;
volatile sig_atomic_t keyModeOn = 0;  // the terminal is in key mode now
volatile sig_atomic_t reading = 0;    // a key read is under way (key mode wanted)

void ApplyKeyMode() {
  termios keyMode = savedMode;
  keyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  MakeEveryKeyAKey(keyMode);
  keyMode.c_cc[VMIN] = 1;
  keyMode.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &keyMode) == 0) keyModeOn = 1;
}

// Runs at the end of a read, at exit and in a signal handler: a terminal that
// refuses its own mode back has gone (or hangs up), and nothing is left to try
// or to tell, so the result is not looked at.
void RestoreMode() {
  if (keyModeOn) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
    keyModeOn = 0;
  }
}

// What a signal does around its own course (platform/signals.h).
void ResumeKeyMode() {
  if (reading) ApplyKeyMode();
}

}  // namespace

void MakeEveryKeyAKey(termios& mode) {
  mode.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  mode.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
  mode.c_cc[VQUIT] = _POSIX_VDISABLE;
#ifdef VDSUSP
  mode.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
#ifdef VSTATUS
  mode.c_cc[VSTATUS] = _POSIX_VDISABLE;
#endif
}

KeyModeScope::KeyModeScope(bool stdinIsTerminal) {
  if (!stdinIsTerminal || keyModeOn) return;
  if (tcgetattr(STDIN_FILENO, &savedMode) != 0) return;
  static const bool watched = [] {
    WatchKeyModeSignals(&RestoreMode, &ResumeKeyMode);
    std::atexit(RestoreMode);
    return true;
  }();
  (void)watched;
  reading = 1;
  ApplyKeyMode();
  entered_ = true;
}

KeyModeScope::~KeyModeScope() {
  if (!entered_) return;
  reading = 0;
  RestoreMode();
}

void LeaveKeyMode() {
  reading = 0;
  RestoreMode();
}

}  // namespace platform
