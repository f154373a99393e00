// The commands that change the table: add, edit, delete, move and import.
// Each checks what it was given before it takes the lock, reads the table under
// the lock, and writes it back whole; whatever it refuses leaves every file as
// it was.
#include "scripting/write_commands.h"

#include <algorithm>

#include "common/item_store.h"
#include "platform/clock.h"
#include "scripting/json_table.h"
#include "scripting/text_codec.h"
#include "scripting/vsnews_session.h"

namespace scripting {
namespace {

constexpr size_t kMaxJsonInput = 16 << 20;  // a full table exports to about 150 kB

void SetColours(common::NewsItem& item, const Colours& c) {
  item.HeaderColour = c.header;
  item.LineColour = c.line;
  item.TextColour = c.text;
  item.BackColour = c.back;
}

common::ItemLines AreaLines(const ItemTextInput& text) {
  common::ItemLines lines;
  for (size_t i = 0; i < text.lines.size(); ++i) lines[i] = text.lines[i];
  return lines;
}

}  // namespace

int Add(Session& s) {
  const Args& a = s.args();
  std::optional<Colours> colours;
  if (!s.ColoursOption(colours)) return kRefused;
  std::optional<std::string> source;
  if (a.positional.size() > 1) {
    source = a.positional[1];
  } else if (!s.InIsTerminal()) {
    source = "-";
  } else if (!a.header) {
    return s.Usage("no text: give FILE, - for standard input, or --header");
  }
  const auto text = s.ItemText(source);
  if (!text) return kRefused;
  // An empty item is what a failed generator leaves in a pipeline: never news.
  if (common::IsBlankLine(text->header.value_or("")) && text->lines.empty()) {
    return s.Refuse("nothing to add: no header and no text; nothing was changed");
  }

  if (const auto code = s.LockAndLoad()) return *code;
  common::NewsTable& table = s.table();
  if (table.ItemCount >= common::NewsTable::kSlots) {
    return s.Refuse("the table is full (30 items); nothing was added");
  }
  int at = table.ItemCount + 1;
  if (a.at) {
    std::optional<int> code;
    const auto n =
        s.Item(*a.at, code, table.ItemCount + 1,
               "--at " + *a.at + ": a number from 1 to " + std::to_string(table.ItemCount + 1) + " is needed");
    if (!n) return *code;
    at = *n;
  }

  // The new item is made where the editor makes one, in the slot after the
  // last item, and then takes its place.
  const int slot = table.ItemCount + 1;
  table.Item(slot) = common::NewsItem{};
  if (colours) {
    SetColours(table.Item(slot), *colours);
  } else {
    // The editor's rule, with the item that will stand before it once placed.
    common::GiveNewItemColours(table, slot, at);
  }
  const auto record = common::StoreItemText(table.Item(slot), text->header.value_or(""), AreaLines(*text), s.config(),
                                            platform::Today());
  ++table.ItemCount;
  std::rotate(table.Items.begin() + (at - 1), table.Items.begin() + (slot - 1), table.Items.begin() + slot);

  if (const int code = s.Save(); code != kDone) return code;
  return s.AppendHistory(record, "item " + std::to_string(at) + " was added");
}

int Edit(Session& s) {
  const Args& a = s.args();
  std::optional<Colours> colours;
  if (!s.ColoursOption(colours)) return kRefused;
  std::optional<std::string> source;
  if (a.positional.size() > 2) source = a.positional[2];
  if (!source && !a.header && !colours) return s.Usage("nothing to change: give FILE (or -), --header or --colours");
  const auto text = s.ItemText(source);
  if (!text) return kRefused;

  if (const auto code = s.LockAndLoad()) return *code;
  std::optional<int> code;
  const auto n = s.Item(a.positional[1], code);
  if (!n) return *code;
  common::NewsItem& item = s.table().Item(*n);
  if (colours) SetColours(item, *colours);
  std::optional<common::HistoryEntry> record;
  if (source) {
    const std::string header = text->header ? *text->header : item.Header.str();
    record = common::StoreItemText(item, header, AreaLines(*text), s.config(), platform::Today());
  } else if (text->header && item.Header.str() != *text->header) {
    item.Header.Set(*text->header);
  }
  if (const int saved = s.Save(); saved != kDone) return saved;
  return s.AppendHistory(record, "item " + std::to_string(*n) + " was changed");
}

int Delete(Session& s) {
  if (const auto code = s.LockAndLoad()) return *code;
  std::optional<int> code;
  const auto n = s.Item(s.args().positional[1], code);
  if (!n) return *code;
  common::NewsTable& table = s.table();
  std::rotate(table.Items.begin() + (*n - 1), table.Items.begin() + *n, table.Items.begin() + table.ItemCount);
  --table.ItemCount;
  return s.Save();
}

int Move(Session& s) {
  if (const auto code = s.LockAndLoad()) return *code;
  common::NewsTable& table = s.table();
  const std::vector<std::string>& words = s.args().positional;
  std::optional<int> code;
  const auto from = s.Item(words[1], code);
  if (!from) return *code;
  const auto to =
      s.Item(words[2], code, table.ItemCount,
             "no number " + words[2] + " to move to (the table holds " + std::to_string(table.ItemCount) + ")");
  if (!to) return *code;
  auto first = table.Items.begin();
  if (*from < *to) {
    std::rotate(first + (*from - 1), first + *from, first + *to);
  } else if (*from > *to) {
    std::rotate(first + (*to - 1), first + (*from - 1), first + *from);
  }
  return s.Save();
}

int Import(Session& s) {
  const auto text = s.ReadInput(s.args().positional[1], kMaxJsonInput);
  if (!text) return kRefused;
  ImportResult imported = ImportTable(*text, s.args().keepControlCodes ? ControlCodes::Allowed : ControlCodes::Refused);
  if (!imported.errors.empty()) {
    imported.errors.push_back("nothing was written");
    return s.Refuse(imported.errors);
  }
  // The old table is looked at first: one that cannot be read, or that holds
  // more than a table keeps, is not replaced.
  if (const auto code = s.LockAndLoad()) return *code;
  s.table() = imported.table;
  return s.Save();
}

}  // namespace scripting
