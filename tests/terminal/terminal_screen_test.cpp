// What the terminal backend sends a terminal (xterm-256color on a
// pseudo-terminal): only the cells that changed, no colour code that the
// terminal is set to already, and a plain terminal whenever the program lets
// go of it.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>

#include "platform/console/cells.h"
#include "platform/console/console.h"
#include "terminal_session.h"

namespace platform::testing {
namespace {

constexpr std::string_view kReset = "\x1b(B\x1b[m";  // sgr0 of xterm-256color
constexpr std::string_view kLeaveAlternate = "\x1b[?1049l";

// A blank screen in white on blue with "ab" at the top left, the cursor
// after it.
void FirstPicture() {
  for (int y = 1; y <= kScreenRows; ++y)
    for (int x = 1; x <= kScreenColumns; ++x) VideoMemory().Set(x, y, ' ', 0x1F);
  VideoMemory().Set(1, 1, 'a', 0x1F);
  VideoMemory().Set(2, 1, 'b', 0x1F);
  Con().GotoXY(3, 1);
  Con().Present();
}

bool SetsAColour(std::string_view bytes) {
  return bytes.find("\x1b[38;") != std::string_view::npos || bytes.find("\x1b[48;") != std::string_view::npos;
}

TEST(TerminalScreen, OnlyWhatChangedIsSent) {
  struct Case {
    const char* name;
    std::function<void()> change;
    std::string sent;
  };
  const Case cases[] = {
      {"a character typed in the colours set",
       [] {
         VideoMemory().Set(3, 1, 'c', 0x1F);
         Con().GotoXY(4, 1);
       },
       "c"},
      {"a cell elsewhere, the cursor staying", [] { VideoMemory().Set(40, 10, 'z', 0x1F); }, "\x1b[10;40Hz\x1b[1;3H"},
      {"a character in another text colour",
       [] {
         VideoMemory().Set(3, 1, 'c', 0x1E);
         Con().GotoXY(4, 1);
       },
       "\x1b[38;5;227mc"},
      {"a character on another background",
       [] {
         VideoMemory().Set(3, 1, 'c', 0x4F);
         Con().GotoXY(4, 1);
       },
       "\x1b[48;5;124mc"},
      {"a cell set to what it was", [] { VideoMemory().Set(1, 1, 'a', 0x1F); }, ""},
      {"the cursor alone", [] { Con().GotoXY(1, 2); }, "\x1b[2;1H"},
  };
  for (const Case& c : cases) {
    const TerminalSessionResult r = RunInTerminal([&] {
      FirstPicture();
      Step("first");
      c.change();
      Con().Present();
      Step("change");
      return std::string("done");
    });
    ASSERT_EQ(r.result, "done") << c.name;
    EXPECT_EQ(r.sent.at("change"), c.sent) << c.name;
  }
}

// The terminal keeps the picture's colours between pictures; whoever writes
// to it after the program (the shell after the end, or after a stop) finds it
// plain.
TEST(TerminalScreen, TheTerminalIsLeftPlain) {
  const TerminalSessionResult ended = RunInTerminal([] {
    FirstPicture();
    Step("drawn");
    return std::string("done");
  });
  ASSERT_EQ(ended.result, "done");
  ASSERT_TRUE(SetsAColour(ended.sent.at("drawn")));
  const std::string& end = ended.afterLast;
  const size_t reset = end.find(kReset);
  ASSERT_NE(reset, std::string::npos) << "no reset on the way out";
  EXPECT_LT(reset, end.find(kLeaveAlternate));
  EXPECT_FALSE(SetsAColour(end.substr(reset)));

  // Ctrl-Z: the terminal is plain before curses gives it back; once the
  // program goes on the picture is drawn again, in its colours.
  const TerminalSessionResult stopped = RunInTerminal([] {
    FirstPicture();
    Step("drawn");
    raise(SIGTSTP);
    Con().KeyPressed();
    Step("back");
    return std::string("done");
  });
  ASSERT_EQ(stopped.result, "done");
  const std::string& back = stopped.sent.at("back");
  const size_t plain = back.find(kReset);
  const size_t left = back.find(kLeaveAlternate);
  ASSERT_NE(plain, std::string::npos) << "no reset before the stop";
  ASSERT_NE(left, std::string::npos) << "the terminal was not given back";
  EXPECT_LT(plain, left);
  EXPECT_FALSE(SetsAColour(back.substr(plain, left - plain)));
  const std::string again = back.substr(left);
  EXPECT_NE(again.find("\x1b[?1049h"), std::string::npos) << "the full screen did not come back";
  EXPECT_NE(again.find("ab"), std::string::npos) << "the picture was not drawn again";
  EXPECT_TRUE(SetsAColour(again));
}

}  // namespace
}  // namespace platform::testing
