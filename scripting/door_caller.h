// The caller at the other end of a door: what the door sends goes out at once,
// and the caller's keys come back one at a time. On a terminal (the board's
// pseudo-terminal) the line is set raw for the door's run, without echo and
// without the line discipline's own ends of line, and put back as it was
// however the run ends; a pipe or a socket is read as it is.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace scripting {

enum class CallerAnswer : uint8_t {
  Return,  // go on
  Quit,    // Q: no more items
  HungUp,  // end of input, or the board ended the door (SIGHUP, SIGTERM, SIGINT)
  Idle,    // nothing typed for the idle limit
};

// The keys as they arrive: Return is CR, LF, CR LF or CR NUL (a terminal
// sends the one, telnet the others: one Return each); Q or q quits; an escape
// sequence (a cursor or function key) and every other key are passed over.
class CallerKeys {
 public:
  // What the byte answers, if anything.
  std::optional<CallerAnswer> Take(char c);

 private:
  enum class State : uint8_t { Plain, AfterCr, AfterEsc, InSequence };
  State state_ = State::Plain;
};

class CallerLine {
 public:
  virtual ~CallerLine() = default;
  // Sends the bytes whole; false once the caller is gone.
  virtual bool Send(std::string_view bytes) = 0;
  // Waits for the caller's next answer, idleSeconds at most between keys.
  virtual CallerAnswer Wait(double idleSeconds) = 0;
};

// The process's own descriptors (a terminal, a pipe or a socket). A line that
// will not wait for the caller (only a line to send) leaves the terminal's
// modes and what the caller typed ahead alone.
enum class LineUse { SendAndWait, SendOnly };
std::unique_ptr<CallerLine> DescriptorCaller(int in, int out, LineUse use);
// Streams, for a door run in-process: the end of the input is a hang-up, and
// nothing is ever idle.
std::unique_ptr<CallerLine> StreamCaller(std::istream& in, std::ostream& out);

// A page of code page 437 (with ANSI or AVATAR codes) as UTF-8: every glyph
// byte from 7Fh up as its character, the codes as they are.
std::string PageAsUtf8(std::string_view cp437);

}  // namespace scripting
