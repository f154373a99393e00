#include "platform/console/console.h"

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <limits>
#include <string>

#include "platform/console/full_screen_registry.h"
#include "platform/console/keys.h"
#include "platform/console/line_backend.h"

namespace platform {

namespace {
constexpr size_t kLineInputMax = 126;
constexpr uint8_t kBell = 7;
}  // namespace

long long Backend::Milliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Console::Console() : backend_(MakeLineBackend()) {}

void Console::SetBackend(std::unique_ptr<Backend> backend) {
  if (backend) {
    backend_ = std::move(backend);
    mouseSeenHeld_ = mouseIgnored_ = 0;
    clicksAwaitPoll_ = false;
  }
  backend_->SetTextRoute(route_);
}

void Console::SetTextRoute(TextRoute route) {
  route_ = route;
  backend_->SetTextRoute(route);
}

TextRouteScope::TextRouteScope(TextRoute route) : saved_(Con().textRoute()) { Con().SetTextRoute(route); }
TextRouteScope::~TextRouteScope() { Con().SetTextRoute(saved_); }

bool Console::EnterFullScreen() {
  if (backend_->IsFullScreen()) return true;
  if (const FullScreenFactory factory = RegisteredFullScreenBackend();
      factory != nullptr && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    if (auto terminal = factory()) {
      backend_ = std::move(terminal);
      Present();
      return true;
    }
    // At a terminal that the terminal library cannot drive, going on would
    // leave the operator before a blank terminal while the run waits for keys.
    return false;
  }
  backend_->EnterFullScreen();
  return true;
}

void Console::Window(int x1, int y1, int x2, int y2) {
  // Like the CRT unit, a window that does not fit the screen is ignored.
  if (x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
  winX1_ = x1;
  winY1_ = y1;
  winX2_ = x2;
  winY2_ = y2;
  curX_ = x1;
  curY_ = y1;
}

void Console::GotoXY(int x, int y) {
  const int cx = winX1_ + x - 1;
  const int cy = winY1_ + y - 1;
  if (x < 1 || y < 1 || cx > winX2_ || cy > winY2_) return;
  curX_ = cx;
  curY_ = cy;
}

void Console::TextColor(uint8_t colour) { attr_ = static_cast<uint8_t>((attr_ & 0x70) | (colour & 0x8F)); }

void Console::TextBackground(uint8_t colour) { attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((colour & 0x07) << 4)); }

void Console::NewLine() {
  curX_ = winX1_;
  if (curY_ < winY2_) {
    ++curY_;
    return;
  }
  // Scroll the window up one row; the new bottom row is blank in the current colours.
  CellBuffer& cells = VideoMemory();
  for (int y = winY1_; y < winY2_; ++y)
    for (int x = winX1_; x <= winX2_; ++x) cells.Set(x, y, cells.Char(x, y + 1), cells.Attr(x, y + 1));
  for (int x = winX1_; x <= winX2_; ++x) cells.Set(x, winY2_, ' ', attr_);
}

void Console::Put(uint8_t ch) {
  switch (ch) {
    case '\r': curX_ = winX1_; return;
    case '\n': NewLine(); return;
    case '\b':
      if (curX_ > winX1_) --curX_;
      return;
    case kBell: return;
    default: break;
  }
  VideoMemory().Set(curX_, curY_, ch, attr_);
  // The cursor wraps as soon as the last column is written, and the window
  // scrolls as soon as its bottom right cell is.
  if (++curX_ > winX2_) NewLine();
}

void Console::Write(std::string_view cp437) {
  std::string echo;
  echo.reserve(cp437.size());
  for (size_t i = 0; i < cp437.size(); ++i) {
    const uint8_t ch = static_cast<uint8_t>(cp437[i]);
    Put(ch);
    if (ch == '\r' && i + 1 < cp437.size() && cp437[i + 1] == '\n') continue;  // CR LF is one line end
    if (ch != kBell) echo += static_cast<char>(ch);
  }
  if (!echo.empty()) backend_->ConsoleText(echo, attr_);
}

void Console::Write(long number) { Write(std::to_string(number)); }

void Console::WriteLn(std::string_view cp437) {
  Write(cp437);
  NewLine();
  backend_->ConsoleText("\n", attr_);
}

void Console::WriteLn(uint8_t colour, std::string_view cp437) {
  TextColor(colour);
  WriteLn(cp437);
}

void Console::ClrScr() {
  CellBuffer& cells = VideoMemory();
  for (int y = winY1_; y <= winY2_; ++y)
    for (int x = winX1_; x <= winX2_; ++x) cells.Set(x, y, ' ', attr_);
  curX_ = winX1_;
  curY_ = winY1_;
}

void Console::ClrEol() {
  CellBuffer& cells = VideoMemory();
  for (int x = curX_; x <= winX2_; ++x) cells.Set(x, curY_, ' ', attr_);
}

void Console::SyncCursor() {
  display_.cursorColumn = curX_;
  display_.cursorRow = curY_;
}

void Console::Present() {
  SyncCursor();
  backend_->Present(VideoMemory(), display_);
}

bool Console::KeyPressed() {
  Present();
  return backend_->KeyWaiting();
}

void Console::WaitForInput() {
  Present();
  backend_->WaitForInput();
}

uint8_t Console::ReadKey() { return TakeKey(false); }
uint8_t Console::ReadKeyBeforeMouse() { return TakeKey(true); }

uint8_t Console::TakeKey(bool mouseLookFollows) {
  Present();
  // The scan code after a 0 is part of the same key, not a new wait.
  const bool unpolled = !mousePolledSinceRead_ && !secondCodeNext_;
  const uint8_t code = backend_->ReadKeyCode();
  secondCodeNext_ = code == keys::kExtended && !secondCodeNext_;
  mousePolledSinceRead_ = false;
  if (unpolled) {
    if (display_.pointerVisible || mouseLookFollows) {
      clicksAwaitPoll_ = true;
    } else {
      SettleMouse();
    }
  }
  return code;
}

void Console::SetPointerVisible(bool visible) {
  display_.pointerVisible = visible;
  if (!visible && clicksAwaitPoll_) SettleMouse();
}

void Console::SettleMouse() {
  clicksAwaitPoll_ = false;
  const MouseState now = backend_->SettleMouse();
  mouseIgnored_ = static_cast<uint16_t>(mouseIgnored_ | (now.buttons & ~mouseSeenHeld_));
  mouseSeenHeld_ &= now.buttons;
}

MouseState Console::Mouse() {
  mousePolledSinceRead_ = true;
  clicksAwaitPoll_ = false;
  MouseState m = backend_->Mouse();
  mouseIgnored_ &= m.buttons;  // let go: its next press counts
  m.buttons = static_cast<uint16_t>(m.buttons & ~mouseIgnored_);
  mouseSeenHeld_ = m.buttons;
  return m;
}

void Console::PaceAnimation(int milliseconds) {
  if (backend_->ShowsCells()) {
    Delay(milliseconds);
  } else {
    Present();
  }
}

uint8_t Console::ReadChar() {
  Present();
  return backend_->ReadCharCode();
}

void Console::Delay(int milliseconds) {
  Present();
  backend_->Delay(milliseconds);
}

std::string Console::ReadLine(size_t capacity) {
  std::string line;
  // Takes the last character back off the screen as well. An echo that ran past
  // the window's right edge went on in the next row, where a backspace stops at
  // the left edge: the character to clear then ends the row above.
  auto eraseLast = [&] {
    line.pop_back();
    if (curX_ == winX1_ && curY_ > winY1_) {
      curX_ = winX2_;
      --curY_;
      VideoMemory().Set(curX_, curY_, ' ', attr_);
      backend_->ConsoleText("\b \b", attr_);
    } else {
      Write("\b \b");
    }
  };
  for (;;) {
    const uint8_t key = ReadKey();
    if (backend_->InputAtEnd()) break;  // nothing more will come: the line is what was typed
    if (key == keys::kExtended) {
      ReadKey();  // the scan code of a two-code key; such keys do nothing here
      if (backend_->InputAtEnd()) break;
      continue;
    }
    if (key == keys::kEnter) break;
    if (key == keys::kBackspace) {
      if (!line.empty()) eraseLast();
    } else if (key == keys::kEsc) {
      while (!line.empty()) eraseLast();
    } else if (key >= 32 && line.size() < kLineInputMax) {
      line += static_cast<char>(key);
      Write(std::string_view(line).substr(line.size() - 1));
    }
  }
  WriteLn();
  if (line.size() > capacity) line.resize(capacity);
  return line;
}

std::optional<long> Console::ReadNumber() {
  for (;;) {
    const std::string line = ReadLine(kLineInputMax);
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) {
      // An empty line at the end of input would be asked for again for ever.
      if (backend_->InputAtEnd()) throw InputEnded();
      continue;
    }
    size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    const char* first = line.data() + start;
    const char* last = line.data() + end;
    const bool negative = *first == '-';
    if (*first == '+' || *first == '-') ++first;
    if (first == last || !std::isdigit(static_cast<unsigned char>(*first))) return std::nullopt;
    unsigned long magnitude = 0;
    const auto [ptr, ec] = std::from_chars(first, last, magnitude);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    constexpr unsigned long kMax = static_cast<unsigned long>(std::numeric_limits<long>::max());
    if (magnitude > kMax + (negative ? 1 : 0)) return std::nullopt;
    if (!negative) return static_cast<long>(magnitude);
    return magnitude == kMax + 1 ? std::numeric_limits<long>::min() : -static_cast<long>(magnitude);
  }
}

void Console::Reset() {
  winX1_ = 1;
  winY1_ = 1;
  winX2_ = kScreenColumns;
  winY2_ = kScreenRows;
  curX_ = 1;
  curY_ = 1;
  attr_ = 0x07;
  display_ = DisplayState{};
  mousePolledSinceRead_ = false;
  secondCodeNext_ = false;
  clicksAwaitPoll_ = false;
  mouseSeenHeld_ = 0;
  mouseIgnored_ = 0;
}

Console& Con() {
  static Console console;
  return console;
}

}  // namespace platform
