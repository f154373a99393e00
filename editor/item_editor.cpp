// Adding a news item and editing one: the header line, then the text typed
// into the screen, then the question whether to keep it.
#include "editor/item_editor.h"

#include "editor/item_chooser.h"
#include "editor/kept_text.h"
#include "editor/screen_conventions.h"
#include "editor/screens/editor_screen.h"
#include "editor/screens/main_screen.h"
#include "editor/store_item.h"
#include "editor/text_area.h"
#include "platform/console/console.h"
#include "toolkit/mouse_services.h"
#include "toolkit/title_line.h"

namespace editor {

using platform::Con;
using CursorShape = platform::DisplayState::CursorShape;

namespace {

using text_area::kFirstColumn;
using text_area::kFirstRow;
using text_area::kHeaderColumn;
using text_area::kHeaderRow;

}  // namespace

void ShowEditorScreen(std::string_view title) {
  UseWholeScreen();
  toolkit::ShowTitleLine(title);
  UseEditingWindow();
  Con().TextBackground(0);
  Con().TextColor(7);
  Con().SetCursorShape(CursorShape::Normal);
  // The shape alone does not show the cursor, and the main menu hid it.
  Con().ShowCursor(true);
  toolkit::HideMouse();
  screens::DrawEditorScreen();
}

void ForgetMouse(InputState& in) {
  in.MouseButtons = 0;
  in.MouseColumn = 0;
  in.MouseRow = 0;
}

void LeaveEditor(Vs6State& state, bool tableJustSaved) {
  toolkit::HideMouse();
  if (!tableJustSaved) ReportedAlready(SaveTableReported(state));
  UseWholeScreen();
  platform::Con().ClrScr();
  screens::DrawMainScreen();
  toolkit::ShowMouse();
  Con().ShowCursor(false);
}

bool EditUntilSavedOrDropped(Vs6State& state, int n, toolkit::HelpTopic helpTopic, uint8_t fg, uint8_t bg) {
  auto& table = state.Table;
  const bool isNew = n > table.ItemCount;
  TextAreaSession session;
  bool historyDone = false;
  for (;;) {
    RunTextArea(state, helpTopic, session);
    const int col = Con().WhereX();
    const int row = Con().WhereY();
    if (!AskSave(state)) return false;

    const common::NewsItem before = table.Item(n);
    const int16_t countBefore = table.ItemCount;
    bool saved = StoreItemChecked(state, n, historyDone);
    // A new item reaches the file only with the save after the count has grown;
    // it belongs to this answer, so that a failure can still send the operator
    // back to the text.
    if (saved && isNew && !SaveTableReported(state)) {
      table.Item(n) = before;
      table.ItemCount = countBefore;
      saved = false;
    }
    if (saved) return true;
    if (platform::Con().InputAtEnd()) return false;

    // The save failed and has been reported; the text is still on the screen,
    // the only copy of it. Back to it, where the operator left it.
    Con().TextColor(fg);
    Con().TextBackground(bg);
    Con().GotoXY(text_area::kQuestionColumn, text_area::kStatusRow);
    platform::Con().ClrEol();
    if (session.insert) {
      Con().GotoXY(text_area::kInsertIndicatorColumn, text_area::kStatusRow);
      WriteCells("INS");
    }
    Con().GotoXY(col, row);
    Con().ShowCursor(true);
  }
}

void AddNewsItem(Vs6State& state) {
  auto& table = state.Table;
  // The table has no slot for a 31st item; the main menu does not offer one.
  if (table.ItemCount >= common::NewsTable::kSlots) return;
  const int n = table.ItemCount + 1;

  ShowEditorScreen("Please enter the news items' header");

  // A hang-up from here to the answer keeps what has been typed.
  KeepTypedText keep(state, n, text_area::kTypedText);
  Con().GotoXY(kHeaderColumn, kHeaderRow);
  table.Item(n).Header.Set(platform::Con().ReadLine(70));
  keep.HeaderTaken();

  UseWholeScreen();
  toolkit::ShowTitleLine("Please enter the text of the news item, <ESCAPE> to finish");
  UseEditingWindow();
  Con().TextBackground(0);
  Con().TextColor(7);
  Con().GotoXY(kFirstColumn, kFirstRow);
  toolkit::ShowMouse();

  ForgetMouse(state.Input);
  keep.TextOnScreen();
  const bool saved = EditUntilSavedOrDropped(state, n, toolkit::HelpTopic::NewItem, 7, 0);
  LeaveEditor(state, saved);
}

void EditNewsItem(Vs6State& state, int n) {
  auto& con = platform::Con();
  if (n < 1 || n > state.Table.ItemCount) return;
  common::NewsItem& item = state.Table.Item(n);

  UseWholeScreen();
  toolkit::ShowTitleLine("Edit the Header. Press <ENTER> to start editing text.");
  Con().SetCursorShape(CursorShape::Normal);
  Con().ShowCursor(true);
  toolkit::HideMouse();
  screens::DrawEditorScreen();

  Con().GotoXY(kHeaderColumn, kHeaderRow);
  Con().TextColor(item.HeaderColour);
  WriteCells(item.Header.str());
  con.WriteLn();
  const auto oldHeader = item.Header;

  // The old header stays in view while the new one is typed over it; Enter
  // alone keeps it. A hang-up from here to the answer keeps what has been typed.
  KeepTypedText keep(state, n, text_area::kTypedText);
  Con().GotoXY(kHeaderColumn, kHeaderRow);
  item.Header.Set(con.ReadLine(70));
  if (item.Header.empty()) item.Header = oldHeader;
  keep.HeaderTaken();
  Con().GotoXY(kHeaderColumn, kHeaderRow);
  con.ClrEol();
  WriteCells(item.Header.str());

  UseWholeScreen();
  toolkit::ShowTitleLine("Edit the Text. Press <ESCAPE> to finish editing.");
  UseEditingWindow();
  Con().GotoXY(kFirstColumn, kFirstRow);
  toolkit::ShowMouse();

  Con().TextColor(item.TextColour);
  Con().TextBackground(item.BackColour);
  for (const auto& line : item.Lines) {
    Con().GotoXY(kFirstColumn, Con().WhereY());
    WriteCells(line.str());
    con.WriteLn();
  }

  Con().GotoXY(kFirstColumn, kFirstRow);
  ForgetMouse(state.Input);
  keep.TextOnScreen();
  const bool saved = EditUntilSavedOrDropped(state, n, toolkit::HelpTopic::EditItem, item.TextColour, item.BackColour);
  LeaveEditor(state, saved);
}

void ChooseItemToEdit(Vs6State& state) {
  ChooseNewsItem(state, "Choose the news item to edit or 0 to continue", [&state](int n) { EditNewsItem(state, n); });
}

}  // namespace editor
