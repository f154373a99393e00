// The numbered list of items, 15 a page, from which the edit, delete and
// colour screens take the item to work on. Every answer moves the list on, so
// at most one item is acted on per page.
#include <string>

#include "editor/item_editor.h"
#include "editor/item_editor_internal.h"
#include "platform/console.h"
#include "toolkit/main_screen.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_services.h"
#include "toolkit/title_line.h"

namespace editor {
namespace {

constexpr int kPageSize = 15;
constexpr int kPromptRow = 18;

using toolkit::GotoCell;

void PrepareList(std::string_view title) {
  toolkit::ShowCursor();
  toolkit::CursorPromptShape();
  toolkit::HideMouse();
  toolkit::SetBackground(0);
  detail::UseEditingWindow();
  toolkit::SetForeground(7);
  platform::Con().ClrScr();
  detail::UseWholeScreen();
  toolkit::ShowTitleLine(title);
  detail::UseEditingWindow();
  toolkit::SetForeground(7);
  toolkit::SetBackground(0);
  GotoCell(1, 2);
}

// The answer field: read until the first word of a line is a whole number.
long ReadAnswer() {
  auto& con = platform::Con();
  for (;;) {
    GotoCell(42, kPromptRow);
    con.ClrEol();
    if (const auto answer = con.ReadNumber()) return *answer;
  }
}

}  // namespace

void ChooseNewsItem(Vs6State& state, std::string_view title, const std::function<void(int)>& action) {
  auto& con = platform::Con();
  const auto& table = state.Table;
  PrepareList(title);
  for (int i = 1; i <= table.ItemCount; ++i) {
    toolkit::SetForeground(12);
    con.Write(std::to_string(i) + " ");
    toolkit::SetForeground(7);
    detail::WriteCells(table.Item(i).Header.str());
    con.WriteLn();
    if (i != kPageSize && i != table.ItemCount) continue;

    con.WriteLn();
    toolkit::SetForeground(15);
    GotoCell(1, kPromptRow);
    con.Write("Choose an item, or press 0 to continue : ");
    const long answer = ReadAnswer();
    if (answer == 0) {
      con.ClrScr();
      GotoCell(1, 2);
    } else if (answer >= 1 && answer <= table.ItemCount) {
      action(static_cast<int>(answer));
      // The action leaves its own screen behind (the edit flow the main
      // screen); the rest of the list starts on a fresh page.
      if (i < table.ItemCount) PrepareList(title);
    } else if (i < table.ItemCount) {
      // An ignored number: the next page on a clean window all the same.
      PrepareList(title);
    }
  }
  con.ClrScr();
  detail::UseWholeScreen();
  toolkit::DrawMainScreen();
  toolkit::HideCursor();
  ReportedAlready(SaveNewsTable(state));
  toolkit::ShowMouse();
}

}  // namespace editor
