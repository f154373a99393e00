#include "platform/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

termios savedMode;
volatile sig_atomic_t keyModeOn = 0;  // the terminal is in key mode now
volatile sig_atomic_t reading = 0;    // a key read is under way (key mode wanted)

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT};
struct sigaction previous[NSIG];
bool installed = false;
volatile sig_atomic_t stopLent = 0;  // SIGTSTP went to its default action to stop us

void ApplyKeyMode() {
  termios keyMode = savedMode;
  keyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  MakeEveryKeyAKey(keyMode);
  // A read blocks until one byte is there, with no timeout.
  keyMode.c_cc[VMIN] = 1;
  keyMode.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &keyMode) == 0) keyModeOn = 1;
}

void RestoreMode() {
  if (keyModeOn) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
    keyModeOn = 0;
  }
}

void OnSignal(int sig, siginfo_t* info, void* context);

void Install(int sig) {
  struct sigaction ours {};
  ours.sa_sigaction = OnSignal;
  ours.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&ours.sa_mask);
  sigaction(sig, &ours, nullptr);
}

// The terminal gets its own mode back before anything else happens; then the
// signal takes the course it would have taken without us, and a read that goes
// on afterwards gets key mode again.
void OnSignal(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  RestoreMode();
  const struct sigaction& before = previous[sig];
  if (sig == SIGCONT && stopLent) {
    stopLent = 0;
    Install(SIGTSTP);
  }
  if (before.sa_flags & SA_SIGINFO) {
    if (before.sa_sigaction != nullptr) before.sa_sigaction(sig, info, context);
  } else if (before.sa_handler == SIG_DFL) {
    if (sig != SIGCONT) {
      // Runs once this handler returns (the signal is blocked until then); a
      // stopped process comes back through SIGCONT, which reinstalls us.
      if (sig == SIGTSTP) stopLent = 1;
      signal(sig, SIG_DFL);
      raise(sig);
      errno = savedErrno;
      return;
    }
  } else if (before.sa_handler != SIG_IGN) {
    before.sa_handler(sig);
  }
  if (reading) ApplyKeyMode();
  errno = savedErrno;
}

void InstallHandlers() {
  if (installed) return;
  installed = true;
  for (const int sig : kSignals) {
    sigaction(sig, nullptr, &previous[sig]);
    // A signal the process ignores stays ignored (nohup, background jobs).
    if (!(previous[sig].sa_flags & SA_SIGINFO) && previous[sig].sa_handler == SIG_IGN) continue;
    Install(sig);
  }
  std::atexit(RestoreMode);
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
  InstallHandlers();
  reading = 1;
  ApplyKeyMode();
  entered_ = true;
}

KeyModeScope::~KeyModeScope() {
  if (!entered_) return;
  // Cleared before restoring, or a signal in between could switch key mode on again.
  reading = 0;
  RestoreMode();
}

void LeaveKeyMode() {
  reading = 0;
  RestoreMode();
}

}  // namespace platform
