// Saving an item from the item editor: the text comes back out of the screen
// cells, the item is dated, recorded in the history file when the option is on,
// justified, and the table is written.
#include "editor/store_item.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/history_file.h"
#include "common/item_store.h"
#include "editor/history_log.h"
#include "editor/text_area.h"
#include "platform/clock.h"
#include "platform/console/console.h"

namespace editor {

using platform::Con;

bool StoreItemChecked(Vs6State& state, int n, bool& historyDone) {
  auto& table = state.Table;
  // A table that cannot be written now would not be written at the end either;
  // stop before anything is changed.
  if (!SaveTableReported(state)) return false;
  Con().ShowCursor(false);

  common::NewsItem& item = table.Item(n);
  const common::NewsItem before = item;
  // A new item in a slot left black on black takes visible colours; the
  // rest of the save is the rule that scripts' items go through as well.
  if (n > table.ItemCount) common::GiveNewItemColours(table, n);

  const common::ItemLines lines = text_area::ReadRows();
  const std::optional<common::HistoryEntry> record =
      common::StoreItemText(item, item.Header.str(), lines, state.Config, platform::Today());
  if (record && !historyDone) {
    // A record that cannot be written is reported; the item is saved all the same.
    historyDone = AppendHistory(state, *record);
  }

  if (!SaveTableReported(state)) {
    item = before;
    return false;
  }
  if (n > table.ItemCount) ++table.ItemCount;
  return true;
}

}  // namespace editor
