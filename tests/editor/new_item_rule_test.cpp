// The save rule that the editor shares with vsnews, seen from the editor: the
// colours a new item gets in a fresh slot, after an item, and in a slot that a
// removal left; and the shared blank-line and justification helpers agreeing
// with the text services that the editor's screens use.
#include <string>
#include <vector>

#include "common/item_store.h"
#include "editor/deletion.h"
#include "editor/item_editor.h"
#include "item_test_support.h"
#include "toolkit/text_services.h"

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

TEST_F(NewItemColoursTest, ASlotThatARemovalLeftKeepsWhatTheRemovalLeftThere) {
  struct Case {
    const char* what;
    int items;   // loaded at start-up
    int remove;  // the item removed before the add
  };
  for (const Case c : {Case{"removal from a short table: the zeros of the slot behind it", 3, 1},
                       Case{"removal from a full table: slot 30 keeps its old item", 30, 5}}) {
    SCOPED_TRACE(c.what);
    Fresh();
    LoadBoard(c.items);
    // What the removal will leave in the slot of the last item: the content of
    // the slot behind it (a full table has none: slot 30 keeps its own).
    const common::NewsItem left = c.items < common::NewsTable::kSlots ? state.Table.Item(c.items + 1)
                                                                      : state.Table.Item(c.items);
    RemoveNewsItem(state, c.remove);
    ASSERT_EQ(state.Table.ItemCount, c.items - 1);
    AddItem("In the freed slot");
    ASSERT_EQ(state.Table.ItemCount, c.items);
    EXPECT_EQ(Of(state.Table.Item(c.items)), Of(left));
    // In the short table that is not what the item before it has (all zeros);
    // in the full one it is, since slot 30 was copied down to 29.
    if (c.items < common::NewsTable::kSlots) {
      EXPECT_EQ(Of(left), (Colours{0, 0, 0, 0}));
    } else {
      EXPECT_EQ(Of(state.Table.Item(c.items)), Of(state.Table.Item(c.items - 1)));
    }
  }
}

TEST(SharedTextRules, BlankLinesAndJustificationAgreeWithTheEditorsTextServices) {
  const std::vector<std::string> lines = {"", " ", std::string(76, ' '), "x", "  two  words  ", std::string(76, 'w'),
                                          " " + std::string(75, 'v'), std::string(70, 'a') + "      "};
  for (const std::string& line : lines) {
    SCOPED_TRACE("\"" + line + "\"");
    EXPECT_EQ(common::IsBlankLine(line), toolkit::IsBlankLine(line));
    for (uint8_t mode : {1, 2, 3}) {
      EXPECT_EQ(common::JustifyLine(mode, line), toolkit::JustifyText(static_cast<toolkit::Justification>(mode), line).substr(0, 76)) << int(mode);
    }
  }
}

}  // namespace
}  // namespace editor::testing
