// The colour editor: each button by key (either case) and by click sets its
// own field from the picker, the background stays within 0 to 7, and the
// sample shows every pick at once.
#include <string>
#include <vector>

#include "editor/colour_editor.h"
#include "editor/screens/colour_screen.h"
#include "item_test_support.h"

namespace editor::testing {
namespace {

enum class Field { Text, Back, Line, Header };

uint8_t Get(const common::NewsItem& item, Field f) {
  switch (f) {
    case Field::Text: return item.TextColour;
    case Field::Back: return item.BackColour;
    case Field::Line: return item.LineColour;
    case Field::Header: return item.HeaderColour;
  }
  return 0;
}

// The picker's swatch of colour c: 8 to a row, 6 columns apart, from (30, 14).
int SwatchColumn(int c) { return 30 + (c % 8) * 6 + 2; }
int SwatchRow(int c) { return 14 + (c / 8) * 3; }

class ColourEditorTest : public ItemFlowTest {
 protected:
  void SetUp() override {
    ItemFlowTest::SetUp();
    Prepare();
  }
  void Prepare() {
    state.Table.Item(1) = MakeItem("Colourful", {"one line of text"}, 0);
    state.Table.Item(1).HeaderColour = 1;
    state.Table.Item(1).LineColour = 2;
    state.Table.Item(1).TextColour = 3;
    state.Table.Item(1).BackColour = 4;
    state.Table.ItemCount = 1;
  }
  void Click(int column, int row) { support::Click(script(), column, row); }
  bool RunMenu() {
    return Run([&] { ColourMenu(state, 1); });
  }
  // The colour screen as drawn afresh for the item as it is now.
  std::vector<std::string> FreshScreen() {
    const platform::CellBuffer shown = platform::VideoMemory();
    platform::VideoMemory() = platform::CellBuffer{};
    platform::Con().Window(1, 1, 80, 25);
    screens::DrawColourScreen();
    screens::ShowColourSample(state.Table.Item(1));
    std::vector<std::string> rows = Cells();
    platform::VideoMemory() = shown;
    return rows;
  }
  // Characters and attributes of every row.
  static std::vector<std::string> Cells() {
    std::vector<std::string> rows;
    for (int y = 1; y <= 25; ++y) {
      std::string r;
      for (int x = 1; x <= 80; ++x) {
        r += static_cast<char>(platform::VideoMemory().Char(x, y));
        r += static_cast<char>(platform::VideoMemory().Attr(x, y));
      }
      rows.push_back(r);
    }
    return rows;
  }
};

struct PickCase {
  const char* what;
  std::function<void(platform::ScriptedBackend&)> open;  // opens the picker
  std::vector<int> inPicker;
  Field field;
  uint8_t expected;
};

TEST_F(ColourEditorTest, EveryButtonSetsItsOwnField) {
  auto key = [](int k) { return [k](platform::ScriptedBackend& s) { Queue(s, {k}); }; };
  auto click = [](int row) { return [row](platform::ScriptedBackend& s) { support::Click(s, 10, row); }; };
  // The picker opens on the item's own colour; Home first takes the moves
  // below from black (0).
  const std::vector<PickCase> cases = {
      {"f", key('f'), {kHome, kRight, kRight, kRight, kRight, kRight, kEnter}, Field::Text, 5},
      {"F", key('F'), {kHome, kEnd, kEnter}, Field::Text, 15},
      {"b", key('b'), {kHome, kRight, kEnter}, Field::Back, 1},
      {"B", key('B'), {kHome, kEnd, kEnter}, Field::Back, 7},
      {"l", key('l'), {kHome, kDown, kEnter}, Field::Line, 8},
      {"L", key('L'), {kHome, kDown, kRight, kEnter}, Field::Line, 9},
      {"h", key('h'), {kHome, kEnd, kLeft, kEnter}, Field::Header, 14},
      {"H", key('H'), {kHome, kRight, kRight, kEnter}, Field::Header, 2},
      {"the same colour again", key('f'), {kHome, kRight, kRight, kRight, kEnter}, Field::Text, 3},
      {"click on Foreground, left end", click(5), {kHome, kEnd, kEnter}, Field::Text, 15},
      {"click on Background", click(8), {kHome, kEnd, kEnter}, Field::Back, 7},
      {"click on Line Colour", click(11), {kHome, kRight, kEnter}, Field::Line, 1},
      {"click on Header Colour", click(14), {kHome, kDown, kEnter}, Field::Header, 8},
      {"click on the right end of a button",
       [](platform::ScriptedBackend& s) { support::Click(s, 25, 5); },
       {kHome, kEnter},
       Field::Text,
       0},
      {"a click in the picker", key('h'), {}, Field::Header, 11},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Prepare();
    const common::NewsItem before = state.Table.Item(1);
    c.open(script());
    Keys(c.inPicker);
    if (c.inPicker.empty()) Click(SwatchColumn(11), SwatchRow(11) + 1);
    Keys({'q'});
    ASSERT_TRUE(RunMenu());
    const common::NewsItem& after = state.Table.Item(1);
    EXPECT_EQ(Get(after, c.field), c.expected);
    for (Field other : {Field::Text, Field::Back, Field::Line, Field::Header}) {
      if (other != c.field) {
        EXPECT_EQ(Get(after, other), Get(before, other));
      }
    }
    EXPECT_EQ(after.Header, before.Header);
    EXPECT_EQ(after.Lines, before.Lines);
  }
}

TEST_F(ColourEditorTest, ClicksBesideTheButtonsDoNothing) {
  for (auto [column, row] : {std::pair{3, 5}, {26, 5}, {10, 4}, {10, 6}, {10, 16}, {10, 18}}) {
    SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
    Fresh();
    Prepare();
    const common::NewsItem before = state.Table.Item(1);
    Click(column, row);
    Keys({'Q'});
    ASSERT_TRUE(RunMenu());
    EXPECT_EQ(state.Table.Item(1), before);
    EXPECT_EQ(script().TotalDelay(), 40) << "only Quit pressed";
  }
}

TEST_F(ColourEditorTest, TheBackgroundNeverGoesAboveSeven) {
  // Keys past the last of the eight, and a click where a ninth would be.
  Keys({'b', kEnd, kRight, kRight, kDown, kDown, kEnter});
  Keys({'b'});
  Click(SwatchColumn(15), SwatchRow(15));
  Keys({kEnd, kRight, kEnter, 'q'});
  ASSERT_TRUE(RunMenu());
  EXPECT_EQ(state.Table.Item(1).BackColour, 7);
}

TEST_F(ColourEditorTest, ThePickShowsInTheSampleAtOnce) {
  std::vector<std::string> afterPick, expectedAfterPick;
  // Look at the screen when the key after the pick is read.
  hooked().hooks[5] = [&] {
    afterPick = Cells();
    expectedAfterPick = FreshScreen();
  };
  Keys({'h', kEnd, kEnter, 'q'});
  ASSERT_TRUE(RunMenu());
  ASSERT_EQ(state.Table.Item(1).HeaderColour, 15);
  ASSERT_FALSE(afterPick.empty());
  for (size_t y = 0; y < 25; ++y) EXPECT_EQ(afterPick[y], expectedAfterPick[y]) << "screen row " << y + 1;
}

TEST_F(ColourEditorTest, HelpThenTheScreenAndSampleAgain) {
  std::string helpRow;
  hooked().hooks[3] = [&] { helpRow = Row(3); };  // the Esc that leaves the help
  Keys({kF1, kEsc, 'q'});
  ASSERT_TRUE(RunMenu());
  EXPECT_NE(helpRow, Row(3)) << "help was not shown";
  const auto shown = Cells();
  const auto fresh = FreshScreen();
  for (size_t y = 0; y < 25; ++y) EXPECT_EQ(shown[y], fresh[y]) << "screen row " << y + 1;
}

TEST_F(ColourEditorTest, QuitGivesTheCursorBack) {
  platform::Con().ShowCursor(true);
  bool hiddenWhileShown = false;
  hooked().beforeEachRead = [&] { hiddenWhileShown = !platform::Con().display().cursorVisible; };
  Keys({'x', 'q'});
  ASSERT_TRUE(RunMenu());
  EXPECT_TRUE(hiddenWhileShown);
  EXPECT_TRUE(platform::Con().display().cursorVisible);
  EXPECT_EQ(state.Input.LastKey, ' ');
}

// Only Quit leaves this screen, so it offers no close mark to click, before
// the help or after it.
TEST_F(ColourEditorTest, TheScreenOffersNoCloseMark) {
  std::vector<std::string> titleBars;
  hooked().beforeEachRead = [&] { titleBars.push_back(Row(1, 1, 3)); };
  const common::NewsItem before = state.Table.Item(1);
  Keys({'x', kF1, kEsc});
  Click(2, 1);
  Keys({'q'});
  ASSERT_TRUE(RunMenu());
  ASSERT_GE(titleBars.size(), 4u);
  // Leave out the read that closes the help, whose box is over the screen then.
  for (size_t i : {size_t{0}, titleBars.size() - 1}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(titleBars[i].find('\xFE'), std::string::npos) << titleBars[i];
  }
  EXPECT_EQ(state.Table.Item(1), before);
  EXPECT_EQ(script().TotalDelay(), 40) << "only Quit pressed";
}

TEST_F(ColourEditorTest, AStrayLetterFromBeforeFiresNothing) {
  state.Input.LastKey = 'F';
  const common::NewsItem before = state.Table.Item(1);
  Keys({'q'});
  ASSERT_TRUE(RunMenu());
  EXPECT_EQ(state.Table.Item(1), before);
}

TEST_F(ColourEditorTest, FromTheListTheColoursReachTheFile) {
  FillTable(state.Table, 2);
  Text("2\r");
  Keys({'h', kHome, kRight, kEnter, 'q'});
  ASSERT_TRUE(Run([&] { ChooseItemForColours(state); }));
  const auto items = ReadNews();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].HeaderColour, 1);
  EXPECT_EQ(items[0], state.Table.Item(1));
}

// Leaving the picker without a move, by Esc or by Enter, keeps the colour it
// was opened for: the picker opens framed on the item's own colour.
TEST_F(ColourEditorTest, LeavingThePickerWithoutAMoveKeepsEachColour) {
  struct Case {
    uint8_t key;
    Field field;
  };
  const std::vector<Case> cases = {{'F', Field::Text}, {'B', Field::Back}, {'L', Field::Line}, {'H', Field::Header}};
  for (const uint8_t leave : {kEsc, kEnter}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + (leave == kEsc ? " then Esc" : " then Enter"));
      Fresh();
      Prepare();
      state.Table.Item(1).HeaderColour = 14;  // yellow, as the operator set it
      state.Table.Item(1).TextColour = 11;
      const common::NewsItem before = state.Table.Item(1);
      Keys({c.key, leave, 'q'});
      ASSERT_TRUE(RunMenu());
      EXPECT_EQ(state.Table.Item(1), before);
    }
  }
}

}  // namespace
}  // namespace editor::testing
