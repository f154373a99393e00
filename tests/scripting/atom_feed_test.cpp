// vsnews feed: the table as an Atom feed, read back by a real feed reader
// (feedparser) and checked as XML by xmllint; ids that stay with their item;
// hostile headers that come through as text; the page's link to the feed.
#include "scripting/atom_feed.h"

#include <set>
#include <string>

#include "scripting/json_table.h"
#include "support/shell.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

using AtomFeedTest = VsnewsTest;

constexpr const char* kUrl = "https://bbs.example.org/news.html";

// The system's python, where python3-feedparser installs (a python of the
// user's own earlier on PATH would not have it).
#define VS_PYTHON "/usr/bin/python3"

bool HaveTool(const std::string& check) { return support::RunBash(check + " > /dev/null 2>&1") == 0; }

// The feed of the board as a feed reader reads it.
Json ReadBack(const std::string& file) {
  const std::string out = file + ".json";
  const int code =
      support::RunBash(VS_PYTHON " '" VS_SOURCE_DIR "/tests/scripting/read_feed.py' '" + file + "' > '" + out + "'");
  EXPECT_EQ(code, 0);
  return Json::parse(support::ReadFile(out));
}

common::NewsItem Dated(const std::string& header, int day, int month, int year) {
  common::NewsItem item;
  item.HeaderColour = 14;
  item.Header.Set(header);
  item.Day = static_cast<uint16_t>(day);
  item.Month = static_cast<uint16_t>(month);
  item.Year = static_cast<uint16_t>(year);
  return item;
}

// The text of an entry's content as a reader shows it: the content is HTML,
// one <pre> whose text is escaped; the markup of the text comes back as text.
std::string PreText(const Json& entry) {
  EXPECT_EQ(entry["content_type"], "text/html");
  std::string html = entry["content"].get<std::string>();
  if (html.rfind("<pre>", 0) != 0 || html.size() < 11 || html.substr(html.size() - 6) != "</pre>") {
    ADD_FAILURE() << "not one <pre>: " << html;
    return html;
  }
  html = html.substr(5, html.size() - 11);
  if (html.rfind("\n", 0) == 0) html.erase(0, 1);  // HTML drops a line end right after <pre>
  EXPECT_EQ(html.find('<'), std::string::npos) << html;
  std::string text;
  for (size_t at = 0; at < html.size(); ++at) {
    if (html[at] != '&') {
      text += html[at];
      continue;
    }
    const size_t end = html.find(';', at);
    const std::string name = html.substr(at + 1, end - at - 1);
    if (name == "lt") text += '<';
    else if (name == "gt") text += '>';
    else if (name == "amp") text += '&';
    else if (name == "quot") text += '"';
    else ADD_FAILURE() << "reference &" << name << ";";
    at = end;
  }
  return text;
}

void WriteItems(const std::vector<common::NewsItem>& items) {
  std::string bytes;
  for (const auto& item : items) bytes += support::Bytes(item.Encode());
  support::WriteFile("vs6.dat", bytes);
}

TEST_F(AtomFeedTest, AFeedReaderReadsTitlesDatesAndTextAndSkipsTheUndated) {
  if (!HaveTool(VS_PYTHON " -c 'import feedparser'") || !HaveTool("xmllint --version")) {
    GTEST_SKIP() << "python3-feedparser and libxml2-utils are needed (make deps)";
  }
  // Headers that look like markup, a CDATA end, quotes, and code page 437
  // glyphs: control-code glyphs (01h, 1Bh), line drawing, an umlaut.
  const std::string hostile = "<b>Tom & Jerry</b> ]]> \"q\" 'a' \x01\x1B\xC4\x84";
  common::NewsItem first = Dated(hostile, 7, 3, 2024);
  first.Lines[0].Set("first line   ");
  first.Lines[1].Set("");
  first.Lines[2].Set(std::string("a\0b", 3) + " <tag> &amp; ]]>");
  first.Lines[5].Set("    ");  // trailing blank lines are left out
  common::NewsItem undated = Dated("Never saved", 0, 0, 0);
  undated.Lines[0].Set("no date");
  common::NewsItem impossible = Dated("Damaged date", 31, 2, 1995);
  common::NewsItem second = Dated("Second", 29, 2, 1996);
  second.Lines[0].Set("\xC9\xCD\xBB box");
  WriteItems({first, undated, impossible, second});

  const Outcome o = Vsnews({"feed", "--url", kUrl, "--output", "feed.xml"});
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err,
            "vsnews feed: item 2 has no date; it was left out of the feed\n"
            "vsnews feed: item 3 has no date; it was left out of the feed\n");
  const std::string xml = support::ReadFile("feed.xml");
  for (const char c : xml) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b == '\n' || b >= 0x20) << "control byte " << int(b);
  }
  EXPECT_EQ(xml.find("]]>"), std::string::npos);
  EXPECT_EQ(support::RunBash("xmllint --noout feed.xml"), 0);

  const Json feed = ReadBack("feed.xml");
  EXPECT_FALSE(feed["bozo"].get<bool>()) << feed["problem"];
  EXPECT_EQ(feed["version"], "atom10");
  EXPECT_EQ(feed["title"], "News");
  EXPECT_EQ(feed["id"], kUrl);
  EXPECT_EQ(feed["updated"], "2024-03-07T00:00:00Z");  // the newest entry's
  ASSERT_EQ(feed["entries"].size(), 2u);
  const Json& e1 = feed["entries"][0];
  EXPECT_EQ(e1["title"], "<b>Tom & Jerry</b> ]]> \"q\" 'a' \u263A\u2190\u2500\u00E4");
  EXPECT_EQ(e1["title_type"], "text/plain");
  EXPECT_EQ(e1["updated"], "2024-03-07T00:00:00Z");
  EXPECT_EQ(e1["updated_parsed"], Json::parse("[2024, 3, 7, 0, 0, 0]"));
  EXPECT_EQ(PreText(e1), "first line\n\na b <tag> &amp; ]]>");
  const Json& e2 = feed["entries"][1];
  EXPECT_EQ(e2["title"], "Second");
  EXPECT_EQ(e2["updated_parsed"], Json::parse("[1996, 2, 29, 0, 0, 0]"));
  EXPECT_EQ(PreText(e2), "\u2554\u2550\u2557 box");
  EXPECT_NE(e1["id"], e2["id"]);
  EXPECT_EQ(e1["id"].get<std::string>().rfind(std::string(kUrl) + "#news-20240307-", 0), 0u) << e1["id"];

  // The text is what `vsnews show` prints, line for line.
  const std::string shown = Vsnews({"show", "4"}).out;
  EXPECT_EQ(shown, "Second\n" + PreText(e2) + "\n");

  // Standard output unless --output, and a title of the operator's own.
  const Outcome toStdout = Vsnews({"feed", "--url", kUrl, "--title", "Ärger & <News>"});
  ASSERT_EQ(toStdout.code, 0);
  support::WriteFile("stdout.xml", toStdout.out);
  const Json titled = ReadBack("stdout.xml");
  EXPECT_FALSE(titled["bozo"].get<bool>());
  EXPECT_EQ(titled["title"], "Ärger & <News>");
  EXPECT_EQ(titled["entries"], feed["entries"]);
}

// An entry's id names its item for a reader: a move, an add before it or a
// save of another item must not make it look like news again.
TEST_F(AtomFeedTest, IdsStayWithTheirItemsThroughAMoveAndAnotherItemsSave) {
  WriteItems(
      {Dated("Alpha", 1, 2, 2024), Dated("Beta", 1, 2, 2024), Dated("Gamma", 3, 2, 2024), Dated("Beta", 1, 2, 2024)});
  auto ids = [&] {
    const Outcome o = Vsnews({"feed", "--url", kUrl});
    EXPECT_EQ(o.code, 0) << o.err;
    std::map<std::string, std::vector<std::string>> byHeader;
    size_t at = 0;
    while ((at = o.out.find("<entry>", at)) != std::string::npos) {
      const size_t id = o.out.find("<id>", at) + 4;
      const size_t title = o.out.find("<title type=\"text\">", at) + 19;
      byHeader[o.out.substr(title, o.out.find('<', title) - title)].push_back(
          o.out.substr(id, o.out.find('<', id) - id));
      ++at;
    }
    return byHeader;
  };
  const auto before = ids();
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(before.at("Beta").size(), 2u);
  EXPECT_NE(before.at("Beta")[0], before.at("Beta")[1]);  // the same day and header still make two ids
  EXPECT_NE(before.at("Alpha")[0], before.at("Gamma")[0]);

  ASSERT_EQ(Vsnews({"move", "3", "1"}).code, 0);
  EXPECT_EQ(ids(), before);
  ASSERT_EQ(Vsnews({"add", "--at", "1", "--header", "Newest"}, "").code, 0);
  ASSERT_EQ(Vsnews({"edit", "1", "--colours", "1,2,3,4"}).code, 0);
  // A save of Gamma (now item 2) dates it today: Gamma is news again, the
  // others keep their ids.
  ASSERT_EQ(News()[1].Header.str(), "Gamma");
  ASSERT_EQ(Vsnews({"edit", "2", "-"}, "Gamma\nnew text\n").code, 0);
  auto after = ids();
  EXPECT_EQ(after.at("Alpha"), before.at("Alpha"));
  EXPECT_EQ(after.at("Beta"), before.at("Beta"));
  EXPECT_NE(after.at("Gamma"), before.at("Gamma"));
  EXPECT_EQ(after.at("Gamma")[0].rfind(std::string(kUrl) + "#news-20240307-", 0), 0u)
      << after.at("Gamma")[0];  // dated today
  EXPECT_EQ(after.at("Newest").size(), 1u);
}

// A feed reader folds the blanks of plain text; the lines of a box or of a
// centred item only keep their shape as preformatted HTML.
TEST_F(AtomFeedTest, AFeedReaderKeepsEveryLineAndTheBlanksAtTheirStart) {
  if (!HaveTool(VS_PYTHON " -c 'import feedparser'")) GTEST_SKIP() << "python3-feedparser is needed (make deps)";
  common::NewsItem boxed = Dated("Boxed", 5, 3, 2024);
  boxed.Lines[0].Set("\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  boxed.Lines[1].Set("\xBA  <>  \xBA");
  boxed.Lines[2].Set("\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
  common::NewsItem centred = Dated("Centred", 6, 3, 2024);
  centred.Lines[0].Set(
      "          \xA5"
      "and\xA3 \x81"
      "ber alles");
  centred.Lines[1].Set(
      "             indented \xF1"
      "5\xF8");
  centred.Lines[2].Set("");
  centred.Lines[3].Set("   a  b   c");
  common::NewsItem openingBlank = Dated("Opening blank", 7, 3, 2024);
  openingBlank.Lines[1].Set("  after an empty line");
  WriteItems({boxed, centred, openingBlank});
  ASSERT_EQ(Vsnews({"feed", "--url", kUrl, "--output", "feed.xml"}).code, 0);
  const Json feed = ReadBack("feed.xml");
  EXPECT_FALSE(feed["bozo"].get<bool>()) << feed["problem"];
  ASSERT_EQ(feed["entries"].size(), 3u);
  const std::string box = "\u2554\u2550\u2550\u2550\u2550\u2550\u2550\u2557\n";  // the box's top row
  const std::string want[] = {
      box + "\u2551  <>  \u2551\n\u255A\u2550\u2550\u2550\u2550\u2550\u2550\u255D",
      "          \u00D1and\u00FA \u00FCber alles\n             indented \u00B15\u00B0\n\n   a  b   c",
      "\n  after an empty line",
  };
  for (size_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(n + 1);
    EXPECT_EQ(PreText(feed["entries"][n]), want[n]);
    // Line for line what `vsnews show` prints.
    const std::string shown = Vsnews({"show", std::to_string(n + 1)}).out;
    EXPECT_EQ(shown.substr(shown.find('\n') + 1), want[n] + "\n");
  }
}

// Each entry links to its item on the board's page, where the item carries
// the anchor of the link; the page of one item carries the same anchor.
TEST_F(AtomFeedTest, EachEntryLinksToItsItemsAnchorOnThePage) {
  common::NewsItem first = Dated("Same", 1, 2, 2024);
  first.Lines[0].Set("one text");
  common::NewsItem second = Dated("Same", 1, 2, 2024);
  second.Lines[0].Set("another text");
  common::NewsItem twin = second;  // the very same item twice
  WriteItems({first, Dated("Other", 2, 2, 2024), second, twin, Dated("Never saved", 0, 0, 0)});
  // A fragment of the page's own is no part of the links.
  const Outcome o = Vsnews({"feed", "--url", std::string(kUrl) + "#top", "--output", "feed.xml"});
  ASSERT_EQ(o.code, 0) << o.err;
  const std::string page = Vsnews({"html"}).out;
  std::vector<std::string> anchors;
  for (size_t at = 0; (at = page.find("<pre class=\"screen\" id=\"", at)) != std::string::npos; ++at) {
    const size_t id = at + 24;
    anchors.push_back(page.substr(id, page.find('"', id) - id));
  }
  ASSERT_EQ(anchors.size(), 5u);
  const std::set<std::string> distinct(anchors.begin(), anchors.end());
  EXPECT_EQ(distinct.size(), 5u);
  // Each item's anchor stands on its own screen: its header follows it.
  const std::vector<std::string> headers = {"Same", "Other", "Same", "Same", "Never saved"};
  for (size_t n = 0; n < anchors.size(); ++n) {
    const size_t at = page.find("id=\"" + anchors[n] + "\"");
    EXPECT_LT(page.find(headers[n], at), page.find("</pre>", at)) << anchors[n];
    const std::string one = Vsnews({"html", "--item", std::to_string(n + 1)}).out;
    EXPECT_NE(one.find("<pre class=\"screen\" id=\"" + anchors[n] + "\""), std::string::npos) << n + 1;
  }

  const std::string xml = support::ReadFile("feed.xml");
  std::vector<std::string> links;
  for (size_t at = 0; (at = xml.find("<entry>", at)) != std::string::npos; ++at) {
    const size_t link = xml.find("<link rel=\"alternate\" type=\"text/html\" href=\"", at);
    ASSERT_LT(link, xml.find("</entry>", at));
    const size_t href = link + 45;
    links.push_back(xml.substr(href, xml.find('"', href) - href));
    const size_t id = xml.find("<id>", at) + 4;
    EXPECT_EQ(xml.substr(id, xml.find('<', id) - id), links.back());  // the id is the link
  }
  ASSERT_EQ(links.size(), 4u);  // the undated item is not in the feed
  for (size_t n = 0; n < links.size(); ++n) EXPECT_EQ(links[n], std::string(kUrl) + "#" + anchors[n]);

  if (HaveTool(VS_PYTHON " -c 'import feedparser'")) {
    const Json read = ReadBack("feed.xml");
    ASSERT_EQ(read["entries"].size(), 4u);
    for (size_t n = 0; n < links.size(); ++n) {
      EXPECT_EQ(read["entries"][n]["links"],
                Json::parse("[{\"rel\": \"alternate\", \"type\": \"text/html\", \"href\": \"" + links[n] + "\"}]"));
    }
  }
}

// Two items saved on one day under one header are two entries; each keeps its
// id and its anchor wherever the table moves it.
TEST_F(AtomFeedTest, TwoItemsOfOneDayUnderOneHeaderKeepTheirIdsThroughMoves) {
  common::NewsItem morning = Dated("Line 2", 5, 3, 2024);
  morning.Lines[0].Set("down since 6:00");
  common::NewsItem evening = Dated("Line 2", 5, 3, 2024);
  evening.Lines[0].Set("back up at 18:00");
  WriteItems({Dated("Elsewhere", 4, 3, 2024), morning, evening});
  // Each entry's id and the anchor of its item on the page, by the entry's text.
  auto ids = [&] {
    const std::string xml = Vsnews({"feed", "--url", kUrl}).out;
    const std::string page = Vsnews({"html"}).out;
    std::map<std::string, std::pair<std::string, std::string>> byText;
    for (size_t at = 0; (at = xml.find("<entry>", at)) != std::string::npos; ++at) {
      const size_t id = xml.find("<id>", at) + 4;
      const size_t pre = xml.find("&lt;pre&gt;", at) + 11;
      const std::string text = xml.substr(pre, xml.find("&lt;/pre&gt;", pre) - pre);
      const std::string entryId = xml.substr(id, xml.find('<', id) - id);
      const std::string anchor = entryId.substr(entryId.find('#') + 1);
      // The page's screen with that anchor shows that text.
      const size_t screen = page.find("id=\"" + anchor + "\"");
      EXPECT_LT(page.find(text, screen), page.find("</pre>", screen)) << text;
      byText[text] = {entryId, anchor};
    }
    return byText;
  };
  const auto before = ids();
  ASSERT_EQ(before.size(), 3u);
  EXPECT_NE(before.at("down since 6:00").first, before.at("back up at 18:00").first);
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{"3", "2"}, {"1", "3"}, {"3", "1"}}) {
    SCOPED_TRACE("move " + from + " " + to);
    ASSERT_EQ(Vsnews({"move", from, to}).code, 0);
    EXPECT_EQ(ids(), before);
  }
  // A new text is a new entry, as a new day is.
  ASSERT_EQ(News()[1].Lines[0].str(), "back up at 18:00");
  ASSERT_EQ(Vsnews({"edit", "2", "-"}, "Line 2\nback up at 18:30\n").code, 0);
  const auto after = ids();
  EXPECT_EQ(after.count("back up at 18:00"), 0u);
  EXPECT_EQ(after.at("down since 6:00"), before.at("down since 6:00"));
  for (const auto& [text, id] : before) EXPECT_NE(after.at("back up at 18:30"), id) << text;
}

// An entry's link, opened in a browser, shows its item: Chromium takes the
// item's screen as the link's target and scrolls to the top of it.
TEST_F(AtomFeedTest, TheEntryLinksOpenTheirItemsInChromium) {
  if (!HaveTool("command -v chromium")) GTEST_SKIP() << "chromium is not installed";
  std::vector<common::NewsItem> items;
  for (int n = 1; n <= 4; ++n) {
    common::NewsItem item = Dated(n == 4 ? "Item 2" : "Item " + std::to_string(n), n == 4 ? 2 : n, 3, 2024);
    for (int line = 0; line < 16; ++line)
      item.Lines[line].Set("line " + std::to_string(line + 1) + " of " + std::to_string(n));
    items.push_back(item);
  }
  WriteItems(items);
  const std::string page = "file://" + (temp_.path() / "news.html").string();
  ASSERT_EQ(Vsnews({"html", "--output", "news.html"}).code, 0);
  const std::string xml = Vsnews({"feed", "--url", page}).out;
  std::vector<std::string> links;
  for (size_t at = xml.find("<entry>");
       (at = xml.find("<link rel=\"alternate\" type=\"text/html\" href=\"", at)) != std::string::npos;) {
    at += 45;
    links.push_back(xml.substr(at, xml.find('"', at) - at));
  }
  ASSERT_EQ(links.size(), 4u);
  const auto opened = [&](const std::string& address) {
    const int code =
        support::RunBash("timeout 120 " VS_PYTHON " '" VS_SOURCE_DIR "/tests/scripting/browser_target.py' " +
                         support::ShellQuote((temp_.path() / "profile").string()) + " " + support::ShellQuote(address) +
                         " > opened.json");
    EXPECT_EQ(code, 0);
    return Json::parse(support::ReadFile("opened.json"));
  };
  EXPECT_EQ(opened(page), Json::parse(R"({"target": null, "top": null, "scrolled": 0})"));
  for (size_t n = 0; n < links.size(); ++n) {
    SCOPED_TRACE(links[n]);
    const Json got = opened(links[n]);
    const std::string anchor = links[n].substr(links[n].find('#') + 1);
    EXPECT_EQ(got["target"], anchor);
    // The screen with that anchor is the item's: its text follows the anchor.
    const std::string html = support::ReadFile("news.html");
    const size_t at = html.find("id=\"" + anchor + "\"");
    EXPECT_LT(html.find("line 1 of " + std::to_string(n + 1), at), html.find("</pre>", at));
    if (n + 1 < links.size()) {
      EXPECT_EQ(got["top"], 0);  // the last one may stand lower: the page ends
    }
    if (n > 0) {
      EXPECT_GT(got["scrolled"].get<int>(), 0);
    }
  }
}

TEST_F(AtomFeedTest, TheUrlIsNeededAndMustBeAnAbsoluteUrl) {
  WriteTable(1);
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  for (const Case& c : std::vector<Case>{
           {{"feed"}, "--url URL is needed"},
           {{"feed", "--url", "news.html"}, "--url news.html: is not an absolute URL"},
           {{"feed", "--url", "://x"}, "is not an absolute URL"},
           {{"feed", "--url", "https://bbs.example.org/my news"}, "holds a blank"},
           {{"feed", "--url", kUrl, "--title", ""}, "--title : is empty"},
           {{"feed", "--url", kUrl, "--title", "a\tb"}, "holds a control character"},
           {{"feed", "--url", kUrl, "--title", "\xFF"}, "bytes that are not UTF-8"},
           {{"html", "--feed", "feed.xml"}, "--feed feed.xml: is not an absolute URL"},
           {{"feed", "--url", kUrl, "--item", "1"}, "--item has no meaning here"},
       }) {
    SCOPED_TRACE(c.says);
    const Outcome o = Vsnews(c.args);
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
  }
  // A backslash is text in a title.
  EXPECT_EQ(Vsnews({"feed", "--url", kUrl, "--title", "C:\\NEWS"}).code, 0);
  // An empty table is still a feed, dated today.
  support::WriteFile("vs6.dat", "");
  const Outcome empty = Vsnews({"feed", "--url", kUrl});
  ASSERT_EQ(empty.code, 0);
  EXPECT_NE(empty.out.find("<updated>2024-03-07T00:00:00Z</updated>"), std::string::npos) << empty.out;
  EXPECT_EQ(empty.out.find("<entry>"), std::string::npos);
}

TEST_F(AtomFeedTest, ThePageNamesTheFeedInItsHeadWhenAsked) {
  WriteTable(1);
  const std::string plain = Vsnews({"html"}).out;
  EXPECT_EQ(plain.find("application/atom+xml"), std::string::npos);
  const Outcome o = Vsnews({"html", "--feed", "https://bbs.example.org/feed.xml?a=1&b=\"2\""});
  ASSERT_EQ(o.code, 0) << o.err;
  const std::string link =
      "<link rel=\"alternate\" type=\"application/atom+xml\" "
      "href=\"https://bbs.example.org/feed.xml?a=1&amp;b=&quot;2&quot;\">\n";
  const size_t at = o.out.find(link);
  ASSERT_NE(at, std::string::npos) << o.out.substr(0, 600);
  EXPECT_LT(at, o.out.find("</head>"));
  // Nothing else of the page changes.
  EXPECT_EQ(o.out.substr(0, at) + o.out.substr(at + link.size()), plain);
}

}  // namespace
}  // namespace scripting::testing
