// The picture side of the terminal backend: the cell buffer drawn through
// curses, only where it changed since the last picture, with the cursor; and
// the notice shown while the terminal is smaller than the screen.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/cells.h"
#include "platform/terminal/colour_map.h"

namespace platform::terminal {

class TerminalScreen {
 public:
  // After curses has started: colours, the glyph set, the cursor styles.
  void Start();
  // Before curses ends: the cursor style the terminal had.
  void Stop();

  // The picture is remembered, and drawn unless the terminal is too small.
  // Nothing is sent when neither the cells nor the cursor changed.
  void Present(const CellBuffer& cells, const DisplayState& display);
  // After the terminal changed its size: the notice while it is too small,
  // else everything drawn afresh from the remembered picture.
  void Resized();
  bool TooSmall() const { return tooSmall_; }

  // What to write to give the terminal back from a signal handler.
  std::string RestoreSequence() const;

 private:
  void Draw();
  CellColours ColoursOf(uint8_t ch, uint8_t attr, const CellColours& left) const;
  void DrawCell(int x, int y, uint8_t ch, const CellColours& colours);
  void PlaceCursor();
  void ShowNotice();
  int PairFor(int foreground, int background);

  ColourModel model_;
  bool colour_ = false;
  bool unicode_ = false;
  int maxPairs_ = 0;
  int nextPair_ = 1;
  bool defaultPairZero_ = false;  // pair 0 is the terminal's own colours, drawn nowhere
  std::map<std::pair<int, int>, int> pairs_;
  const char* cursorStyle_ = nullptr;  // DECSCUSR where the terminal has it
  const char* cursorStyleReset_ = nullptr;
  std::string pendingStyle_;
  bool styleSet_ = false;

  CellBuffer latest_;
  DisplayState latestDisplay_;
  bool haveLatest_ = false;

  CellBuffer shown_;
  DisplayState shownDisplay_;
  bool shownValid_ = false;
  int shownCursorMode_ = -1;  // what curs_set / the cursor style were last set to
  bool tooSmall_ = false;
};

}  // namespace platform::terminal
