/*
 * Checks how a news item becomes the rows of a page, and how such pages are joined into a
 * bulletin. Small helpers build an item and a configuration; ItemRows turns the pair into rows in
 * a coloured or a plain form, and the tests read those back as a list of kinds, as joined text or
 * run by run. The last test takes another path: it compares BulletinBytes with the page writers
 * called in sequence, where the ANSI state must pass from one page to the next.
 */
#include "layout/item_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/bulletin_file.h"
#include "platform/byte_sink.h"

namespace layout {
namespace {

// The expected values follow (76 - length) / 2, cut toward zero: 11 gives 65 / 2 = 32, and 77
// gives -1 / 2 = 0 where rounding down would give -1. Longer texts go negative, 255 to -179 / 2 =
// -89, so the result must stay signed.
TEST(CentreFill, IsSignedAndTruncates) {
  struct Case {
    size_t length;
    int16_t fill;
  };
  const Case cases[] = {{0, 38}, {1, 37}, {10, 33}, {11, 32}, {40, 18},  {75, 0},
                        {76, 0}, {77, 0}, {78, -1}, {80, -2}, {255, -89}};
  for (const Case& c : cases) EXPECT_EQ(CentreFill(std::string(c.length, 'p')), c.fill) << c.length;
}

// The four colours all differ, so a role that took the wrong field would show up in the RoleColour
// checks. textLines must not exceed the number of Lines an item holds.
common::NewsItem Item(uint16_t day, uint16_t month, uint16_t year, int textLines) {
  common::NewsItem item;
  item.HeaderColour = 14;
  item.LineColour = 9;
  item.TextColour = 7;
  item.BackColour = 1;
  item.Header = "Head";
  item.Day = day;
  item.Month = month;
  item.Year = year;
  for (int i = 0; i < textLines; ++i) item.Lines[static_cast<size_t>(i)] = "line " + std::to_string(i + 1);
  return item;
}

common::ConfigRecord Config(std::string_view prompt) {
  common::ConfigRecord config;
  config.LineChar = '-';
  config.Prompt = prompt;
  return config;
}

std::string Text(const Row& row) {
  std::string s;
  for (const layout::Run& run : row.Runs()) s.append(run.text);
  return s;
}

std::vector<RowKind> Kinds(const ItemRows& rows) {
  std::vector<RowKind> kinds;
  for (const Row& row : rows.Rows()) kinds.push_back(row.kind);
  return kinds;
}

TEST(ItemRows, TheColouredPageAlwaysHasItsGapsAndThePlainOneOnlyForASingleDigit) {
  using K = RowKind;
  const std::vector<K> withGap = {K::Credit, K::Header,          K::Date,  K::GapAfterDate, K::Text,
                                  K::Text,   K::GapBeforePrompt, K::Prompt};
  const std::vector<K> withoutGap = {K::Credit, K::Header, K::Date, K::Text, K::Text, K::GapBeforePrompt, K::Prompt};
  struct Case {
    uint16_t day, month, year;
    bool plainGap;
  };
  // One single-digit number among day, month and year is enough for the plain gap: 25/12/7 has it
  // through its year alone, while 10/10/10 has none.
  const Case cases[] = {{1, 1, 1995, true},    {25, 1, 1995, true}, {1, 12, 1995, true},
                        {25, 12, 1995, false}, {25, 12, 7, true},   {10, 10, 10, false}};
  const auto config = Config("Press Return");
  for (const Case& c : cases) {
    const auto item = Item(c.day, c.month, c.year, 2);
    EXPECT_EQ(Kinds(ItemRows(item, config, Form::Coloured)), withGap) << c.day << "/" << c.month << "/" << c.year;
    EXPECT_EQ(Kinds(ItemRows(item, config, Form::Plain)), c.plainGap ? withGap : withoutGap)
        << c.day << "/" << c.month << "/" << c.year;
  }
}

TEST(ItemRows, TheDateAndPromptLinesKeepTheirWidths) {
  // The date line of one- and two-digit days and months is 77 wide but for
  // two two-digit numbers; every prompt line is 77 wide, odd and even prompts
  // alike, up to the 40 characters it can hold.
  struct DateCase {
    uint16_t day, month, year;
    size_t width;
  };
  // "1/1/1995 " takes 9 characters and leaves a rule of 68; "10/1/1995 " takes 10 with a rule of
  // 67, so both make 77. With 10/10/1995 the rule stays at 67, giving 11 + 67 = 78, and a
  // five-digit year adds one more.
  const DateCase dates[] = {
      {1, 1, 1995, 77}, {10, 1, 1995, 77}, {1, 10, 1995, 77}, {10, 10, 1995, 78}, {31, 12, 65535, 79}};
  const auto x = Config("x");
  for (const DateCase& c : dates) {
    const auto item = Item(c.day, c.month, c.year, 1);
    const ItemRows rows(item, x, Form::Coloured);
    EXPECT_EQ(Text(rows.Rows()[2]).size(), c.width) << c.day << "/" << c.month << "/" << c.year;
  }
  const auto item = Item(1, 1, 1995, 1);
  for (size_t length = 0; length <= 40; ++length) {
    const auto config = Config(std::string(length, 'p'));
    const ItemRows rows(item, config, Form::Plain);
    const std::string line = Text(rows.Rows().back());
    EXPECT_EQ(line.size(), 77u) << length;
    // The left fill alone places the bracket, and the right side takes up the odd character. A
    // prompt of 10 has 33 before the bracket, 12 for the framed prompt and 32 after it; a prompt
    // of 11 has 32 + 13 + 32.
    EXPECT_EQ(line.find('['), static_cast<size_t>(CentreFill(std::string(length, 'p')))) << length;
  }
}

TEST(ItemRows, EachRunCarriesItsRole) {
  const auto item = Item(5, 11, 1995, 1);
  const auto config = Config("Go on");
  const ItemRows rows(item, config, Form::Coloured);
  const Row& date = rows.Rows()[2];
  std::string roles;
  // Inside a TEST body a plain Run would find the private member testing::Test::Run first, hence
  // the qualified name.
  for (const layout::Run& run : date.Runs())
    roles += run.role == Role::Figure ? 'F' : run.role == Role::Rule ? 'R' : '?';
  // Day, month and year are figures; the slashes between them and the space and line after them
  // count as rule, so they take the line colour.
  EXPECT_EQ(roles, "FRFRFRR");
  EXPECT_EQ(Text(date).substr(0, 11), "5/11/1995 -");
  const Row& prompt = rows.Rows().back();
  ASSERT_EQ(prompt.runCount, 5);
  EXPECT_EQ(prompt.runs[2].role, Role::Figure);
  EXPECT_EQ(prompt.runs[2].text, "Go on");
  // Credit (8) and Figure (15) are fixed colours, found nowhere in the item; Header, Rule and Text
  // follow its own 14, 9 and 7.
  EXPECT_EQ(RoleColour(Role::Credit, item), 8);
  EXPECT_EQ(RoleColour(Role::Header, item), 14);
  EXPECT_EQ(RoleColour(Role::Figure, item), 15);
  EXPECT_EQ(RoleColour(Role::Rule, item), 9);
  EXPECT_EQ(RoleColour(Role::Text, item), 7);
}

TEST(ItemRows, TrailingBlankLinesAreLeftOutButLineOneStays) {
  struct Case {
    std::vector<int> text;    // 1-based lines holding text
    std::vector<int> spaces;  // lines of nothing but spaces
    int last;
  };
  // Blank lines between texts are kept, so text on 2 and 18 gives 18. Lines of spaces count as
  // blank, and an item without text still yields 1.
  const Case cases[] = {{{}, {}, 1},       {{1}, {}, 1},    {{3}, {}, 3},    {{2, 18}, {}, 18},
                        {{2}, {5, 18}, 2}, {{}, {1, 2}, 1}, {{17}, {18}, 17}};
  for (const Case& c : cases) {
    auto item = Item(1, 1, 1995, 0);
    for (const int n : c.text) item.Lines[static_cast<size_t>(n - 1)] = "x";
    for (const int n : c.spaces) item.Lines[static_cast<size_t>(n - 1)] = "    ";
    EXPECT_EQ(LastTextLine(item), c.last) << c.last;
    const auto config = Config("p");
    const ItemRows rows(item, config, Form::Coloured);
    // credit, header, date, gap, the text rows, gap, prompt
    EXPECT_EQ(rows.Rows().size(), static_cast<size_t>(6 + c.last));
  }
}

// The entry point the scripts use: the chosen items in the order given, the
// same bytes as the pages written one by one.
TEST(BulletinBytes, TheChosenItemsInTheirOrderAreThePagesOneByOne) {
  common::NewsTable table;
  table.ItemCount = 3;
  for (int n = 1; n <= 3; ++n) {
    table.Item(n) = Item(static_cast<uint16_t>(n), 2, 1996, n);
    table.Item(n).Header = "Item " + std::to_string(n);
  }
  table.Item(2).HeaderColour = 0x8C;  // bright and blink: the ANSI state moves
  auto config = Config("More");
  config.EzycomMode = 1;
  const std::vector<int> chosen = {3, 2};
  for (const BulletinKind kind : {BulletinKind::Ansi, BulletinKind::Avatar, BulletinKind::Ascii}) {
    // Each side needs its own state, because the ANSI writers change the one they are given.
    common::AnsiState bytesState, pagesState;
    const std::string bytes = BulletinBytes(kind, table, chosen, config, bytesState);
    platform::StringSink pages;
    // The start mark goes in before the ANSI reset, as the first three bytes of every kind are
    // checked to be that mark.
    WriteEzycomStart(pages, config);
    // An ANSI file starts from normal attributes, whatever the board left.
    if (kind == BulletinKind::Ansi) common::AnsiReset(pages, pagesState);
    for (const int n : chosen) {
      if (kind == BulletinKind::Ansi) WriteAnsiItem(pages, pagesState, table.Item(n), config);
      if (kind == BulletinKind::Avatar) WriteAvatarItem(pages, table.Item(n), config);
      if (kind == BulletinKind::Ascii) WriteAsciiItem(pages, table.Item(n), config);
    }
    if (kind == BulletinKind::Ansi) WriteAnsiEnding(pages, pagesState, config);
    if (kind == BulletinKind::Avatar) WriteAvatarEnding(pages, config);
    if (kind == BulletinKind::Ascii) WriteAsciiEnding(pages, config);
    EXPECT_EQ(bytes, pages.text) << static_cast<int>(kind);
    EXPECT_EQ(bytes.substr(0, 3), "\x05\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "\x04\r\n");
    EXPECT_LT(bytes.find("Item 3"), bytes.find("Item 2")) << static_cast<int>(kind);
    EXPECT_EQ(bytes.find("Item 1"), std::string::npos);
    // For Avatar and ASCII nothing touches pagesState, so here this checks that BulletinBytes
    // leaves the caller's flags alone too.
    EXPECT_EQ(bytesState.AnsiBright, pagesState.AnsiBright);
    EXPECT_EQ(bytesState.AnsiBlink, pagesState.AnsiBlink);
  }
}

}  // namespace
}  // namespace layout
