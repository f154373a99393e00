// vsnews feed: the table as an Atom feed, read back by a real feed reader
// (feedparser) and checked as XML by xmllint; ids that stay with their item;
// hostile headers that come through as text; the page's link to the feed.
#include "scripting/atom_feed.h"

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
  const int code = support::RunBash(VS_PYTHON " '" VS_SOURCE_DIR "/tests/scripting/read_feed.py' '" + file + "' > '" +
                                    out + "'");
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
  EXPECT_EQ(e1["content"], "first line\n\na b <tag> &amp; ]]>");
  EXPECT_EQ(e1["content_type"], "text/plain");
  const Json& e2 = feed["entries"][1];
  EXPECT_EQ(e2["title"], "Second");
  EXPECT_EQ(e2["updated_parsed"], Json::parse("[1996, 2, 29, 0, 0, 0]"));
  EXPECT_EQ(e2["content"], "\u2554\u2550\u2557 box");
  EXPECT_NE(e1["id"], e2["id"]);
  EXPECT_EQ(e1["id"].get<std::string>().rfind(std::string(kUrl) + "#news-20240307-", 0), 0u) << e1["id"];

  // The text is what `vsnews show` prints, line for line.
  const std::string shown = Vsnews({"show", "4"}).out;
  EXPECT_EQ(shown, "Second\n" + e2["content"].get<std::string>() + "\n");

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
  WriteItems({Dated("Alpha", 1, 2, 2024), Dated("Beta", 1, 2, 2024), Dated("Gamma", 3, 2, 2024),
              Dated("Beta", 1, 2, 2024)});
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
  EXPECT_EQ(after.at("Gamma")[0], EntryId(kUrl, News()[1]));
  EXPECT_EQ(after.at("Newest").size(), 1u);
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
