// The numbered list of items, 15 a page, from which the edit, delete and
// colour screens take the item to work on. Every answer moves the list on, so
// at most one item is acted on per page.
#include "editor/item_chooser.h"

#include <string>

#include "editor/screen_conventions.h"
#include "editor/screens/main_screen.h"
#include "platform/console/console.h"
#include "toolkit/mouse_services.h"
#include "toolkit/title_line.h"

namespace editor {

using platform::Con;
using CursorShape = platform::DisplayState::CursorShape;

namespace {

constexpr int kPageSize = 15;
constexpr int kPromptRow = 18;

void PrepareList(std::string_view title) {
  Con().ShowCursor(true);
  Con().SetCursorShape(CursorShape::Prompt);
  toolkit::HideMouse();
  Con().TextBackground(0);
  UseEditingWindow();
  Con().TextColor(7);
  platform::Con().ClrScr();
  UseWholeScreen();
  toolkit::ShowTitleLine(title);
  UseEditingWindow();
  Con().TextColor(7);
  Con().TextBackground(0);
  Con().GotoXY(1, 2);
}

// The answer field: read until the first word of a line is a whole number.
long ReadAnswer() {
  auto& con = platform::Con();
  for (;;) {
    Con().GotoXY(42, kPromptRow);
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
    Con().TextColor(12);
    con.Write(std::to_string(i) + " ");
    Con().TextColor(7);
    WriteCells(table.Item(i).Header.str());
    con.WriteLn();
    if (i != kPageSize && i != table.ItemCount) continue;

    con.WriteLn();
    Con().TextColor(15);
    Con().GotoXY(1, kPromptRow);
    con.Write("Choose an item, or press 0 to continue : ");
    const long answer = ReadAnswer();
    if (answer == 0) {
      con.ClrScr();
      Con().GotoXY(1, 2);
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
  UseWholeScreen();
  screens::DrawMainScreen();
  Con().ShowCursor(false);
  ReportedAlready(SaveTableReported(state));
  toolkit::ShowMouse();
}

}  // namespace editor
