// The bulletin viewer driven in-process: paging by Tab, the arrows, Home and
// End and by its buttons, the redraws, help, and every way out in both modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/main_menu.h"
#include "editor/viewer.h"
#include "platform/console/keys.h"
#include "tests/editor/screen_recorder.h"
#include "toolkit/help_viewer.h"

namespace editor::testing {
namespace {

namespace fs = std::filesystem;
namespace keys = platform::keys;
using platform::CellBuffer;

constexpr int kButtonRow = 23;
struct ViewerButton {
  std::string_view caption;
  int left;  // 9 columns from here
};
constexpr ViewerButton kPrev{"<", 3}, kNext{">", 16}, kQuit{"Quit", 29};
constexpr std::string_view kInstructions = "Use the arrow keys <-  and  -> to move through the items, Q to quit";

// The number of the item on a screen: 0 for none, -1 for more than one.
int ShownItem(const CellBuffer& cells) {
  int found = 0;
  for (int n = 1; n <= common::NewsTable::kSlots; ++n) {
    if (!ScreenHolds(cells, HeaderOf(n))) continue;
    if (found != 0) return -1;
    found = n;
  }
  return found;
}

// A step of a script: a key (an extended one as 256 + scan code) or a click.
struct Step {
  int key = -1;
  int clickX = 0, clickY = 0;
};
constexpr int kX = 256;
Step K(int key) { return {key, 0, 0}; }
Step ClickAt(int x, int y) { return {-1, x, y}; }
const Step kTabKey = K(keys::kTab), kRightKey = K(kX + keys::kRight), kLeftKey = K(kX + keys::kLeft),
           kHomeKey = K(kX + keys::kHome), kEndKey = K(kX + keys::kEnd), kUpKey = K(kX + keys::kUp),
           kPgDnKey = K(kX + keys::kPgDn);
const Step kPrevClick = ClickAt(kPrev.left, kButtonRow), kNextClick = ClickAt(kNext.left, kButtonRow);

class ViewerTest : public RecordedFlowTest {
 protected:
  void SetUp() override {
    RecordedFlowTest::SetUp();
    toolkit::SetHelpFileName("vs6.hlp");
    std::ofstream("vs6.hlp") << "@topic 1 Main menu\nTOPIC ONE: the main menu's help\n"
                                "@topic 5 Viewer\nTOPIC FIVE: the viewer's help\n";
  }
  void Board(int n) {
    Fresh();
    FillBoard(state, n);
  }
  void Queue(const Step& s) {
    if (s.key >= kX) {
      script().Extended(static_cast<uint8_t>(s.key - kX));
    } else if (s.key >= 0) {
      script().Key(static_cast<uint8_t>(s.key));
    } else {
      Click(static_cast<uint16_t>(s.clickX), static_cast<uint16_t>(s.clickY));
    }
  }
  // Runs the steps, each followed by a key that moves nothing ('X'), and then
  // Q; gives the item on the screen after each step.
  std::vector<int> ItemsAfter(const std::vector<Step>& steps, ViewerMode mode = ViewerMode::FromMenu) {
    for (const Step& s : steps) {
      Queue(s);
      script().Keys("X");
    }
    script().Keys("Q");
    EXPECT_TRUE(Run([&] { ViewBulletins(state, mode); }));
    EXPECT_TRUE(script().Exhausted());
    std::vector<int> items;
    for (const CellBuffer& screen : KeyScreens()) items.push_back(ShownItem(screen));
    // Every key step and every X gave a screen; the ones seen at the X keys count.
    std::vector<int> afterSteps;
    size_t k = 0;
    for (const Step& s : steps) {
      if (s.key >= 0) ++k;  // the step's own key
      if (k < items.size()) afterSteps.push_back(items[k]);
      ++k;  // its X
    }
    return afterSteps;
  }

  // Once the page is up, the three buttons are overwritten with '#', so that a
  // press animation shows which button it drew.
  void ScribbleOverButtons() {
    recorder().atFirstMousePoll = [] {
      for (const ViewerButton& b : {kPrev, kNext, kQuit})
        for (int x = b.left; x < b.left + 9; ++x)
          platform::VideoMemory().Set(x, kButtonRow, '#', platform::VideoMemory().Attr(x, kButtonRow));
    };
  }
  static bool Drawn(const CellBuffer& cells, const ViewerButton& b) {
    const std::string row = RowOf(cells, kButtonRow, b.left, b.left + 8);
    return row.find('#') == std::string::npos && row.find(b.caption) != std::string::npos;
  }
};

TEST_F(ViewerTest, TabMovesFourOnOrToTheLastItemWhenWithinFour) {
  struct Case {
    int items;
    std::vector<int> afterEachTab;
  };
  const std::vector<Case> cases = {
      {10, {5, 10, 10}}, {12, {5, 12, 12}}, {13, {5, 13}},
      {14, {5, 9, 14}},  {5, {5, 5}},       {6, {6}},
      {2, {2}},          {1, {1, 1}},       {30, {5, 9, 13, 17, 21, 25, 30, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.items) + " items");
    Board(c.items);
    EXPECT_EQ(ItemsAfter(std::vector<Step>(c.afterEachTab.size(), kTabKey)), c.afterEachTab);
  }
}

TEST_F(ViewerTest, ArrowsHomeEndAndButtonsStopAtTheEnds) {
  struct Case {
    const char* name;
    int items;
    std::vector<Step> steps;
    std::vector<int> after;
  };
  const std::vector<Case> cases = {
      {"Right to the end and on", 3, {kRightKey, kRightKey, kRightKey}, {2, 3, 3}},
      {"Left at the first item", 3, {kLeftKey, kRightKey, kLeftKey, kLeftKey}, {1, 2, 1, 1}},
      {"End and Home from anywhere",
       5,
       {kRightKey, kEndKey, kEndKey, kLeftKey, kHomeKey, kHomeKey, kRightKey, kEndKey},
       {2, 5, 5, 4, 1, 1, 2, 5}},
      {"other two-code keys stay", 3, {kRightKey, kUpKey, kPgDnKey}, {2, 2, 2}},
      {"other keys stay", 3, {kRightKey, K('<'), K('>'), K(' '), K(keys::kEnter), K(keys::kEsc)}, {2, 2, 2, 2, 2, 2}},
      {"> and < buttons",
       3,
       {kNextClick, kNextClick, kNextClick, kPrevClick, kPrevClick, kPrevClick},
       {2, 3, 3, 2, 1, 1}},
      {"button edges", 4, {ClickAt(16, 23), ClickAt(24, 23), ClickAt(3, 23), ClickAt(11, 23)}, {2, 3, 2, 1}},
      {"next to the buttons",
       4,
       {kNextClick, ClickAt(15, 23), ClickAt(25, 23), ClickAt(12, 23), ClickAt(2, 23), ClickAt(16, 22), ClickAt(16, 24),
        ClickAt(3, 22)},
       {2, 2, 2, 2, 2, 2, 2, 2}},
      {"one item",
       1,
       {kTabKey, kRightKey, kLeftKey, kHomeKey, kEndKey, kUpKey, kNextClick, kPrevClick},
       {1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board(c.items);
    EXPECT_EQ(ItemsAfter(c.steps), c.after);
  }
}

// Every call starts at item 1.
TEST_F(ViewerTest, EachCallStartsAtTheFirstItem) {
  Board(4);
  script().Extended(keys::kEnd).Keys("Q").Keys("Q");
  ASSERT_TRUE(Run([&] { ViewBulletins(state, ViewerMode::FromMenu); }));
  ASSERT_TRUE(Run([&] { ViewBulletins(state, ViewerMode::FromMenu); }));
  const auto screens = KeyScreens();
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(ShownItem(screens[0]), 1);
  EXPECT_EQ(ShownItem(screens[1]), 4);
  EXPECT_EQ(ShownItem(screens[2]), 1);
}

TEST_F(ViewerTest, TitleLineAndFirstPage) {
  Board(3);
  platform::Con().Window(10, 6, 70, 20);  // as the main menu leaves it
  script().Keys("Q");
  ASSERT_TRUE(Run([&] { ViewBulletins(state, ViewerMode::FromMenu); }));
  const auto screens = KeyScreens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE((RowOf(screens[0], 1) + RowOf(screens[0], 2)).find(kInstructions), std::string::npos);
  EXPECT_EQ(ShownItem(screens[0]), 1);
  EXPECT_TRUE(ScreenHolds(screens[0], "First line of " + HeaderOf(1)));
  for (const ViewerButton& b : {kPrev, kNext, kQuit}) EXPECT_TRUE(Drawn(screens[0], b)) << b.caption;
}

// A key that may move the page, and a click on "<" or ">", draws the page
// again even when it stays on the same item; other keys leave it alone.
TEST_F(ViewerTest, PageIsDrawnAgainAfterEveryMoveEvenInPlace) {
  struct Case {
    const char* name;
    Step step;
    bool redraws;
  };
  const std::vector<Case> cases = {
      {"Left on item 1", kLeftKey, true},
      {"Home on item 1", kHomeKey, true},
      {"Up", kUpKey, true},
      {"Tab with one item", kTabKey, true},
      {"< on item 1", kPrevClick, true},
      {"X", K('X'), false},
      {"a click beside the buttons", ClickAt(40, 23), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board(1);
    // Once the page is up, its header row is wiped.
    recorder().atFirstMousePoll = [] {
      for (int y = 3; y <= 22; ++y)
        for (int x = 1; x <= 80; ++x) platform::VideoMemory().Set(x, y, ' ', 0x07);
    };
    script().Pause();
    Queue(c.step);
    script().Keys("Q");
    ASSERT_TRUE(Run([&] { ViewBulletins(state, ViewerMode::FromMenu); }));
    const auto screens = KeyScreens();
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(ShownItem(screens.back()), c.redraws ? 1 : 0);
  }
}

TEST_F(ViewerTest, ButtonsShowTheirPressAnimation) {
  for (const ViewerButton& b : {kPrev, kNext}) {
    SCOPED_TRACE(b.caption);
    Board(3);
    ScribbleOverButtons();
    Click(static_cast<uint16_t>(b.left + 4), kButtonRow);
    script().Keys("Q");
    ASSERT_TRUE(Run([&] { ViewBulletins(state, ViewerMode::FromMenu); }));
    ASSERT_EQ(recorder().delayScreens.size(), 2u);  // the button's, then Quit's
    const CellBuffer& atPress = recorder().delayScreens[0];
    for (const ViewerButton& other : {kPrev, kNext, kQuit})
      EXPECT_EQ(Drawn(atPress, other), other.left == b.left) << other.caption;
  }
}

// q, Q, the Quit button and the close mark all leave, showing the Quit
// button's press animation first; the main screen is drawn again, the last
// click forgotten, nothing changed or written.
TEST_F(ViewerTest, EveryWayOutLeavesWithTheQuitAnimation) {
  struct Case {
    const char* name;
    Step step;
  };
  const std::vector<Case> cases = {
      {"q", K('q')},
      {"Q", K('Q')},
      {"Quit, left edge", ClickAt(29, 23)},
      {"Quit, right edge", ClickAt(37, 23)},
      {"the close mark", ClickAt(2, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board(3);
    const auto before = state.Table;
    ScribbleOverButtons();
    script().Extended(keys::kRight);
    Queue(c.step);
    ASSERT_TRUE(Run([&] { ViewBulletins(state, ViewerMode::FromMenu); }));
    ASSERT_EQ(recorder().delayScreens.size(), 1u);
    EXPECT_EQ(script().TotalDelay(), 40);
    const CellBuffer& atPress = recorder().delayScreens[0];
    EXPECT_TRUE(Drawn(atPress, kQuit));
    EXPECT_FALSE(Drawn(atPress, kPrev));
    EXPECT_FALSE(Drawn(atPress, kNext));
    EXPECT_EQ(ShownItem(atPress), 2);

    EXPECT_EQ(state.Input.LastKey, 'Q');
    EXPECT_EQ(state.Input.MouseColumn, 1);
    EXPECT_TRUE(ScreenHolds(platform::VideoMemory(), "Add News Bulletin"));
    EXPECT_TRUE(ScreenHolds(platform::VideoMemory(), "Quit to OS"));
    EXPECT_EQ(ShownItem(platform::VideoMemory()), 0);
    EXPECT_EQ(state.Table.Items, before.Items);
    EXPECT_EQ(state.Table.ItemCount, before.ItemCount);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1) << "a file was written";
  }
}

// The main screen has its close mark where the viewer has its own. A click that
// leaves the viewer there is over before the viewer returns, so the menu does
// not take it as a click of its own and end the program.
TEST_F(ViewerTest, ClickOnTheCloseMarkLeavesOnlyTheViewer) {
  Board(3);
  script().Pause().Keys("v");
  script().Press(2, 1).Pause(5).Release();  // held over several polls
  script().Keys("Q");                       // the menu's own quit
  ASSERT_TRUE(Run([&] { MainMenu(state); }));
  EXPECT_TRUE(script().Exhausted()) << "the click ended the menu too";
  EXPECT_EQ(state.Input.MouseButtons, 0);
}

TEST_F(ViewerTest, ClicksBesideTheCloseMarkDoNotLeave) {
  for (int column : {1, 3}) {
    SCOPED_TRACE(column);
    Board(3);
    Click(static_cast<uint16_t>(column), 1);
    script().Keys("Q");
    ASSERT_TRUE(Run([&] { ViewBulletins(state, ViewerMode::FromMenu); }));
    EXPECT_TRUE(script().Exhausted()) << "left before the Q";
    EXPECT_EQ(script().TotalDelay(), 40);
  }
}

TEST_F(ViewerTest, F1ShowsTheViewerHelpThenTheSameItemAgain) {
  Board(3);
  script().Extended(keys::kRight).Extended(keys::kF1).Key(keys::kEsc).Keys("Q");
  ASSERT_TRUE(Run([&] { ViewBulletins(state, ViewerMode::FromMenu); }));
  EXPECT_TRUE(script().Exhausted());
  const auto screens = KeyScreens();
  ASSERT_EQ(screens.size(), 4u);  // Right, F1, Esc (in the help), Q
  EXPECT_EQ(ShownItem(screens[1]), 2);
  EXPECT_TRUE(ScreenHolds(screens[2], "TOPIC FIVE: the viewer's help"));
  EXPECT_FALSE(ScreenHolds(screens[2], "TOPIC ONE"));
  EXPECT_FALSE(ScreenHolds(screens[3], "TOPIC FIVE"));
  EXPECT_EQ(ShownItem(screens[3]), 2);
  EXPECT_EQ(script().TotalDelay(), 40);
}

// For /V the viewer leaves a cleared light grey on black screen with the
// blinking attribute back, instead of the main screen.
TEST_F(ViewerTest, CommandLineModeLeavesAClearedScreen) {
  Board(2);
  platform::Con().SetBrightBackground(true);
  script().Extended(keys::kRight).Keys("q");
  ASSERT_TRUE(Run([&] { ViewBulletins(state, ViewerMode::CommandLine); }));
  const auto& cells = platform::VideoMemory();
  for (int y = 1; y <= platform::kScreenRows; ++y)
    for (int x = 1; x <= platform::kScreenColumns; ++x) {
      ASSERT_EQ(cells.Char(x, y), ' ') << x << "," << y;
      ASSERT_EQ(cells.Attr(x, y), 0x07) << x << "," << y;
    }
  auto& con = platform::Con();
  EXPECT_FALSE(con.display().brightBackground);
  EXPECT_EQ(con.TextAttr(), 0x07);
  EXPECT_EQ(con.WindowLeft(), 1);
  EXPECT_EQ(con.WindowTop(), 1);
  EXPECT_EQ(con.WindowRight(), 80);
  EXPECT_EQ(con.WindowBottom(), 25);
  EXPECT_EQ(state.Input.LastKey, 'Q');
  EXPECT_EQ(state.Input.MouseColumn, 1);
}

}  // namespace
}  // namespace editor::testing
