// The picture side of the terminal backend: the cell buffer drawn where it
// changed since the last picture, with the cursor; and the notice shown while
// the terminal is smaller than the screen. A redraw compares the cells first
// and works out the looks of the changed ones only, from a table made once per
// attribute; the terminal_writer makes the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/console/backend.h"
#include "platform/console/cells.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/terminal_writer.h"

namespace platform::terminal {

class TerminalScreen {
 public:
  // After curses has started, before its first picture: colours, the glyph
  // set, the cursor styles. False when the terminal cannot place its cursor.
  bool Start();
  // Once curses has sent its first picture (the cleared screen): the notice if
  // the terminal is too small.
  void Show();
  // Before curses ends: the terminal plain again, the cursor style it had, the
  // cursor where curses expects it.
  void Stop();

  // The picture is remembered, and drawn unless the terminal is too small.
  // Nothing is sent when neither the cells nor the cursor changed.
  void Present(const CellBuffer& cells, const DisplayState& display);
  // After the terminal changed its size: the notice while it is too small,
  // else everything drawn afresh from the remembered picture.
  void Resized();
  // After the program was stopped and went on: curses has drawn its own
  // (empty) picture; the remembered one is drawn again.
  void Resumed();
  bool TooSmall() const { return tooSmall_; }

  // What to write to give the terminal back from a signal handler.
  std::string RestoreSequence() const;
  // What to write before the program stops (Ctrl-Z): the terminal plain, the
  // cursor style it had, the cursor on the bottom row.
  std::string StopSequence() const;

 private:
  // What a code page 437 code is sent as.
  struct CellGlyph {
    std::array<char, 4> bytes{};
    uint8_t size = 1;
    bool altCharset = false;
  };

  void Draw();
  void MakeLooks(bool brightBackground);
  Look LookOf(const CellColours& colours, bool altCharset) const;
  void PlaceCursor();
  void ShowNotice();
  // curses' own picture made anew (cleared) with its cursor on the bottom row,
  // where the writer leaves the terminal's cursor whenever curses takes over.
  void CursesPicture();
  // curses has drawn that picture: what the terminal shows now.
  void AfterCursesPicture();

  ColourModel model_;
  bool colour_ = false;
  bool unicode_ = false;
  // Pair 0 of curses, white on black on eight and sixteen colours, is drawn
  // in the terminal's own colours.
  bool whiteOnBlackIsOwn_ = false;
  int noColourVideo_ = 0;              // ncv: attributes that do not go with colour
  const char* cursorStyle_ = nullptr;  // DECSCUSR where the terminal has it
  const char* cursorStyleReset_ = nullptr;
  bool styleSet_ = false;

  std::array<CellColours, 256> colours_{};  // by attribute, for looksBright_
  bool looksBright_ = false;
  bool looksMade_ = false;
  std::array<CellGlyph, 256> glyphs_{};
  // Codes that are sent as the same bytes share the number of the lowest one.
  std::array<uint8_t, 256> glyphNumber_{};
  // What the terminal shows in each cell, as it was sent: a cell is sent only
  // when what it is to show differs. The cells' codes (shown_) are compared
  // first, row by row, so that only the rows that changed are looked at.
  struct ShownCell {
    uint8_t glyph = 0;
    Look look;
    friend bool operator==(const ShownCell&, const ShownCell&) = default;
  };
  std::array<ShownCell, kScreenColumns * kScreenRows> shownCells_{};
  TerminalWriter writer_;

  CellBuffer latest_;
  DisplayState latestDisplay_;
  bool haveLatest_ = false;

  CellBuffer shown_;
  DisplayState shownDisplay_;
  bool shownValid_ = false;   // shown_ holds the codes of what shownCells_ shows
  int shownCursorMode_ = -1;  // what curs_set / the cursor style were last set to
  bool tooSmall_ = false;
  bool started_ = false;
};

}  // namespace platform::terminal
