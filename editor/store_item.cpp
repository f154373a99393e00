// Saving an item from the item editor: the text comes back out of the screen
// cells, the item is dated, recorded in the history file when the option is on,
// justified, and the table is written.
#include <string>

#include "common/history_file.h"
#include "editor/history_log.h"
#include "editor/item_editor.h"
#include "editor/item_editor_internal.h"
#include "platform/clock.h"
#include "toolkit/screen_services.h"
#include "toolkit/text_services.h"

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

  for (int i = 1; i <= common::NewsItem::kLineCount; ++i) {
    std::string text;
    text.reserve(76);
    for (int j = 1; j <= 76; ++j) {
      text += static_cast<char>(toolkit::ReadScreenChar(static_cast<uint16_t>(j + 3), static_cast<uint16_t>(i + 5)));
    }
    item.Lines[static_cast<size_t>(i - 1)].Set(text);
  }
  for (int i = common::NewsItem::kLineCount; i >= 1; --i) {
    auto& line = item.Lines[static_cast<size_t>(i - 1)];
    if (toolkit::IsBlankLine(line.str())) line.Set("");
  }

  const platform::Date today = platform::Today();
  item.Day = static_cast<uint16_t>(today.day);
  item.Month = static_cast<uint16_t>(today.month);
  item.Year = static_cast<uint16_t>(today.year);

  if (state.Config.HistoryOn == 1 && !historyDone) {
    common::HistoryEntry entry;
    entry.Day = item.Day;
    entry.Month = item.Month;
    entry.Year = item.Year;
    entry.Event.Set(item.Header.str());
    // A record that cannot be written is reported; the item is saved all the same.
    historyDone = AppendHistory(state, entry);
  }

  const auto mode = static_cast<toolkit::Justification>(state.Config.Justification);
  if (mode != toolkit::Justification::Left) {
    for (auto& line : item.Lines) {
      if (!toolkit::IsBlankLine(line.str())) line.Set(toolkit::JustifyText(mode, line.str()).substr(0, 76));
    }
  }

  if (!SaveNewsTable(state)) {
    item = before;
    return false;
  }
  if (n > table.ItemCount) ++table.ItemCount;
  return true;
}

}  // namespace detail

void StoreItemFromScreen(Vs6State& state, int n) {
  bool historyDone = false;
  detail::StoreItemChecked(state, n, historyDone);
}

}  // namespace editor
