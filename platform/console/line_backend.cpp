// The backend of runs without a full screen, and of full-screen runs without a
// terminal: keys come from stdin one at a time, console text goes to stdout as
// plain lines. It needs no terminal description, so it works from cron, with
// TERM unset and with output to a file.
#include "platform/console/line_backend.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <variant>

#include "platform/console/backend.h"
#include "platform/console/cp437.h"
#include "platform/console/key_parser.h"
#include "platform/console/keys.h"
#include "platform/console/pc_colours.h"
#include "platform/console/terminal_mode.h"

namespace platform {

namespace {

// A question that ignores Esc would ask for ever once stdin has ended; after
// this many Esc codes at the end of input the run counts as stuck.
constexpr int kEscapesAtEnd = 1000;

int AnsiColour(int pc) { return kAnsiOfPc[pc & 7]; }

std::string Sgr(uint8_t attr) {
  if (attr == 0x07) return "\x1b[0m";
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "\x1b[0;%d", (fg & 8 ? 90 : 30) + AnsiColour(fg & 7));
  if (bg != 0) n += std::snprintf(buf + n, sizeof buf - n, ";%d", 40 + AnsiColour(bg));
  if (attr & 0x80) n += std::snprintf(buf + n, sizeof buf - n, ";5");
  std::snprintf(buf + n, sizeof buf - n, "m");
  return buf;
}

class LineBackend : public Backend {
 public:
  LineBackend()
      : stdinTerminal_(isatty(STDIN_FILENO)),
        stdoutTerminal_(isatty(STDOUT_FILENO)),
        stdoutIsTerminal_(stdoutTerminal_),
        stderrIsTerminal_(isatty(STDERR_FILENO)) {}
  ~LineBackend() override {
    Flush();
    LeaveKeyMode();
  }

  // Only asks; there is no mouse to repeat, so nothing here is ever paced.
  bool KeyWaiting() override {
    Flush();
    if (!pending_.Waiting() && !eof_) Fill(0);
    if (pending_.Waiting()) return true;
    if (eof_ && fullScreen_) throw InputEnded();
    return eof_;  // at the end of input the next read gives Esc at once
  }

  void WaitForInput() override {
    Flush();
    if (!pending_.Waiting() && !eof_) Fill(-1);
  }

  uint8_t ReadKeyCode() override { return Read(ReadAs::Key); }
  uint8_t ReadCharCode() override { return Read(ReadAs::Character); }

  MouseState Mouse() override { return {}; }
  bool MousePresent() override { return false; }
  void Present(const CellBuffer&, const DisplayState&) override {}

  void ConsoleText(std::string_view cp437, uint8_t attr) override {
    if (fullScreen_ || route_ == TextRoute::Nowhere) return;
    // Line input takes a typed character back with exactly this; every other
    // control byte comes from text (a file name in a message, say) and is shown,
    // never obeyed: as its glyph on a terminal, as a caret escape (^[, ^M)
    // elsewhere, so that no message can move the cursor or send an escape
    // sequence to a terminal or into cron's mail.
    const bool erase = cp437 == "\b \b";
    for (const char c : cp437) {
      const uint8_t ch = static_cast<uint8_t>(c);
      if (!erase && ch != '\n' && (ch < 0x20 || ch == 0x7F)) {
        if (stdoutTerminal_) {
          if (attr != shownAttr_) {
            out_ += Sgr(attr);
            shownAttr_ = attr;
          }
          out_ += Cp437ToUtf8(std::string_view(&c, 1));
        } else {
          out_ += '^';
          out_ += static_cast<char>(ch == 0x7F ? '?' : ch + 0x40);
          takeable_ += 2;
        }
        continue;
      }
      if (ch == '\n') {
        if (stdoutTerminal_ && shownAttr_ != 0x07) {
          out_ += Sgr(0x07);
          shownAttr_ = 0x07;
        }
        out_ += '\n';
        Flush();
      } else if (ch == '\r' || ch == '\b') {
        if (stdoutTerminal_) {
          out_ += static_cast<char>(ch);
        } else if (ch == '\b') {
          // What is still held is taken back, so a file gets the line as it
          // ended up; what is out already can only be backspaced over.
          if (takeable_ > 0) {
            out_.pop_back();
            --takeable_;
          } else {
            out_ += '\b';
          }
        }
      } else if (stdoutTerminal_) {
        if (attr != shownAttr_) {
          out_ += Sgr(attr);
          shownAttr_ = attr;
        }
        out_ += Cp437ToUtf8(std::string_view(&c, 1));
      } else {
        out_ += c;
        ++takeable_;
      }
    }
  }

  void Delay(int milliseconds) override {
    Flush();
    if (milliseconds <= 0) return;
    timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
  }

  void SetTextRoute(TextRoute route) override {
    if (route == route_) return;
    if (stdoutTerminal_ && shownAttr_ != 0x07) {
      out_ += Sgr(0x07);  // the colour of one stream does not run on into the other
      shownAttr_ = 0x07;
    }
    Flush();
    route_ = route;
    target_ = route == TextRoute::Stderr ? stderr : stdout;
    stdoutTerminal_ = route == TextRoute::Stderr ? stderrIsTerminal_ : stdoutIsTerminal_;
  }

  bool InputAtEnd() const override { return endReported_; }
  bool IsFullScreen() const override { return fullScreen_; }
  bool ShowsCells() const override { return false; }
  void EnterFullScreen() override {
    Flush();
    fullScreen_ = true;
  }

 private:
  void Flush() {
    if (out_.empty()) return;
    // Not looked at: console text that its reader no longer takes (a closed
    // pipe) is lost, and the run goes on as it would without a reader.
    std::fwrite(out_.data(), 1, out_.size(), target_);
    std::fflush(target_);
    out_.clear();
    takeable_ = 0;
  }

  // One byte of stdin, waiting at most timeoutMs (-1: for ever). False when
  // none came in time; sets eof_ when input has ended.
  bool ReadByte(int timeoutMs, uint8_t& byte) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&p, 1, timeoutMs);
    if (ready == 0) return false;
    if (ready < 0) {
      if (errno == EINTR) return false;
      eof_ = true;
      return false;
    }
    const ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) return true;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    eof_ = true;  // end of file, or stdin unusable (closed, a directory, ...)
    return false;
  }

  uint8_t Read(ReadAs read) {
    Flush();
    while (!pending_.Waiting(read) && !eof_) Fill(-1);
    if (pending_.Waiting(read)) return pending_.Take(read);
    if (fullScreen_ || ++escapesAtEnd_ > kEscapesAtEnd) throw InputEnded();
    endReported_ = true;
    return keys::kEsc;
  }

  // Takes in one key's bytes: the first waited for up to timeoutMs (-1: for
  // ever), the rest of a sequence or character as long as the parser waits.
  void Fill(int timeoutMs) {
    KeyModeScope keyMode(stdinTerminal_);
    uint8_t byte;
    if (!ReadByte(timeoutMs, byte)) return;
    if (!stdinTerminal_) {
      DecodeRaw(byte);
      return;
    }
    parser_.Feed(byte);
    while (parser_.WaitMs() >= 0) {
      if (!eof_ && ReadByte(parser_.WaitMs(), byte)) parser_.Feed(byte);
      else parser_.TimeOut();
    }
    while (parser_.HasEvent()) {
      // There is no mouse in line mode; a report is dropped whole.
      const KeyParser::Event event = parser_.TakeEvent();
      if (const auto* key = std::get_if<DosKey>(&event)) pending_.Push(*key);
    }
  }

  // Bytes from a pipe or file are CP437 codes; only line ends are translated,
  // so a script's "30\n" or "30\r\n" is one Enter, and NUL, which would announce
  // a two-code key and swallow the next byte, is the PC's Ctrl-@.
  void DecodeRaw(uint8_t byte) {
    const bool afterCr = lastWasCr_;
    lastWasCr_ = byte == '\r';
    if (byte == '\n') {
      if (!afterCr) pending_.PushCode(keys::kEnter);
    } else if (byte == '\r') {
      pending_.PushCode(keys::kEnter);
    } else if (byte == 0) {
      pending_.Push(DosKey::Scan(keys::kCtrlAt));
    } else {
      pending_.PushCode(byte);
    }
  }

  const bool stdinTerminal_;
  bool stdoutTerminal_;  // whether the stream that text goes to now is a terminal
  const bool stdoutIsTerminal_, stderrIsTerminal_;
  TextRoute route_ = TextRoute::Stdout;
  FILE* target_ = stdout;
  KeyParser parser_;
  KeyQueue pending_;
  bool eof_ = false, endReported_ = false, fullScreen_ = false, lastWasCr_ = false;
  std::string out_;
  int escapesAtEnd_ = 0;
  size_t takeable_ = 0;  // characters at the end of out_ that a backspace may take back
  uint8_t shownAttr_ = 0x07;
};

}  // namespace

std::unique_ptr<Backend> MakeLineBackend() { return std::make_unique<LineBackend>(); }

}  // namespace platform
