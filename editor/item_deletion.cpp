// Removing one item chosen from the list, after a confirmation.
#include "editor/item_deletion.h"

#include "editor/item_chooser.h"
#include "editor/screen_conventions.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "toolkit/screen_services.h"

namespace editor {

using platform::Con;

void ChooseItemToDelete(Vs6State& state) {
  ChooseNewsItem(state, "Choose the news item to delete or 0 to continue",
                 [&state](int n) { ConfirmAndRemove(state, n); });
}

void ConfirmAndRemove(Vs6State& state, int n) {
  auto& con = platform::Con();
  for (;;) {
    Con().GotoXY(1, 19);
    con.Write("Are you sure (Y/n) ??");
    const uint8_t key = UpCase(con.ReadKey());
    // No more input can ever answer: the item stays.
    if (con.InputAtEnd()) return;
    if (key == 'Y' || key == platform::keys::kEnter) {
      RemoveNewsItem(state, n);
      return;
    }
    if (key == 'N') return;
  }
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
