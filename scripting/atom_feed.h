// The news table as an Atom 1.0 feed, for feed readers and the board's web
// site: one entry per dated item, its header as the title, its date as the
// time of its update, its text as plain text, everything in UTF-8.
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

// The id of an item's entry: the same for as long as the item keeps its date
// and header, wherever it stands in the table and whatever else is saved.
std::string EntryId(std::string_view url, const common::NewsItem& item);

// Why a --url or --title cannot go into a feed or a page, or "" when it can.
std::string FeedTextProblem(std::string_view text, bool url);

// UTF-8 text with the five characters XML reads as markup written as references.
std::string XmlEscape(std::string_view utf8);

}  // namespace scripting
