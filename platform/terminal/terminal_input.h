// The input side of the terminal backend: keys, mouse reports and size
// changes read through curses, turned into PC key codes and the driver's mouse
// state. curses hands over decoded characters and its own codes for the keys
// it knows; characters, escape sequences and every mouse report go through the
// one key parser. A wait that finds nothing sleeps in poll().
#pragma once

#include <cstdint>
#include <functional>

#include "platform/console/backend.h"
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
  // A code is waiting; for a key, typed glyphs of control codes at
  // the head are passed over (platform/console/key_parser.h).
  bool KeyWaiting(ReadAs read = ReadAs::Key) { return codes_.Waiting(read); }
  uint8_t TakeKey(ReadAs read = ReadAs::Key) { return codes_.Take(read); }
  MouseState PollMouse() { return mouse_.Poll(); }
  MouseState SettleMouse() { return mouse_.Settle(); }
  bool MouseNews() const { return mouse_.HasNews(); }
  // True once the terminal has gone away (its input reads as ended).
  bool Ended() const { return ended_; }

 private:
  // One item from curses: the get_wch result and its value; false when
  // nothing came within timeoutMs.
  bool Next(int timeoutMs, int& kind, char32_t& value);
  void Handle(int kind, char32_t value);
  void TakeParsed();
  int Drain();
  void Push(const DosKey& key);

  std::function<void()> resized_;
  std::function<bool()> discard_;
  bool mousePresent_ = false;
  bool ended_ = false;
  int emptyReads_ = 0;
  // Alt may send the eighth bit instead of ESC on this terminal (its
  // description says it has a Meta key, and the locale has no 8-bit
  // characters that the bit could belong to).
  bool metaSetsBit8_ = false;
  KeyQueue codes_;
  KeyParser parser_;
  MouseTracker mouse_;
};

}  // namespace platform::terminal
