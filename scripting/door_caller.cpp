#include "scripting/door_caller.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <istream>
#include <ostream>

#include "platform/console/cp437.h"
#include "platform/utf8.h"

namespace scripting {
namespace {

// The terminal's own modes, put back by the door's end, by exit and by the
// end signals; a handler only notes its signal, which the door acts on.
struct SavedMode {
  int fd = -1;
  termios mode{};
};
SavedMode savedIn, savedOut;
volatile sig_atomic_t endSignal = 0;

// Its result is not looked at: this runs at the door's end, at exit and after
// a hang-up, when a terminal that refuses its modes back has gone or is no
// longer ours, and nothing is left to tell.
void PutModesBack() {
  for (SavedMode* saved : {&savedOut, &savedIn}) {
    if (saved->fd >= 0) tcsetattr(saved->fd, TCSANOW, &saved->mode);
    saved->fd = -1;
  }
}

void NoteEndSignal(int sig) { endSignal = sig; }

constexpr int kEndSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

class DescriptorLine final : public CallerLine {
 public:
  DescriptorLine(int in, int out, LineUse use) : in_(in), out_(out) {
    endSignal = 0;
    struct sigaction note {};
    note.sa_handler = NoteEndSignal;
    sigemptyset(&note.sa_mask);
    note.sa_flags = 0;  // no restart: a wait ends at once
    // A signal whose handler cannot be read or replaced keeps its own course;
    // only the ones replaced are put back.
    for (size_t i = 0; i < std::size(kEndSignals); ++i) {
      replaced_[i] = sigaction(kEndSignals[i], nullptr, &old_[i]) == 0 && old_[i].sa_handler != SIG_IGN &&
                     sigaction(kEndSignals[i], &note, nullptr) == 0;
    }
    static const bool atExit = [] { return std::atexit(PutModesBack) == 0; }();
    (void)atExit;
    // Raw: every key as it is typed, no echo, no signal keys, and the output
    // as it is sent (our lines end in CR LF already). A line that only sends
    // leaves the input as it is. A terminal that refuses the raw mode is left
    // as it was: its keys then come a line at a time, and Return still answers.
    termios mode{};
    if (use == LineUse::SendAndWait && isatty(in) && tcgetattr(in, &mode) == 0) {
      const termios own = mode;
      cfmakeraw(&mode);
      mode.c_cc[VMIN] = 1;
      mode.c_cc[VTIME] = 0;
      if (tcsetattr(in, TCSANOW, &mode) == 0) {
        savedIn = {in, own};
        // What was typed before the door started (the rest of the board's own
        // prompt, a telnet line end) is no answer to the first item. Not
        // looked at: a flush refused leaves those keys to be read as keys.
        tcflush(in, TCIFLUSH);
      }
    }
    struct stat inTerminal {
    }, outTerminal{};
    const bool sameTerminal = savedIn.fd >= 0 && fstat(in, &inTerminal) == 0 && fstat(out, &outTerminal) == 0 &&
                              S_ISCHR(outTerminal.st_mode) && inTerminal.st_rdev == outTerminal.st_rdev;
    if (!sameTerminal && isatty(out) && tcgetattr(out, &mode) == 0) {
      const termios own = mode;
      mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
      if (tcsetattr(out, TCSANOW, &mode) == 0) savedOut = {out, own};
    }
  }

  ~DescriptorLine() override {
    PutModesBack();
    // Putting back a handler that was read from the same signal cannot fail.
    for (size_t i = 0; i < std::size(kEndSignals); ++i) {
      if (replaced_[i]) sigaction(kEndSignals[i], &old_[i], nullptr);
    }
  }
  DescriptorLine(const DescriptorLine&) = delete;
  DescriptorLine& operator=(const DescriptorLine&) = delete;

  bool Send(std::string_view bytes) override {
    while (!bytes.empty()) {
      if (endSignal) return false;
      const ssize_t n = write(out_, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<size_t>(n));
      } else if (n < 0 && errno == EAGAIN) {
        // A wait for room: whatever it returns, the write is tried again.
        pollfd p{out_, POLLOUT, 0};
        poll(&p, 1, 1000);
      } else if (!(n < 0 && errno == EINTR)) {
        return false;
      }
    }
    return true;
  }

  CallerAnswer Wait(double idleSeconds) override {
    using Clock = std::chrono::steady_clock;
    auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(idleSeconds));
    for (;;) {
      while (next_ < pending_.size()) {
        if (const auto answer = keys_.Take(pending_[next_++])) return *answer;
        deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(idleSeconds));
      }
      if (endSignal) return CallerAnswer::HungUp;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return CallerAnswer::Idle;
      pollfd p{in_, POLLIN, 0};
      const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left, 60'000)));
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return CallerAnswer::HungUp;
      if (ready == 0) continue;
      char buf[256];
      const ssize_t n = read(in_, buf, sizeof buf);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return CallerAnswer::HungUp;  // the end of input, or EIO: the line is gone
      pending_.assign(buf, static_cast<size_t>(n));
      next_ = 0;
    }
  }

 private:
  int in_, out_;
  struct sigaction old_[std::size(kEndSignals)]{};
  bool replaced_[std::size(kEndSignals)]{};
  CallerKeys keys_;
  std::string pending_;
  size_t next_ = 0;
};

class StreamLine final : public CallerLine {
 public:
  StreamLine(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
  bool Send(std::string_view bytes) override {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out_.flush();
    return out_.good();
  }
  CallerAnswer Wait(double) override {
    for (int c; (c = in_.get()) != std::char_traits<char>::eof();) {
      if (const auto answer = keys_.Take(static_cast<char>(c))) return *answer;
    }
    return CallerAnswer::HungUp;
  }

 private:
  std::istream& in_;
  std::ostream& out_;
  CallerKeys keys_;
};

}  // namespace

std::optional<CallerAnswer> CallerKeys::Take(char c) {
  const State was = state_;
  state_ = State::Plain;
  switch (was) {
    case State::AfterCr:
      if (c == '\n' || c == '\0') return std::nullopt;  // the second half of one Return
      break;
    case State::AfterEsc:
      if (c == '[' || c == 'O') {
        state_ = State::InSequence;
        return std::nullopt;
      }
      break;  // Esc then a key: the key counts
    case State::InSequence:
      // Parameters and intermediates up to the final byte, which ends it.
      if (!(c >= 0x40 && c <= 0x7e)) state_ = State::InSequence;
      return std::nullopt;
    case State::Plain: break;
  }
  switch (c) {
    case '\r': state_ = State::AfterCr; return CallerAnswer::Return;
    case '\n': return CallerAnswer::Return;
    case '\x1b': state_ = State::AfterEsc; return std::nullopt;
    case 'Q':
    case 'q': return CallerAnswer::Quit;
    default: return std::nullopt;
  }
}

std::unique_ptr<CallerLine> DescriptorCaller(int in, int out, LineUse use) {
  return std::make_unique<DescriptorLine>(in, out, use);
}

std::unique_ptr<CallerLine> StreamCaller(std::istream& in, std::ostream& out) {
  return std::make_unique<StreamLine>(in, out);
}

std::string PageAsUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 2);
  for (size_t i = 0; i < cp437.size(); ++i) {
    const auto b = static_cast<unsigned char>(cp437[i]);
    // AVATAR's set-attribute code takes the byte after it as it is.
    if (b == 0x16 && i + 2 < cp437.size() && cp437[i + 1] == '\x01') {
      out.append(cp437.substr(i, 3));
      i += 2;
      continue;
    }
    if (b >= 0x7f) {
      platform::AppendUtf8(out, platform::Cp437ToUnicode(b));
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

}  // namespace scripting
