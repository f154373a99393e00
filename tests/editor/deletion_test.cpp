// Removing one item from the list: the slot rules, the question, and what the
// chooser shows and writes afterwards.
#include <string>
#include <vector>

#include "editor/delete_all.h"
#include "editor/item_deletion.h"
#include "editor/item_editor.h"
#include "item_test_support.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace editor::testing {
namespace {

class DeletionTest : public ItemFlowTest {
 protected:
  std::vector<std::string> Headers() const {
    std::vector<std::string> h;
    for (int n = 1; n <= state.Table.ItemCount; ++n) h.push_back(state.Table.Item(n).Header.str());
    return h;
  }
  static std::vector<std::string> FileHeaders() {
    std::vector<std::string> h;
    for (const auto& item : ReadNews()) h.push_back(item.Header.str());
    return h;
  }
};

TEST_F(DeletionTest, RemovingItemThreeOfFiveClosesTheGap) {
  FillTable(state.Table, 5);
  // What lies behind the items: slot 6 once held something.
  state.Table.Item(6) = MakeItem("left behind", {}, 9);
  Text("3\r");
  Keys({'Y'});
  ASSERT_TRUE(Run([&] { ChooseItemToDelete(state); }));

  EXPECT_EQ(state.Table.ItemCount, 4);
  EXPECT_EQ(Headers(), (std::vector<std::string>{"Item 1", "Item 2", "Item 4", "Item 5"}));
  EXPECT_EQ(state.Table.Item(5), state.Table.Item(6));
  EXPECT_EQ(state.Table.Item(5).Header.str(), "left behind");
  EXPECT_EQ(FileHeaders(), Headers());
}

TEST_F(DeletionTest, RemovingTheOnlyItemEndsTheListAtOnce) {
  FillTable(state.Table, 1);
  Text("1\r");
  Keys({kEnter});
  // Nothing more in the script: the list must not ask again.
  ASSERT_TRUE(Run([&] { ChooseItemToDelete(state); }));
  EXPECT_EQ(state.Table.ItemCount, 0);
  EXPECT_TRUE(platform::FileExists("vs6.dat"));
  EXPECT_TRUE(ReadNews().empty());
  // The slot took what lay behind it: zero in a slot never used.
  EXPECT_EQ(state.Table.Item(1), common::NewsItem{});
}

TEST_F(DeletionTest, AfterARemovalOnPageOneTheSecondPageSkipsTheItemThatMovedUp) {
  FillTable(state.Table, 20);
  Text("5\r");
  Keys({'y'});
  // The script ends at the second page's answer: look at it.
  EXPECT_FALSE(Run([&] { ChooseItemToDelete(state); }));
  EXPECT_EQ(state.Table.ItemCount, 19);
  EXPECT_EQ(RightTrim(Row(4)), "16 Item 17");
  EXPECT_EQ(RightTrim(Row(7)), "19 Item 20");
  EXPECT_EQ(RightTrim(Row(8)), "");
  EXPECT_EQ(Row(20, 1, 41), "Choose an item, or press 0 to continue : ");
  for (int r = 3; r <= 24; ++r) EXPECT_EQ(Row(r).find("Item 16"), std::string::npos) << "row " << r;
}

TEST_F(DeletionTest, NoOrOtherKeysLeaveTheTable) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    int remaining;
  };
  const std::vector<Case> cases = {
      {"N", {'N'}, 3},
      {"n", {'n'}, 3},
      {"other keys are passed over, then N", {'x', ' ', kEsc, kX + 72, 'q', 'N'}, 3},
      {"other keys, then Y", {'z', 'y'}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    FillTable(state.Table, 3);
    std::vector<std::string> questionRows;
    hooked().beforeEachRead = [&] { questionRows.push_back(Row(21, 1, 21)); };
    Text("2\r");
    Keys(c.keys);
    ASSERT_TRUE(Run([&] { ChooseItemToDelete(state); }));
    EXPECT_EQ(state.Table.ItemCount, c.remaining);
    // The question stands at the start of screen row 21 at every key.
    for (size_t i = 2; i < questionRows.size(); ++i) EXPECT_EQ(questionRows[i], "Are you sure (Y/n) ??");
  }
}

TEST_F(DeletionTest, RemoveNewsItemSlotRules) {
  struct Case {
    const char* what;
    int count, n;
  };
  for (const Case c : {Case{"first of 3", 3, 1}, Case{"last of 3", 3, 3}, Case{"middle of 30", 30, 12},
                       Case{"last of 30", 30, 30}, Case{"first of 30", 30, 1}}) {
    SCOPED_TRACE(c.what);
    Fresh();
    FillTable(state.Table, c.count);
    const common::NewsTable before = state.Table;
    RemoveNewsItem(state, c.n);
    ASSERT_EQ(state.Table.ItemCount, c.count - 1);
    for (int j = 1; j < c.n; ++j) EXPECT_EQ(state.Table.Item(j), before.Item(j));
    for (int j = c.n; j < c.count; ++j) EXPECT_EQ(state.Table.Item(j), before.Item(j + 1));
    if (c.count < 30) {
      EXPECT_EQ(state.Table.Item(c.count), before.Item(c.count + 1));
    } else {
      // Nothing behind slot 30: it keeps its old content.
      EXPECT_EQ(state.Table.Item(30), before.Item(30));
    }
  }
}

TEST_F(DeletionTest, AnAddAfterARemovalReusesTheFreedSlot) {
  struct Case {
    const char* what;
    int count;
    uint8_t headerColour, textColour;  // of the new item
  };
  // A full table leaves a copy of the new last item in slot 30, which the new
  // item keeps; a shorter one the black on black of a slot never used, which
  // gives way to the colours of the item before (item 10 moved down to 9).
  for (const Case c : {Case{"full table", 30, 30 % 16, 32 % 16}, Case{"ten items", 10, 10, 12}}) {
    SCOPED_TRACE(c.what);
    Fresh();
    FillTable(state.Table, c.count);
    Text("1\r");
    Keys({'Y'});
    if (c.count > 15) Text("0\r");  // the second page
    ASSERT_TRUE(Run([&] { ChooseItemToDelete(state); }));
    ASSERT_EQ(state.Table.ItemCount, c.count - 1);

    Text("Reused\r");
    Keys({kEsc, 'Y'});
    ASSERT_TRUE(Run([&] { AddNewsItem(state); }));
    ASSERT_EQ(state.Table.ItemCount, c.count);
    const auto& added = state.Table.Item(c.count);
    EXPECT_EQ(added.Header.str(), "Reused");
    EXPECT_EQ(added.HeaderColour, c.headerColour);
    EXPECT_EQ(added.TextColour, c.textColour);
    EXPECT_EQ(ReadNews().size(), static_cast<size_t>(c.count));
  }
}

// /D: a database file that cannot be removed is said so, instead of the run
// ending as though it were gone.
TEST_F(DeletionTest, DeleteAllThatCannotRemoveTheFileSaysSo) {
  // A folder by the database's name cannot be unlinked, even by root.
  std::filesystem::create_directories("vs6.dat/inside");
  state.NewsFile = "vs6.dat";
  FillTable(state.Table, 1);
  std::string report;
  hooked().beforeEachRead = [&] {
    if (report.empty() && Row(25).find("vs6.dat") != std::string::npos) report = RightTrim(Row(25));
  };
  Keys({'y', kEsc});
  ASSERT_TRUE(Run([&] { DeleteAllItems(state); }));
  EXPECT_EQ(Row(3, 1, 14), "Deleting all!!");
  EXPECT_NE(report.find("Could not delete vs6.dat"), std::string::npos) << report;
  EXPECT_TRUE(std::filesystem::is_directory("vs6.dat"));
}

}  // namespace
}  // namespace editor::testing
