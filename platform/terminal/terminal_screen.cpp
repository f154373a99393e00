#include "platform/terminal/terminal_screen.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/terminal/glyphs.h"
#include "platform/terminal/terminal_output.h"

namespace platform::terminal {

namespace {

constexpr int kCursorHidden = 0;
constexpr int kCursorNormal = 1;
constexpr int kCursorInsert = 2;
// DECSCUSR styles: a blinking underline as the PC showed it, and a blinking
// block for insert mode.
constexpr int kStyleUnderline = 3;
constexpr int kStyleBlock = 1;

const char* StringCapability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

bool SameDisplay(const DisplayState& a, const DisplayState& b) {
  return a.cursorColumn == b.cursorColumn && a.cursorRow == b.cursorRow && a.cursorVisible == b.cursorVisible &&
         a.cursorShape == b.cursorShape && a.brightBackground == b.brightBackground;
}

// A glyph that is a control character would move the terminal's cursor or
// worse; whatever the tables say, it is shown as a blank.
char32_t Printable(char32_t ch) {
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return U' ';
  return ch;
}

// Padding marks ($<5>) mean a delay to tputs; written raw they would be text.
void AppendWithoutPadding(std::string& out, const char* cap) {
  if (cap == nullptr) return;
  for (const char* p = cap; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
}

bool IsBlank(uint8_t ch) { return ch == 0 || ch == ' ' || ch == 0xFF; }

}  // namespace

void TerminalScreen::Start() {
  unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (has_colors() && start_color() == OK) {
    colour_ = true;
    model_.depth = DepthForColours(COLORS);
    maxPairs_ = COLOR_PAIRS;
    // After every update curses puts the terminal back to pair 0. Where pair
    // 0 is drawn (white on black on eight and sixteen colours) it must stay
    // that; elsewhere no cell uses it, and as the terminal's own colours it
    // costs one reset instead of a reset and two colours after every key.
    defaultPairZero_ = model_.depth != ColourDepth::Eight && model_.depth != ColourDepth::Sixteen &&
                       use_default_colors() == OK;
  } else {
    model_.depth = ColourDepth::None;
  }
  const char* name = termname();
  model_.blinkShowsBrightBackground = name != nullptr && std::strncmp(name, "linux", 5) == 0;
  cursorStyle_ = StringCapability("Ss");
  cursorStyleReset_ = StringCapability("Se");
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  tooSmall_ = LINES < kScreenRows || COLS < kScreenColumns;
  if (tooSmall_) ShowNotice();
}

void TerminalScreen::Stop() {
  if (cursorStyle_ != nullptr && cursorStyleReset_ != nullptr && styleSet_) WriteToTerminal(cursorStyleReset_);
}

std::string TerminalScreen::RestoreSequence() const {
  std::string out = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
  for (const char* cap : {"sgr0", "op", "cnorm", "Se", "rmkx", "rmcup"}) AppendWithoutPadding(out, StringCapability(cap));
  return out;
}

int TerminalScreen::PairFor(int foreground, int background) {
  const auto key = std::make_pair(foreground, background);
  if (const auto it = pairs_.find(key); it != pairs_.end()) return it->second;
  // Pair 0 is white on black on the terminals of eight and sixteen colours:
  // with it the 64 pairs that such terminals offer cover all 64 combinations.
  if ((model_.depth == ColourDepth::Eight || model_.depth == ColourDepth::Sixteen) && foreground == COLOR_WHITE &&
      background == COLOR_BLACK)
    return 0;
  // Pairs are made as colours are first used; should a terminal run out, the
  // rest are shown in its default colours rather than in wrong ones.
  if (nextPair_ >= maxPairs_ || init_extended_pair(nextPair_, foreground, background) != OK) return 0;
  pairs_.emplace(key, nextPair_);
  return nextPair_++;
}

CellColours TerminalScreen::ColoursOf(uint8_t ch, uint8_t attr, const CellColours& left) const {
  CellColours colours = MapAttribute(attr, latestDisplay_.brightBackground, model_);
  // A blank shows no text colour: it takes the one of the cell on its left
  // (on the same background), so that the terminal is not sent a colour
  // change for nothing between a word and the blanks after it.
  if (IsBlank(ch) && !colours.blink && !colours.reverse && left.background == colours.background) {
    colours.foreground = left.foreground;
    colours.bold = left.bold;
  }
  return colours;
}

void TerminalScreen::DrawCell(int x, int y, uint8_t ch, const CellColours& colours) {
  const Glyph glyph = GlyphFor(ch, unicode_);
  attr_t attrs = A_NORMAL;
  if (colours.bold) attrs |= A_BOLD;
  if (colours.blink) attrs |= A_BLINK;
  if (colours.reverse) attrs |= A_REVERSE;
  int pair = colour_ ? PairFor(colours.foreground, colours.background) : 0;

  wchar_t text[2] = {L' ', L'\0'};
  if (glyph.kind == Glyph::Kind::LineDrawing) {
    const chtype acs = NCURSES_ACS(static_cast<unsigned char>(glyph.ch));
    text[0] = static_cast<wchar_t>(acs & A_CHARTEXT);
    attrs |= acs & A_ALTCHARSET;
    if (text[0] < 0x20 || text[0] >= 0x7F) text[0] = L' ';
  } else {
    text[0] = static_cast<wchar_t>(Printable(glyph.ch));
  }
  cchar_t cell;
  setcchar(&cell, text, attrs, 0, &pair);
  // The bottom right cell cannot be written without the cursor moving past
  // the end of the screen; curses still shows it but answers ERR.
  mvwadd_wch(stdscr, y - 1, x - 1, &cell);
}

void TerminalScreen::PlaceCursor() {
  const DisplayState& d = latestDisplay_;
  const int mode = !d.cursorVisible                                   ? kCursorHidden
                   : d.cursorShape == DisplayState::CursorShape::Insert ? kCursorInsert
                                                                        : kCursorNormal;
  if (mode != shownCursorMode_) {
    if (mode == kCursorHidden) {
      curs_set(0);
    } else if (cursorStyle_ != nullptr) {
      curs_set(1);
      // Sent after the picture (curses keeps its own output until the
      // refresh); the style does not depend on where the cursor is.
      pendingStyle_ = tiparm(cursorStyle_, mode == kCursorInsert ? kStyleBlock : kStyleUnderline);
    } else if (curs_set(mode) == ERR) {
      curs_set(1);
    }
    shownCursorMode_ = mode;
  }
  if (mode != kCursorHidden)
    wmove(stdscr, std::clamp(d.cursorRow, 1, kScreenRows) - 1, std::clamp(d.cursorColumn, 1, kScreenColumns) - 1);
}

void TerminalScreen::Draw() {
  const bool all = !shownValid_ || latestDisplay_.brightBackground != shownDisplay_.brightBackground;
  for (int y = 1; y <= kScreenRows; ++y) {
    CellColours left{-2, -2, false, false, false};
    for (int x = 1; x <= kScreenColumns; ++x) {
      const int at = CellBuffer::Offset(x, y);
      const CellColours colours = ColoursOf(latest_.bytes[at], latest_.bytes[at + 1], left);
      if (all || shown_.bytes[at] != latest_.bytes[at] || shown_.bytes[at + 1] != latest_.bytes[at + 1])
        DrawCell(x, y, latest_.bytes[at], colours);
      left = colours;
    }
  }
  PlaceCursor();
  wrefresh(stdscr);
  if (!pendingStyle_.empty()) {
    WriteToTerminal(pendingStyle_);
    pendingStyle_.clear();
    styleSet_ = true;
  }
  shown_ = latest_;
  shownDisplay_ = latestDisplay_;
  shownValid_ = true;
}

void TerminalScreen::Present(const CellBuffer& cells, const DisplayState& display) {
  const bool sameCells = haveLatest_ && latest_.bytes == cells.bytes;
  if (sameCells && SameDisplay(latestDisplay_, display) && (tooSmall_ || shownValid_)) return;
  if (!sameCells) latest_ = cells;
  latestDisplay_ = display;
  haveLatest_ = true;
  if (!tooSmall_) Draw();
}

void TerminalScreen::ShowNotice() {
  // White on black, as pair 0 shows it where it is not the terminal's own
  // colours.
  const chtype notice = colour_ && defaultPairZero_ ? COLOR_PAIR(PairFor(COLOR_WHITE, COLOR_BLACK)) : A_NORMAL;
  wbkgdset(stdscr, notice | ' ');
  wattrset(stdscr, notice);
  werase(stdscr);
  const std::string size = std::to_string(COLS) + " x " + std::to_string(LINES);
  const std::string lines[] = {"The terminal is too small (" + size + ").",
                               "Make it at least 80 x 25 to go on."};
  int row = 0;
  for (const std::string& line : lines) mvwaddnstr(stdscr, row++, 0, line.c_str(), std::max(COLS, 1));
  wattrset(stdscr, A_NORMAL);
  wbkgdset(stdscr, ' ');
  curs_set(0);
  shownCursorMode_ = kCursorHidden;
  wrefresh(stdscr);
}

void TerminalScreen::Resized() {
  tooSmall_ = LINES < kScreenRows || COLS < kScreenColumns;
  shownValid_ = false;
  // The terminal may have rewrapped or scrolled what it showed: paint it all.
  clearok(curscr, TRUE);
  if (tooSmall_) {
    ShowNotice();
    return;
  }
  werase(stdscr);
  if (haveLatest_) {
    Draw();
  } else {
    wrefresh(stdscr);
  }
}

}  // namespace platform::terminal
