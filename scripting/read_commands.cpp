// The commands that only read the table: list, show, export and html (feed
// and bulletin have files of their own). None takes the lock: the table is replaced whole and
// atomically, so a reader sees the old one or the new one.
#include "scripting/read_commands.h"

#include <cstdio>

#include "scripting/atom_feed.h"
#include "scripting/html_page.h"
#include "scripting/json_table.h"
#include "scripting/text_codec.h"
#include "scripting/vsnews_session.h"

namespace scripting {

int List(Session& s) {
  if (!s.LoadTable()) return kRefused;
  const common::NewsTable& table = s.table();
  if (s.args().json) {
    Json items = Json::array();
    for (int n = 1; n <= table.ItemCount; ++n) items.push_back(ItemSummary(table.Item(n), n));
    s.out() << items.dump(2) << "\n";
    return kDone;
  }
  for (int n = 1; n <= table.ItemCount; ++n) {
    const common::NewsItem& item = table.Item(n);
    char head[64];
    std::snprintf(head, sizeof head, "%2d  %04u-%02u-%02u  %u,%u,%u,%u  ", n, item.Year, item.Month, item.Day,
                  item.HeaderColour, item.LineColour, item.TextColour, item.BackColour);
    s.out() << head << Cp437ToUtf8Text(item.Header.str(), Nul::AsSpace) << "\n";
  }
  return kDone;
}

int Show(Session& s) {
  if (!s.LoadTable()) return kRefused;
  std::optional<int> code;
  const auto n = s.Item(s.args().positional[1], code);
  if (!n) return *code;
  const common::NewsItem& item = s.table().Item(*n);
  if (s.args().json) {
    s.out() << ItemShown(item, *n).dump(2) << "\n";
    return kDone;
  }
  s.out() << Cp437ToUtf8Text(item.Header.str(), Nul::AsSpace) << "\n";
  for (const std::string& line : ShownLines(item)) s.out() << line << "\n";
  return kDone;
}

int Export(Session& s) {
  if (!s.LoadTable()) return kRefused;
  s.out() << ExportTable(s.table());
  return kDone;
}

int Html(Session& s) {
  if (const auto& feed = s.args().feed) {
    if (const std::string problem = FeedTextProblem(*feed, FeedText::Url); !problem.empty()) {
      return s.Usage("--feed " + *feed + ": " + problem);
    }
  }
  if (!s.LoadTable()) return kRefused;
  std::vector<int> items;
  if (s.args().item) {
    std::optional<int> code;
    const auto n = s.Item(*s.args().item, code);
    if (!n) return *code;
    items.push_back(*n);
  } else {
    for (int n = 1; n <= s.table().ItemCount; ++n) items.push_back(n);
  }
  return s.Deliver(BulletinPage(s.table(), items, s.config(), s.args().feed.value_or("")));
}

}  // namespace scripting
