// What a console needs from the machine underneath it: keys, the mouse, a place
// to show the screen, and time. Three backends exist: the line backend (stdin and
// stdout, for batch runs and runs without a terminal), the terminal backend
// (ncursesw, platform/terminal/) and the scripted backend of the tests.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/console/cells.h"

namespace platform {

// Where the console's text goes in a run without a full screen: stdout as a
// rule, stderr for a message that ends the run with an error (so a script that
// keeps stdout still sees why), nowhere for a quiet batch run.
enum class TextRoute { Stdout, Stderr, Nowhere };

struct MouseState {
  uint16_t buttons = 0;  // above 0 while a button is held down
  uint16_t column = 0;   // screen cell, from 1; 0 until the pointer is first seen
  uint16_t row = 0;
};

// What the screen looks like beyond its cells.
struct DisplayState {
  int cursorColumn = 1;  // screen cell of the text cursor
  int cursorRow = 1;
  bool cursorVisible = true;
  enum class CursorShape { Normal, Insert, Prompt } cursorShape = CursorShape::Normal;
  bool brightBackground = false;  // attribute bit 7: bright background instead of blink
  bool pointerVisible = false;    // the mouse pointer
};

// Thrown when input has ended where the program would otherwise wait forever:
// the script of a test ran out, or stdin closed under a full-screen run.
struct InputEnded : std::runtime_error {
  InputEnded() : std::runtime_error("input ended") {}
};

// The pace of a loop that polls on instead of sleeping in WaitForInput, as a
// menu does while a mouse button is held down (it repeats the button): a mouse
// poll straight after one that found a button held waits this long for news.
// A check for a key never waits.
constexpr int kIdlePollMs = 10;

class Backend {
 public:
  virtual ~Backend() = default;

  // True when a key code is waiting. Only asks: takes in what has arrived and
  // never waits for more.
  virtual bool KeyWaiting() = 0;
  // Sleeps until a key or a mouse report comes that no poll has seen yet (or a
  // signal or a size change wants a pass of the loop); returns at once when one
  // is already waiting. A polling loop with nothing to animate calls it rather
  // than poll on, so that an idle screen does not wake at all. Where no time
  // passes (the tests' script) it returns at once.
  virtual void WaitForInput() {}
  // The next key code, waiting for one (screen brought up to date first). A
  // two-code key arrives as 0, then its scan code on the next call. At the end of
  // input the line backend gives Esc (27) in line mode (and InputAtEnd() turns
  // true), but throws InputEnded after 1000 of them, since a loop that ignores
  // Esc would otherwise spin for ever; in full-screen mode it throws InputEnded
  // at once, as the scripted backend does when its script runs out.
  virtual uint8_t ReadKeyCode() = 0;
  // Typed or pasted characters arrive as their code page 437 codes, as keys do.
  // The glyph of a control code (☺ to ▲, 01h to 1Eh: ← is 1Bh) is text, never
  // that control key: KeyWaiting() and ReadKeyCode() pass over it. This read
  // is ReadKeyCode() for a screen that takes a low code as a character: it
  // gives such a glyph its code.
  virtual uint8_t ReadCharCode() { return ReadKeyCode(); }
  // The mouse as it is now; without a mouse, all zero. A button pressed and let
  // go again since the last call still shows as held to this one, so that a
  // quick click between two polls is not lost. A poll straight after one that
  // found a button held (no wait, key read or delay between) waits up to
  // kIdlePollMs for news: that paces the loop that repeats a held button.
  virtual MouseState Mouse() = 0;
  virtual bool MousePresent() = 0;
  // The mouse as it is now, after a stretch in which nobody polled it (a key
  // read that waited): a click that came and went meanwhile is dropped, not
  // kept for the next poll. Does not count as a poll.
  virtual MouseState SettleMouse() { return {}; }
  // A monotonic clock in milliseconds, for the repeat of a held button.
  virtual long long Milliseconds();

  // Bring what is shown up to date with the cells and the display state.
  virtual void Present(const CellBuffer& cells, const DisplayState& display) = 0;
  // Text that the console wrote at the cursor, with the attribute it was written
  // in. The line backend copies it to stdout (so a batch run's messages stay
  // readable); "\n" stands for a line end. Full-screen backends ignore it.
  virtual void ConsoleText(std::string_view cp437, uint8_t attr) = 0;
  virtual void Delay(int milliseconds) = 0;

  // True once input has ended for good (the line backend at the end of stdin):
  // the code just read stands for no key, and nothing more will come.
  virtual bool InputAtEnd() const { return false; }

  virtual bool IsFullScreen() const = 0;
  // True where the cells are shown to someone (a terminal; a test's scripted
  // screen). The line backend shows them nowhere, so an animation need not
  // wait for an eye that is not there.
  virtual bool ShowsCells() const { return true; }
  // The line backend stops copying console text to stdout once the run has gone
  // full screen without a terminal.
  virtual void EnterFullScreen() {}
  // Where later console text goes (line backend only; full-screen backends
  // show it nowhere anyway).
  virtual void SetTextRoute(TextRoute) {}
};

}  // namespace platform
