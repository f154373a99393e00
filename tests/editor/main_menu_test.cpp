// The main menu driven in-process: the eight buttons by letter and by click,
// their press animation and their flows, F1, the close mark, the limits of an
// empty and a full table, and the keys typed before the menu is up.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editor/main_menu.h"
#include "platform/console/keys.h"
#include "support/test_clock.h"
#include "tests/editor/screen_recorder.h"
#include "toolkit/help_viewer.h"

namespace editor::testing {
namespace {

namespace fs = std::filesystem;
using platform::CellBuffer;

// Where the eight buttons answer to the mouse: 22 screen columns from col, on row.
struct Button {
  char key;
  std::string_view caption;
  int col, row;
};
constexpr std::array<Button, 8> kButtons{{
    {'A', "Add News Bulletin", 13, 8},
    {'D', "Delete News Bulletin", 13, 11},
    {'E', "Edit News Bulletin", 13, 14},
    {'V', "View News Bulletin", 13, 17},
    {'C', "Colour Edit", 42, 8},
    {'W', "Write Ansi/Ascii", 42, 11},
    {'S', "Setup", 42, 14},
    {'Q', "Quit to OS", 42, 17},
}};
constexpr int kWidth = 22;

const Button& ButtonOf(char key) {
  for (const Button& b : kButtons)
    if (b.key == key) return b;
  throw std::logic_error("no such button");
}

bool InArea(const Button& b, int x, int y) { return y == b.row && x >= b.col && x < b.col + kWidth; }

// The main screen: every caption inside its own hit area.
bool IsMainScreen(const CellBuffer& cells) {
  for (const Button& b : kButtons)
    if (RowOf(cells, b.row, b.col, b.col + kWidth - 1).find(b.caption) == std::string::npos) return false;
  return true;
}

class MainMenuTest : public RecordedFlowTest {
 protected:
  void SetUp() override {
    RecordedFlowTest::SetUp();
    platform::SetTodayForTests(platform::Date{14, 2, 2025});
    toolkit::SetHelpFileName("vs6.hlp");
    std::ofstream("vs6.hlp") << "@topic 1 Main menu\nTOPIC ONE: the main menu's help\n"
                                "@topic 5 Viewer\nTOPIC FIVE: the viewer's help\n";
    Board(0);
  }
  void TearDown() override {
    platform::SetTodayForTests(std::nullopt);
    RecordedFlowTest::TearDown();
  }

  // A fresh run on a board with n items.
  void Board(int n) {
    Fresh();
    FillBoard(state, n);
  }

  // Once the main screen is up, every button's hit area is overwritten with
  // '#', so that afterwards the buttons drawn again (by their press animation)
  // show.
  void ScribbleOverButtons() {
    recorder().atFirstMousePoll = [this] {
      drawn_ = platform::VideoMemory();
      for (const Button& b : kButtons)
        for (int x = b.col; x < b.col + kWidth; ++x)
          platform::VideoMemory().Set(x, b.row, '#', platform::VideoMemory().Attr(x, b.row));
      scribbled_ = platform::VideoMemory();
    };
  }
  static bool Redrawn(const Button& b) {
    const std::string cells = RowOf(platform::VideoMemory(), b.row, b.col, b.col + kWidth - 1);
    return cells.find('#') == std::string::npos && cells.find(b.caption) != std::string::npos;
  }
  // Outside the buttons that were redrawn, the screen is as scribbled.
  bool OnlyRedrawn(std::string_view keys) const {
    for (int y = 1; y <= platform::kScreenRows; ++y)
      for (int x = 1; x <= platform::kScreenColumns; ++x) {
        bool redrawn = false;
        for (char k : keys) redrawn = redrawn || InArea(ButtonOf(k), x, y);
        const auto& now = platform::VideoMemory();
        if (!redrawn && (now.Char(x, y) != scribbled_.Char(x, y) || now.Attr(x, y) != scribbled_.Attr(x, y)))
          return false;
      }
    return true;
  }

  CellBuffer drawn_, scribbled_;
};

using Queue = std::function<void(platform::ScriptedBackend&)>;
Queue KeyQ(uint8_t c) {
  return [c](platform::ScriptedBackend& s) { s.Key(c); };
}
Queue ClickQ(int x, int y) {
  return [x, y](platform::ScriptedBackend& s) { Click(s, static_cast<uint16_t>(x), static_cast<uint16_t>(y)); };
}

TEST_F(MainMenuTest, GuardedButtonsOnlyAnimateAndStrayInputDoesNothing) {
  struct Case {
    int items;
    std::string_view queued;  // what the test does, for the failure message
    Queue queue;
    char fires;  // the button animated before Quit, or 0
  };
  const auto key = KeyQ;
  const auto click = ClickQ;
  const std::vector<Case> cases = {
      // A full table: Add animates, and adds nothing.
      {30, "A", key('A'), 'A'},
      {30, "a", key('a'), 'A'},
      {30, "click Add, left edge", click(13, 8), 'A'},
      {30, "click Add, right edge", click(34, 8), 'A'},
      // An empty table: the five buttons that need an item only animate.
      {0, "D", key('D'), 'D'},
      {0, "d", key('d'), 'D'},
      {0, "click Delete", click(34, 11), 'D'},
      {0, "E", key('E'), 'E'},
      {0, "e", key('e'), 'E'},
      {0, "click Edit", click(13, 14), 'E'},
      {0, "V", key('V'), 'V'},
      {0, "v", key('v'), 'V'},
      {0, "click View", click(20, 17), 'V'},
      {0, "C", key('C'), 'C'},
      {0, "c", key('c'), 'C'},
      {0, "click Colour Edit", click(42, 8), 'C'},
      {0, "W", key('W'), 'W'},
      {0, "w", key('w'), 'W'},
      {0, "click Write", click(63, 11), 'W'},
      // Next to the buttons, and keys that are no button's.
      {30, "click left of Add", click(12, 8), 0},
      {30, "click right of Add", click(35, 8), 0},
      {30, "click above Add", click(13, 7), 0},
      {30, "click below Add", click(13, 9), 0},
      {30, "click between the columns", click(38, 11), 0},
      {30, "x", key('x'), 0},
      {30, "1", key('1'), 0},
      {30, "Enter", key(platform::keys::kEnter), 0},
      {30, "Up", [](platform::ScriptedBackend& s) { s.Extended(platform::keys::kUp); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.queued));
    Board(c.items);
    const auto before = state.Table;
    ScribbleOverButtons();
    script().Pause();
    c.queue(script());
    script().Keys("Q");

    ASSERT_TRUE(Run([&] { MainMenu(state); }));
    EXPECT_TRUE(script().Exhausted()) << "the menu left before its Q";
    EXPECT_TRUE(IsMainScreen(drawn_));
    EXPECT_EQ(script().TotalDelay(), c.fires ? 80 : 40);
    std::string redrawn = "Q";
    if (c.fires) {
      redrawn += c.fires;
      EXPECT_TRUE(Redrawn(ButtonOf(c.fires)));
    }
    EXPECT_TRUE(Redrawn(ButtonOf('Q')));
    EXPECT_TRUE(OnlyRedrawn(redrawn)) << "something besides the animated buttons was drawn";
    EXPECT_EQ(state.Table.ItemCount, before.ItemCount);
    EXPECT_EQ(state.Table.Items, before.Items);
    EXPECT_FALSE(fs::exists("NEWS.ANS"));
    EXPECT_FALSE(fs::exists("vs6.dat"));
    EXPECT_EQ(state.Input.LastKey, 'Q');
  }
}

// Every button by its letter in both cases and by a click reaches its own
// flow; the menu goes on afterwards with the main screen drawn again.
TEST_F(MainMenuTest, EveryButtonRunsItsFlow) {
  struct Case {
    char button;
    int items;
    std::string after;      // keys for the flow, after the button
    std::string_view seen;  // shown by the flow while it runs
    std::function<void(const Vs6State&)> check;
  };
  const std::string esc(1, static_cast<char>(platform::keys::kEsc));
  const std::vector<Case> cases = {
      {'A', 2, "Fresh news\rA line of text" + esc + "y", "Please enter the news items' header",
       [](const Vs6State& t) {
         ASSERT_EQ(t.Table.ItemCount, 3);
         EXPECT_EQ(t.Table.Item(3).Header.str(), "Fresh news");
         EXPECT_TRUE(fs::exists("vs6.dat"));
       }},
      {'A', 29, "Thirty\r" + esc + "y", "Please enter the news items' header",
       [](const Vs6State& t) { EXPECT_EQ(t.Table.ItemCount, 30); }},
      {'D', 2, "1\ry", "Choose the news item to delete or 0 to continue",
       [](const Vs6State& t) {
         ASSERT_EQ(t.Table.ItemCount, 1);
         EXPECT_EQ(t.Table.Item(1).Header.str(), HeaderOf(2));
       }},
      {'E', 2, "1\r\r" + esc + "n", "Edit the Header. Press <ENTER> to start editing text.",
       [](const Vs6State& t) { EXPECT_EQ(t.Table.ItemCount, 2); }},
      {'V', 2, "Q", "Use the arrow keys <-  and  -> to move through the items, Q to quit",
       [](const Vs6State& t) { EXPECT_EQ(t.Table.ItemCount, 2); }},
      {'C', 2, "1\rq", "Foreground Colour", [](const Vs6State& t) { EXPECT_EQ(t.Table.ItemCount, 2); }},
      {'W', 2, " ", "[ Information ]",
       [](const Vs6State&) {
         for (const char* f : {"NEWS.ANS", "NEWS.AVT", "NEWS.ASC"}) EXPECT_TRUE(fs::exists(f)) << f;
       }},
      {'S', 0, "Q", "Setup Info", [](const Vs6State&) {}},
      {'S', 2, "Q", "Setup Info", [](const Vs6State&) {}},
  };
  for (const Case& c : cases) {
    const Button& b = ButtonOf(c.button);
    for (int way = 0; way < 3; ++way) {
      SCOPED_TRACE(std::string(1, c.button) + " with " + std::to_string(c.items) + " items, " +
                   (way == 0   ? "upper-case key"
                    : way == 1 ? "lower-case key"
                               : "click"));
      Board(c.items);
      script().Pause();
      if (way == 2) {
        Click(static_cast<uint16_t>(b.col + 5), static_cast<uint16_t>(b.row));
      } else {
        script().Key(static_cast<uint8_t>(way == 0 ? c.button : c.button - 'A' + 'a'));
      }
      script().Keys(c.after).Keys("Q");

      ASSERT_TRUE(Run([&] { MainMenu(state); }));
      EXPECT_TRUE(script().Exhausted());
      EXPECT_GE(KeyScreensHolding(c.seen), 1) << "the flow's screen never showed";
      const auto screens = KeyScreens();
      ASSERT_FALSE(screens.empty());
      EXPECT_TRUE(IsMainScreen(screens.back())) << "the main screen is not back for the last Q";
      c.check(state);
    }
  }
}

TEST_F(MainMenuTest, QuitByLetterOrButton) {
  const std::vector<std::pair<const char*, Queue>> ways = {
      {"Q", KeyQ('Q')},
      {"q", KeyQ('q')},
      {"click Quit, left edge", ClickQ(42, 17)},
      {"click Quit, right edge", ClickQ(63, 17)},
  };
  for (const auto& [name, queue] : ways) {
    SCOPED_TRACE(name);
    Board(3);
    ScribbleOverButtons();
    script().Pause();
    queue(script());
    ASSERT_TRUE(Run([&] { MainMenu(state); }));
    EXPECT_EQ(script().TotalDelay(), 40);
    EXPECT_TRUE(Redrawn(ButtonOf('Q')));
    EXPECT_TRUE(OnlyRedrawn("Q"));
    EXPECT_EQ(state.Input.LastKey, 'Q');
  }
}

// The close mark sits on column 2 of the top row only; it quits after the
// usual 40 ms, without animating the Quit button.
TEST_F(MainMenuTest, CloseMarkQuitsFromColumnTwoOnly) {
  for (int column : {1, 2, 3}) {
    SCOPED_TRACE("click on column " + std::to_string(column) + " of row 1");
    Board(3);
    ScribbleOverButtons();
    script().Pause();
    Click(static_cast<uint16_t>(column), 1);
    script().Keys("Q");
    ASSERT_TRUE(Run([&] { MainMenu(state); }));
    EXPECT_EQ(script().TotalDelay(), 40);
    if (column == 2) {
      EXPECT_FALSE(script().Exhausted()) << "the Q after the click was read";
      EXPECT_TRUE(OnlyRedrawn(""));
    } else {
      EXPECT_TRUE(script().Exhausted());
      EXPECT_TRUE(OnlyRedrawn("Q"));
    }
    EXPECT_EQ(state.Input.LastKey, 'Q');
  }
}

// Held down over a button, the mouse fires it again once its flow is over,
// for as long as it stays down.
TEST_F(MainMenuTest, HeldButtonFiresAgainAfterItsFlowReturns) {
  Board(3);
  script().Pause().Press(20, 17).Pause();  // held on View
  script().Keys("Q");                      // leaves the first viewer
  script().Pause();                        // a pass of the menu: still held
  script().Keys("Q");                      // leaves the second viewer
  script().Release().Keys("Q");            // let go; the menu's own Q
  ASSERT_TRUE(Run([&] { MainMenu(state); }));
  EXPECT_TRUE(script().Exhausted());
  EXPECT_EQ(KeyScreensHolding("Use the arrow keys"), 2);
  // View twice (its own and the viewer's Quit each time), then Quit.
  EXPECT_EQ(script().TotalDelay(), 5 * 40);
}

// A pass that finds nothing sleeps until input comes, once per idle pass; a
// button held down keeps the loop polling, since it repeats.
TEST_F(MainMenuTest, AnIdlePassSleepsAndAHeldButtonKeepsPolling) {
  struct Case {
    const char* name;
    Queue queue;
    int waits;
    long minDelay;  // the press animations that ran (40 ms each)
  };
  const Case cases[] = {
      {"five idle passes", [](platform::ScriptedBackend& s) { s.Pause(5); }, 5, 40},
      {"held two seconds over Delete, which repeats",
       [](platform::ScriptedBackend& s) { s.Press(20, 11).PauseFor(2000).Release(); }, 0, 10 * 40},
      {"a key, then idle", [](platform::ScriptedBackend& s) { s.Key('x').Pause(2); }, 2, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board(0);
    script().Pause();  // the menu's discard of keys typed before it was up
    c.queue(script());
    script().Keys("Q");
    const int before = script().WaitCount();
    ASSERT_TRUE(Run([&] { MainMenu(state); }));
    EXPECT_TRUE(script().Exhausted());
    EXPECT_EQ(script().WaitCount() - before, c.waits);
    EXPECT_GE(script().TotalDelay(), c.minDelay);
  }
}

// One pass tests all eight buttons: a letter fires its button, and the mouse
// held over a later one fires that one too, before the next poll.
TEST_F(MainMenuTest, ALetterAndAHeldMouseFireTwoButtonsInOnePass) {
  Board(0);
  ScribbleOverButtons();
  script().Pause().Press(50, 11).Keys("e").Release().Keys("Q");
  ASSERT_TRUE(Run([&] { MainMenu(state); }));
  EXPECT_EQ(script().TotalDelay(), 3 * 40);
  EXPECT_TRUE(Redrawn(ButtonOf('E')));
  EXPECT_TRUE(Redrawn(ButtonOf('W')));
  EXPECT_TRUE(OnlyRedrawn("EWQ"));
}

TEST_F(MainMenuTest, F1ShowsTheMenuHelpAndDrawsTheMenuAgain) {
  Board(3);
  script().Pause().Extended(platform::keys::kF1);
  script().Key(platform::keys::kEsc);  // leaves the help
  script().Keys("Q");
  ASSERT_TRUE(Run([&] { MainMenu(state); }));
  EXPECT_TRUE(script().Exhausted());
  const auto screens = KeyScreens();
  ASSERT_EQ(screens.size(), 3u);  // F1, Esc, Q
  EXPECT_TRUE(IsMainScreen(screens[0]));
  EXPECT_TRUE(ScreenHolds(screens[1], "TOPIC ONE: the main menu's help"));
  EXPECT_FALSE(ScreenHolds(screens[1], "TOPIC FIVE"));
  EXPECT_TRUE(IsMainScreen(screens[2]));
  EXPECT_FALSE(ScreenHolds(screens[2], "TOPIC ONE"));
  EXPECT_EQ(script().TotalDelay(), 40);  // only Quit animated
}

// Keys typed while the program was starting are thrown away unread, even
// menu letters, before the menu is drawn.
TEST_F(MainMenuTest, KeysTypedBeforeTheMenuIsDrawnAreDiscarded) {
  Board(3);
  script().Keys("vWq").Pause().Keys("Q");
  ASSERT_TRUE(Run([&] { MainMenu(state); }));
  EXPECT_TRUE(script().Exhausted());
  const auto screens = KeyScreens();
  ASSERT_EQ(screens.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(ScreenHolds(screens[static_cast<size_t>(i)], "Add News Bulletin"));
  EXPECT_TRUE(IsMainScreen(screens[3]));
  EXPECT_EQ(KeyScreensHolding("Use the arrow keys"), 0);
  EXPECT_FALSE(fs::exists("NEWS.ANS"));
  EXPECT_EQ(script().TotalDelay(), 40);
}

}  // namespace
}  // namespace editor::testing
