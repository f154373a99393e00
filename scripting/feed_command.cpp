// vsnews feed: the table as an Atom feed, to --output FILE or standard output.
#include "scripting/feed_command.h"

#include "platform/clock.h"
#include "scripting/atom_feed.h"
#include "scripting/vsnews_session.h"

namespace scripting {

int Feed(Session& s) {
  const Args& a = s.args();
  if (!a.url) return s.Usage("--url URL is needed: the address of the board's page (vsnews html)");
  // Both texts are checked before the table is loaded, so a wrong option is reported as such
  // whatever state the table is in. An empty problem means the text can be used.
  if (const std::string problem = FeedTextProblem(*a.url, FeedText::Url); !problem.empty()) {
    return s.Usage("--url " + *a.url + ": " + problem);
  }
  const std::string title = a.title.value_or("News");
  if (const std::string problem = FeedTextProblem(title, FeedText::Title); !problem.empty()) {
    return s.Usage("--title " + title + ": " + problem);
  }
  if (!s.LoadTable()) return kRefused;
  const FeedDocument feed = AtomFeed(s.table(), *a.url, title, platform::Today());
  // An undated item does not stop the feed: it is named in a note, and the remaining entries are
  // still delivered.
  for (const int n : feed.undated) s.Note("item " + std::to_string(n) + " has no date; it was left out of the feed");
  return s.Deliver(feed.xml);
}

}  // namespace scripting
