// The news table as an Atom 1.0 feed, for feed readers and the board's web
// site: one entry per dated item, its header as the title, its date as the
// time of its update, its text as preformatted HTML (a reader folds the blanks
// of plain text, and the lines of a box or a centred item run together), a
// link to its item on the board's page, everything in UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/news_file.h"
#include "platform/clock.h"

namespace scripting {

struct FeedDocument {
  std::string xml;
  std::vector<int> undated;  // the items left out, by number
};

// `url` is the board's page (its id and the ids of the entries are made from
// it), `title` the feed's title, both UTF-8 and checked by FeedTextProblem;
// `today` dates a feed with no entry.
FeedDocument AtomFeed(const common::NewsTable& table, std::string_view url, std::string_view title,
                      const platform::Date& today);

// The anchor of each item of the table on the board's page (its screen's id)
// and in its entry's link and id, by number from 1 (element 0 is unused): the
// same for as long as the item keeps its date, header and text, wherever it
// stands in the table and whatever else is saved. Items alike in all three
// are told apart by their order.
std::vector<std::string> ItemAnchors(const common::NewsTable& table);

// The id of an item's entry, and the address of the item on the page: the
// page's address with the item's anchor as its fragment.
std::string EntryId(std::string_view url, std::string_view anchor);

// Why a --url or --title cannot go into a feed or a page, or "" when it can.
// Both must be safe text; a URL must be absolute as well.
enum class FeedText { Url, Title };
std::string FeedTextProblem(std::string_view text, FeedText kind);

// UTF-8 text with the five characters XML reads as markup written as references.
std::string XmlEscape(std::string_view utf8);

}  // namespace scripting
