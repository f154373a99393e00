// Where the item editor, the save question, the chooser and the deletion
// question put their texts, and in which colours: the screen is looked at at
// the moment a given key is read.
#include <fstream>
#include <string>
#include <vector>

#include "editor/item_deletion.h"
#include "editor/item_editor.h"
#include "item_test_support.h"
#include "toolkit/help_viewer.h"

namespace editor::testing {
namespace {

class ItemScreensTest : public DatedItemFlowTest {
 protected:
  static uint8_t Fg(int x, int y) { return AttrAt(x, y) & 0x0F; }
  // Runs check once, at the first key read for which ready() holds.
  void AtFirstReadWhere(std::function<bool()> ready, std::function<void()> check) {
    hooked().beforeEachRead = [this, ready = std::move(ready), check = std::move(check)] {
      if (seen_ || !ready()) return;
      seen_ = true;
      check();
    };
  }
  bool seen_ = false;
};

TEST_F(ItemScreensTest, EachEditorShowsItsOwnHelpTopic) {
  // An empty help file: the viewer names the topic it was asked for.
  { std::ofstream("vs6.hlp"); }
  toolkit::SetHelpFileName("vs6.hlp");
  struct Case {
    const char* what;
    std::function<void()> flow;
    std::vector<int> keysBeforeHelp;
    const char* topic;
  };
  const std::vector<Case> cases = {
      {"add", [&] { AddNewsItem(state); }, {'H', kEnter}, "(topic 2)"},
      {"edit", [&] { EditNewsItem(state, 1); }, {kEnter}, "(topic 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    FillTable(state.Table, 1);
    std::string shown;
    hooked().beforeEachRead = [&] {
      for (int r = 1; r <= 25 && shown.empty(); ++r) {
        if (Row(r).find("There is no help") != std::string::npos) shown = Row(r);
      }
    };
    Keys(c.keysBeforeHelp);
    Keys({kF1, kEsc, kEsc, 'N'});
    ASSERT_TRUE(Run(c.flow));
    EXPECT_NE(shown.find(c.topic), std::string::npos) << shown;
  }
}

TEST_F(ItemScreensTest, EditShowsTheHeaderAndTextInTheItemsColours) {
  common::NewsItem item = MakeItem("Coloured", {"in colour"});
  item.HeaderColour = 14;
  item.TextColour = 11;
  item.BackColour = 1;
  state.Table.Item(1) = item;
  state.Table.ItemCount = 1;
  AtFirstReadWhere([] { return At(4, 6) == 'i'; },
                   [] {
                     EXPECT_EQ(Row(4, 10, 17), "Coloured");
                     EXPECT_EQ(Fg(10, 4), 14);
                     EXPECT_EQ(AttrAt(4, 6), 0x1B);
                   });
  Keys({kEnter, 'Z', kEsc, 'Y'});
  ASSERT_TRUE(Run([&] { EditNewsItem(state, 1); }));
  EXPECT_TRUE(seen_);
  // The typed character lands at column 4 of screen row 6 in the text colours.
  EXPECT_EQ(state.Table.Item(1).Lines[0].str().substr(0, 9), "Zn colour");
}

TEST_F(ItemScreensTest, AddTypesTheHeaderOnRowFourAndTheTextInGrey) {
  AtFirstReadWhere([] { return Row(24, 4, 21) == "Save this (Y/n) ? "; },
                   [] {
                     EXPECT_EQ(Row(4, 10, 15), "Header");
                     EXPECT_EQ(At(4, 6), 't');
                     EXPECT_EQ(AttrAt(4, 6), 0x07);
                   });
  Text("Header\r");
  Text("t");
  Keys({kEsc, 'Y'});
  ASSERT_TRUE(Run([&] { AddNewsItem(state); }));
  EXPECT_TRUE(seen_);
}

TEST_F(ItemScreensTest, SaveQuestionOnRowTwentyFourEchoesAndClearsRefusedKeys) {
  std::vector<std::string> fields;
  hooked().beforeEachRead = [&] {
    if (Row(24, 4, 21) != "Save this (Y/n) ? ") return;
    EXPECT_EQ(Fg(4, 24), 13);
    fields.push_back(RightTrim(Row(24, 22, 74)));
  };
  Text("H\r");
  Keys({kEsc, 'q', 'z', 'n'});
  ASSERT_TRUE(Run([&] { AddNewsItem(state); }));
  // Each read starts on a cleared field; the refused keys were echoed at
  // column 22 in between.
  EXPECT_EQ(fields, (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(state.Table.ItemCount, 0);
}

TEST_F(ItemScreensTest, ChooserListAndPromptColours) {
  FillTable(state.Table, 2);
  AtFirstReadWhere([] { return Row(20, 1, 41) == "Choose an item, or press 0 to continue : "; },
                   [] {
                     EXPECT_EQ(Row(4, 1, 8), "1 Item 1");
                     EXPECT_EQ(Row(5, 1, 8), "2 Item 2");
                     EXPECT_EQ(Fg(1, 4), 12);
                     EXPECT_EQ(Fg(3, 4), 7);
                     EXPECT_EQ(Fg(1, 20), 15);
                     EXPECT_EQ(Row(6), std::string(80, ' '));
                   });
  Text("0\r");
  ASSERT_TRUE(Run([&] { ChooseItemToEdit(state); }));
  EXPECT_TRUE(seen_);
}

TEST_F(ItemScreensTest, DeletionQuestionOnScreenRowTwentyOne) {
  FillTable(state.Table, 2);
  std::vector<std::string> asked;
  hooked().beforeEachRead = [&] {
    if (Row(21, 1, 21) == "Are you sure (Y/n) ??") asked.push_back(Row(21));
  };
  Text("1\r");
  Keys({'x', 'N'});
  ASSERT_TRUE(Run([&] { ChooseItemToDelete(state); }));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(RightTrim(asked[0]), "Are you sure (Y/n) ??");
  EXPECT_EQ(state.Table.ItemCount, 2);
}

}  // namespace
}  // namespace editor::testing
