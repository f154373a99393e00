#include "editor/screen_conventions.h"

#include "platform/console/cells.h"
#include "platform/console/console.h"

namespace editor {

void UseEditingWindow() { platform::Con().Window(1, kEditTop, platform::kScreenColumns, kEditBottom); }
void UseWholeScreen() { platform::Con().Window(1, 1, platform::kScreenColumns, platform::kScreenRows); }

void WriteCells(std::string_view cp437) {
  auto& con = platform::Con();
  size_t start = 0;
  for (size_t i = 0; i < cp437.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(cp437[i]);
    if (c != '\r' && c != '\n' && c != '\b' && c != '\a') continue;
    con.Write(cp437.substr(start, i - start));
    // The console would move on these; put the glyph in the cell and step on,
    // as the console does after any other character.
    const int x = con.WindowLeft() + con.WhereX() - 1;
    const int y = con.WindowTop() + con.WhereY() - 1;
    platform::VideoMemory().Set(x, y, c, con.TextAttr());
    // At the window's right edge the cursor stays; none of our output reaches it.
    if (x < con.WindowRight()) con.GotoXY(con.WhereX() + 1, con.WhereY());
    start = i + 1;
  }
  con.Write(cp437.substr(start));
}

ConsoleKeeper::ConsoleKeeper() {
  auto& con = platform::Con();
  x1_ = con.WindowLeft();
  y1_ = con.WindowTop();
  x2_ = con.WindowRight();
  y2_ = con.WindowBottom();
  cx_ = con.WhereX();
  cy_ = con.WhereY();
  attr_ = con.TextAttr();
}

ConsoleKeeper::~ConsoleKeeper() {
  auto& con = platform::Con();
  con.Window(x1_, y1_, x2_, y2_);
  con.GotoXY(cx_, cy_);
  con.SetTextAttr(attr_);
}

}  // namespace editor
