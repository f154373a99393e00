#include "platform/signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

// ---- The break key ----

namespace {

bool breakCaught = false;
struct sigaction beforeBreak {};

// Ctrl-C is caught rather than ignored: an ignored signal would stay ignored
// in the print spooler the editor starts.
extern "C" void OnBreak(int) {}

}  // namespace

void CatchBreakKey() {
  if (breakCaught) return;
  struct sigaction action {};
  action.sa_handler = OnBreak;
  sigemptyset(&action.sa_mask);
  // A key read or a file write interrupted by the key carries on as if nothing
  // had happened.
  action.sa_flags = SA_RESTART;
  if (sigaction(SIGINT, &action, &beforeBreak) == 0) breakCaught = true;
}

void ReleaseBreakKey() {
  if (!breakCaught) return;
  // Putting back the handler that was read from the same signal cannot fail.
  sigaction(SIGINT, &beforeBreak, nullptr);
  breakCaught = false;
}

// ---- The terminal's mode while the line backend reads a key ----

namespace {

constexpr int kKeyModeSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT};
struct sigaction beforeKeyMode[NSIG];
bool keyModeWatched = false;
void (*leaveKeyMode)() = nullptr;
void (*resumeKeyMode)() = nullptr;
volatile sig_atomic_t stopLent = 0;  // SIGTSTP went to its default action to stop us

void OnKeyModeSignal(int sig, siginfo_t* info, void* context);

// Its result is not looked at: a handler for a signal that can be caught is
// always taken (the only failure is a number that is no such signal), and the
// handler that calls this again for SIGTSTP could not report a failure anyway.
void WatchForKeyMode(int sig) {
  struct sigaction ours {};
  ours.sa_sigaction = OnKeyModeSignal;
  ours.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&ours.sa_mask);
  sigaction(sig, &ours, nullptr);
}

void OnKeyModeSignal(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  leaveKeyMode();
  const struct sigaction& before = beforeKeyMode[sig];
  if (sig == SIGCONT && stopLent) {
    stopLent = 0;
    WatchForKeyMode(SIGTSTP);
  }
  if (before.sa_flags & SA_SIGINFO) {
    if (before.sa_sigaction != nullptr) before.sa_sigaction(sig, info, context);
  } else if (before.sa_handler == SIG_DFL) {
    if (sig != SIGCONT) {
      // Runs once this handler returns (the signal is blocked until then); a
      // stopped process comes back through SIGCONT, which reinstalls us.
      if (sig == SIGTSTP) stopLent = 1;
      // In a handler, with a signal that exists: neither can fail.
      signal(sig, SIG_DFL);
      raise(sig);
      errno = savedErrno;
      return;
    }
  } else if (before.sa_handler != SIG_IGN) {
    before.sa_handler(sig);
  }
  resumeKeyMode();
  errno = savedErrno;
}

}  // namespace

void WatchKeyModeSignals(void (*leave)(), void (*resume)()) {
  if (keyModeWatched) return;
  keyModeWatched = true;
  leaveKeyMode = leave;
  resumeKeyMode = resume;
  for (const int sig : kKeyModeSignals) {
    // A signal whose course cannot be read is left to take it.
    if (sigaction(sig, nullptr, &beforeKeyMode[sig]) != 0) continue;
    // A signal the process ignores stays ignored (nohup, background jobs).
    if (!(beforeKeyMode[sig].sa_flags & SA_SIGINFO) && beforeKeyMode[sig].sa_handler == SIG_IGN) continue;
    WatchForKeyMode(sig);
  }
}

// ---- The end of a full-screen run ----

namespace {

// A handler may wait this long for the program to reach its next wait, and the
// program this long for the work it does before it ends (keeping the text being
// typed, which may have to wait for the disk).
constexpr unsigned kGraceSeconds = 2;
constexpr unsigned kLastWorkSeconds = 10;

constexpr std::array<int, 2> kEndSignals = {SIGTERM, SIGHUP};
// SIGQUIT too: in the editor Ctrl-\ is a key, so the signal only comes from
// outside (kill -QUIT), and its default action would leave the screen as it is.
constexpr std::array<int, 6> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

// What a handler needs, prepared beforehand: it may only write and tcsetattr.
char restoreBytes[512];
size_t restoreLength = 0;
struct termios savedModes;
bool haveSavedModes = false;
volatile sig_atomic_t pending = 0;
volatile sig_atomic_t installed = 0;

struct Saved {
  int sig;
  struct sigaction previous;
  bool replaced;
};
std::array<Saved, kEndSignals.size() + kCrashSignals.size() + 3> saved{};
size_t savedCount = 0;

void GiveTerminalBack() {
  if (!installed) return;
  installed = 0;
  size_t done = 0;
  while (done < restoreLength) {
    const ssize_t n = write(STDOUT_FILENO, restoreBytes + done, restoreLength - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // In a handler, at the very end: a terminal that refuses its modes back has
  // gone, and there is nothing left to try.
  if (haveSavedModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes);
}

[[noreturn]] void DieNow(int sig) {
  GiveTerminalBack();
  // In a handler, with a signal that exists, none of these can fail; should
  // the signal not end the process all the same, _exit does.
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);
}

void OnEndSignal(int sig) {
  // A dropped connection often brings SIGHUP twice (from the kernel and from
  // the shell) and then SIGTERM: the first one is acted on, the rest are not
  // a reason to end before the text is kept. The grace time bounds the wait.
  if (pending != 0) return;
  pending = sig;
  alarm(kGraceSeconds);
}

void OnGraceOver(int) {
  const int sig = pending != 0 ? static_cast<int>(pending) : SIGTERM;
  DieNow(sig);
}

void OnCrash(int sig) { DieNow(sig); }

volatile sig_atomic_t resized = 0;
struct sigaction cursesResizeHandler {};

void OnResize(int sig) {
  resized = 1;
  if (cursesResizeHandler.sa_flags & SA_SIGINFO) return;  // curses installs a plain handler
  const auto next = cursesResizeHandler.sa_handler;
  if (next != SIG_DFL && next != SIG_IGN && next != nullptr) next(sig);
}

char stopBytes[256];
volatile sig_atomic_t stopLength = 0;
volatile sig_atomic_t resumed = 0;
struct sigaction cursesStopHandler {};

void OnStop(int sig) {
  const int savedErrno = errno;
  size_t done = 0;
  const size_t length = static_cast<size_t>(stopLength);
  while (done < length) {
    const ssize_t n = write(STDOUT_FILENO, stopBytes + done, length - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // curses' handler stops the program and returns once it goes on.
  const auto next = cursesStopHandler.sa_handler;
  if (next != SIG_DFL && next != SIG_IGN && next != nullptr) next(sig);
  resumed = 1;
  errno = savedErrno;
}

// A signal whose handler cannot be read, or not be replaced, keeps its own;
// only a handler that was replaced is put back.
void Catch(int sig, void (*handler)(int), bool onlyIfDefault) {
  struct sigaction previous {};
  if (sigaction(sig, nullptr, &previous) != 0) return;
  Saved& s = saved[savedCount++];
  s.sig = sig;
  s.previous = previous;
  s.replaced = false;
  if (onlyIfDefault && previous.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  s.replaced = sigaction(sig, &action, nullptr) == 0;
}

}  // namespace

void InstallEndSignals() {
  restoreLength = 0;
  haveSavedModes = tcgetattr(STDIN_FILENO, &savedModes) == 0;
  pending = 0;
  savedCount = 0;
  // A program that handles SIGTERM or SIGHUP itself keeps its handler; one that
  // ignores them (nohup) keeps ignoring them.
  for (int sig : kEndSignals) Catch(sig, &OnEndSignal, true);
  for (int sig : kCrashSignals) Catch(sig, &OnCrash, true);
  Catch(SIGALRM, &OnGraceOver, true);
  installed = 1;
}

void SetRestoreSequence(std::string_view restore) {
  // Written in one go so that a handler never sees half of it.
  installed = 0;
  const size_t n = std::min(restore.size(), sizeof restoreBytes);
  std::memcpy(restoreBytes, restore.data(), n);
  restoreLength = n;
  installed = 1;
}

void RemoveEndSignals() {
  installed = 0;
  alarm(0);
  // Putting back a handler that was read from the same signal cannot fail.
  for (size_t i = 0; i < savedCount; ++i)
    if (saved[i].replaced) sigaction(saved[i].sig, &saved[i].previous, nullptr);
  savedCount = 0;
  // A signal that came while the terminal was being given back has not been
  // acted on: it is delivered again, now to whatever handles it without us.
  if (const int sig = pending; sig != 0) {
    pending = 0;
    raise(sig);  // a signal that exists: cannot fail
  }
}

void WatchResize() {
  struct sigaction action {};
  action.sa_handler = &OnResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  Saved& s = saved[savedCount++];
  s.sig = SIGWINCH;
  // Should ours not be taken, curses keeps its own handler: the size change
  // then comes in with the next key instead of at once.
  s.replaced = sigaction(SIGWINCH, &action, &s.previous) == 0;
  if (s.replaced) cursesResizeHandler = s.previous;
}

bool TakeResizeNotice() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

void WatchStop() {
  struct sigaction previous {};
  if (sigaction(SIGTSTP, nullptr, &previous) != 0) return;
  // Only in front of a plain handler of curses' own: a stop that is ignored
  // stays ignored, and one that someone else handles is theirs.
  if ((previous.sa_flags & SA_SIGINFO) || previous.sa_handler == SIG_DFL || previous.sa_handler == SIG_IGN) return;
  struct sigaction action = previous;
  action.sa_handler = &OnStop;
  cursesStopHandler = previous;
  // Not put in front after all: curses' own handler stays, and only the
  // colours of the stop are left to it.
  if (sigaction(SIGTSTP, &action, nullptr) != 0) return;
  Saved& s = saved[savedCount++];
  s.sig = SIGTSTP;
  s.previous = previous;
  s.replaced = true;
}

void SetStopSequence(std::string_view bytes) {
  stopLength = 0;
  const size_t n = std::min(bytes.size(), sizeof stopBytes);
  std::memcpy(stopBytes, bytes.data(), n);
  stopLength = static_cast<sig_atomic_t>(n);
}

bool TakeResumeNotice() {
  if (resumed == 0) return false;
  resumed = 0;
  return true;
}

int PendingEndSignal() { return pending; }

void ClearPendingEndSignal() { pending = 0; }

void HoldEndSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndSignals) sigaddset(&set, sig);
  sigprocmask(SIG_BLOCK, &set, nullptr);  // valid signals and a valid how: cannot fail
}

void AllowLastWork() {
  if (pending != 0) alarm(kLastWorkSeconds);
}

void EndBySignal(int sig) {
  alarm(0);
  DieNow(sig);
}

}  // namespace platform
