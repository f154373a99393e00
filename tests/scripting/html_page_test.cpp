// The bulletin as a web page: the rows of one item's screen as its ANSI page
// leaves them, and the page itself rendered in headless Chromium: its text,
// its escaping, and that it loads nothing from anywhere.
#include "scripting/html_page.h"

#include <regex>
#include <string>

#include "platform/console/cp437.h"
#include "scripting/atom_feed.h"
#include "support/shell.h"
#include "vsnews_fixture.h"

namespace scripting::testing {
namespace {

std::string RowText(const ScreenRow& row) {
  std::string s;
  for (const Cell& c : row) s += static_cast<char>(c.ch);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

common::NewsItem ColouredItem() {
  common::NewsItem item;
  item.HeaderColour = 14;
  item.LineColour = 9;
  item.TextColour = 11;
  item.BackColour = 1;
  item.Header.Set("Header");
  item.Day = 5;
  item.Month = 3;
  item.Year = 1995;
  item.Lines[0].Set("first");
  item.Lines[2].Set("third");
  return item;
}

TEST(BulletinScreen, TheRowsAndColoursOfTheAnsiPage) {
  common::ConfigRecord config;
  config.LineChar = '-';
  config.Prompt.Set("Press ENTER");  // 11 characters: 32, the prompt, 31 and one more
  const auto rows = BulletinScreen(ColouredItem(), config);
  ASSERT_EQ(rows.size(), 9u);  // credit, header, date, spacer, 3 lines, spacer, prompt
  EXPECT_EQ(RowText(rows[0]), "Vestamar 6.22 news bulletin");
  EXPECT_EQ(RowText(rows[1]), "Header");
  EXPECT_EQ(RowText(rows[2]), "5/3/1995 " + std::string(68, '-'));
  EXPECT_EQ(RowText(rows[4]), " first");
  EXPECT_EQ(RowText(rows[5]), "");
  EXPECT_EQ(RowText(rows[6]), " third");
  EXPECT_EQ(RowText(rows[8]), std::string(32, '-') + "[Press ENTER]" + std::string(32, '-'));
  for (const auto& row : rows) EXPECT_EQ(row.size(), 80u);

  // The credit line in dark grey on the black of the cleared page; the header
  // in its colour on the item's background, the rest of its row still black;
  // from the date line on every row is the item's background to the edge.
  EXPECT_EQ(rows[0][0], (Cell{'V', 8, 0}));
  EXPECT_EQ(rows[0][79].bg, 0);
  EXPECT_EQ(rows[1][0], (Cell{'H', 14, 1}));
  EXPECT_EQ(rows[1][10].bg, 0);
  EXPECT_EQ(rows[2][0], (Cell{'5', 15, 1}));
  EXPECT_EQ(rows[2][1], (Cell{'/', 9, 1}));
  EXPECT_EQ(rows[2][79].bg, 1);
  EXPECT_EQ(rows[4][1], (Cell{'f', 11, 1}));
  EXPECT_EQ(rows[5][40].bg, 1);
  EXPECT_EQ(rows[8][0], (Cell{'-', 9, 1}));
  EXPECT_EQ(rows[8][33], (Cell{'P', 15, 1}));
  EXPECT_EQ(rows[8][79].bg, 1);
}

TEST(BulletinScreen, AnItemWithoutTextStillShowsItsFirstLine) {
  common::NewsItem item = ColouredItem();
  for (auto& line : item.Lines) line.Set("");
  common::ConfigRecord config;
  EXPECT_EQ(BulletinScreen(item, config).size(), 7u);
}

// Every one of the 255 codes an item can hold comes back from the page's
// markup as its own glyph, whatever the length of its reference.
TEST(BulletinPage, TheMarkupOfEveryCodeReadsBackAsItsGlyph) {
  common::NewsTable table;
  table.ItemCount = 1;
  common::NewsItem& item = table.Item(1);
  item.Day = item.Month = 1;
  item.Year = 1995;
  std::string codes;
  for (int code = 1; code < 256; ++code) codes += static_cast<char>(code);
  for (size_t line = 0; line * 64 < codes.size(); ++line) item.Lines[line].Set(codes.substr(line * 64, 64));
  common::ConfigRecord config;
  config.LineChar = '-';
  const std::string page = BulletinPage(table, {1}, config);
  const size_t first = page.find("<pre");
  ASSERT_NE(first, std::string::npos);
  std::u32string shown;
  const std::regex piece("&#x([0-9A-F]+);|&(lt|gt|amp|quot|#39);|<[^>]*>|([^&<])");
  for (auto it = std::sregex_iterator(page.begin() + static_cast<long>(first), page.end(), piece);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) shown += static_cast<char32_t>(std::stoul(m[1].str(), nullptr, 16));
    else if (m[2].matched)
      shown += m[2] == "lt" ? U'<' : m[2] == "gt" ? U'>' : m[2] == "amp" ? U'&' : m[2] == "quot" ? U'"' : U'\'';
    else if (m[3].matched) shown += static_cast<char32_t>(static_cast<unsigned char>(m[3].str()[0]));
  }
  for (size_t line = 0; line * 64 < codes.size(); ++line) {
    std::u32string want = U" ";
    for (const char c : codes.substr(line * 64, 64)) want += platform::Cp437ToUnicode(static_cast<uint8_t>(c));
    EXPECT_NE(shown.find(want), std::u32string::npos) << "line " << line + 1;
  }
}

class HtmlPageTest : public VsnewsTest {
 protected:
  // A two-item board: a header full of markup, and code page 437 glyphs.
  void TwoItems() {
    ASSERT_EQ(Vsnews({"add"},
                     "<b>Fish & \"Chips\"</b> 'tonight'\nbring a modem & a smile <3\n"
                     "  \xE2\x96\x91\xE2\x96\x92\xE2\x96\x93 Prices from \xC2\xA3"
                     "2\n")
                  .code,
              0);
    ASSERT_EQ(Vsnews({"add", "--colours", "15,9,11,1"}, "New files\nVESTAMAR.ZIP  the news editor\n").code, 0);
  }
};

TEST_F(HtmlPageTest, EveryCharacterIsEscapedAndNothingComesFromOutside) {
  TwoItems();
  const Outcome o = Vsnews({"html"});
  ASSERT_EQ(o.code, 0) << o.err;
  const std::string& page = o.out;
  EXPECT_NE(page.find("&lt;b&gt;Fish &amp; &quot;Chips&quot;&lt;/b&gt; &#39;tonight&#39;"), std::string::npos);
  EXPECT_NE(page.find("a smile &lt;3"), std::string::npos);
  EXPECT_NE(page.find("&#x2591;&#x2592;&#x2593; Prices from &#xA3;2"), std::string::npos);  // ░▒▓ £
  // Only plain ASCII: every other character is a reference.
  EXPECT_EQ(std::count_if(page.begin(), page.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }), 0);
  // Nothing that would fetch or run anything.
  for (const char* word : {"src=", "href=", "url(", "@import", "<script", "<link", "<img", "<iframe", "<object",
                           "http:", "https:", "//"}) {
    EXPECT_EQ(page.find(word), std::string::npos) << word;
  }
  EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
  EXPECT_EQ(std::count(page.begin(), page.end(), '<'), std::count(page.begin(), page.end(), '>'));

  const Outcome one = Vsnews({"html", "--item", "2"});
  common::NewsTable table;
  ASSERT_TRUE(common::LoadNewsTable("vs6.dat", table, common::kStrict).Read());
  const std::vector<std::string> anchors = ItemAnchors(table);
  EXPECT_EQ(one.out.find(anchors[1]), std::string::npos);
  EXPECT_NE(one.out.find("id=\"" + anchors[2] + "\""), std::string::npos);
  EXPECT_EQ(Vsnews({"html", "--item", "3"}).code, 1);

  ASSERT_EQ(Vsnews({"html", "--output", "news.html"}).code, 0);
  EXPECT_EQ(support::ReadFile("news.html"), page);
}

TEST_F(HtmlPageTest, ChromiumShowsTheTextAsWrittenAndNoMarkupFromTheItems) {
  if (support::RunBash("command -v chromium > /dev/null") != 0) GTEST_SKIP() << "chromium is not installed";
  TwoItems();
  ASSERT_EQ(Vsnews({"html", "--output", "page.html"}).code, 0);
  std::filesystem::create_directory("profile");
  const std::string flags = std::string(
                                "--headless --disable-gpu --no-first-run --disable-background-networking "
                                "--disable-component-update --disable-sync --user-data-dir=") +
                            (temp_.path() / "profile").string() + (getuid() == 0 ? " --no-sandbox" : "");
  const std::string page = "file://" + (temp_.path() / "page.html").string();
  ASSERT_EQ(support::RunBash("timeout 60 chromium " + flags + " --dump-dom '" + page + "' > dom.html 2> /dev/null"), 0);
  const std::string dom = support::ReadFile("dom.html");
  ASSERT_FALSE(dom.empty());
  // The header's markup is text on the page, not elements.
  EXPECT_EQ(dom.find("<b>"), std::string::npos);
  EXPECT_NE(dom.find("&lt;b&gt;Fish &amp; \"Chips\"&lt;/b&gt; 'tonight'"), std::string::npos) << dom.substr(0, 2000);
  EXPECT_NE(dom.find("\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93 Prices from \xC2\xA3"
                     "2"),
            std::string::npos);
  EXPECT_NE(dom.find("VESTAMAR.ZIP  the news editor"), std::string::npos);
  EXPECT_NE(dom.find("Vestamar 6.22 news bulletin"), std::string::npos);
  EXPECT_NE(dom.find("\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80[</span>"), std::string::npos);  // ─── from C4h
  EXPECT_NE(dom.find(">Press ENTER</span>"), std::string::npos);
  EXPECT_EQ(std::regex_search(dom, std::regex("<(script|img|link|iframe)")), false);

  ASSERT_EQ(support::RunBash("timeout 60 chromium " + flags + " --window-size=820,560 --screenshot=" +
                             (temp_.path() / "shot.png").string() + " '" + page + "' > /dev/null 2>&1"),
            0);
  const std::string png = support::ReadFile("shot.png");
  ASSERT_GT(png.size(), 1000u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

}  // namespace
}  // namespace scripting::testing
