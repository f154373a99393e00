// Storing an item's text: what a save does once the text is at hand, whether
// it came from the editor's screen or from a script. Both go through here so
// that an item saved by the operator and one posted by a script are the same
// bytes, with the same history record.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/config_file.h"
#include "common/history_file.h"
#include "common/news_file.h"
#include "platform/clock.h"

namespace common {

constexpr int kLineWidth = 76;  // characters of a text line
using ItemLines = std::array<std::string, NewsItem::kLineCount>;

// A line of nothing but spaces (or nothing at all).
bool IsBlankLine(std::string_view text);
// A line placed by the justification of config.dat: left leaves it as it is
// (as does a number config.dat should not hold), centre and right place its
// text without its outer spaces in 76 columns.
std::string JustifyLine(Justification justification, std::string_view text);

// The colours of a new item made in slot n (the slot after the last item)
// that will stand at position `at` once placed (1 to n: the editor leaves it
// at n, vsnews may insert it before an item). A slot whose four colours are
// all 0 has nothing to offer (black on black, text that no caller can read): a
// slot never used since start-up, or one that a removal filled from a
// never-used slot behind it. It takes the colours of the item that will stand
// before it, or yellow header, light grey lines and text on black for a first
// item. A slot holding other colours (a removal from a full table leaves an
// old item there) keeps them.
void GiveNewItemColours(NewsTable& table, int n, int at);
inline void GiveNewItemColours(NewsTable& table, int n) { GiveNewItemColours(table, n, n); }

// The save of one item from its header and its 18 lines as the editor's text
// area holds them (each line is taken as 76 columns, shorter ones filled with
// spaces): blank lines become empty, the item is dated today, and its lines are
// placed by the justification. The header is set only when it differs, so an
// unchanged item keeps its stored bytes. Returns the history record to append
// when the history option is on (written before anything else changes on disk
// is the caller's choice; it holds the header and the date only).
std::optional<HistoryEntry> StoreItemText(NewsItem& item, std::string_view header, const ItemLines& lines,
                                          const ConfigRecord& config, const platform::Date& today);

}  // namespace common
