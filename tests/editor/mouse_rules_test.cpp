// The mouse rules of the menus, driven in-process: a click counts only on the
// screen that showed it, and a held button acts once per press, repeating
// after about half a second, then about ten times a second. The scripted
// backend keeps a click that no poll saw, as a terminal does, and has a clock
// of its own that moves only with the program's delays and timed pauses.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "editor/main_menu.h"
#include "editor/viewer.h"
#include "platform/console/keys.h"
#include "support/test_clock.h"
#include "tests/editor/screen_recorder.h"

namespace editor::testing {
namespace {

constexpr uint16_t kButtonRow = 23;
constexpr std::string_view kViewerTitle = "Use the arrow keys";

class MouseRulesTest : public RecordedFlowTest {
 protected:
  void SetUp() override {
    RecordedFlowTest::SetUp();
    platform::SetTodayForTests(platform::Date{14, 2, 2025});
    Board(3);
  }
  void TearDown() override {
    platform::SetTodayForTests(std::nullopt);
    RecordedFlowTest::TearDown();
  }
  void Board(int n) {
    Fresh();
    FillBoard(state, n);
  }
  // The item number the viewer shows: its header on the page.
  static int ShownItem(const platform::CellBuffer& cells) {
    for (int n = 1; n <= 30; ++n)
      if (ScreenHolds(cells, HeaderOf(n))) return n;
    return 0;
  }
};

// A click made while a screen reads a line or waits for a key is over when
// that screen ends; the main menu does not take it for a click of its own.
TEST_F(MouseRulesTest, AClickDuringALineInputOrKeyWaitIsNotSeenByTheNextScreen) {
  struct Case {
    const char* name;
    char button;                 // the main-menu button that opens the screen
    uint16_t col, row;           // where the click lands: a main-menu button's cell, or the close mark
    std::string answer;          // what ends the screen after the click
    std::string_view staleSign;  // seen at a key read only when the click was taken
  };
  const std::vector<Case> cases = {
      // The item chooser reads a number; the cell is the hidden View button's.
      {"chooser, on View", 'E', 20, 17, "0\r", kViewerTitle},
      // The same, on the close mark: the menu would end before its own Q.
      {"chooser, on the close mark", 'D', 2, 1, "0\r", ""},
      // The box after writing waits for a key; the cell is Add's.
      {"written box, on Add", 'W', 20, 8, "\r", "Please enter the news items' header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board(3);
    script().Pause().Key(static_cast<uint8_t>(c.button));
    Click(c.col, c.row);
    script().Keys(c.answer);
    script().Pause(3).Keys("Q");  // a few passes of the menu, then its own quit
    ASSERT_TRUE(Run([&] { MainMenu(state); }));
    EXPECT_TRUE(script().Exhausted()) << "the menu ended before its Q";
    if (!c.staleSign.empty()) {
      EXPECT_EQ(KeyScreensHolding(c.staleSign), 0) << "the click opened a flow";
    }
    EXPECT_EQ(state.Table.ItemCount, 3);
  }
}

// A button pressed during a line input and still down afterwards is not seen
// by the menu, which goes on to read its own Q.
TEST_F(MouseRulesTest, AButtonPressedDuringALineInputIsNotSeenWhileItStaysDown) {
  script().Pause().Key('E');
  script().Press(20, 17);  // on the hidden View button, while the chooser reads
  script().Keys("0\r");
  script().Pause(3);  // still held over View in the menu: nothing
  script().Keys("Q");
  ASSERT_TRUE(Run([&] { MainMenu(state); }));
  EXPECT_TRUE(script().Exhausted());
  EXPECT_EQ(KeyScreensHolding(kViewerTitle), 0);
}

// A click on a button that opens a screen is over on that screen: "Setup"
// lies over the setup screen's button 8 (columns 45 to 47 of row 14), and the
// click that opened setup does not also open the history option.
TEST_F(MouseRulesTest, TheClickThatOpensAScreenIsNotTakenByIt) {
  script().Pause().Press(46, 14).Pause(3).Release();
  script().Pause().Keys("Q").Pause().Keys("Q");  // leave setup, then the menu
  ASSERT_TRUE(Run([&] { MainMenu(state); }));
  EXPECT_TRUE(script().Exhausted());
  EXPECT_EQ(KeyScreensHolding("Setup Info"), 1);
  EXPECT_EQ(KeyScreensHolding("history file option"), 0) << "the click fired setting 8";
}

// The text editor reads a key, then looks where the mouse is: a button held
// there while it waits places the cursor, in the add flow and in the edit flow
// alike, though the edit flow comes to it through more screens that hide the
// pointer (the menu's press, the chooser, the header).
TEST_F(MouseRulesTest, TheTextEditorStillSeesAButtonHeldWhileItWaits) {
  struct Case {
    const char* name;
    std::string toText;  // from the main menu to the text area
    int item;            // the item that gets the text
  };
  const std::vector<Case> cases = {
      {"add", "AHeader\r", 2},
      {"edit", "E1\r\r", 1},
  };
  const std::string esc(1, static_cast<char>(platform::keys::kEsc));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board(1);
    script().Pause().Keys(c.toText);
    script().Press(40, 12);
    script().Keys("x").Release().Keys(esc + "y");
    script().Pause().Keys("Q");
    ASSERT_TRUE(Run([&] { MainMenu(state); }));
    ASSERT_TRUE(script().Exhausted());
    // Screen row 12 is text row 12 - 5 = 7; screen column 40 is index 36 of it.
    EXPECT_EQ(state.Table.Item(c.item).Lines[6].str().find('x'), 36u) << state.Table.Item(c.item).Lines[6].str();
    EXPECT_EQ(state.Table.Item(c.item).Lines[0].str().find('x'), std::string::npos)
        << "the key landed at the cursor: " << state.Table.Item(c.item).Lines[0].str();
  }
}

// A click made while the header is read, on a cell of the text area, is over
// by the time the text editor reads its first key: the key acts at the
// cursor. The same for a button pressed there and still held.
TEST_F(MouseRulesTest, AClickOnTheHeaderLineIsNotTakenByTheTextEditor) {
  struct Case {
    const char* name;
    std::string toHeader;  // from the main menu to the header input
    bool held;             // pressed and kept down, or a whole click
    int item;
  };
  const std::vector<Case> cases = {
      {"add, a click", "A", false, 2},
      {"edit, a click", "E1\r", false, 1},
      {"edit, held", "E1\r", true, 1},
  };
  const std::string esc(1, static_cast<char>(platform::keys::kEsc));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board(1);
    script().Pause().Keys(c.toHeader).Keys("Head");
    if (c.held) {
      script().Press(40, 12);
    } else {
      Click(40, 12);
    }
    script().Keys("\r").Keys("x");
    if (c.held) script().Release();
    script().Keys(esc + "y");
    script().Pause().Keys("Q");
    ASSERT_TRUE(Run([&] { MainMenu(state); }));
    ASSERT_TRUE(script().Exhausted());
    EXPECT_EQ(state.Table.Item(c.item).Lines[0].str().find('x'), 0u) << state.Table.Item(c.item).Lines[0].str();
    EXPECT_EQ(state.Table.Item(c.item).Lines[6].str().find('x'), std::string::npos)
        << "the click from the header line placed the cursor";
  }
}

// ">" held: one step at once, the next after about half a second, then about
// ten a second. The time is the scripted clock's: the menu's 40 ms animation
// and the held pause.
TEST_F(MouseRulesTest, AHeldViewerButtonStepsOnceThenRepeats) {
  struct Case {
    int heldMs;
    int steps;
  };
  // The menu polls every 10 ms of the pause, and each step's press animation
  // takes 40 ms of the clock too: the second step comes 500 ms after the
  // first, at 460 ms of the pause; then one every 100 ms, 60 ms of pause apart.
  const std::vector<Case> cases = {
      {0, 1}, {50, 1}, {100, 1}, {200, 1}, {460, 1}, {470, 2}, {560, 3}, {710, 6}, {1010, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.heldMs) + " ms held");
    Board(20);
    script().Press(20, kButtonRow);
    script().PauseFor(c.heldMs);
    script().Release().Pause().Keys("Q");
    ASSERT_TRUE(Run([&] { ViewBulletins(state, ViewerMode::FromMenu); }));
    const auto screens = KeyScreens();
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(ShownItem(screens.back()), 1 + c.steps);
  }
}

TEST_F(MouseRulesTest, EveryFreshPressOfAViewerButtonSteps) {
  Board(10);
  for (int i = 0; i < 3; ++i) Click(20, kButtonRow);
  Click(5, kButtonRow);
  script().Pause().Keys("Q");
  ASSERT_TRUE(Run([&] { ViewBulletins(state, ViewerMode::FromMenu); }));
  const auto screens = KeyScreens();
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(ShownItem(screens.back()), 3);
}

// A button without a flow of its own (Add on a full table) is held: it fires
// once, then repeats once the half second is up.
TEST_F(MouseRulesTest, AHeldMenuButtonWithoutAFlowFiresOncePerPressThenRepeats) {
  struct Case {
    int heldMs;
    int fires;
  };
  const std::vector<Case> cases = {{30, 1}, {300, 1}, {460, 1}, {480, 2}, {560, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.heldMs) + " ms held");
    Board(30);
    script().Pause().Press(20, 8).PauseFor(c.heldMs).Release().Keys("Q");
    ASSERT_TRUE(Run([&] { MainMenu(state); }));
    EXPECT_EQ(script().TotalDelay(), c.fires * 40 + 40);
    EXPECT_EQ(state.Table.ItemCount, 30);
  }
}

}  // namespace
}  // namespace editor::testing
