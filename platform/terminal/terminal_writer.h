// The bytes that draw the picture, made from the terminal's description. It
// keeps what the terminal is set to between pictures (its colours, attributes
// and cursor), so that a changed cell costs its character and only such codes
// as differ from the cell written before it: curses, which puts the terminal
// back to its plain rendition after every update, would send the colours
// afresh for each typed key. curses still owns the terminal's modes, its
// keys, its size and the alternate screen; whenever it writes to the
// terminal itself (its first picture, a size change, a stop and the way back)
// the writer forgets what it knew.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::terminal {

// How the terminal shows a cell: its colours (terminal colour numbers; -1 for
// the terminal's own) and attributes.
struct Look {
  static constexpr uint8_t kBold = 1, kBlink = 2, kReverse = 4, kAltCharset = 8;
  int foreground = -1;
  int background = -1;
  uint8_t attrs = 0;
  friend bool operator==(const Look&, const Look&) = default;
};

class TerminalWriter {
 public:
  // After curses has loaded the terminal's description. False when the
  // terminal cannot place its cursor.
  bool Start();

  // What the terminal is set to is not known any more: the next cell sets its
  // colours and the next move places the cursor from scratch.
  void Forget();

  // The terminal's size, in cells.
  void SetSize(int rows, int columns);

  // Moves the cursor to (row, column), counted from 0.
  void MoveTo(int row, int column);
  // One cell at the cursor; the cursor moves on by one cell.
  void Put(const Look& look, std::string_view glyph);
  // Whether Erase can blank cells in that look (the terminal erases in the
  // colours set, or the look is the terminal's own).
  bool CanErase(const Look& look) const { return eraseChars_ != nullptr && ErasesIn(look); }
  // `count` blanks in that look from the cursor on, in a few bytes; the
  // cursor stays where it is.
  void Erase(const Look& look, int count);
  // Blanks in that look from the cursor to the end of its row.
  bool CanEraseRow(const Look& look) const { return eraseRow_ != nullptr && ErasesIn(look); }
  void EraseRow(const Look& look);
  // The whole terminal cleared in a look, the cursor at the top left.
  void Clear(const Look& look);
  // No colour and no attribute any more: what the terminal is left with
  // whenever someone else writes to it.
  void Plain();
  // Everything gathered goes to the terminal, in one write.
  void Send();

  // The bytes that leave the terminal plain with the cursor on the bottom row
  // (where curses expects it when it ends), for a signal handler to write.
  std::string LeaveBytes() const;
  const std::string& pending() const { return out_; }

 private:
  void SetLook(const Look& look);
  bool ErasesIn(const Look& look) const;
  const std::string& Colour(bool foreground, int colour);
  void Append(const char* cap);

  std::string out_;
  Look look_;
  bool lookKnown_ = false;
  bool coloursKnown_ = false;  // after a reset the colours are not known either
  int row_ = 0, column_ = 0;
  bool placeKnown_ = false;
  int rows_ = 0, columns_ = 0;

  const char* cup_ = nullptr;
  const char* sgr0_ = nullptr;
  const char* op_ = nullptr;
  const char* setaf_ = nullptr;
  const char* setab_ = nullptr;
  const char* bold_ = nullptr;
  const char* blink_ = nullptr;
  const char* reverse_ = nullptr;
  const char* smacs_ = nullptr;
  const char* rmacs_ = nullptr;
  const char* clear_ = nullptr;
  const char* eraseChars_ = nullptr;  // ech
  const char* eraseRow_ = nullptr;    // el
  bool autoMargin_ = false;
  bool eatsNewline_ = false;        // xenl: the last column does not wrap at once
  bool movesInAttributes_ = false;  // msgr
  bool backColourErase_ = false;    // bce

  // Made once: the moves, and the colour codes by colour number.
  std::vector<std::string> moves_;
  std::array<std::string, 256> foregrounds_, backgrounds_;
  std::unordered_map<int, std::string> directColours_;
  std::string scratch_;
};

}  // namespace platform::terminal
