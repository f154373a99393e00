// The terminal backend on a pseudo-terminal: which of its polls wait.
#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"
#include "terminal_session.h"

namespace platform::testing {
namespace {

constexpr std::string_view kPressAt10x5 = "\x1b[<0;10;5M";

// A check for a key only asks, whatever has been typed; a mouse poll waits only
// to pace a loop that repeats a held button.
TEST(TerminalBackend, OnlyTheHeldButtonsLoopIsPaced) {
  struct Case {
    const char* name;
    std::string typed;  // before the polls
    std::function<void()> poll;
    bool paced;
  };
  const Case cases[] = {
      {"key checks, nothing typed", "", [] { Con().KeyPressed(); }, false},
      {"key checks, a key waiting", "x", [] { Con().KeyPressed(); }, false},
      {"mouse polls, no button held", "", [] { Con().Mouse(); }, false},
      {"a held button's loop: mouse and key", std::string(kPressAt10x5),
       [] {
         Con().Mouse();
         Con().KeyPressed();
       },
       true},
  };
  constexpr int kPolls = 40;
  for (const Case& c : cases) {
    const TerminalSessionResult r = RunInTerminal([&] {
      Con().KeyPressed();  // the first picture is out
      Step("ready", c.typed);
      const long before = VoluntarySwitches();
      for (int i = 0; i < kPolls; ++i) c.poll();
      return std::to_string(VoluntarySwitches() - before);
    });
    ASSERT_EQ(r.exitCode, 0) << c.name;
    const long slept = std::stol(r.result);
    if (c.paced) {
      EXPECT_GE(slept, kPolls / 2) << c.name;
    } else {
      EXPECT_LT(slept, 5) << c.name;
    }
  }
}

}  // namespace
}  // namespace platform::testing
