/*
 * Builds the bytes that change the terminal's picture, keeping track of the look and cursor place
 * those bytes leave behind, so that a move or colour already in force costs nothing. Start looks
 * up the terminal's codes and SetSize gives the grid; both come before drawing. Moves, looks,
 * glyphs and erasures then collect in one buffer, which reaches the terminal only through Send.
 * When something else has written to the terminal, Forget makes the next move and look go out in
 * full.
 */
#include "platform/terminal/terminal_writer.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cstring>

#include "platform/terminal/terminal_output.h"

namespace platform::terminal {

namespace {

const char* StringCap(const char* name) {
  // tigetstr answers null for a capability the terminal lacks and -1 for a name that is no string
  // capability; both become null here, the one value the rest tests for.
  char* s = tigetstr(const_cast<char*>(name));
  return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

bool FlagCap(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

// Padding marks ($<5>) mean a delay to tputs; written raw they would be text.
void AppendWithoutPadding(std::string& out, const char* cap) {
  if (cap == nullptr) return;
  for (const char* p = cap; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      if (const char* end = std::strchr(p, '>'); end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
}

// tiparm's result lies in a buffer that its next call overwrites, so it is copied into a string at
// once. A missing capability gives an empty string.
std::string Parameterised(const char* cap, int a, int b = 0) {
  std::string out;
  if (cap != nullptr) AppendWithoutPadding(out, tiparm(cap, a, b));
  return out;
}

// The alternate character set is left out: it has an off code of its own, while these three go off
// only through sgr0.
constexpr uint8_t kAttributes = Look::kBold | Look::kBlink | Look::kReverse;

}  // namespace

bool TerminalWriter::Start() {
  cup_ = StringCap("cup");
  sgr0_ = StringCap("sgr0");
  op_ = StringCap("op");
  setaf_ = StringCap("setaf");
  setab_ = StringCap("setab");
  bold_ = StringCap("bold");
  blink_ = StringCap("blink");
  reverse_ = StringCap("rev");
  smacs_ = StringCap("smacs");
  rmacs_ = StringCap("rmacs");
  clear_ = StringCap("clear");
  eraseChars_ = StringCap("ech");
  eraseRow_ = StringCap("el");
  autoMargin_ = FlagCap("am");
  eatsNewline_ = FlagCap("xenl");
  movesInAttributes_ = FlagCap("msgr");
  backColourErase_ = FlagCap("bce");
  for (std::string& s : foregrounds_) s.clear();
  for (std::string& s : backgrounds_) s.clear();
  directColours_.clear();
  Forget();
  return cup_ != nullptr;
}

// The remembered values stay but are not believed until the next move and look set them again.
// Bytes waiting in the buffer are kept.
void TerminalWriter::Forget() { lookKnown_ = coloursKnown_ = placeKnown_ = false; }

void TerminalWriter::SetSize(int rows, int columns) {
  if (rows == rows_ && columns == columns_) return;
  rows_ = rows;
  columns_ = columns;
  // One slot per cell, numbered row * columns + column: with 80 columns, row 2, column 5 is slot
  // 165. A new width renumbers the cells, so the old sequences cannot be kept.
  moves_.assign(static_cast<size_t>(rows > 0 && columns > 0 ? rows * columns : 0), std::string());
  placeKnown_ = false;
}

void TerminalWriter::Append(const char* cap) { AppendWithoutPadding(out_, cap); }

const std::string& TerminalWriter::Colour(bool foreground, int colour) {
  if (colour >= 0 && colour < 256) {
    std::string& s = (foreground ? foregrounds_ : backgrounds_)[static_cast<size_t>(colour)];
    if (s.empty()) s = Parameterised(foreground ? setaf_ : setab_, colour);
    return s;
  }
  // Both kinds share one map: colour 300 has key 601 as foreground and 600 as background.
  const int key = colour * 2 + (foreground ? 1 : 0);
  auto it = directColours_.find(key);
  if (it == directColours_.end())
    it = directColours_.emplace(key, Parameterised(foreground ? setaf_ : setab_, colour)).first;
  return it->second;
}

void TerminalWriter::MoveTo(int row, int column) {
  if (placeKnown_ && row == row_ && column == column_) return;
  // Where moving with an attribute on is not safe, it is put off first.
  if (!movesInAttributes_ && lookKnown_ && (look_.attrs & kAttributes) != 0) {
    if (look_.attrs & Look::kAltCharset) Append(rmacs_);
    Append(sgr0_);
    look_ = Look{};
    // sgr0 is not relied on to reset colours, so the next SetLook sends them whatever look_ says.
    coloursKnown_ = false;
  }
  if (row >= 0 && row < rows_ && column >= 0 && column < columns_) {
    std::string& move = moves_[static_cast<size_t>(row * columns_ + column)];
    if (move.empty()) move = Parameterised(cup_, row, column);
    out_ += move;
  } else {
    AppendWithoutPadding(out_, tiparm(cup_, row, column));
  }
  row_ = row;
  column_ = column;
  placeKnown_ = true;
}

// Going from bold and reverse to bold alone resets, then sends bold and both colours again; adding
// bold to a plain look sends bold alone.
void TerminalWriter::SetLook(const Look& want) {
  if (lookKnown_ && coloursKnown_ && want == look_) return;
  // With the look unknown, the line drawing set is taken to be on if the terminal has one.
  const bool altOn = lookKnown_ ? (look_.attrs & Look::kAltCharset) != 0 : smacs_ != nullptr;
  // Attributes go off only all together: after the reset the colours are set
  // again as well. A terminal without a code for its own colours gets them
  // back by the reset too.
  const bool toOwnColours = want.foreground < 0 || want.background < 0;
  const bool hadColours = !coloursKnown_ || look_.foreground >= 0 || look_.background >= 0;
  if (!lookKnown_ || (look_.attrs & ~want.attrs & kAttributes) != 0 || (toOwnColours && hadColours && !op_)) {
    if (altOn) Append(rmacs_);
    Append(sgr0_);
    look_ = Look{};
    lookKnown_ = true;
    coloursKnown_ = false;
  }
  const uint8_t on = want.attrs & ~look_.attrs;
  if (on & Look::kBold) Append(bold_);
  if (on & Look::kBlink) Append(blink_);
  if (on & Look::kReverse) Append(reverse_);
  if (toOwnColours) {
    if (!coloursKnown_ || look_.foreground >= 0 || look_.background >= 0) Append(op_);
  } else {
    if (!coloursKnown_ || look_.foreground != want.foreground) out_ += Colour(true, want.foreground);
    if (!coloursKnown_ || look_.background != want.background) out_ += Colour(false, want.background);
  }
  if ((want.attrs & Look::kAltCharset) && !(look_.attrs & Look::kAltCharset)) Append(smacs_);
  if (!(want.attrs & Look::kAltCharset) && (look_.attrs & Look::kAltCharset)) Append(rmacs_);
  look_ = want;
  coloursKnown_ = true;
}

void TerminalWriter::Put(const Look& look, std::string_view glyph) {
  // The bottom right cell of a terminal that wraps at once would scroll the
  // whole picture up a row; there it stays as it is.
  if (autoMargin_ && !eatsNewline_ && placeKnown_ && row_ == rows_ - 1 && column_ == columns_ - 1) return;
  SetLook(look);
  out_ += glyph;
  // Past the last column the cursor's place depends on the terminal.
  if (++column_ >= columns_) placeKnown_ = false;
}

void TerminalWriter::EraseRow(const Look& look) {
  SetLook(look);
  Append(eraseRow_);
}

bool TerminalWriter::ErasesIn(const Look& look) const {
  // Erased cells take the background colour at most, never the swapped colours of reverse.
  return (look.attrs & Look::kReverse) == 0 && (backColourErase_ || (look.foreground < 0 && look.background < 0));
}

// The cursor stays where it was, so the caller must move past the erased cells before writing on.
void TerminalWriter::Erase(const Look& look, int count) {
  if (eraseChars_ == nullptr) return;
  SetLook(look);
  AppendWithoutPadding(out_, tiparm(eraseChars_, count));
}

void TerminalWriter::Clear(const Look& look) {
  SetLook(look);
  Append(clear_);
  row_ = column_ = 0;
  placeKnown_ = clear_ != nullptr;
  // Without background colour erase the terminal clears in its own colours;
  // the cells are written then.
  if (clear_ == nullptr || (!backColourErase_ && (look.foreground >= 0 || look.background >= 0))) {
    for (int y = 0; y < rows_; ++y) {
      MoveTo(y, 0);
      for (int x = 0; x < columns_; ++x) Put(look, " ");
    }
  }
}

// These bytes too only wait in the buffer: Send must follow before curses or anyone else writes.
void TerminalWriter::Plain() {
  if (lookKnown_ && coloursKnown_ && look_ == Look{}) return;
  if (!lookKnown_ || (look_.attrs & Look::kAltCharset)) Append(rmacs_);
  Append(sgr0_);
  Append(op_);
  look_ = Look{};
  lookKnown_ = coloursKnown_ = true;
}

void TerminalWriter::Send() {
  if (out_.empty()) return;
  WriteToTerminal(out_);
  out_.clear();
}

// Changes neither the buffer nor the remembered state, so the string can be made ahead of its use;
// once it has been written, Forget is needed before drawing again.
std::string TerminalWriter::LeaveBytes() const {
  std::string out;
  AppendWithoutPadding(out, rmacs_);
  AppendWithoutPadding(out, sgr0_);
  AppendWithoutPadding(out, op_);
  if (rows_ > 0) out += Parameterised(cup_, rows_ - 1, 0);
  return out;
}

}  // namespace platform::terminal
