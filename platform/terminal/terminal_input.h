// The input side of the terminal backend: keys, mouse reports and size
// changes read through curses, turned into PC key codes and the driver's mouse
// state. A wait that finds nothing sleeps in poll(), so a polling menu costs
// no processor time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "platform/backend.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/mouse_tracker.h"

namespace platform::terminal {

class TerminalInput {
 public:
  // `resized` is called when the terminal has changed its size; while
  // `discard` answers true (the notice of a too small terminal is up), keys and
  // clicks are thrown away, so that nothing is typed blind.
  TerminalInput(std::function<void()> resized, std::function<bool()> discard);

  // After curses has started: keypad, Esc timing, mouse reporting.
  void Start();
  // Once curses has sent what it had to send at its start: mouse motion while
  // a button is held, in the SGR form.
  void ReportMouseFully();
  // Before curses ends: mouse reporting off.
  void Stop();
  bool MousePresent() const { return mousePresent_; }

  // Takes in whatever has arrived, waiting up to `timeoutMs` (-1: for ever)
  // for the first of it. Returns early when a signal interrupts the wait.
  void Pump(int timeoutMs);
  bool KeyWaiting() const { return !codes_.empty(); }
  uint8_t TakeKey();
  MouseState PollMouse() { return mouse_.Poll(); }
  MouseState SettleMouse() { return mouse_.Settle(); }
  // True once the terminal has gone away (its input reads as ended).
  bool Ended() const { return ended_; }
  // How long nothing has come in: neither a key nor a mouse report. A button
  // held down counts as coming in all the time.
  long long QuietMilliseconds() const;

 private:
  // One item from curses (or from what an escape sequence left over): the
  // get_wch result and its value; false when nothing is there.
  bool Next(int timeoutMs, int& kind, char32_t& value);
  void Handle(int kind, char32_t value);
  void HandleEscape();
  int Drain();
  void Push(const DosKey& key);

  std::function<void()> resized_;
  std::function<bool()> discard_;
  bool mousePresent_ = false;
  bool ended_ = false;
  int emptyReads_ = 0;
  long long lastInput_ = 0;  // monotonic milliseconds
  std::deque<uint8_t> codes_;
  // What came after an ESC and turned out to be typed keys: get_wch results.
  std::deque<std::pair<int, char32_t>> leftOver_;
  MouseTracker mouse_;
};

}  // namespace platform::terminal
