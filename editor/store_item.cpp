// Saving an item from the item editor: the text comes back out of the screen
// cells, the item is dated, recorded in the history file when the option is on,
// justified, and the table is written.
#include <algorithm>
#include <optional>
#include <string>

#include "common/history_file.h"
#include "common/item_store.h"
#include "editor/history_log.h"
#include "editor/item_editor.h"
#include "editor/item_editor_internal.h"
#include "platform/clock.h"
#include "toolkit/screen_services.h"

namespace editor {
namespace detail {

bool StoreItemChecked(Vs6State& state, int n, bool& historyDone) {
  auto& table = state.Table;
  // A table that cannot be written now would not be written at the end either;
  // stop before anything is changed.
  if (!SaveNewsTable(state)) return false;
  toolkit::HideCursor();

  common::NewsItem& item = table.Item(n);
  const common::NewsItem before = item;
  // A new item in a slot left black on black takes visible colours; the
  // rest of the save is the rule that scripts' items go through as well.
  if (n > table.ItemCount) common::GiveNewItemColours(table, n);

  common::ItemLines lines;
  for (int i = 1; i <= common::NewsItem::kLineCount; ++i) {
    std::string& text = lines[static_cast<size_t>(i - 1)];
    text.reserve(76);
    for (int j = 1; j <= 76; ++j) {
      text += static_cast<char>(toolkit::ReadScreenChar(static_cast<uint16_t>(j + 3), static_cast<uint16_t>(i + 5)));
    }
  }
  const std::optional<common::HistoryEntry> record =
      common::StoreItemText(item, item.Header.str(), lines, state.Config, platform::Today());
  if (record && !historyDone) {
    // A record that cannot be written is reported; the item is saved all the same.
    historyDone = AppendHistory(state, *record);
  }

  if (!SaveNewsTable(state)) {
    item = before;
    return false;
  }
  if (n > table.ItemCount) {
    ++table.ItemCount;
    table.SlotsHeld = std::max(table.SlotsHeld, table.ItemCount);
  }
  return true;
}

}  // namespace detail

void StoreItemFromScreen(Vs6State& state, int n) {
  bool historyDone = false;
  detail::StoreItemChecked(state, n, historyDone);
}

}  // namespace editor
