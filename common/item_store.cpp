/*
 * Brings an item's header and lines into the form the news table stores, and picks the colours for
 * a new slot. Storing fills and dates the item, builds the history record from it, and justifies
 * the lines last. Nothing here writes to disk: the history record goes back to the caller.
 */
#include "common/item_store.h"

namespace common {
namespace {

constexpr uint8_t kFirstHeaderColour = 14, kFirstLineColour = 7, kFirstTextColour = 7, kFirstBackColour = 0;

}  // namespace

bool IsBlankLine(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string JustifyLine(Justification justification, std::string_view text) {
  if (justification != Justification::Centre && justification != Justification::Right) return std::string(text);
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const size_t last = text.find_last_not_of(' ');
  const std::string_view core = text.substr(first, last - first + 1);
  const int len = static_cast<int>(core.size());
  // A text of 71 characters gets (76 - 71) / 2 = 2 spaces in front when centred, and 5 when placed
  // right. A text over 76 gives a negative fill, which becomes 0, and the cut below shortens it.
  int fill = justification == Justification::Centre ? (kLineWidth - len) / 2 : kLineWidth - len;
  if (fill < 0) fill = 0;
  return (std::string(static_cast<size_t>(fill), ' ') + std::string(core)).substr(0, kLineWidth);
}

void GiveNewItemColours(NewsTable& table, int n, int at) {
  if (n < 1 || n > NewsTable::kSlots) return;
  // Slots up to ItemCount are items in use, so this must run before the count is raised to take in
  // the new one.
  if (n <= table.ItemCount) return;
  if (at < 1 || at > n) at = n;
  NewsItem& item = table.Item(n);
  if (item.HeaderColour != 0 || item.LineColour != 0 || item.TextColour != 0 || item.BackColour != 0) return;
  if (at > 1) {
    // The neighbour is read from its present slot, so the new item must not have been moved to
    // `at` yet.
    const NewsItem& before = table.Item(at - 1);
    item.HeaderColour = before.HeaderColour;
    item.LineColour = before.LineColour;
    item.TextColour = before.TextColour;
    item.BackColour = before.BackColour;
  } else {
    item.HeaderColour = kFirstHeaderColour;
    item.LineColour = kFirstLineColour;
    item.TextColour = kFirstTextColour;
    item.BackColour = kFirstBackColour;
  }
}

std::optional<HistoryEntry> StoreItemText(NewsItem& item, std::string_view header, const ItemLines& lines,
                                          const ConfigRecord& config, const platform::Date& today) {
  if (item.Header.str() != header) item.Header.Set(header);
  for (size_t i = 0; i < lines.size(); ++i) {
    // An 80-character line loses its last four characters.
    std::string text = lines[i].substr(0, kLineWidth);
    text.resize(kLineWidth, ' ');
    item.Lines[i].Set(IsBlankLine(text) ? std::string_view() : std::string_view(text));
  }

  item.Day = static_cast<uint16_t>(today.day);
  item.Month = static_cast<uint16_t>(today.month);
  item.Year = static_cast<uint16_t>(today.year);

  std::optional<HistoryEntry> record;
  if (config.HistoryOn == 1) {
    record.emplace();
    record->Day = item.Day;
    record->Month = item.Month;
    record->Year = item.Year;
    record->Event.Set(item.Header.str());
  }

  // Left-placed lines keep their padding to 76 columns. A number such as 0 or 4 does enter the
  // loop, but JustifyLine returns the text unchanged.
  if (config.Justification != 1) {
    for (auto& line : item.Lines) {
      if (!IsBlankLine(line.str())) line.Set(JustifyLine(static_cast<Justification>(config.Justification), line.str()));
    }
  }
  return record;
}

}  // namespace common
