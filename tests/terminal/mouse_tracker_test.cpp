#include "platform/terminal/mouse_tracker.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform::terminal {
namespace {

MouseReport Sgr(int b, int column, int row, bool release = false) { return MouseReport{b, column, row, release}; }

TEST(MouseTracker, HeldFromPressUntilRelease) {
  MouseTracker m;
  EXPECT_EQ(m.Poll().buttons, 0);
  EXPECT_EQ(m.Poll().column, 0);  // not seen yet
  m.Apply(Sgr(0, 13, 8));
  for (int i = 0; i < 3; ++i) {  // holding the button keeps it held, poll after poll
    const MouseState s = m.Poll();
    EXPECT_EQ(s.buttons, kLeftButton);
    EXPECT_EQ(s.column, 13);
    EXPECT_EQ(s.row, 8);
  }
  m.Apply(Sgr(32, 20, 9));  // dragged
  const MouseState dragged = m.Poll();
  EXPECT_EQ(dragged.buttons, kLeftButton);
  EXPECT_EQ(dragged.column, 20);
  m.Apply(Sgr(0, 20, 9, true));
  EXPECT_EQ(m.Poll().buttons, 0);
  EXPECT_EQ(m.Poll().column, 20);
}

TEST(MouseTracker, AClickBetweenTwoPollsIsSeenByOnePoll) {
  MouseTracker m;
  m.Apply(Sgr(0, 13, 8));
  m.Apply(Sgr(0, 13, 8, true));
  const MouseState first = m.Poll();
  EXPECT_EQ(first.buttons, kLeftButton);
  EXPECT_EQ(first.column, 13);
  EXPECT_EQ(m.Poll().buttons, 0);
  // A press that a poll has seen is let go at once.
  m.Apply(Sgr(2, 5, 5));
  EXPECT_EQ(m.Poll().buttons, kRightButton);
  m.Apply(Sgr(2, 5, 5, true));
  EXPECT_EQ(m.Poll().buttons, 0);
}

TEST(MouseTracker, ButtonsAreTheDriversBits) {
  MouseTracker m;
  m.Apply(Sgr(0, 1, 1));
  m.Apply(Sgr(1, 1, 1));
  m.Apply(Sgr(2, 1, 1));
  EXPECT_EQ(m.Poll().buttons, kLeftButton | kMiddleButton | kRightButton);
  m.Apply(Sgr(1, 1, 1, true));  // SGR says which was released
  EXPECT_EQ(m.Poll().buttons, kLeftButton | kRightButton);
  m.Apply(Sgr(3, 1, 1, true));  // the X10 form does not: all are let go
  EXPECT_EQ(m.Poll().buttons, 0);
}

// After a stretch that nobody polled (a key read that waited), a click that
// came and went is dropped, while a button still down stays held.
TEST(MouseTracker, SettlingDropsAnUnseenClickButKeepsAHeldButton) {
  MouseTracker m;
  m.Apply(Sgr(0, 13, 8));
  m.Apply(Sgr(0, 13, 8, true));
  EXPECT_EQ(m.Settle().buttons, 0);
  const MouseState after = m.Poll();
  EXPECT_EQ(after.buttons, 0) << "the click was kept for the next poll";
  EXPECT_EQ(after.column, 13);

  m.Apply(Sgr(0, 20, 9));
  EXPECT_EQ(m.Settle().buttons, kLeftButton);
  EXPECT_EQ(m.Poll().buttons, kLeftButton);
  m.Apply(Sgr(0, 20, 9, true));
  EXPECT_EQ(m.Poll().buttons, 0);
}

TEST(MouseTracker, WheelAndPlainMotionHoldNothing) {
  MouseTracker m;
  m.Apply(Sgr(64, 10, 10));
  m.Apply(Sgr(65, 11, 10));
  m.Apply(Sgr(35, 12, 10));  // motion without a button (any-motion mode)
  const MouseState s = m.Poll();
  EXPECT_EQ(s.buttons, 0);
  EXPECT_EQ(s.column, 12);
}

TEST(MouseTracker, ThePointerStaysOnTheScreen) {
  MouseTracker m;
  m.Apply(Sgr(0, 200, 60));
  const MouseState beyond = m.Poll();
  EXPECT_EQ(beyond.column, 80);
  EXPECT_EQ(beyond.row, 25);
  m.Apply(Sgr(0, 0, 0, true));
  const MouseState before = m.Poll();
  EXPECT_EQ(before.column, 1);
  EXPECT_EQ(before.row, 1);
}

// An idle screen sleeps until the tracker has news for its next poll: every
// report that changes what a poll would show is news until a poll has shown
// it, and a click that came and went is news for two polls (held, then let go).
TEST(MouseTracker, NewsLastsUntilAPollHasShownIt) {
  struct Step {
    const char* what;
    std::optional<MouseReport> report;  // applied first, if any
    bool poll;                          // then one poll
    bool newsAfter;
  };
  const Step steps[] = {
      {"nothing yet", std::nullopt, false, false},
      {"a press", Sgr(0, 13, 8), false, true},
      {"the press shown", std::nullopt, true, false},
      {"held on, polled again", std::nullopt, true, false},
      {"dragged", Sgr(32, 14, 8), false, true},
      {"the drag shown", std::nullopt, true, false},
      {"let go", Sgr(0, 14, 8, true), false, true},
      {"the release shown", std::nullopt, true, false},
      {"a quick press", Sgr(0, 20, 9), false, true},
      {"and its release, unpolled", Sgr(0, 20, 9, true), false, true},
      {"the click shown held", std::nullopt, true, true},
      {"the click shown let go", std::nullopt, true, false},
      {"the wheel moves the pointer", Sgr(64, 30, 10), false, true},
      {"the move shown", std::nullopt, true, false},
  };
  MouseTracker m;
  for (const Step& step : steps) {
    if (step.report) m.Apply(*step.report);
    if (step.poll) m.Poll();
    EXPECT_EQ(m.HasNews(), step.newsAfter) << step.what;
  }
}

TEST(MouseTracker, SettlingShowsWhatItFound) {
  MouseTracker m;
  m.Apply(Sgr(0, 13, 8));
  m.Apply(Sgr(0, 13, 8, true));
  m.Settle();
  EXPECT_FALSE(m.HasNews()) << "a dropped click must not wake an idle screen";
}

}  // namespace
}  // namespace platform::terminal
