// The backend of the flow tests: a queue of keys, mouse changes and pauses that
// the program consumes in order, and the video memory to assert on. Nothing is
// shown. Its clock is its own: it moves on only by the program's delays and by
// timed pauses, never by wall time.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <variant>

#include "platform/console/backend.h"

namespace platform {

class ScriptedBackend : public Backend {
 public:
  // Queueing. Keys are ordinary codes; Extended(scan) queues 0 then scan.
  ScriptedBackend& Keys(std::string_view codes);
  ScriptedBackend& Key(uint8_t code);
  ScriptedBackend& Extended(uint8_t scan);
  // A code that a typed or pasted character gave (its code page 437 glyph):
  // one of a control code (1 to 30) is no key (Backend::ReadCharCode).
  ScriptedBackend& Glyph(uint8_t code);
  // The mouse pointer moves to (column, row) with the buttons as given; it stays
  // so until the next mouse step. Press + Release make a click.
  ScriptedBackend& MouseAt(uint16_t column, uint16_t row, uint16_t buttons);
  ScriptedBackend& Press(uint16_t column, uint16_t row) { return MouseAt(column, row, 1); }
  ScriptedBackend& Release() { return MouseAt(mouseColumnQueued_, mouseRowQueued_, 0); }
  // The next `polls` calls of KeyWaiting() find nothing (a pause).
  ScriptedBackend& Pause(int polls = 1);
  // A pause of `milliseconds` on the clock, passing `stepMs` with each
  // KeyWaiting() poll that finds nothing (a polling loop's pace).
  ScriptedBackend& PauseFor(int milliseconds, int stepMs = kIdlePollMs);

  bool Exhausted() const { return steps_.empty(); }
  long TotalDelay() const { return totalDelay_; }
  int PresentCount() const { return presents_; }
  // How often the program slept in WaitForInput (here it returns at once).
  int WaitCount() const { return waits_; }
  const DisplayState& LastDisplay() const { return lastDisplay_; }
  // Console text seen so far, as the line backend would have printed it.
  const std::string& Transcript() const { return transcript_; }

  // Backend. Mouse steps at the head of the queue take effect when the program
  // next polls the keyboard or the mouse, one step per poll (so a press and its
  // release are two moments); a KeyWaiting() that takes a mouse step finds no
  // key. ReadKeyCode() passes pauses and mouse steps on its way to the next key.
  // As with a terminal's mouse reports, a press that no Mouse() call saw before
  // its release shows as held to the next Mouse() call (a quick click is not
  // lost); SettleMouse() drops it.
  // KeyWaiting() on an empty queue, or ReadKeyCode() with no key left, throws
  // InputEnded; so does Mouse() when polled 100000 times on an empty queue (a
  // wait for a mouse change that will never come).
  bool KeyWaiting() override;
  void WaitForInput() override { ++waits_; }
  uint8_t ReadKeyCode() override;
  uint8_t ReadCharCode() override;
  MouseState Mouse() override;
  MouseState SettleMouse() override;
  bool MousePresent() override { return true; }
  long long Milliseconds() override { return clock_; }
  void Present(const CellBuffer& cells, const DisplayState& display) override;
  void ConsoleText(std::string_view cp437, uint8_t attr) override;
  void Delay(int milliseconds) override {
    totalDelay_ += milliseconds;
    clock_ += milliseconds;
  }
  bool IsFullScreen() const override { return true; }

 private:
  struct MouseStep {
    MouseState state;
  };
  struct PauseStep {
    int polls;
    int msEach = 0;
  };
  struct GlyphStep {
    uint8_t code;
  };
  using Step = std::variant<uint8_t, MouseStep, PauseStep, GlyphStep>;
  void ApplyMouseSteps();
  void MoveMouse(const MouseState& to);
  // Glyphs of control codes at the head of the queue, which no key read sees.
  void DropControlGlyphs();

  std::deque<Step> steps_;
  MouseState mouse_;
  uint16_t unseenPresses_ = 0;  // held, and no Mouse() call has shown it yet
  uint16_t latched_ = 0;        // let go unseen: shown held to one Mouse() call
  long long clock_ = 0;
  uint16_t mouseColumnQueued_ = 0, mouseRowQueued_ = 0;
  long totalDelay_ = 0;
  int presents_ = 0;
  int waits_ = 0;
  int idleMousePolls_ = 0;
  DisplayState lastDisplay_;
  std::string transcript_;
};

}  // namespace platform
