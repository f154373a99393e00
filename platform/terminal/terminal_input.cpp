#include "platform/terminal/terminal_input.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <langinfo.h>

#include <string_view>
#include <variant>

#include "platform/console/keys.h"
#include "platform/signals.h"
#include "platform/terminal/terminal_output.h"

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
// curses switches the reports on and off (at the start, the end and around a
// suspension), but reads none of them: every report, in this form or the
// older X10 one, goes through the key parser, so there is one way in for the
// mouse.
constexpr mmask_t kMouseEvents = ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION;
constexpr const char* kMouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l";

}  // namespace

TerminalInput::TerminalInput(std::function<void()> resized, std::function<bool()> discard)
    : resized_(std::move(resized)),
      discard_(std::move(discard)),
      codes_(kMaxQueuedCodes),
      // curses itself waits for what follows an ESC before it hands the ESC on.
      parser_(KeyParser::Timing{0, kSequenceGapMs}) {}

void TerminalInput::Start() {
  keypad(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
  // Only where no character has the eighth bit (a plain ASCII locale) can it
  // be Meta's; in UTF-8 or Latin-1 it belongs to the typed characters.
  const char* codeset = nl_langinfo(CODESET);
  const bool ascii = codeset != nullptr && std::string_view(codeset) == "ANSI_X3.4-1968";
  metaSetsBit8_ = ascii && tigetflag(const_cast<char*>("km")) > 0;
  if (metaSetsBit8_) meta(stdscr, TRUE);
  mousePresent_ = mousemask(kMouseEvents, nullptr) != 0;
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
  wtimeout(stdscr, timeoutMs);
  wint_t ch = 0;
  const int rc = wget_wch(stdscr, &ch);
  if (rc == ERR) return false;
  kind = rc;
  value = static_cast<char32_t>(ch);
  return true;
}

int TerminalInput::Drain() {
  // curses takes the reports back as its own whenever it switches them on
  // again (after a suspension, say); before each read they are the parser's.
  if (mousePresent_) keyok(KEY_MOUSE, FALSE);
  int taken = 0;
  int kind = 0;
  char32_t value = 0;
  for (;;) {
    // While the parser holds the start of a sequence, its rest is waited for.
    const int wait = parser_.WaitMs();
    if (!Next(wait < 0 ? 0 : wait, kind, value)) {
      if (wait < 0) break;
      parser_.TimeOut();
      TakeParsed();
      continue;
    }
    Handle(kind, value);
    ++taken;
  }
  return taken;
}

void TerminalInput::Pump(int timeoutMs) {
  if (ended_) {
    // Nothing will come; a poll must still not spin. A sleep: an early wake
    // (a signal) only makes the pass come sooner.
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
  } else if (ready > 0 && ++emptyReads_ >= kEmptyReadsForEnd) {
    ended_ = true;
  }
}

void TerminalInput::Push(const DosKey& key) {
  if (discard_()) return;
  codes_.Push(key);
}

void TerminalInput::TakeParsed() {
  while (parser_.HasEvent()) {
    const KeyParser::Event event = parser_.TakeEvent();
    if (const auto* key = std::get_if<DosKey>(&event)) {
      Push(*key);
    } else if (!discard_()) {
      mouse_.Apply(std::get<MouseReport>(event));
    }
  }
}

void TerminalInput::Handle(int kind, char32_t value) {
  if (kind == KEY_CODE_YES) {
    // A key of curses' own ends whatever the parser held, which came first.
    parser_.TimeOut();
    TakeParsed();
    if (value == static_cast<char32_t>(KEY_RESIZE)) {
      resized_();
    } else if (const std::optional<DosKey> key = DecodeCursesKey(static_cast<int>(value))) {
      Push(*key);
    }
    return;
  }
  if (metaSetsBit8_) {
    if (const std::optional<DosKey> alt = MetaKey(value)) {
      parser_.TimeOut();
      TakeParsed();
      Push(*alt);
      return;
    }
  }
  parser_.FeedChar(value);
  TakeParsed();
}

}  // namespace platform::terminal
