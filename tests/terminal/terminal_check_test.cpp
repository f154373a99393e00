// platform::TerminalCanShowScreen in a child process whose stdin and stdout
// are a pseudo-terminal of a given size and type, with the terminal backend and
// its colour check registered as the editor registers them.
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "platform/console/backend.h"
#include "platform/console/full_screen_registry.h"
#include "platform/console/terminal_check.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminfo_colours.h"

namespace platform {
namespace {

// What one child process will find around it. The default size is the smallest that the tests
// expect to be accepted.
struct Terminal {
  std::optional<std::string> term;  // nullopt: TERM unset
  int columns = 80;
  int rows = 25;
  std::string terminfo;    // TERMINFO, when set
  bool pipes = false;      // stdin and stdout are pipes, not the terminal
  bool registered = true;  // the terminal backend is registered, as in the editor
};

// A nullopt term and an empty one are different cases: the first removes TERM, the second sets it
// to an empty string.
Terminal Tty(std::optional<std::string> term, int columns, int rows, std::string terminfo = "") {
  Terminal t;
  t.term = std::move(term);
  t.columns = columns;
  t.rows = rows;
  t.terminfo = std::move(terminfo);
  return t;
}

// With no TERM and only 20 by 5 cells a real terminal would be refused, so a yes can only come
// from the pipes.
Terminal Pipes() {
  Terminal t = Tty(std::nullopt, 20, 5);
  t.pipes = true;
  return t;
}

// For a child that never registers the terminal backend, whatever its type and size.
Terminal Unregistered(std::optional<std::string> term, int columns, int rows) {
  Terminal t = Tty(std::move(term), columns, rows);
  t.registered = false;
  return t;
}

// Asks the question in a forked child, so that the changed descriptors, environment and backend
// registration end with it. The answer comes back as the exit status: 0 for yes, 1 for no, 3 when
// the pipes or the pseudo-terminal could not be made.
bool CanShowScreenIn(const Terminal& t) {
  const pid_t pid = fork();
  if (pid == 0) {
    int master = -1, slave = -1;
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(t.columns);
    size.ws_row = static_cast<unsigned short>(t.rows);
    // The child leaves with _exit throughout, which skips the exit handlers and the unwritten
    // stdio output it inherited from the test program.
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) _exit(3);
    if (t.pipes) {
      int fds[2];
      if (pipe(fds) != 0) _exit(3);
      dup2(fds[0], STDIN_FILENO);
      dup2(fds[1], STDOUT_FILENO);
    } else {
      dup2(slave, STDIN_FILENO);
      dup2(slave, STDOUT_FILENO);
    }
    // Curses lets these two variables override the window size, so inherited values could hide the
    // size set above.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    if (t.term) {
      setenv("TERM", t.term->c_str(), 1);
    } else {
      unsetenv("TERM");
    }
    // Names the directory where terminfo looks first; this is how a test brings its own
    // descriptions.
    if (!t.terminfo.empty()) setenv("TERMINFO", t.terminfo.c_str(), 1);
    if (t.registered) RegisterFullScreenBackend(&MakeTerminalBackend, &TerminfoColours);
    _exit(TerminalCanShowScreen() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  // Without this check a failed set-up would pass for a plain no, and the rows that expect false
  // would succeed for the wrong reason.
  EXPECT_NE(WEXITSTATUS(status), 3) << "no pseudo-terminal";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(TerminalCheck, SizeAndColourOfTheTerminal) {
  struct Case {
    const char* what;
    Terminal terminal;
    bool expected;
  };
  // The limits are tested one step below: 79 columns or 24 rows are refused, while 80 by 25 and
  // anything larger will do. The last two rows expect yes despite a bad type or size, because
  // there the terminal is not what shows the screen.
  const Case cases[] = {
      {"xterm-256color 80 x 25", Tty("xterm-256color", 80, 25), true},
      {"a larger one", Tty("xterm-256color", 132, 50), true},
      {"one column short", Tty("xterm-256color", 79, 25), false},
      {"one row short", Tty("xterm-256color", 80, 24), false},
      {"eight colours are colour", Tty("xterm", 80, 25), true},
      {"screen", Tty("screen", 100, 30), true},
      {"the Linux console", Tty("linux", 80, 25), true},
      {"vt100 has no colour", Tty("vt100", 80, 25), false},
      {"dumb", Tty("dumb", 80, 25), false},
      {"TERM empty", Tty("", 80, 25), false},
      {"TERM unset", Tty(std::nullopt, 80, 25), false},
      {"no description of that name", Tty("no-such-terminal-xyz", 80, 25), false},
      {"a name that climbs out of the directory", Tty("../../etc/passwd", 80, 25), false},
      {"without a terminal anything goes", Pipes(), true},
      {"without the terminal backend the screen is shown nowhere", Unregistered("vt100", 20, 5), true},
  };
  for (const Case& c : cases) EXPECT_EQ(CanShowScreenIn(c.terminal), c.expected) << c.what;
}

// What the message line of a refused terminal says rests on this answer: a type
// with no description is told apart from one without colour.
TEST(TerminalCheck, TerminfoTellsColourMonochromeAndNoDescription) {
  struct Case {
    std::optional<std::string> term;  // nullopt: TERM unset
    TerminalColours expected;
  };
  // The first test sees only a refusal for "vt100" and for a missing description; here they must
  // differ. "unknown" is a real terminfo entry without colours, so it counts as monochrome.
  const Case cases[] = {
      {"xterm-256color", TerminalColours::Colour},
      {"xterm", TerminalColours::Colour},
      {"linux", TerminalColours::Colour},
      {"vt100", TerminalColours::Monochrome},
      {"dumb", TerminalColours::Monochrome},
      {"unknown", TerminalColours::Monochrome},
      {"xterm-nosuchthing", TerminalColours::NotDescribed},
      {"", TerminalColours::NotDescribed},
      {std::nullopt, TerminalColours::NotDescribed},
      {"../../etc/passwd", TerminalColours::NotDescribed},
  };
  const char* before = std::getenv("TERM");
  // Copied, because the pointer from getenv may no longer hold once setenv changes the variable. A
  // nullopt remembers that TERM was not set at all.
  const std::optional<std::string> saved = before != nullptr ? std::optional<std::string>(before) : std::nullopt;
  for (const Case& c : cases) {
    if (c.term) {
      setenv("TERM", c.term->c_str(), 1);
    } else {
      unsetenv("TERM");
    }
    // TERM changes between calls in one process, so the answer has to follow its current value and
    // not an earlier result.
    EXPECT_EQ(TerminfoColours(), c.expected) << c.term.value_or("(unset)");
  }
  // This test runs without a child, so TERM must be put back for the tests after it.
  if (saved) {
    setenv("TERM", saved->c_str(), 1);
  } else {
    unsetenv("TERM");
  }
}

TEST(TerminalCheck, ReadsCompiledDescriptionsOfBothNumberWidths) {
  if (std::system("command -v tic >/dev/null 2>&1") != 0) GTEST_SKIP() << "tic is not installed";
  // The process id in the name keeps test programs running at the same time out of each other's
  // directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vs_terminfo_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    // The block closes the stream, which writes the source out in full before tic reads it.
    std::ofstream src(dir / "test.ti");
    // A 24-bit colour count needs the format with 32-bit numbers.
    src << "vstest-direct|direct colour,\n\tcols#80, lines#25, colors#0x1000000, pairs#0x10000,\n"
        << "vstest-sixteen|sixteen colours,\n\tcols#80, lines#25, colors#16, pairs#256,\n"
        << "vstest-mono|no colour,\n\tcols#80, lines#25,\n";
  }
  const std::string compile = "tic -x -o '" + dir.string() + "' '" + (dir / "test.ti").string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(compile.c_str()), 0);
  // 0x1000000 is 16,777,216 colours, far above the 32,767 that a signed 16-bit number holds, while
  // 16 fits easily. The first two entries thus cover both formats, and the third shows that a
  // description without a colour count is still refused.
  EXPECT_TRUE(CanShowScreenIn(Tty("vstest-direct", 80, 25, dir.string())));
  EXPECT_TRUE(CanShowScreenIn(Tty("vstest-sixteen", 80, 25, dir.string())));
  EXPECT_FALSE(CanShowScreenIn(Tty("vstest-mono", 80, 25, dir.string())));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
