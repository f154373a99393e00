#include "platform/terminal/terminal_input.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "platform/keys.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_signals.h"

namespace platform::terminal {

namespace {

// Esc alone is told from the start of a key's sequence by this pause.
constexpr int kEscDelayMs = 25;
// A sequence that a slow line split in two is waited for this long.
constexpr int kSequenceGapMs = 10;
// The PC's type-ahead was 15 keys; a flood (a paste) beyond this is dropped.
constexpr size_t kMaxQueuedCodes = 256;
// A terminal whose input reads as ready but yields nothing has gone away.
constexpr int kEmptyReadsForEnd = 3;

// Press and release reports of each button, and whether the terminal reports
// where the pointer goes while a button is held (1002) in the SGR form (1006),
// which has no limit on the column and tells which button was released.
constexpr mmask_t kMouseEvents = ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION;
constexpr const char* kMouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l";

void ApplyCursesMouse(const MEVENT& event, MouseTracker& mouse) {
  const int column = event.x + 1;
  const int row = event.y + 1;
  struct ButtonMasks {
    uint16_t button;
    mmask_t pressed, released, clicked;
  };
  static constexpr ButtonMasks kButtons[] = {
      {kLeftButton, BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED},
      {kMiddleButton, BUTTON2_PRESSED, BUTTON2_RELEASED, BUTTON2_CLICKED | BUTTON2_DOUBLE_CLICKED},
      {kRightButton, BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED},
  };
  bool any = false;
  for (const ButtonMasks& b : kButtons) {
    if (event.bstate & (b.pressed | b.clicked)) {
      mouse.Press(b.button, column, row);
      any = true;
    }
    if (event.bstate & (b.released | b.clicked)) {
      mouse.Release(b.button, column, row);
      any = true;
    }
  }
  if (!any) mouse.Move(column, row);
}

long long NowMilliseconds() {
  struct timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

}  // namespace

long long TerminalInput::QuietMilliseconds() const {
  if (mouse_.Peek().buttons != 0) return 0;
  return NowMilliseconds() - lastInput_;
}

TerminalInput::TerminalInput(std::function<void()> resized, std::function<bool()> discard)
    : resized_(std::move(resized)), discard_(std::move(discard)) {}

void TerminalInput::Start() {
  keypad(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
  mousePresent_ = mousemask(kMouseEvents, nullptr) != 0;
  // A press and its release are reported as they happen; curses would
  // otherwise hold a press back to see whether it becomes a click.
  if (mousePresent_) mouseinterval(0);
}

void TerminalInput::ReportMouseFully() {
  if (mousePresent_) WriteToTerminal(kMouseOn);
}

void TerminalInput::Stop() {
  if (!mousePresent_) return;
  WriteToTerminal(kMouseOff);
  mousemask(0, nullptr);
}

bool TerminalInput::Next(int timeoutMs, int& kind, char32_t& value) {
  if (!leftOver_.empty()) {
    kind = leftOver_.front().first;
    value = leftOver_.front().second;
    leftOver_.pop_front();
    return true;
  }
  wtimeout(stdscr, timeoutMs);
  wint_t ch = 0;
  const int rc = wget_wch(stdscr, &ch);
  if (rc == ERR) return false;
  kind = rc;
  value = static_cast<char32_t>(ch);
  return true;
}

int TerminalInput::Drain() {
  int taken = 0;
  int kind = 0;
  char32_t value = 0;
  while (Next(0, kind, value)) {
    Handle(kind, value);
    ++taken;
  }
  return taken;
}

void TerminalInput::Pump(int timeoutMs) {
  if (!leftOver_.empty()) {
    Drain();
    return;
  }
  if (ended_) {
    // Nothing will come; a poll must still not spin.
    if (timeoutMs != 0) poll(nullptr, 0, timeoutMs < 0 ? 100 : timeoutMs);
    return;
  }
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&fd, 1, timeoutMs);
  if (ready > 0 && (fd.revents & (POLLERR | POLLNVAL)) != 0) {
    ended_ = true;
    return;
  }
  // curses hands a size change over as a key, whenever the signal came.
  const bool resized = TakeResizeNotice();
  if (ready <= 0 && !resized) return;
  const int taken = Drain();
  if (taken > 0) {
    emptyReads_ = 0;
    lastInput_ = NowMilliseconds();
  } else if (ready > 0 && ++emptyReads_ >= kEmptyReadsForEnd) {
    ended_ = true;
  }
}

uint8_t TerminalInput::TakeKey() {
  const uint8_t code = codes_.front();
  codes_.pop_front();
  return code;
}

void TerminalInput::Push(const DosKey& key) {
  if (discard_() || codes_.size() + 2 > kMaxQueuedCodes) return;
  if (key.twoCode) codes_.push_back(keys::kExtended);
  codes_.push_back(key.code);
}

void TerminalInput::Handle(int kind, char32_t value) {
  if (kind == KEY_CODE_YES) {
    if (value == static_cast<char32_t>(KEY_RESIZE)) {
      resized_();
    } else if (value == static_cast<char32_t>(KEY_MOUSE)) {
      MEVENT event;
      if (getmouse(&event) == OK && !discard_()) ApplyCursesMouse(event, mouse_);
    } else if (const std::optional<DosKey> key = DecodeCursesKey(static_cast<int>(value))) {
      Push(*key);
    }
    return;
  }
  if (value == 0x1B) {
    HandleEscape();
    return;
  }
  if (const std::optional<DosKey> key = DecodeTypedChar(value)) Push(*key);
}

void TerminalInput::HandleEscape() {
  std::string after;
  std::deque<std::pair<int, char32_t>> rest;
  EscapeParse parse;
  for (;;) {
    parse = ParseEscape(after);
    if (parse.kind != EscapeParse::Kind::Incomplete) break;
    int kind = 0;
    char32_t value = 0;
    // curses has already waited for what follows a lone ESC.
    if (!Next(after.empty() ? 0 : kSequenceGapMs, kind, value)) {
      parse.kind = EscapeParse::Kind::LoneEsc;
      parse.length = 0;
      break;
    }
    if (kind == KEY_CODE_YES || value >= 0x80) {
      // No sequence holds that: the ESC was a key of its own.
      rest.emplace_back(kind, value);
      parse.kind = EscapeParse::Kind::LoneEsc;
      parse.length = 0;
      break;
    }
    after += static_cast<char>(value);
  }

  switch (parse.kind) {
    case EscapeParse::Kind::Key:
      Push(parse.key);
      break;
    case EscapeParse::Kind::Mouse:
      if (!discard_()) mouse_.Apply(parse.mouse);
      break;
    case EscapeParse::Kind::LoneEsc:
      Push(DosKey::Plain(keys::kEsc));
      break;
    case EscapeParse::Kind::Ignored:
    case EscapeParse::Kind::Incomplete:
      break;
  }
  // What followed without belonging to the sequence is read next, in order.
  for (size_t i = after.size(); i > parse.length; --i) rest.emplace_front(OK, static_cast<unsigned char>(after[i - 1]));
  for (auto it = rest.rbegin(); it != rest.rend(); ++it) leftOver_.push_front(*it);
}

}  // namespace platform::terminal
