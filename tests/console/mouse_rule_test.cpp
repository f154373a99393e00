// The console's rule for clicks: a click counts only on the screen that showed
// it. A key read with no mouse poll since the last read is a stretch that no
// screen polled; what the mouse did in it is not kept for the next poll,
// except that a screen showing the pointer may take it with its next poll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/keys.h"
#include "tests/console/console_fixture.h"

namespace platform::testing {
namespace {

class MouseRuleTest : public ConsoleTest {
 protected:
  // Polls as a menu does until the key is read; the buttons of each poll.
  std::vector<uint16_t> PollUntilKey() {
    std::vector<uint16_t> seen;
    for (;;) {
      seen.push_back(con().Mouse().buttons);
      if (con().KeyPressed()) {
        con().ReadKey();
        return seen;
      }
    }
  }
};

TEST_F(MouseRuleTest, WhatTheMouseDidDuringAnUnpolledReadIsNotSeenAfterIt) {
  struct Case {
    const char* name;
    bool pointerShown;   // during the read
    bool hideAfterRead;  // the pointer hidden before the next poll
    bool heldBefore;     // the button already held and seen before the read
    bool clickOnly;      // a press and its release, or a press held on
    uint16_t expected;   // buttons at the first poll after the read
  };
  const std::vector<Case> cases = {
      {"a click, pointer hidden", false, false, false, true, 0},
      {"a press held on, pointer hidden", false, false, false, false, 0},
      {"a click, pointer shown, polled next", true, false, false, true, 1},
      {"a click, pointer shown, then hidden", true, true, false, true, 0},
      {"a press held on, pointer shown, then hidden", true, true, false, false, 0},
      {"a button held from before, still down", false, false, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& s = support::InstallScriptedBackend();
    if (c.heldBefore) {
      s.Press(10, 10);
      EXPECT_EQ(con().Mouse().buttons, 1);
    }
    con().SetPointerVisible(c.pointerShown);
    if (!c.heldBefore) {
      s.Press(10, 10);
      if (c.clickOnly) s.Release();
    }
    s.Key('x');
    EXPECT_EQ(con().ReadKey(), 'x');  // a read with no poll before it: it waits
    if (c.hideAfterRead) con().SetPointerVisible(false);
    EXPECT_EQ(con().Mouse().buttons, c.expected);
  }
}

TEST_F(MouseRuleTest, APressIgnoredAfterAReadCountsOnceLetGoAndPressedAgain) {
  script().Press(5, 5);
  script().Key('x');
  con().ReadKey();
  script().Pause(2).Release().Press(5, 5).Release().Key('y');
  EXPECT_EQ(PollUntilKey(), (std::vector<uint16_t>{0, 0, 0, 1}));
}

// A menu's own reads come after its poll: a quick click between its polls is
// still seen once, and the scan code after a 0 is part of the same key.
TEST_F(MouseRuleTest, AMenusOwnReadsKeepItsClicks) {
  script().Pause().Press(5, 5).Release().Extended(keys::kF1);
  EXPECT_EQ(con().Mouse().buttons, 0);
  while (!con().KeyPressed()) {}
  EXPECT_EQ(con().ReadKey(), 0);
  EXPECT_EQ(con().ReadKey(), keys::kF1);
  EXPECT_EQ(con().Mouse().buttons, 1);
  EXPECT_EQ(con().Mouse().buttons, 0);
}

}  // namespace
}  // namespace platform::testing
