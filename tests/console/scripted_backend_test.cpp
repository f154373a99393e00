#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "support/scripted_backend.h"

namespace platform {
namespace {

TEST(ScriptedBackend, KeysComeInOrderAndTwoCodeKeysAsZeroThenScan) {
  ScriptedBackend s;
  s.Keys("ab").Extended(keys::kF1).Key(keys::kEsc);
  const uint8_t expected[] = {'a', 'b', 0, keys::kF1, keys::kEsc};
  for (const uint8_t code : expected) {
    EXPECT_TRUE(s.KeyWaiting());
    EXPECT_EQ(s.ReadKeyCode(), code);
  }
  EXPECT_TRUE(s.Exhausted());
}

TEST(ScriptedBackend, TypedGlyphsOfControlCodesAreNoKeys) {
  ScriptedBackend s;
  s.Glyph(0x1B).Glyph(0x07).Key('a').Glyph(0xB0).Glyph(0x0D).Pause().Key(keys::kEsc);
  EXPECT_TRUE(s.KeyWaiting());  // passing over ← and •
  EXPECT_EQ(s.ReadKeyCode(), 'a');
  EXPECT_EQ(s.ReadKeyCode(), 0xB0);  // ░ is a character like any other
  EXPECT_FALSE(s.KeyWaiting());      // ♪ is passed over; then the pause
  EXPECT_EQ(s.ReadKeyCode(), keys::kEsc);
  EXPECT_TRUE(s.Exhausted());

  // A read for a character gives them their codes.
  s.Glyph(0x01).Glyph(0x1B).Key('x');
  EXPECT_EQ(s.ReadCharCode(), 0x01);
  EXPECT_EQ(s.ReadCharCode(), 0x1B);
  EXPECT_EQ(s.ReadCharCode(), 'x');
  EXPECT_THROW(s.Glyph(0x1B).KeyWaiting(), InputEnded);  // nothing but a glyph was left
}

TEST(ScriptedBackend, RunningOutThrows) {
  ScriptedBackend s;
  EXPECT_THROW(s.KeyWaiting(), InputEnded);
  EXPECT_THROW(s.ReadKeyCode(), InputEnded);
  s.Press(3, 4);
  EXPECT_THROW(s.ReadKeyCode(), InputEnded);  // no key left, only the mouse
  EXPECT_EQ(s.Mouse().buttons, 1);            // ...which moved on the way
}

TEST(ScriptedBackend, PauseHidesKeysForItsPolls) {
  ScriptedBackend s;
  s.Pause(3).Key('x');
  EXPECT_FALSE(s.KeyWaiting());
  EXPECT_FALSE(s.KeyWaiting());
  EXPECT_FALSE(s.KeyWaiting());
  EXPECT_TRUE(s.KeyWaiting());
  EXPECT_EQ(s.ReadKeyCode(), 'x');
}

TEST(ScriptedBackend, ReadingWaitsThroughAPause) {
  ScriptedBackend s;
  s.Pause(5).Key('x');
  EXPECT_EQ(s.ReadKeyCode(), 'x');
  EXPECT_TRUE(s.Exhausted());
}

TEST(ScriptedBackend, MouseStepsTakeEffectOnePerPoll) {
  ScriptedBackend s;
  s.Press(10, 5).Release().MouseAt(20, 7, 2).Key('q');
  MouseState m = s.Mouse();  // the first poll takes the press, not the release after it
  EXPECT_EQ(m.buttons, 1);
  EXPECT_EQ(m.column, 10);
  EXPECT_EQ(m.row, 5);
  m = s.Mouse();
  EXPECT_EQ(m.buttons, 0);
  EXPECT_EQ(m.column, 10);
  EXPECT_FALSE(s.KeyWaiting());  // a keyboard poll takes the next step and finds no key
  m = s.Mouse();
  EXPECT_EQ(m.buttons, 2);
  EXPECT_EQ(m.column, 20);
  EXPECT_EQ(m.row, 7);
  EXPECT_TRUE(s.KeyWaiting());
  EXPECT_EQ(s.ReadKeyCode(), 'q');
}

TEST(ScriptedBackend, NoMouseBeforeTheFirstStep) {
  ScriptedBackend s;
  s.Key('a').Press(4, 4);
  const MouseState m = s.Mouse();
  EXPECT_EQ(m.buttons, 0);
  EXPECT_EQ(m.column, 0);
  EXPECT_EQ(m.row, 0);
}

TEST(ScriptedBackend, MouseStaysUntilTheNextStep) {
  ScriptedBackend s;
  s.Press(10, 5).Key('q');
  EXPECT_FALSE(s.KeyWaiting());
  for (int i = 0; i < 3; ++i) {
    const MouseState m = s.Mouse();
    EXPECT_EQ(m.buttons, 1);
    EXPECT_EQ(m.column, 10);
  }
  EXPECT_TRUE(s.KeyWaiting());
  EXPECT_EQ(s.ReadKeyCode(), 'q');
  EXPECT_EQ(s.Mouse().buttons, 1);
}

TEST(ScriptedBackend, ReleaseIsWherePressWas) {
  ScriptedBackend s;
  s.Press(33, 12).Release();
  s.Mouse();
  const MouseState m = s.Mouse();
  EXPECT_EQ(m.buttons, 0);
  EXPECT_EQ(m.column, 33);
  EXPECT_EQ(m.row, 12);
  EXPECT_TRUE(s.MousePresent());
}

TEST(ScriptedBackend, EndlessMousePollingOnAnEmptyScriptEnds) {
  ScriptedBackend s;
  s.Press(1, 1);
  EXPECT_THROW(
      {
        for (;;)
          if (s.Mouse().buttons == 0) break;  // a wait for a release that never comes
      },
      InputEnded);
}

TEST(ScriptedBackend, CountsDelaysAndPresents) {
  ScriptedBackend s;
  CellBuffer cells;
  DisplayState d;
  d.cursorColumn = 9;
  d.cursorShape = DisplayState::CursorShape::Insert;
  s.Present(cells, d);
  s.Delay(40);
  s.Delay(25);
  EXPECT_EQ(s.PresentCount(), 1);
  EXPECT_EQ(s.TotalDelay(), 65);
  EXPECT_EQ(s.LastDisplay().cursorColumn, 9);
  EXPECT_EQ(s.LastDisplay().cursorShape, DisplayState::CursorShape::Insert);
  EXPECT_TRUE(s.IsFullScreen());
}

// As a terminal's reports do: a press and release that no Mouse() call saw
// show as held to the next one; SettleMouse() drops them.
TEST(ScriptedBackend, AClickNoPollSawIsShownOnceUnlessSettled) {
  ScriptedBackend s;
  s.Press(3, 4).Release().Key('x');
  EXPECT_EQ(s.ReadKeyCode(), 'x');
  EXPECT_EQ(s.Mouse().buttons, 1);
  EXPECT_EQ(s.Mouse().buttons, 0);
  s.Press(3, 4).Release().Key('y');
  EXPECT_EQ(s.ReadKeyCode(), 'y');
  EXPECT_EQ(s.SettleMouse().buttons, 0);
  EXPECT_EQ(s.Mouse().buttons, 0);
}

TEST(ScriptedBackend, TheClockMovesWithDelaysAndTimedPausesOnly) {
  ScriptedBackend s;
  EXPECT_EQ(s.Milliseconds(), 0);
  s.Pause(3).PauseFor(25, 10).Key('x');
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(s.KeyWaiting());
  EXPECT_EQ(s.Milliseconds(), 0);
  EXPECT_FALSE(s.KeyWaiting());
  EXPECT_EQ(s.Milliseconds(), 10);
  EXPECT_FALSE(s.KeyWaiting());
  EXPECT_FALSE(s.KeyWaiting());
  EXPECT_EQ(s.Milliseconds(), 25);
  EXPECT_TRUE(s.KeyWaiting());
  s.Delay(40);
  EXPECT_EQ(s.Milliseconds(), 65);
  s.PauseFor(100).Key('y');
  EXPECT_EQ(s.ReadKeyCode(), 'x');
  EXPECT_EQ(s.ReadKeyCode(), 'y');  // a read waits through the pause, and its time passes
  EXPECT_EQ(s.Milliseconds(), 165);
}

TEST(ScriptedBackend, TranscriptIsThePlainText) {
  ScriptedBackend s;
  s.ConsoleText("Days: ", 0x0C);
  s.ConsoleText("3x\b \b0", 0x07);
  s.ConsoleText("\n", 0x07);
  s.ConsoleText("\r\b\bok", 0x07);  // a backspace never takes back a line end
  EXPECT_EQ(s.Transcript(), "Days: 30\nok");
}

}  // namespace
}  // namespace platform
