#include "platform/terminal/terminal_backend.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/console/terminal_mode.h"
#include "platform/end_of_run_hook.h"
#include "platform/signals.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_screen.h"

namespace platform {

namespace {

using terminal::TerminalInput;
using terminal::TerminalScreen;

class TerminalBackend;
TerminalBackend* active = nullptr;

class TerminalBackend final : public Backend {
 public:
  TerminalBackend()
      : input_(
            [this] {
              screen_.Resized();
              SetStopSequence(screen_.StopSequence());
            },
            [this] { return screen_.TooSmall(); }) {}
  ~TerminalBackend() override { Shutdown(); }

  bool Start();
  // Gives the terminal back as it was; safe to call more than once.
  void Shutdown();

  bool KeyWaiting() override;
  void WaitForInput() override;
  uint8_t ReadKeyCode() override { return Read(ReadAs::Key); }
  uint8_t ReadCharCode() override { return Read(ReadAs::Character); }
  MouseState Mouse() override;
  MouseState SettleMouse() override { return input_.SettleMouse(); }
  bool MousePresent() override { return input_.MousePresent(); }
  void Present(const CellBuffer& cells, const DisplayState& display) override;
  void ConsoleText(std::string_view, uint8_t) override {}
  void Delay(int milliseconds) override;
  bool IsFullScreen() const override { return true; }

 private:
  void ActOnSignals();
  [[noreturn]] void TerminalGone();
  void Pump(int timeoutMs);
  uint8_t Read(ReadAs read);

  SCREEN* term_ = nullptr;
  bool running_ = false;
  // The last mouse poll found a button held, and nothing has waited since: the
  // next poll paces the loop that repeats it (kIdlePollMs).
  bool paceMouse_ = false;
  TerminalScreen screen_;
  TerminalInput input_;
};

void RestoreAtExit() {
  if (active != nullptr) active->Shutdown();
}

std::terminate_handler previousTerminate = nullptr;

[[noreturn]] void RestoreAtTerminate() {
  RestoreAtExit();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

void HookExitPaths() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  std::atexit(&RestoreAtExit);
  previousTerminate = std::set_terminate(&RestoreAtTerminate);
}

// The locale's name as the environment gives it asks for UTF-8.
bool EnvironmentAsksForUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string v = value;
    return v.find("UTF-8") != std::string::npos || v.find("utf8") != std::string::npos ||
           v.find("UTF8") != std::string::npos || v.find("utf-8") != std::string::npos;
  }
  return false;
}

bool TerminalBackend::Start() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  // Wide characters in and out need the user's character set; only the
  // character type is taken from the environment, nothing else. A UTF-8
  // locale that is not installed on this machine still means a UTF-8
  // terminal.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previousLocale = current != nullptr ? current : "C";
  if (std::setlocale(LC_CTYPE, "") == nullptr && EnvironmentAsksForUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
  InstallEndSignals();
  // newterm, not initscr: initscr ends the program when the terminal
  // description is missing, and this run must fall back instead.
  term_ = newterm(nullptr, stdout, stdin);
  if (term_ == nullptr) {
    RemoveEndSignals();
    std::setlocale(LC_CTYPE, previousLocale.c_str());
    return false;
  }
  WatchResize();
  WatchStop();
  running_ = true;
  active = this;
  HookExitPaths();
  // cbreak, not raw: Ctrl-C stays SIGINT, the editor's break key, and Ctrl-Z
  // suspends. Every other key, Ctrl-\ and Ctrl-S among them, is a key; curses
  // keeps the mode as its program mode, to put back after a suspension.
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  if (termios mode{}; tcgetattr(STDIN_FILENO, &mode) == 0) {
    MakeEveryKeyAKey(mode);
    // Not looked at: a terminal that refuses the change keeps Ctrl-S and
    // Ctrl-\ for itself, and the editor runs on without those two keys;
    // curses keeps whichever mode the terminal has.
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
    def_prog_mode();
  }
  if (!screen_.Start()) {
    // A terminal that cannot place its cursor cannot show the screen.
    Shutdown();
    std::setlocale(LC_CTYPE, previousLocale.c_str());
    return false;
  }
  input_.Start();
  wrefresh(stdscr);
  input_.ReportMouseFully();
  screen_.Show();
  SetRestoreSequence(screen_.RestoreSequence());
  SetStopSequence(screen_.StopSequence());
  return true;
}

void TerminalBackend::Shutdown() {
  if (!running_) return;
  running_ = false;
  if (active == this) active = nullptr;
  input_.Stop();
  screen_.Stop();
  endwin();
  // Not looked at: a terminal that takes no more output has gone, and
  // nothing is left to tell it.
  std::fflush(stdout);
  delscreen(term_);
  term_ = nullptr;
  RemoveEndSignals();
}

void TerminalBackend::ActOnSignals() {
  // Back from a stop: curses has put back its own picture, not this one.
  if (TakeResumeNotice()) screen_.Resumed();
  if (const int sig = PendingEndSignal(); sig != 0) {
    HoldEndSignals();
    AllowLastWork();
    const std::string note = RunEndOfRunHook();
    // Acted on now: giving the terminal back must not deliver it again before
    // the note is out.
    ClearPendingEndSignal();
    Shutdown();
    if (!note.empty()) {
      const std::string line = note + "\n";
      [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, line.data(), line.size());
    }
    EndBySignal(sig);
  }
}

// The terminal went away (its window closed, the connection dropped before
// any SIGHUP came): what the run would have lost is kept as on a hang-up, and
// the run ends as at the end of input. Nobody is left to read a note.
void TerminalBackend::TerminalGone() {
  ActOnSignals();
  RunEndOfRunHook();
  throw InputEnded();
}

void TerminalBackend::Pump(int timeoutMs) {
  ActOnSignals();
  input_.Pump(timeoutMs);
  ActOnSignals();
}

bool TerminalBackend::KeyWaiting() {
  // Only asks: what has come is taken in, nothing more is waited for.
  if (!input_.KeyWaiting()) Pump(0);
  if (input_.KeyWaiting()) return true;
  if (input_.Ended()) TerminalGone();
  return false;
}

// One blocking wait: whatever ends it (input, a signal, a size change), the
// caller's loop makes a pass before it waits again, so a resized screen is
// drawn and a signal is acted on.
void TerminalBackend::WaitForInput() {
  paceMouse_ = false;
  if (input_.KeyWaiting() || input_.MouseNews() || input_.Ended()) return;
  Pump(-1);
}

uint8_t TerminalBackend::Read(ReadAs read) {
  paceMouse_ = false;
  while (!input_.KeyWaiting(read)) {
    if (input_.Ended()) TerminalGone();
    Pump(-1);
  }
  return input_.TakeKey(read);
}

MouseState TerminalBackend::Mouse() {
  // What has come already (a key, a report the last pump took in) is answered
  // without a wait.
  const bool pace = paceMouse_ && !input_.KeyWaiting() && !input_.MouseNews();
  Pump(pace ? kIdlePollMs : 0);
  const MouseState m = input_.PollMouse();
  paceMouse_ = m.buttons != 0;
  return m;
}

void TerminalBackend::Present(const CellBuffer& cells, const DisplayState& display) {
  ActOnSignals();
  screen_.Present(cells, display);
}

void TerminalBackend::Delay(int milliseconds) {
  paceMouse_ = false;
  // Keys typed meanwhile are kept; a size change is dealt with at once.
  // The monotonic clock is always there: its reads are not looked at.
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long end = now.tv_sec * 1000LL + now.tv_nsec / 1000000 + milliseconds;
  for (;;) {
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long left = end - (now.tv_sec * 1000LL + now.tv_nsec / 1000000);
    if (left <= 0) break;
    Pump(static_cast<int>(left));
  }
  ActOnSignals();
}

}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend() {
  auto backend = std::make_unique<TerminalBackend>();
  if (!backend->Start()) return nullptr;
  return backend;
}

}  // namespace platform
