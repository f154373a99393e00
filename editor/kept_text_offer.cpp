// The offer at start-up of text kept by a run that was ended while an item was
// typed, and the item editor opened on it again.
#include "editor/kept_text_offer.h"

#include <string>

#include "editor/item_editor.h"
#include "editor/kept_text.h"
#include "editor/screen_conventions.h"
#include "editor/screens/editor_screen.h"
#include "editor/screens/main_screen.h"
#include "editor/text_area.h"
#include "editor/yes_no_question.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/dos_errors.h"
#include "platform/files.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_services.h"
#include "toolkit/title_line.h"

namespace editor {

using platform::Con;

using CursorShape = platform::DisplayState::CursorShape;

namespace {

namespace keys = platform::keys;

constexpr int kBoxLeft = 8, kBoxTop = 8, kBoxRight = 72, kBoxBottom = 16;
constexpr int kTextLeft = kBoxLeft + 3;
constexpr size_t kShownHeader = 36;

// The slot the kept text goes back to: the item it was, when the database
// still holds that item as it was; else a new item. 0 when there is no slot.
int SlotFor(const Vs6State& state, const KeptText& kept) {
  const auto& table = state.Table;
  if (kept.item >= 1 && kept.item <= table.ItemCount && table.Item(kept.item).Header.str() == kept.originalHeader)
    return kept.item;
  if (table.ItemCount >= common::NewsTable::kSlots) return 0;
  return table.ItemCount + 1;
}

void ShowBox(std::string_view title) {
  auto& con = platform::Con();
  UseWholeScreen();
  screens::DrawMainScreen();
  UseWholeScreen();
  toolkit::HideMouse();
  toolkit::DrawBox(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, 14, 0, 1);
  Con().TextColor(9);
  Con().GotoXY(kBoxLeft + 2, kBoxTop);
  con.Write(title);
  Con().TextColor(7);
}

void Line(int row, std::string_view text) {
  Con().GotoXY(kTextLeft, row);
  WriteCells(text);
}

void CloseBox() {
  toolkit::CloseInfoBox();
  Con().ShowCursor(false);
}

// One key at (column, row); a two-code key is passed over. nullopt when input ended.
std::optional<bool> AnswerAt(int column, int row) {
  Con().ShowCursor(true);
  Con().SetCursorShape(CursorShape::Prompt);
  YesNoQuestion question;
  question.beforeKey = [column, row] { Con().GotoXY(column, row); };
  question.twoCodeKeys = TwoCodeKeys::Skipped;
  return AskYesNo(question);
}

void WaitForKey(int column, int row) {
  auto& con = platform::Con();
  Con().GotoXY(column, row);
  if (con.ReadKey() == keys::kExtended && !con.InputAtEnd()) con.ReadKey();
}

void RemoveKeptFile() {
  const platform::FileResult removed = platform::DeleteFile(kKeptTextFile);
  if (!removed)
    ReportFileProblem(std::string(kKeptTextFile) +
                      " could not be removed: " + platform::DosErrorText(removed.dosError()));
}

}  // namespace

void ReopenKeptText(Vs6State& state, const KeptText& kept) {
  const int n = SlotFor(state, kept);
  if (n == 0) return;
  const bool isNew = n > state.Table.ItemCount;
  common::NewsItem& item = state.Table.Item(n);

  // The keeper knows the item by its header as the file has it, so it comes
  // before the kept header goes in.
  KeepTypedText keep(state, n, text_area::kTypedText);
  item.Header.Set(kept.header);
  keep.HeaderTaken();

  const uint8_t fg = isNew ? 7 : item.TextColour;
  const uint8_t bg = isNew ? 0 : item.BackColour;
  ShowEditorScreen(isNew ? "Please enter the text of the news item, <ESCAPE> to finish"
                         : "Edit the Text. Press <ESCAPE> to finish editing.");
  Con().GotoXY(text_area::kHeaderColumn, text_area::kHeaderRow);
  Con().TextColor(isNew ? 7 : item.HeaderColour);
  WriteCells(item.Header.str());

  Con().TextColor(fg);
  Con().TextBackground(bg);
  for (size_t i = 0; i < kept.rows.size(); ++i) {
    // Written over the whole row, as a stored line shows, unless blank.
    std::string row = kept.rows[i];
    if (!row.empty()) row.resize(common::kLineWidth, ' ');
    Con().GotoXY(text_area::kFirstColumn, text_area::kFirstRow + static_cast<int>(i));
    WriteCells(row);
  }
  Con().GotoXY(text_area::kFirstColumn, text_area::kFirstRow);
  toolkit::ShowMouse();
  ForgetMouse(state.Input);
  keep.TextOnScreen();
  const bool saved =
      EditUntilSavedOrDropped(state, n, isNew ? toolkit::HelpTopic::NewItem : toolkit::HelpTopic::EditItem, fg, bg);
  LeaveEditor(state, saved);
}

void OfferKeptText(Vs6State& state) {
  const KeptTextLoad load = ReadKeptText(kKeptTextFile);
  if (!load.exists) return;
  // Text kept for another database (a run with /L) waits for a run on that one.
  if (load.kept && load.kept->database != state.NewsFile) return;

  if (!load.kept) {
    ShowBox("[ Unsaved text ]");
    Line(kBoxTop + 2, std::string("The file ") + kKeptTextFile + " in this folder should hold");
    Line(kBoxTop + 3, "text kept from an editor that was ended, but it cannot");
    Line(kBoxTop + 4, "be read. It is left as it is.");
    Line(kBoxTop + 6, "Press a key...");
    WaitForKey(kTextLeft + 15, kBoxTop + 6);
    CloseBox();
    return;
  }

  const KeptText& kept = *load.kept;
  std::string header = kept.header.substr(0, kShownHeader);
  if (kept.header.size() > kShownHeader) header += "...";
  const int slot = SlotFor(state, kept);
  ShowBox("[ Unsaved text ]");
  Line(kBoxTop + 2, "The editor was ended while an item was being typed,");
  Line(kBoxTop + 3, slot != 0 && slot <= state.Table.ItemCount
                        ? "item " + std::to_string(slot) + ": \"" + header + "\"; its text was kept."
                        : "a new item: \"" + header + "\"; its text was kept.");
  if (slot == 0) {
    Line(kBoxTop + 5, "The table is full: delete an item, and it is offered");
    Line(kBoxTop + 6, "again at the next start. Press a key...");
    WaitForKey(kTextLeft + 40, kBoxTop + 6);
    CloseBox();
    return;
  }
  Line(kBoxTop + 5, "Y opens the editor on it again, N throws it away.");
  Line(kBoxTop + 6, "Take it back (Y/n) ? ");
  const std::optional<bool> take = AnswerAt(kTextLeft + 21, kBoxTop + 6);
  CloseBox();
  if (!take) return;  // no answer will come: the file stays for the next start
  if (*take) ReopenKeptText(state, kept);
  RemoveKeptFile();
}

}  // namespace editor
