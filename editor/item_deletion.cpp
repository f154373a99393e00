// Removing one item chosen from the list, after a confirmation.
#include "editor/item_deletion.h"

#include "editor/item_chooser.h"
#include "editor/yes_no_question.h"
#include "platform/console/console.h"

namespace editor {

using platform::Con;

void ChooseItemToDelete(Vs6State& state) {
  ChooseNewsItem(state, "Choose the news item to delete or 0 to continue",
                 [&state](int n) { ConfirmAndRemove(state, n); });
}

void ConfirmAndRemove(Vs6State& state, int n) {
  YesNoQuestion question;
  question.beforeKey = [] {
    Con().GotoXY(1, 19);
    Con().Write("Are you sure (Y/n) ??");
  };
  // No more input can ever answer: the item stays.
  if (AskYesNo(question).value_or(false)) RemoveNewsItem(state, n);
}

void RemoveNewsItem(Vs6State& state, int n) {
  auto& table = state.Table;
  if (n < 1 || n > table.ItemCount) return;
  for (int j = n; j <= table.ItemCount - 1; ++j) table.Item(j) = table.Item(j + 1);
  // The slot that held the last item takes what lay behind it. A full table has
  // nothing behind slot 30, which keeps its copy of what is now item 29.
  if (table.ItemCount < common::NewsTable::kSlots) table.Item(table.ItemCount) = table.Item(table.ItemCount + 1);
  --table.ItemCount;
}

}  // namespace editor
