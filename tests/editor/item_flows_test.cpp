// The add and edit flows end to end on the scripted backend: what the table,
// vs6.dat and vs6his.dat hold afterwards, with justification, the history
// option, and saves that fail.
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "common/history_file.h"
#include "editor/item_chooser.h"
#include "editor/item_editor.h"
#include "item_test_support.h"
#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/test_clock.h"

namespace editor::testing {
namespace {

class ItemFlowsTest : public DatedItemFlowTest {
 protected:
  void SaveTable() { ASSERT_TRUE(common::SaveNewsTable("vs6.dat", state.Table).ok()); }
};

std::string Padded(const std::string& s) { return s + std::string(76 - s.size(), ' '); }

TEST_F(ItemFlowsTest, AddThenEscAtOnceAndYesStoresAnEmptyItemAsTheLastRecord) {
  FillTable(state.Table, 2);
  SaveTable();
  Text("Brand new\r");
  Keys({kEsc, 'Y'});
  ASSERT_TRUE(Run([&] { AddNewsItem(state); }));

  EXPECT_EQ(state.Table.ItemCount, 3);
  const auto items = ReadNews();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].Header.str(), "Brand new");
  for (const auto& line : items[2].Lines) EXPECT_EQ(line.length, 0);
  EXPECT_EQ(items[2].Day, 7);
  EXPECT_EQ(items[2].Month, 3);
  EXPECT_EQ(items[2].Year, 2024);
  // A slot never used before takes the colours of the item before it.
  EXPECT_EQ(items[2].HeaderColour, items[1].HeaderColour);
  EXPECT_EQ(items[2].TextColour, items[1].TextColour);
  EXPECT_EQ(items[0], state.Table.Item(1));
  EXPECT_EQ(items[1], state.Table.Item(2));
}

TEST_F(ItemFlowsTest, TypedGlyphsOfControlCodesNeitherEndNorChangeTheText) {
  // A paste of "←" (the glyph of Esc) would end the editor and let the next
  // keys answer its question; "•" (07h) and "♪" (0Dh) would act as their keys.
  FillTable(state.Table, 1);
  Text("Gl");
  script().Glyph(0x1B).Glyph(0x0D);
  Text("yphs\r");
  Text("a");
  script().Glyph(0x1B).Glyph(0x07);
  Text("b");
  script().Glyph(0x0D).Glyph(0x1B);
  Text("yc");
  Keys({kEsc, 'Y'});
  ASSERT_TRUE(Run([&] { AddNewsItem(state); }));
  EXPECT_TRUE(script().Exhausted());

  ASSERT_EQ(state.Table.ItemCount, 2);
  const auto items = ReadNews();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].Header.str(), "Glyphs");
  EXPECT_EQ(items[1].Lines[0].str(), Padded("abyc"));
}

TEST_F(ItemFlowsTest, AGlyphOfEnterDoesNotAnswerTheSaveQuestion) {
  // ♪ (0Dh) at "Save this (Y/n) ?" would be Enter, a yes.
  FillTable(state.Table, 1);
  Text("Unwanted\r");
  Text("text");
  Keys({kEsc});
  script().Glyph(0x0D);
  Keys({'N'});
  ASSERT_TRUE(Run([&] { AddNewsItem(state); }));
  EXPECT_TRUE(script().Exhausted());
  EXPECT_EQ(state.Table.ItemCount, 1);
  EXPECT_EQ(ReadNews().size(), 1u);
}

TEST_F(ItemFlowsTest, AddAnsweredNoLeavesTheCountButWritesTheTable) {
  FillTable(state.Table, 2);
  Text("Not wanted\r");
  Text("some text");
  Keys({kEsc, 'x', 'N'});
  ASSERT_TRUE(Run([&] { AddNewsItem(state); }));

  EXPECT_EQ(state.Table.ItemCount, 2);
  // The header stays in the slot behind the items, outside the table.
  EXPECT_EQ(state.Table.Item(3).Header.str(), "Not wanted");
  const auto items = ReadNews();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].Header.str(), "Item 2");
}

TEST_F(ItemFlowsTest, AddWithEnterAsHeaderGivesAnEmptyHeader) {
  Text("\rx");
  Keys({kEsc, kEnter});
  ASSERT_TRUE(Run([&] { AddNewsItem(state); }));
  ASSERT_EQ(state.Table.ItemCount, 1);
  EXPECT_EQ(state.Table.Item(1).Header.length, 0);
  EXPECT_EQ(state.Table.Item(1).Lines[0].str(), Padded("x"));
}

TEST_F(ItemFlowsTest, TextOnRowsSixAndNineBecomesLinesOneAndFour) {
  Text("Header\r");
  Text("Hello  ");
  Keys({kEnter, kEnter, kEnter});
  Text("World");
  Keys({kEsc, 'y'});
  ASSERT_TRUE(Run([&] { AddNewsItem(state); }));

  const auto items = ReadNews();
  ASSERT_EQ(items.size(), 1u);
  const auto& item = items[0];
  EXPECT_EQ(item.Lines[0].str(), Padded("Hello"));
  EXPECT_EQ(item.Lines[3].str(), Padded("World"));
  for (int i : {1, 2, 4, 5, 10, 17}) EXPECT_EQ(item.Lines[static_cast<size_t>(i)].length, 0) << "line " << i + 1;
}

TEST_F(ItemFlowsTest, JustificationPlacesTheLinesWithoutTheirOuterSpaces) {
  struct Case {
    uint8_t mode;
    size_t lead;  // spaces before "hello world"
  };
  for (const Case c : {Case{2, 32}, Case{3, 65}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Fresh();
    std::filesystem::remove("vs6.dat");
    state.Config.Justification = c.mode;
    Text("Justified\r");
    Text("   hello world   ");
    Keys({kDown, kHome});
    Text("    ");  // a line of spaces only stays empty
    Keys({kEsc, 'Y'});
    ASSERT_TRUE(Run([&] { AddNewsItem(state); }));
    const auto items = ReadNews();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(RightTrim(items[0].Lines[0].str()), std::string(c.lead, ' ') + "hello world");
    EXPECT_LE(items[0].Lines[0].size(), 76u);
    EXPECT_EQ(items[0].Lines[1].length, 0);
  }
}

TEST_F(ItemFlowsTest, EditWithNewHeaderAndNoKeepsTextAndDateButNotTheOldHeader) {
  FillTable(state.Table, 2);
  SaveTable();
  const common::NewsItem before = state.Table.Item(2);
  Text("2\r");                  // the chooser
  Text("A better header\r");    // the header
  Text("typed over the text");  // the text area
  Keys({kEsc, 'n'});
  ASSERT_TRUE(Run([&] { ChooseItemToEdit(state); }));

  const common::NewsItem& after = state.Table.Item(2);
  EXPECT_EQ(after.Header.str(), "A better header");
  EXPECT_EQ(after.Lines, before.Lines);
  EXPECT_EQ(after.Day, before.Day);
  EXPECT_EQ(after.Year, before.Year);
  const auto items = ReadNews();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].Header.str(), "A better header");
  EXPECT_EQ(items[1].Lines, before.Lines);
}

TEST_F(ItemFlowsTest, EditShowsTheStoredLinesAndStoresThemAsTheyStand) {
  state.Table.Item(1) = MakeItem("Old header", {"first line", "", "          centred"}, 3);
  state.Table.ItemCount = 1;
  std::vector<std::string> shown;
  // Enter alone keeps the header; look at the text area when the text is up.
  hooked().beforeEachRead = [&] {
    if (shown.empty() && Row(4, 10, 19) == "Old header" && At(4, 6) == 'f') {
      for (int r = 6; r <= 8; ++r) shown.push_back(Row(r, 4, 79));
    }
  };
  Keys({kEnter, kEsc, 'Y'});
  ASSERT_TRUE(Run([&] { EditNewsItem(state, 1); }));

  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], Padded("first line"));
  EXPECT_EQ(shown[2], Padded("          centred"));
  const auto& item = state.Table.Item(1);
  EXPECT_EQ(item.Header.str(), "Old header");
  EXPECT_EQ(item.Lines[0].str(), Padded("first line"));
  EXPECT_EQ(item.Lines[1].length, 0);
  EXPECT_EQ(item.Lines[2].str(), Padded("          centred"));
  EXPECT_EQ(item.Day, 7);
  // The text is typed in the item's own colours.
  EXPECT_EQ(ReadNews().at(0), item);
}

TEST_F(ItemFlowsTest, EveryHistorySaveAppendsOneRecordWithItsDateAndHeader) {
  state.Config.HistoryOn = 1;
  ASSERT_TRUE(common::CreateEmptyHistory("vs6his.dat").ok());

  platform::SetTodayForTests(platform::Date{1, 5, 2024});
  Text("First\r");
  Keys({kEsc, 'Y'});
  ASSERT_TRUE(Run([&] { AddNewsItem(state); }));

  platform::SetTodayForTests(platform::Date{2, 5, 2024});
  Text("Second\r");
  Keys({kEsc, 'Y'});
  ASSERT_TRUE(Run([&] { EditNewsItem(state, 1); }));

  platform::SetTodayForTests(platform::Date{3, 6, 2025});
  Keys({kEnter, kEsc, 'Y'});
  ASSERT_TRUE(Run([&] { EditNewsItem(state, 1); }));

  // An answer of N saves nothing and records nothing.
  Keys({kEnter, kEsc, 'N'});
  ASSERT_TRUE(Run([&] { EditNewsItem(state, 1); }));

  const auto entries = ReadHistory();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Event.str(), "First");
  EXPECT_EQ(entries[0].Day, 1);
  EXPECT_EQ(entries[1].Event.str(), "Second");
  EXPECT_EQ(entries[1].Day, 2);
  EXPECT_EQ(entries[2].Event.str(), "Second");
  EXPECT_EQ(entries[2].Day, 3);
  EXPECT_EQ(entries[2].Month, 6);
  EXPECT_EQ(entries[2].Year, 2025);
  // The bytes behind the header are zero.
  const auto bytes = platform::ReadWholeFile("vs6his.dat");
  for (size_t i = 6 + 1 + 5; i < 77; ++i) EXPECT_EQ((*bytes)[i], 0) << i;
}

TEST_F(ItemFlowsTest, HistoryRecordsCarryWholeAndEmptyHeaders) {
  state.Config.HistoryOn = 1;
  const std::string seventy(70, 'h');
  Text(seventy + "\r");
  Keys({kEsc, 'Y'});
  ASSERT_TRUE(Run([&] { AddNewsItem(state); }));
  Keys({kEnter, kEsc, 'Y'});
  ASSERT_TRUE(Run([&] { AddNewsItem(state); }));
  const auto entries = ReadHistory();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Event.str(), seventy);
  EXPECT_EQ(entries[1].Event.length, 0);
}

TEST_F(ItemFlowsTest, WithTheOptionOffNothingIsRecordedButTheItemIsDated) {
  state.Config.HistoryOn = 0;
  platform::SetTodayForTests(platform::Date{31, 12, 1999});
  Text("Quiet\r");
  Keys({kEsc, 'Y'});
  ASSERT_TRUE(Run([&] { AddNewsItem(state); }));
  EXPECT_FALSE(platform::FileExists("vs6his.dat"));
  const auto& item = state.Table.Item(1);
  EXPECT_EQ(item.Day, 31);
  EXPECT_EQ(item.Month, 12);
  EXPECT_EQ(item.Year, 1999);
}

// A save that fails is reported on the bottom row; the operator is back in the
// text with nothing lost, the file on disk is as it was, and the next try saves.
struct FailureCase {
  const char* what;
  std::function<void()> breakIt;
  std::function<void()> mendIt;
};

TEST_F(ItemFlowsTest, FailedSaveKeepsTheTextAndTheFileAndCanBeTriedAgain) {
  std::optional<support::FileSizeLimit> limit;
  const std::vector<FailureCase> cases = {
      {"read-only database", [] { chmod("vs6.dat", 0444); }, [] { chmod("vs6.dat", 0644); }},
      // Room for the two items but not for a third: the disk is full.
      {"full disk", [&] { limit.emplace(2 * common::NewsItem::kSize + 100); }, [&] { limit.reset(); }},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    std::filesystem::remove("vs6his.dat");
    FillTable(state.Table, 2);
    SaveTable();
    const auto fileBefore = platform::ReadWholeFile("vs6.dat");
    state.Config.HistoryOn = 1;
    c.breakIt();

    std::string report;
    std::vector<std::string> areaAtReport;
    bool diskUnchanged = false;
    hooked().beforeEachRead = [&] {
      if (!report.empty() || Row(25).find("vs6.dat") == std::string::npos) return;
      report = RightTrim(Row(25));
      for (int r = 6; r <= 23; ++r) areaAtReport.push_back(Row(r));
      diskUnchanged = platform::ReadWholeFile("vs6.dat") == fileBefore;
      c.mendIt();
    };
    Text("Third\r");
    Text("Important text");
    Keys({kEsc, 'Y'});
    Keys({' '});  // takes the report away
    Text(" and more");
    Keys({kEsc, 'Y'});
    const bool returned = Run([&] { AddNewsItem(state); });
    c.mendIt();
    ASSERT_TRUE(returned);

    EXPECT_NE(report, "") << "no report on the bottom row";
    EXPECT_TRUE(diskUnchanged);
    ASSERT_EQ(areaAtReport.size(), 18u);
    EXPECT_EQ(areaAtReport[0].substr(3, 14), "Important text");
    EXPECT_EQ(state.Table.ItemCount, 3);
    const auto items = ReadNews();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].Header.str(), "Third");
    EXPECT_EQ(items[2].Lines[0].str(), Padded("Important text and more"));
    // One save, one record, however many tries it took.
    EXPECT_EQ(ReadHistory().size(), 1u);
  }
}

TEST_F(ItemFlowsTest, FailedSaveThenNoLeavesTheTableAsItWas) {
  FillTable(state.Table, 1);
  SaveTable();
  chmod("vs6.dat", 0444);
  Text("Second\r");
  Text("text");
  Keys({kEsc, 'Y', ' ', kEsc, 'N', ' '});
  const bool returned = Run([&] { AddNewsItem(state); });
  chmod("vs6.dat", 0644);
  ASSERT_TRUE(returned);
  EXPECT_EQ(state.Table.ItemCount, 1);
  EXPECT_EQ(ReadNews().size(), 1u);
}

TEST_F(ItemFlowsTest, FailedHistoryAppendIsReportedAndTheItemStillSaved) {
  state.Config.HistoryOn = 1;
  state.HistoryFile = "no-such-folder/vs6his.dat";
  std::string report;
  hooked().beforeEachRead = [&] {
    if (report.empty() && Row(25).find("vs6his.dat") != std::string::npos) report = Row(25);
  };
  Text("Recorded?\r");
  Keys({kEsc, 'Y', ' '});
  ASSERT_TRUE(Run([&] { AddNewsItem(state); }));
  EXPECT_NE(report, "");
  EXPECT_EQ(state.Table.ItemCount, 1);
  ASSERT_EQ(ReadNews().size(), 1u);
  EXPECT_EQ(ReadNews()[0].Header.str(), "Recorded?");
}

// The chooser: 15 items a page, a whole number as the answer.
class ChooserTest : public ItemFlowsTest {
 protected:
  void Choose() {
    ASSERT_TRUE(Run([&] { ChooseNewsItem(state, "Pick one", [&](int n) { acted.push_back(n); }); }));
  }
  // The list as shown when the k-th answer is read: screen rows 4 to 18.
  void WatchPages() {
    hooked().beforeEachRead = [&] {
      if (Row(20, 1, 41) != "Choose an item, or press 0 to continue : ") return;
      if (Row(20, 42, 80) != std::string(39, ' ')) return;  // only a fresh field
      std::vector<std::string> page;
      for (int r = 4; r <= 18; ++r) page.push_back(RightTrim(Row(r)));
      if (pages.empty() || pages.back() != page) pages.push_back(page);
    };
  }
  std::vector<int> acted;
  std::vector<std::vector<std::string>> pages;
};

TEST_F(ChooserTest, FifteenItemsMakeOnePage) {
  FillTable(state.Table, 15);
  WatchPages();
  Text("0\r");
  Choose();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0][0], "1 Item 1");
  EXPECT_EQ(pages[0][14], "15 Item 15");
  EXPECT_TRUE(acted.empty());
  EXPECT_EQ(ReadNews().size(), 15u);
}

TEST_F(ChooserTest, SixteenItemsMakeTwoPagesAndEveryAnswerMovesOn) {
  FillTable(state.Table, 16);
  WatchPages();
  Text("3\r");
  Text("16\r");
  Choose();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1][0], "16 Item 16");
  EXPECT_EQ(pages[1][1], "");
  EXPECT_EQ(acted, (std::vector<int>{3, 16}));
}

TEST_F(ChooserTest, AWordThatIsNoNumberIsAskedAgainOnAClearedField) {
  FillTable(state.Table, 3);
  std::vector<std::string> fields;
  hooked().beforeEachRead = [&] { fields.push_back(RightTrim(Row(20, 42, 80))); };
  Text("abc\r");
  Text("\r");  // an empty line is passed over while the number is awaited
  Text("2 and the rest\r");
  Choose();
  EXPECT_EQ(acted, std::vector<int>{2});
  // The read after "abc" starts on a cleared field.
  ASSERT_GE(fields.size(), 5u);
  EXPECT_EQ(fields[3], "abc");
  EXPECT_EQ(fields[4], "");
}

TEST_F(ChooserTest, ZeroOrANumberOutsideTheListActsOnNothing) {
  for (const char* answer : {"0\r", "4\r", "-1\r", "+0\r"}) {
    SCOPED_TRACE(answer);
    Fresh();
    FillTable(state.Table, 3);
    Text(answer);
    Choose();
    EXPECT_TRUE(acted.empty());
  }
}

}  // namespace
}  // namespace editor::testing
