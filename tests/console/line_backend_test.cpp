#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "child_run.h"
#include "platform/console/console.h"
#include "platform/console/full_screen_registry.h"
#include "platform/console/keys.h"
#include "support/scripted_backend.h"

namespace platform::testing {
namespace {

std::string Codes(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::to_string(Con().ReadKey()) + " ";
  return s;
}

std::string Lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += Con().ReadLine() + "|";
  return s;
}

TEST(LineBackend, EndOfInputGivesEscAndEndsALine) {
  struct Case {
    const char* name;
    std::string input;
    bool devNull;
    std::function<std::string()> body;
    std::string result;
  };
  const Case cases[] = {
      {"lines", "30\nabc\n", false, [] { return Lines(3); }, "30|abc||"},
      {"no line end at the end", "abc", false, [] { return Con().ReadLine(); }, "abc"},
      {"CR LF is one Enter", "a\r\nb\r\n", false, [] { return Lines(2); }, "a|b|"},
      {"null device", "", true,
       [] {
         const bool waiting = Con().KeyPressed();
         const int key = Con().ReadKey();
         return std::to_string(waiting) + " " + std::to_string(key) + " " + std::to_string(Con().InputAtEnd());
       },
       "1 27 1"},
      {"Esc at the end", "x", false, [] { return Codes(4); }, "120 27 27 27 "},
      {"a question that ignores Esc", "", true,
       [] {
         int asked = 0;
         for (;;) {
           ++asked;
           if (Con().ReadKey() == 'y') break;
         }
         return std::to_string(asked);
       },
       "<InputEnded>"},
      {"bytes are CP437 codes", "\xc4\x01\t\x7f", false, [] { return Codes(4); }, "196 1 9 127 "},
      {"NUL is Ctrl-@, the next byte its own key", std::string("\0n\0", 3), false, [] { return Codes(5); },
       "0 3 110 0 3 "},
      {"number after blank lines", "\n  \n-12 rest\n", false,
       [] { return std::to_string(Con().ReadNumber().value_or(999)); }, "-12"},
      {"number at the end of input", "7", false, [] { return std::to_string(Con().ReadNumber().value_or(999)); }, "7"},
      {"no number before the end", "\n\n", false, [] { return std::to_string(Con().ReadNumber().value_or(999)); },
       "<InputEnded>"},
      {"full screen: key read at the end", "k", false,
       [] {
         Con().EnterFullScreen();
         std::string r = std::to_string(Con().IsFullScreen()) + " ";
         try {
           r += std::to_string(Con().ReadKey()) + " ";
           r += std::to_string(Con().ReadKey());
         } catch (const InputEnded&) {
           r += "<InputEnded>";
         }
         return r;
       },
       "1 107 <InputEnded>"},
      {"full screen: polling at the end", "", true,
       [] {
         Con().EnterFullScreen();
         for (;;) Con().KeyPressed();
         return std::string("spun");
       },
       "<InputEnded>"},
  };
  for (const Case& c : cases) {
    std::string partial;
    const ChildOutcome o = RunWithStdin(c.input, c.devNull, [&] { return c.body(); });
    EXPECT_EQ(o.exitCode, 0) << c.name;
    EXPECT_EQ(o.result, c.result) << c.name;
  }
}

TEST(LineBackend, ConsoleTextGoesToStdoutAsPlainLines) {
  const ChildOutcome o = RunWithStdin("30\n", false, [] {
    Console& con = Con();
    con.TextColor(12);
    con.WriteLn();
    con.WriteLn("ERROR!");
    con.TextColor(7);
    con.Write("Days: ");
    con.ReadLine();
    con.Write(std::string("\xc9\xcd\xbb\x01", 4));
    con.WriteLn();
    con.Write("no line end");
    return std::string();
  });
  // No colour codes into a pipe, CP437 bytes raw, the typed answer echoed; a
  // control byte in the text is shown, not sent (^A).
  EXPECT_EQ(o.out, "\nERROR!\nDays: 30\n\xc9\xcd\xbb^A\nno line end");
}

TEST(LineBackend, BackspaceInOutputToAFile) {
  // Held text is taken back; text already out (each echo goes out before the
  // next key is read) is backspaced over, so the file shows the line as typed.
  // clang-format off
  const ChildOutcome o = RunWithStdin("12\b3\x1b" "45\n", false, [] { return Con().ReadLine(); });
  // clang-format on
  EXPECT_EQ(o.result, "45");
  EXPECT_EQ(o.out, "12\b3\b\b45\n");
  const ChildOutcome held = RunWithStdin("", true, [] {
    Con().Write("abc");
    Con().Write("\b \b");
    Con().Write("\b \b");
    Con().Write("X");
    Con().WriteLn();
    return std::string();
  });
  EXPECT_EQ(held.out, "aX\n");
}

TEST(LineBackend, FullScreenWithoutATerminalShowsNothing) {
  const ChildOutcome o = RunWithStdin("", true, [] {
    Con().WriteLn("before");
    Con().EnterFullScreen();
    Con().WriteLn("after");
    Con().EnterFullScreen();  // a second call changes nothing
    return std::to_string(Con().IsFullScreen());
  });
  EXPECT_EQ(o.result, "1");
  EXPECT_EQ(o.out, "before\n");
}

TEST(LineBackend, HasNoMouseAndDelaysReally) {
  const ChildOutcome o = RunWithStdin("", true, [] {
    const MouseState m = Con().backend().Mouse();
    const auto start = std::chrono::steady_clock::now();
    Con().Delay(30);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return std::to_string(Con().backend().MousePresent()) + std::to_string(m.buttons + m.column + m.row) +
           (ms >= 30 ? " slept" : " did not sleep");
  });
  EXPECT_EQ(o.result, "00 slept");
}

// An idle screen's wait ends when a key comes, and at once at the end of input
// (a wait there would never end); the key it waited for is still there to read.
TEST(LineBackend, TheIdleWaitEndsWithAKeyOrTheEndOfInput) {
  const ChildOutcome key = RunWithStdin("k", false, [] {
    Con().WaitForInput();
    const bool waiting = Con().KeyPressed();
    return std::string(waiting ? "waiting " : "none ") + static_cast<char>(Con().ReadKey());
  });
  EXPECT_EQ(key.result, "waiting k");
  const ChildOutcome ended = RunWithStdin("", false, [] {
    Con().WaitForInput();
    Con().WaitForInput();
    return std::string("returned");
  });
  EXPECT_EQ(ended.result, "returned");
  EXPECT_EQ(ended.signal, 0) << "the wait hung until the alarm";
}

// A pseudo terminal as stdin and stdout of the child.
struct Pty {
  int master = -1;
  std::string slaveName;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slaveName = ptsname(master);
  }
  ~Pty() {
    if (master >= 0) close(master);
  }
  termios Mode() const {
    termios t{};
    tcgetattr(master, &t);
    return t;
  }
  // Waits until the child has switched the terminal to single keys.
  bool WaitForKeyMode() const {
    for (int i = 0; i < 2000; ++i) {
      if (!(Mode().c_lflag & ICANON)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void Type(std::string_view keys) const {
    if (write(master, keys.data(), keys.size()) < 0) ADD_FAILURE() << "cannot type";
  }
};

pid_t StartOnPty(const Pty& pty, int resultFd, const std::function<std::string()>& body) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(20);
    // A group of its own, whose parent (the test) is in the same session: the
    // kernel discards a stop signal sent to an orphaned group, and the test may
    // itself run in one (a CI job started with setsid).
    setpgid(0, 0);
    const int slave = open(pty.slaveName.c_str(), O_RDWR | O_NOCTTY);
    dup2(slave, 0);
    dup2(slave, 1);
    close(slave);
    close(pty.master);
    RunBodyAndExit(resultFd, body);
  }
  close(resultFd);
  return pid;
}

std::string ModeFlags() {
  termios t{};
  tcgetattr(0, &t);
  return std::string(t.c_lflag & ICANON ? "canon" : "keys") + (t.c_lflag & ECHO ? "+echo" : "-echo");
}

TEST(LineBackendOnATerminal, SingleKeysWithoutEnterAndTheModeRestored) {
  Pty pty;
  ASSERT_GE(pty.master, 0);
  int res[2], read[2];
  ASSERT_EQ(pipe(res), 0);
  ASSERT_EQ(pipe(read), 0);
  // The child tells each key it has read, so that the next is typed only once
  // the last is taken: typed earlier, while the terminal may be back in line
  // mode between two reads, a DEL would erase what lies in the line buffer.
  const int told = read[1];
  const pid_t pid = StartOnPty(pty, res[1], [told] {
    std::string r = ModeFlags() + " ";
    for (int i = 0; i < 5; ++i) {
      r += std::to_string(Con().ReadKey()) + " ";
      if (write(told, "k", 1) != 1) break;
    }
    return r + ModeFlags();
  });
  close(read[1]);
  const auto keysRead = [&](int n) {
    for (int i = 0; i < n; ++i) {
      pollfd p{read[0], POLLIN, 0};
      char c;
      if (poll(&p, 1, 10000) != 1 || ::read(read[0], &c, 1) != 1) return false;
    }
    return true;
  };
  ASSERT_TRUE(pty.WaitForKeyMode());
  EXPECT_FALSE(pty.Mode().c_lflag & ECHO);
  pty.Type("a");  // no Enter after it
  ASSERT_TRUE(keysRead(1));
  ASSERT_TRUE(pty.WaitForKeyMode());
  pty.Type("\x1b[A");
  ASSERT_TRUE(keysRead(2));
  ASSERT_TRUE(pty.WaitForKeyMode());
  pty.Type("\xc3\xa9");  // é, typed as UTF-8, is CP437 130
  ASSERT_TRUE(keysRead(1));
  ASSERT_TRUE(pty.WaitForKeyMode());
  pty.Type("\x7f");
  const ChildOutcome o = Collect(pid, -1, res[0]);
  close(read[0]);
  EXPECT_EQ(o.result, "canon+echo 97 0 72 130 8 canon+echo");
}

TEST(LineBackendOnATerminal, EscapeSequencesBecomeTwoCodeKeys) {
  struct Case {
    std::string typed;
    uint8_t scan;
  };
  const Case cases[] = {
      {"\x1b[B", keys::kDown}, {"\x1b[C", keys::kRight}, {"\x1b[D", keys::kLeft},  {"\x1bOH", keys::kHome},
      {"\x1b[F", keys::kEnd},  {"\x1b[1~", keys::kHome}, {"\x1b[2~", keys::kIns},  {"\x1b[3~", keys::kDel},
      {"\x1b[4~", keys::kEnd}, {"\x1b[5~", keys::kPgUp}, {"\x1b[6~", keys::kPgDn}, {"\x1bOP", keys::kF1},
      {"\x1b[11~", keys::kF1}, {"\x1b[[A", keys::kF1},
  };
  for (const Case& c : cases) {
    Pty pty;
    ASSERT_GE(pty.master, 0);
    int res[2];
    ASSERT_EQ(pipe(res), 0);
    const pid_t pid = StartOnPty(pty, res[1], [] {
      const int a = Con().ReadKey();
      const int b = Con().ReadKey();
      return std::to_string(a) + " " + std::to_string(b);
    });
    ASSERT_TRUE(pty.WaitForKeyMode());
    pty.Type(c.typed);
    pty.Type("\r");  // Enter, 13, follows the sequence as its own key
    const ChildOutcome o = Collect(pid, -1, res[0]);
    EXPECT_EQ(o.result, "0 " + std::to_string(c.scan)) << c.typed.substr(1);
  }
}

// What the terminal backend makes of a terminal's keys, the line backend makes
// of them too: one parser serves both.
TEST(LineBackendOnATerminal, KeysAsTheTerminalBackendReadsThem) {
  struct Case {
    std::string typed;
    std::string codes;        // the codes read before the closing z
    bool pauseAfter = false;  // the z comes once the wait for more is over
  };
  // clang-format off
  const Case cases[] = {
      // F2 to F12 in their SS3 and VT forms.
      {"\x1bOQ", "0 60 "}, {"\x1bOR", "0 61 "}, {"\x1bOS", "0 62 "}, {"\x1b[12~", "0 60 "},
      {"\x1b[15~", "0 63 "}, {"\x1b[17~", "0 64 "}, {"\x1b[18~", "0 65 "}, {"\x1b[19~", "0 66 "},
      {"\x1b[20~", "0 67 "}, {"\x1b[21~", "0 68 "}, {"\x1b[23~", "0 133 "}, {"\x1b[24~", "0 134 "},
      {"\x1b[1;2Q", "0 60 "}, {"\x1bO5R", "0 61 "},
      // The keypad in application mode.
      {"\x1bOp", "48 "}, {"\x1bOy", "57 "}, {"\x1bOk", "43 "}, {"\x1bOj", "42 "}, {"\x1bOn", "46 "},
      {"\x1bOM", "13 "},
      // Alt keys; a lone Esc; Esc then another sequence.
      {"\x1bn", "0 49 "}, {"\x1bY", "0 21 "}, {"\x1b" "1", "0 120 "}, {"\x1b", "27 ", true},
      {"\x1b\x1b[A", "27 0 72 "}, {"\x1bO", "0 24 ", true},
      // Control keys that the terminal would otherwise keep for itself:
      // Ctrl-\ (quit), Ctrl-S and Ctrl-Q (flow control), Ctrl-V, Ctrl-O.
      {"\x1c", "28 "}, {"\x13", "19 "}, {"\x11", "17 "}, {"\x16", "22 "}, {"\x0f", "15 "},
      {"a\x13" "b\x11" "c", "97 19 98 17 99 "},
      // NUL is Ctrl-@ and keeps the key after it.
      {std::string("\0", 1), "0 3 "}, {std::string("\0n", 2), "0 3 110 "},
      // Typed glyphs of control codes are no keys; other glyphs are characters.
      {"\u2190", ""}, {"\u2022\u266a", ""}, {"\u2592", "177 "},
  };
  // clang-format on
  for (const Case& c : cases) {
    Pty pty;
    ASSERT_GE(pty.master, 0);
    int res[2];
    ASSERT_EQ(pipe(res), 0);
    const pid_t pid = StartOnPty(pty, res[1], [] {
      std::string r;
      for (int code; (code = Con().ReadKey()) != 'z';) r += std::to_string(code) + " ";
      return r;
    });
    ASSERT_TRUE(pty.WaitForKeyMode());
    pty.Type(c.typed);
    if (c.pauseAfter) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pty.Type("z");
    const ChildOutcome o = Collect(pid, -1, res[0]);
    EXPECT_EQ(o.signal, 0) << c.typed;
    EXPECT_EQ(o.result, c.codes) << c.typed;
  }
}

TEST(LineBackendOnATerminal, AReadForACharacterTakesTypedGlyphsOfControlCodes) {
  Pty pty;
  ASSERT_GE(pty.master, 0);
  int res[2];
  ASSERT_EQ(pipe(res), 0);
  const pid_t pid = StartOnPty(pty, res[1], [] {
    const int first = Con().ReadChar();   // ☺
    const int second = Con().ReadChar();  // the Esc key itself
    const int third = Con().ReadKey();    // ← passed over, then x
    return std::to_string(first) + " " + std::to_string(second) + " " + std::to_string(third);
  });
  ASSERT_TRUE(pty.WaitForKeyMode());
  pty.Type("\u263a");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  pty.Type("\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pty.Type("\u2190x");
  const ChildOutcome o = Collect(pid, -1, res[0]);
  EXPECT_EQ(o.result, "1 27 120");
}

TEST(LineBackendOnATerminal, ColoursAndGlyphsOnATerminal) {
  Pty pty;
  ASSERT_GE(pty.master, 0);
  int res[2];
  ASSERT_EQ(pipe(res), 0);
  const pid_t pid = StartOnPty(pty, res[1], [] {
    Con().TextColor(12);  // light red: bright ANSI red
    Con().Write("E");
    Con().TextColor(1);       // blue is ANSI 4
    Con().TextBackground(4);  // red background is ANSI 1
    Con().Write(std::string("\xc4\x01", 2));
    Con().TextColor(7);
    Con().TextBackground(0);
    Con().WriteLn("g");
    return std::string();
  });
  const ChildOutcome o = Collect(pid, -1, res[0]);
  // The child has gone; what it wrote waits on the master side.
  std::string out;
  char buf[512];
  pollfd p{pty.master, POLLIN, 0};
  while (poll(&p, 1, 100) > 0) {
    const ssize_t n = read(pty.master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  EXPECT_EQ(out, "\x1b[0;91mE\x1b[0;34;41m\xe2\x94\x80\xe2\x98\xba\x1b[0mg\r\n");
}

// A check for a key only asks: on a terminal where nothing is typed it never
// sleeps (the process gives up the processor only to wait).
TEST(LineBackendOnATerminal, AKeyCheckDoesNotWait) {
  Pty pty;
  ASSERT_GE(pty.master, 0);
  int res[2], done[2];
  ASSERT_EQ(pipe(res), 0);
  ASSERT_EQ(pipe(done), 0);
  // The key that ends the child is typed once the checks are over.
  const int told = done[1];
  const pid_t pid = StartOnPty(pty, res[1], [told] {
    const auto switches = [] {
      std::ifstream status("/proc/self/status");
      std::string line;
      while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
      return -1L;
    };
    const long before = switches();
    for (int i = 0; i < 40; ++i) Con().KeyPressed();
    const long slept = switches() - before;
    if (write(told, "k", 1) != 1) return std::string("not told");
    return std::to_string(slept < 5) + " " + std::to_string(Con().ReadKey());
  });
  close(done[1]);
  char c;
  pollfd p{done[0], POLLIN, 0};
  ASSERT_TRUE(poll(&p, 1, 10000) == 1 && read(done[0], &c, 1) == 1);
  ASSERT_TRUE(pty.WaitForKeyMode());
  pty.Type("q");
  const ChildOutcome o = Collect(pid, -1, res[0]);
  close(done[0]);
  EXPECT_EQ(o.result, "1 113");
}

TEST(LineBackendOnATerminal, ASignalPutsTheTerminalBack) {
  Pty pty;
  ASSERT_GE(pty.master, 0);
  int res[2];
  ASSERT_EQ(pipe(res), 0);
  const pid_t pid = StartOnPty(pty, res[1], [] { return std::to_string(Con().ReadKey()); });
  ASSERT_TRUE(pty.WaitForKeyMode());
  kill(pid, SIGTERM);
  const ChildOutcome o = Collect(pid, -1, res[0]);
  EXPECT_EQ(o.signal, SIGTERM);  // the signal still ends the program
  EXPECT_TRUE(pty.Mode().c_lflag & ICANON);
  EXPECT_TRUE(pty.Mode().c_lflag & ECHO);
}

TEST(LineBackendOnATerminal, StoppedAndContinuedTheReadGoesOn) {
  Pty pty;
  ASSERT_GE(pty.master, 0);
  int res[2];
  ASSERT_EQ(pipe(res), 0);
  const pid_t pid = StartOnPty(pty, res[1], [] { return std::to_string(Con().ReadKey()); });
  ASSERT_TRUE(pty.WaitForKeyMode());
  kill(pid, SIGTSTP);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(pty.Mode().c_lflag & ICANON);  // the shell gets its terminal back
  EXPECT_TRUE(pty.Mode().c_lflag & ECHO);
  kill(pid, SIGCONT);
  ASSERT_TRUE(pty.WaitForKeyMode());
  pty.Type("z");
  EXPECT_EQ(Collect(pid, -1, res[0]).result, "122");
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

int factoryCalls = 0;
std::unique_ptr<Backend> StandInTerminal() {
  ++factoryCalls;
  return std::make_unique<ScriptedBackend>();
}
std::unique_ptr<Backend> TerminalThatCannotStart() {
  ++factoryCalls;
  return nullptr;
}

std::string EnterAndDescribe(FullScreenFactory factory) {
  factoryCalls = 0;
  RegisterFullScreenBackend(factory);
  const bool shown = Con().EnterFullScreen();
  Con().EnterFullScreen();
  const bool scripted = dynamic_cast<ScriptedBackend*>(&Con().backend()) != nullptr;
  RegisterFullScreenBackend(nullptr);
  return std::to_string(factoryCalls) + (scripted ? " started" : " line") +
         (Con().IsFullScreen() ? " full" : " not full") + (shown ? " shown" : " refused");
}

TEST(EnterFullScreen, StartsTheRegisteredBackendOnATerminal) {
  struct Case {
    FullScreenFactory factory;
    std::string result;
  };
  // A terminal that the backend cannot start on is refused, so the program can
  // say so instead of running unseen.
  for (const Case& c : {Case{StandInTerminal, "1 started full shown"},
                        Case{TerminalThatCannotStart, "2 line not full refused"}, Case{nullptr, "0 line full shown"}}) {
    Pty pty;
    ASSERT_GE(pty.master, 0);
    int res[2];
    ASSERT_EQ(pipe(res), 0);
    const pid_t pid = StartOnPty(pty, res[1], [&] { return EnterAndDescribe(c.factory); });
    EXPECT_EQ(Collect(pid, -1, res[0]).result, c.result);
  }
}

TEST(EnterFullScreen, WithoutATerminalStaysOnTheLineBackend) {
  const ChildOutcome o = RunWithStdin("", true, [] { return EnterAndDescribe(StandInTerminal); });
  EXPECT_EQ(o.result, "0 line full shown");
}

}  // namespace
}  // namespace platform::testing
