// The text console, as a DOS program knows it from its CRT unit: a text window,
// a cursor, the current colours, output at the cursor with wrap and scroll inside
// the window, clearing, line and number input, keys and delays. It works on the
// video memory (platform/console/cells.h) and asks its backend for keys and display.
//
// Coordinates handed to GotoXY and returned by WhereX/WhereY are relative to the
// text window, counted from 1. Window() takes whole-screen cells.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/backend.h"
#include "platform/console/cells.h"

namespace platform {

class Console {
 public:
  Console();

  // The backend in use; a new console starts on the line backend.
  Backend& backend() { return *backend_; }
  void SetBackend(std::unique_ptr<Backend> backend);
  // The first screen that needs the full screen calls this: it starts the
  // registered full-screen backend when stdin and stdout are terminals, otherwise
  // it tells the line backend to stop echoing. Calling it again does nothing.
  // False when stdin and stdout are terminals but the full-screen backend could
  // not start on them: nothing the run drew would be seen.
  bool EnterFullScreen();
  bool IsFullScreen() const { return backend_->IsFullScreen(); }
  // Where console text goes without a full screen (backend.h); kept across a
  // change of backend.
  void SetTextRoute(TextRoute route);
  TextRoute textRoute() const { return route_; }

  // Text window, in whole-screen cells; the cursor goes to its top left.
  void Window(int x1, int y1, int x2, int y2);
  int WindowLeft() const { return winX1_; }
  int WindowTop() const { return winY1_; }
  int WindowRight() const { return winX2_; }
  int WindowBottom() const { return winY2_; }

  // Cursor, relative to the window. GotoXY outside the window is ignored.
  void GotoXY(int x, int y);
  int WhereX() const { return curX_ - winX1_ + 1; }
  int WhereY() const { return curY_ - winY1_ + 1; }

  // Colours of later output. TextColor takes 0-15 (adding 128 sets the blink
  // bit); TextBackground takes 0-7 (higher values keep their low 3 bits).
  void TextColor(uint8_t colour);
  void TextBackground(uint8_t colour);
  uint8_t TextAttr() const { return attr_; }
  void SetTextAttr(uint8_t attr) { attr_ = attr; }

  // Output at the cursor in the current attribute. Every byte is stored as a
  // character, except CR (column 1), LF (a line end: column 1 of the next row,
  // scrolling the window up at its bottom), BS (one column left, not past the
  // window's edge) and BEL (ignored). Output wraps at the window's
  // right edge and scrolls at its bottom.
  void Write(std::string_view cp437);
  void Write(long number);
  void WriteLn(std::string_view cp437 = {});
  // A message line in its colour: TextColor(colour), then WriteLn. The colour
  // stays for later output.
  void WriteLn(uint8_t colour, std::string_view cp437);
  void ClrScr();  // window filled with blanks in the current attribute, cursor home
  void ClrEol();  // from the cursor to the window's right edge

  // Keys (platform/console/keys.h for the codes).
  bool KeyPressed();
  // A polling loop's pass found nothing to do: the screen is brought up to
  // date, then the process sleeps until a key or a mouse report comes.
  void WaitForInput();
  // A read made while the mouse was not polled since the last one (a line
  // input, a key wait) leaves the clicks made meanwhile behind: see Mouse().
  uint8_t ReadKey();
  // ReadKey for a screen that looks at the mouse right after each key (the
  // text editor): what the mouse did during the wait belongs to that look,
  // whether or not the pointer happened to be shown, unless the pointer is
  // hidden before it.
  uint8_t ReadKeyBeforeMouse();
  // ReadKey for a screen that takes any code as a character: a typed glyph of a
  // control code (☺ is 1, ← is 1Bh), which ReadKey passes over, gives its code.
  uint8_t ReadChar();
  void Delay(int milliseconds);
  // A wait that only lets the eye follow an animation (a button drawn pressed,
  // then released): Delay where the cells are shown, no wait where nothing
  // shows them, so a run fed from a pipe spends no time in animations.
  void PaceAnimation(int milliseconds);
  long long Milliseconds() { return backend_->Milliseconds(); }

  // The mouse as the screen that polls it may see it. A click counts only on
  // the screen that showed it. A key read with no mouse poll since the last
  // read (a line input, a key wait, a box waiting for a key) is a stretch in
  // which no screen polled the mouse: a click that came and went in it is not
  // kept for the next poll, and a button pressed in it stays unseen until it is
  // let go, while a button seen held before and still down counts on. When the
  // pointer was shown during the read, or the read was ReadKeyBeforeMouse, the
  // screen may still take the click with its next poll (the text editor reads
  // a key, then looks where the mouse is); once the pointer is hidden first,
  // the click is gone.
  MouseState Mouse();
  // The pointer shown or hidden (the mouse services' counter).
  void SetPointerVisible(bool visible);
  // True once the backend's input has ended for good (stdin at its end in line
  // mode, where every further key reads as Esc): a loop that waits for a
  // particular key must stop then.
  bool InputAtEnd() const { return backend_->InputAtEnd(); }

  // Line input at the cursor: codes 32 and above are echoed and kept, up to 126;
  // Backspace removes the last, Esc removes all, Enter ends the line and moves the
  // cursor to the start of the next row. The result is cut to capacity.
  std::string ReadLine(size_t capacity = 126);
  // Whole-number input: lines are read until one holds a word; that first word is
  // read as a signed decimal number, the rest of the line discarded. nullopt when
  // the word is not a whole number (the caller clears its field and asks again).
  // At the end of input ReadLine returns what was typed so far; ReadNumber,
  // finding no word there, throws InputEnded rather than ask for ever.
  std::optional<long> ReadNumber();

  // Display state beyond the cells.
  DisplayState& display() { return display_; }
  void ShowCursor(bool visible) { display_.cursorVisible = visible; }
  void SetCursorShape(DisplayState::CursorShape shape) { display_.cursorShape = shape; }
  void SetBrightBackground(bool on) { display_.brightBackground = on; }
  // Bring the backend's picture up to date now (key reads and delays do it too).
  void Present();

  // Resets window, cursor, colours and display to their start values (tests).
  void Reset();

 private:
  void Put(uint8_t ch);
  void NewLine();
  void SyncCursor();

  void SettleMouse();
  uint8_t TakeKey(bool mouseLookFollows);

  std::unique_ptr<Backend> backend_;
  bool mousePolledSinceRead_ = false;
  bool secondCodeNext_ = false;   // the scan code of a two-code key comes next
  bool clicksAwaitPoll_ = false;  // a read under a shown pointer; settled if it hides
  uint16_t mouseSeenHeld_ = 0;    // buttons the last poll reported held
  uint16_t mouseIgnored_ = 0;     // pressed while nobody polled; unseen until let go
  int winX1_ = 1, winY1_ = 1, winX2_ = kScreenColumns, winY2_ = kScreenRows;
  int curX_ = 1, curY_ = 1;  // screen cells
  uint8_t attr_ = 0x07;
  DisplayState display_;
  TextRoute route_ = TextRoute::Stdout;
};

// Console text to the route for as long as the scope lasts: an error report
// to stderr, or a message that a quiet run must still show to stdout.
class TextRouteScope {
 public:
  explicit TextRouteScope(TextRoute route);
  ~TextRouteScope();
  TextRouteScope(const TextRouteScope&) = delete;
  TextRouteScope& operator=(const TextRouteScope&) = delete;

 private:
  TextRoute saved_;
};

// The console of the process.
Console& Con();

}  // namespace platform
