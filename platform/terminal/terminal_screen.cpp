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
constexpr size_t kRowBytes = 2 * kScreenColumns;
// From this many blanks on, erasing them and moving past costs fewer bytes
// than writing them.
constexpr int kEraseRun = 12;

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

size_t EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

}  // namespace

bool TerminalScreen::Start() {
  unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (has_colors() && start_color() == OK) {
    colour_ = true;
    model_.depth = DepthForColours(COLORS);
    // curses' own pictures (the cleared screen at the start and after a size
    // change) are in the terminal's own colours where that is not one of the
    // PC's.
    if (model_.depth != ColourDepth::Eight && model_.depth != ColourDepth::Sixteen) use_default_colors();
  } else {
    model_.depth = ColourDepth::None;
  }
  whiteOnBlackIsOwn_ = model_.depth == ColourDepth::Eight || model_.depth == ColourDepth::Sixteen;
  noColourVideo_ = std::max(tigetnum(const_cast<char*>("ncv")), 0);
  const char* name = termname();
  model_.blinkShowsBrightBackground = name != nullptr && std::strncmp(name, "linux", 5) == 0;
  cursorStyle_ = StringCapability("Ss");
  cursorStyleReset_ = StringCapability("Se");
  if (!writer_.Start()) return false;
  writer_.SetSize(LINES, COLS);
  // What each code shows as: its character in this locale, or the line
  // drawing set's where the terminal has it.
  const char* acsc = StringCapability("acsc");
  for (int code = 0; code < 256; ++code) {
    CellGlyph& g = glyphs_[static_cast<size_t>(code)];
    const Glyph glyph = GlyphFor(static_cast<uint8_t>(code), unicode_);
    char32_t ch = Printable(glyph.ch);
    g.altCharset = false;
    if (glyph.kind == Glyph::Kind::LineDrawing) {
      const LineDrawingChar line = LineDrawingFor(static_cast<char>(glyph.ch), acsc);
      ch = static_cast<unsigned char>(line.ch);
      g.altCharset = line.altCharset;
    }
    g.size = static_cast<uint8_t>(EncodeUtf8(ch, g.bytes.data()));
    glyphNumber_[static_cast<size_t>(code)] = static_cast<uint8_t>(code);
    for (int before = 0; before < code; ++before) {
      const CellGlyph& b = glyphs_[static_cast<size_t>(before)];
      if (b.size == g.size && b.altCharset == g.altCharset && b.bytes == g.bytes) {
        glyphNumber_[static_cast<size_t>(code)] = glyphNumber_[static_cast<size_t>(before)];
        break;
      }
    }
  }
  looksMade_ = false;
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  tooSmall_ = LINES < kScreenRows || COLS < kScreenColumns;
  CursesPicture();
  started_ = true;
  return true;
}

void TerminalScreen::CursesPicture() {
  werase(stdscr);
  wmove(stdscr, LINES - 1, 0);
}

void TerminalScreen::AfterCursesPicture() {
  writer_.Forget();
  // curses cleared the terminal in its own colours.
  shownCells_.fill(ShownCell{glyphNumber_[' '], Look{}});
  shownValid_ = false;
}

void TerminalScreen::Show() {
  AfterCursesPicture();
  if (tooSmall_) ShowNotice();
}

void TerminalScreen::Stop() {
  if (!started_) return;
  started_ = false;
  writer_.Plain();
  writer_.MoveTo(LINES - 1, 0);
  writer_.Send();
  if (cursorStyle_ != nullptr && cursorStyleReset_ != nullptr && styleSet_) {
    std::string reset;
    AppendWithoutPadding(reset, cursorStyleReset_);
    WriteToTerminal(reset);
  }
  styleSet_ = false;
}

std::string TerminalScreen::RestoreSequence() const {
  std::string out = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
  for (const char* cap : {"rmacs", "sgr0", "op", "cnorm", "Se", "rmkx", "rmcup"})
    AppendWithoutPadding(out, StringCapability(cap));
  return out;
}

std::string TerminalScreen::StopSequence() const {
  std::string out = writer_.LeaveBytes();
  if (cursorStyle_ != nullptr && cursorStyleReset_ != nullptr) AppendWithoutPadding(out, cursorStyleReset_);
  return out;
}

void TerminalScreen::MakeLooks(bool brightBackground) {
  for (int attr = 0; attr < 256; ++attr)
    colours_[static_cast<size_t>(attr)] = MapAttribute(static_cast<uint8_t>(attr), brightBackground, model_);
  looksBright_ = brightBackground;
  looksMade_ = true;
}

Look TerminalScreen::LookOf(const CellColours& c, bool altCharset) const {
  Look look;
  if (colour_ && !(whiteOnBlackIsOwn_ && c.foreground == COLOR_WHITE && c.background == COLOR_BLACK)) {
    look.foreground = c.foreground;
    look.background = c.background;
  }
  uint8_t attrs = 0;
  if (c.bold) attrs |= Look::kBold;
  if (c.blink) attrs |= Look::kBlink;
  if (c.reverse) attrs |= Look::kReverse;
  // What the terminal cannot show together with colour is left out there.
  if (look.foreground >= 0) {
    if (noColourVideo_ & 32) attrs &= static_cast<uint8_t>(~Look::kBold);
    if (noColourVideo_ & 8) attrs &= static_cast<uint8_t>(~Look::kBlink);
    if (noColourVideo_ & 4) attrs &= static_cast<uint8_t>(~Look::kReverse);
  }
  if (altCharset) attrs |= Look::kAltCharset;
  look.attrs = attrs;
  return look;
}

void TerminalScreen::PlaceCursor() {
  const DisplayState& d = latestDisplay_;
  const int mode = !d.cursorVisible                                     ? kCursorHidden
                   : d.cursorShape == DisplayState::CursorShape::Insert ? kCursorInsert
                                                                        : kCursorNormal;
  if (mode != kCursorHidden)
    writer_.MoveTo(std::clamp(d.cursorRow, 1, kScreenRows) - 1, std::clamp(d.cursorColumn, 1, kScreenColumns) - 1);
  if (mode == shownCursorMode_) {
    writer_.Send();
    return;
  }
  // Hidden before the picture is drawn, shown once it is there.
  if (mode == kCursorHidden) {
    curs_set(0);
    writer_.Send();
  } else {
    writer_.Send();
    if (cursorStyle_ != nullptr) {
      curs_set(1);
      // The style does not depend on where the cursor is.
      WriteToTerminal(tiparm(cursorStyle_, mode == kCursorInsert ? kStyleBlock : kStyleUnderline));
      styleSet_ = true;
    } else if (curs_set(mode) == ERR) {
      curs_set(1);
    }
  }
  shownCursorMode_ = mode;
}

void TerminalScreen::Draw() {
  // Rows whose codes are as they were show as they did, unless the looks of
  // the attributes changed with them.
  const bool rowsKnown = shownValid_ && latestDisplay_.brightBackground == shownDisplay_.brightBackground;
  if (!looksMade_ || looksBright_ != latestDisplay_.brightBackground) MakeLooks(latestDisplay_.brightBackground);
  std::array<ShownCell, kScreenColumns> want;
  std::array<bool, kScreenColumns> send;
  for (int y = 1; y <= kScreenRows; ++y) {
    const uint8_t* now = latest_.bytes.data() + CellBuffer::Offset(1, y);
    uint8_t* was = shown_.bytes.data() + CellBuffer::Offset(1, y);
    if (rowsKnown && std::memcmp(now, was, kRowBytes) == 0) continue;
    ShownCell* shown = shownCells_.data() + (y - 1) * kScreenColumns;
    CellColours left{-2, -2, false, false, false};
    bool any = false;
    for (int x = 0; x < kScreenColumns; ++x) {
      const uint8_t ch = now[2 * x];
      CellColours colours = colours_[now[2 * x + 1]];
      // A blank shows no text colour: it takes the one of the cell on its left
      // (on the same background), so that the terminal is not sent a colour
      // change for nothing between a word and the blanks after it.
      if (IsBlank(ch) && !colours.blink && !colours.reverse && left.background == colours.background) {
        colours.foreground = left.foreground;
        colours.bold = left.bold;
      }
      // A cell whose code and attribute stayed is left alone (a blank after it
      // may take another text colour, which does not show); one that changed
      // is sent unless the terminal shows it so already.
      want[static_cast<size_t>(x)] = ShownCell{glyphNumber_[ch], LookOf(colours, glyphs_[ch].altCharset)};
      const bool changed = !rowsKnown || was[2 * x] != ch || was[2 * x + 1] != now[2 * x + 1];
      send[static_cast<size_t>(x)] = changed && !(want[static_cast<size_t>(x)] == shown[x]);
      any = any || send[static_cast<size_t>(x)];
      left = colours;
    }
    std::memcpy(was, now, kRowBytes);
    if (!any) continue;
    const auto space = [&](int x) {
      const CellGlyph& g = glyphs_[want[static_cast<size_t>(x)].glyph];
      return g.size == 1 && g.bytes[0] == ' ' && !g.altCharset;
    };
    for (int x = 0; x < kScreenColumns; ++x) {
      if (!send[static_cast<size_t>(x)]) continue;
      const ShownCell& cell = want[static_cast<size_t>(x)];
      writer_.MoveTo(y - 1, x);
      // A run of blanks in one look is erased rather than written: to the end
      // of the row where the picture is as wide as the terminal.
      if (space(x)) {
        int end = x + 1;
        while (end < kScreenColumns && send[static_cast<size_t>(end)] && space(end) &&
               want[static_cast<size_t>(end)].look == cell.look)
          ++end;
        const bool toRowEnd = end == kScreenColumns && COLS == kScreenColumns && writer_.CanEraseRow(cell.look);
        if (toRowEnd || (end - x >= kEraseRun && writer_.CanErase(cell.look))) {
          if (toRowEnd) {
            writer_.EraseRow(cell.look);
          } else {
            writer_.Erase(cell.look, end - x);
          }
          for (; x < end; ++x) shown[x] = want[static_cast<size_t>(x)];
          --x;
          continue;
        }
      }
      const CellGlyph& glyph = glyphs_[cell.glyph];
      writer_.Put(cell.look, std::string_view(glyph.bytes.data(), glyph.size));
      shown[x] = cell;
    }
  }
  PlaceCursor();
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
  // White on black: the terminal's own colours where curses' pair 0 is that,
  // else the PC's white on black.
  Look look;
  if (colour_ && !whiteOnBlackIsOwn_) {
    look.foreground = COLOR_WHITE;
    look.background = COLOR_BLACK;
  }
  if (shownCursorMode_ != kCursorHidden) curs_set(0);
  shownCursorMode_ = kCursorHidden;
  writer_.Clear(look);
  const std::string size = std::to_string(COLS) + " x " + std::to_string(LINES);
  const std::string lines[] = {"The terminal is too small (" + size + ").", "Make it at least 80 x 25 to go on."};
  int row = 0;
  for (const std::string& line : lines) {
    if (row >= LINES) break;
    writer_.MoveTo(row++, 0);
    for (size_t i = 0; i < line.size() && static_cast<int>(i) < COLS; ++i)
      writer_.Put(look, std::string_view(&line[i], 1));
  }
  writer_.Send();
}

void TerminalScreen::Resized() {
  tooSmall_ = LINES < kScreenRows || COLS < kScreenColumns;
  // The terminal may have rewrapped or scrolled what it showed: curses clears
  // it, then it is painted whole.
  writer_.Plain();
  writer_.Send();
  clearok(curscr, TRUE);
  CursesPicture();
  wrefresh(stdscr);
  writer_.SetSize(LINES, COLS);
  AfterCursesPicture();
  if (tooSmall_) {
    ShowNotice();
  } else if (haveLatest_) {
    Draw();
  }
}

void TerminalScreen::Resumed() {
  // curses has put its own picture back (a cleared screen) and the cursor's
  // visibility; the cursor style was reset on the way out.
  AfterCursesPicture();
  if (shownCursorMode_ != kCursorHidden) shownCursorMode_ = -1;
  styleSet_ = false;
  if (tooSmall_) {
    ShowNotice();
  } else if (haveLatest_) {
    Draw();
  }
}

}  // namespace platform::terminal
