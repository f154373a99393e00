// The bulletin as one web page, for the board's web site: each item as the ANSI
// bulletin shows it on a caller's 80-column screen (credit line, header, date
// line, text, prompt line, in the item's colours on the PC palette), code page
// 437 glyphs as Unicode. One self-contained file: no script, no outside
// resource, every character that HTML could read as markup written as a
// character reference.
#pragma once

#include <string>
#include <vector>

#include "common/config_file.h"
#include "common/news_file.h"

namespace scripting {

// One screen cell: a code page 437 character and its colours.
struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};
using ScreenRow = std::vector<Cell>;  // 80 cells

// The rows of one item's bulletin screen, as its ANSI page leaves them.
std::vector<ScreenRow> BulletinScreen(const common::NewsItem& item, const common::ConfigRecord& config);

// The page for the given items (numbers 1 to ItemCount of the table), each
// screen with its item's anchor (ItemAnchors); with a feed URL its head names
// the board's Atom feed.
std::string BulletinPage(const common::NewsTable& table, const std::vector<int>& items,
                         const common::ConfigRecord& config, std::string_view feedUrl = {});

}  // namespace scripting
