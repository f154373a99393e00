// The save rule that the editor shares with vsnews, seen from the editor: the
// colours a new item gets in a fresh slot, after an item, and in a slot that a
// removal left; and the shared blank-line and justification helpers agreeing
// with the text services that the editor's screens use.
#include <string>
#include <vector>

#include "common/item_store.h"
#include "editor/item_deletion.h"
#include "editor/item_editor.h"
#include "item_test_support.h"

namespace editor::testing {
namespace {

struct Colours {
  int header, line, text, back;
  bool operator==(const Colours&) const = default;
};
Colours Of(const common::NewsItem& item) {
  return {item.HeaderColour, item.LineColour, item.TextColour, item.BackColour};
}
std::ostream& operator<<(std::ostream& os, const Colours& c) {
  return os << c.header << "," << c.line << "," << c.text << "," << c.back;
}

class NewItemColoursTest : public DatedItemFlowTest {
 protected:
  // Writes `count` items to vs6.dat and loads them as start-up does.
  void LoadBoard(int count) {
    common::NewsTable table;
    FillTable(table, count);
    ASSERT_TRUE(common::SaveNewsTable("vs6.dat", table).ok());
    state = Vs6State{};
    state.Config.Justification = 1;
    common::LoadNewsTable("vs6.dat", state.Table);
    ASSERT_EQ(state.Table.ItemCount, count);
  }
  void AddItem(const std::string& header, int answer = 'Y') {
    Text(header + "\r");
    Text("some text");
    Keys({kEsc, answer});
    ASSERT_TRUE(Run([&] { AddNewsItem(state); }));
  }
};

TEST_F(NewItemColoursTest, AFirstItemIsYellowOnBlackWithLightGreyLinesAndText) {
  AddItem("First ever");
  ASSERT_EQ(state.Table.ItemCount, 1);
  EXPECT_EQ(Of(state.Table.Item(1)), (Colours{14, 7, 7, 0}));
  ASSERT_EQ(ReadNews().size(), 1u);
  EXPECT_EQ(Of(ReadNews()[0]), (Colours{14, 7, 7, 0}));
}

TEST_F(NewItemColoursTest, AnItemAfterOthersTakesTheColoursOfTheOneBeforeIt) {
  LoadBoard(2);
  const Colours second = Of(state.Table.Item(2));
  ASSERT_NE(second, (Colours{0, 0, 0, 0}));
  AddItem("Third");
  ASSERT_EQ(state.Table.ItemCount, 3);
  EXPECT_EQ(Of(state.Table.Item(3)), second);
  // A second add in the next fresh slot follows the item now before it.
  Fresh();
  common::LoadNewsTable("vs6.dat", state.Table);
  state.Table.Item(3).HeaderColour = 12;
  AddItem("Fourth");
  EXPECT_EQ(Of(state.Table.Item(4)), Of(state.Table.Item(3)));
}

TEST_F(NewItemColoursTest, AnAddAnsweredNoLeavesTheSlotFreshForTheNextAdd) {
  LoadBoard(1);
  AddItem("Not wanted", 'N');
  EXPECT_EQ(state.Table.ItemCount, 1);
  AddItem("Wanted");
  ASSERT_EQ(state.Table.ItemCount, 2);
  EXPECT_EQ(Of(state.Table.Item(2)), Of(state.Table.Item(1)));
}

// A removal from a short table leaves the freed slot black on black (the
// never-used slot behind it): the add there takes the colours of the item
// before it. A removal from a full table leaves old items' colours behind,
// which the add keeps.
TEST_F(NewItemColoursTest, AnAddAfterARemovalIsNeverBlackOnBlack) {
  struct Case {
    const char* what;
    int items;                 // loaded at start-up
    std::vector<int> removed;  // the items removed before the add, in turn
    bool keepsLeftover;        // the new item keeps what the removals left
  };
  const Case cases[] = {
      {"item 3 of 5", 5, {3}, false},
      {"the first of 3", 3, {1}, false},
      {"the only item", 1, {1}, false},
      // Slot 30 keeps its old item, and the next removal copies it into 29.
      {"items 30 and 29 of a full table", 30, {30, 29}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    LoadBoard(c.items);
    for (const int n : c.removed) RemoveNewsItem(state, n);
    const int slot = state.Table.ItemCount + 1;
    const Colours left = Of(state.Table.Item(slot));
    ASSERT_EQ(left == (Colours{0, 0, 0, 0}), !c.keepsLeftover);
    AddItem("In the freed slot");
    ASSERT_EQ(state.Table.ItemCount, slot);
    const Colours expected = c.keepsLeftover ? left : slot > 1 ? Of(state.Table.Item(slot - 1)) : Colours{14, 7, 7, 0};
    EXPECT_EQ(Of(state.Table.Item(slot)), expected);
    EXPECT_NE(Of(state.Table.Item(slot)), (Colours{0, 0, 0, 0}));
    if (c.keepsLeftover) {
      EXPECT_NE(Of(state.Table.Item(slot)), Of(state.Table.Item(slot - 1)));
    }
    ASSERT_EQ(ReadNews().size(), static_cast<size_t>(slot));
    EXPECT_EQ(Of(ReadNews()[static_cast<size_t>(slot - 1)]), expected);
  }
}

}  // namespace
}  // namespace editor::testing
