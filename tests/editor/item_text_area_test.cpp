// The text editor on the screen: typing, the two edge rules, insert mode,
// Tab, Backspace, Enter, Del, the cursor keys, the mouse and F1, each case
// checked on the cells of the text area and on where the cursor ends.
#include <optional>
#include <string>
#include <vector>

#include "editor/item_editor.h"
#include "editor/screens/editor_screen.h"
#include "editor/text_area.h"
#include "item_test_support.h"

namespace editor::testing {
namespace {

// 76 different characters for columns 4 to 79: column c holds kPattern[c - 4].
const std::string kPattern = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!@#$%^&*()-+=<";
char P(int column) { return kPattern[static_cast<size_t>(column - 4)]; }
std::string Blank() { return std::string(76, ' '); }
// X typed in insert mode at column 4 of the pattern.
std::string InsertedAtFour() {
  std::string s(1, 'X');
  s += kPattern.substr(0, 74);
  s += P(79);
  return s;
}
// Text at the start of a line, the rest blank.
std::string Starting(const std::string& text) { return text + std::string(76 - text.size(), ' '); }
// The pattern with some columns changed: {column, character}.
std::string Pattern(std::initializer_list<std::pair<int, char>> changes = {}) {
  std::string s = kPattern;
  for (auto [c, ch] : changes) s[static_cast<size_t>(c - 4)] = ch;
  return s;
}

class TextAreaTest : public ItemFlowTest {
 protected:
  void SetUp() override {
    ItemFlowTest::SetUp();
    DrawScreen();
  }
  void Next() {
    Fresh();
    DrawScreen();
  }
  static void DrawScreen() {
    auto& con = platform::Con();
    con.Window(1, 1, 80, 25);
    con.Window(1, 3, 80, 24);
    screens::DrawEditorScreen();
    con.Window(1, 3, 80, 24);
    platform::Con().TextColor(7);
    platform::Con().TextBackground(0);
  }
  // Screen row y, columns 4 to 79: the stored part of a line.
  static std::string Line(int screenRow) { return Row(screenRow, 4, 79); }
  static void FillRow(int screenRow, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
      platform::VideoMemory().Set(static_cast<int>(4 + i), screenRow, static_cast<uint8_t>(text[i]), 0x07);
  }
  // One run of the text editor as a flow starts it: a session of its own, so
  // insert mode starts off. True when it ended on Esc.
  bool RunEditor() {
    return Run([&] {
      TextAreaSession session;
      RunTextArea(state, toolkit::HelpTopic::NewItem, session);
    });
  }
  // Runs the editor from window cell (x, y); the script ends without Esc, so
  // the cursor is where the last key left it.
  void RunFrom(int x, int y) {
    platform::Con().GotoXY(x, y);
    EXPECT_FALSE(RunEditor());
  }
  static std::pair<int, int> Cursor() { return {platform::Con().WhereX(), platform::Con().WhereY()}; }
};

struct KeyCase {
  const char* what;
  int x, y;                   // window cell the editor starts on
  std::optional<int> filled;  // screen row filled with the pattern first
  std::vector<int> keys;
  int endX, endY;        // window cell the cursor ends on
  int screenRow;         // the row checked
  std::string expected;  // its columns 4 to 79
};

std::vector<int> Many(int n, int key) { return std::vector<int>(static_cast<size_t>(n), key); }

std::vector<KeyCase> KeyCases() {
  // clang-format off
  return {
      // Typing and the edge rules.
      {"75 characters fill columns 4 to 78 of row 4 and move on to row 5", 4, 4, {}, Many(75, 'x'), 4, 5, 6,
       std::string(75, 'x') + " "},
      {"typing in column 78 of row 4 moves on to column 4 of row 5", 78, 4, {}, {'q'}, 4, 5, 6,
       std::string(74, ' ') + "q "},
      {"typing in column 78 of row 20 moves on to column 4 of row 21", 78, 20, {}, {'q'}, 4, 21, 22,
       std::string(74, ' ') + "q "},
      {"on row 21 typing that reaches column 78 falls back to 77 and overwrites it", 76, 21, {}, {'a', 'b', 'c'}, 77,
       21, 23, std::string(72, ' ') + "ac  "},
      {"on row 21 End then a character types into 78, the cursor stays in 79", 10, 21, {}, {kEnd, 'e', 'f'}, 79, 21,
       23, std::string(74, ' ') + "e "},
      {"code 31 is typed, code 30 is not", 4, 4, {}, {31, 30, 'z'}, 6, 4, 6, Starting("\x1fz")},
      {"code 255 is typed", 4, 4, {}, {255}, 5, 4, 6, Starting("\xff")},

      // Insert mode.
      {"insert in column 4 pushes the row right, column 78's character is lost, 79 stays", 4, 4, 6, {kIns, 'X'}, 5, 4,
       6, InsertedAtFour()},
      {"insert in column 77 moves 77 to 78", 77, 4, 6, {kIns, 'X'}, 78, 4, 6, Pattern({{77, 'X'}, {78, P(77)}})},
      {"insert in column 78 replaces 78, nothing shifts, and moves on to row 5", 78, 4, 6, {kIns, 'X'}, 4, 5, 6,
       Pattern({{78, 'X'}})},
      {"insert on row 21 at column 77 keeps pushing the row right", 77, 21, 23, {kIns, 'X', 'Y'}, 77, 21, 23,
       Pattern({{77, 'Y'}, {78, 'X'}})},
      {"Ins twice is overwrite again", 10, 4, 6, {kIns, kIns, 'X'}, 11, 4, 6, Pattern({{10, 'X'}})},

      // Tab.
      {"Tab from column 68 goes to 73", 68, 4, {}, {kTab}, 73, 4, 6, Blank()},
      {"Tab from column 69 goes to 78", 69, 4, {}, {kTab}, 78, 4, 6, Blank()},
      {"Tab from column 78 stays", 78, 4, {}, {kTab}, 78, 4, 6, Blank()},
      {"Tab from column 4 goes to 9", 4, 4, {}, {kTab}, 9, 4, 6, Blank()},
      {"Tab from 78 of row 21: back to 77 first, then to 78", 78, 21, {}, {kTab}, 78, 21, 23, Blank()},

      // Backspace.
      {"Backspace in column 4 does nothing", 4, 4, 6, {kBs}, 4, 4, 6, kPattern},
      {"Backspace in column 5 removes column 4 and pulls the row left", 5, 4, 6, {kBs}, 4, 4, 6,
       kPattern.substr(1) + " "},
      {"from column 79 of row 20 any key first moves on to row 21", 10, 21, {}, {kEnd, 'q', kUp, kBs}, 4, 21, 23,
       std::string(74, ' ') + "q "},
      {"Backspace in 78 of row 21 acts from 77 and removes column 76", 78, 21, 23, {kBs}, 76, 21, 23,
       kPattern.substr(0, 72) + kPattern.substr(73) + " "},

      // Del.
      {"Del in column 77 pulls 78 and 79 left", 77, 4, 6, {kDel}, 77, 4, 6,
       kPattern.substr(0, 73) + P(78) + P(79) + " "},
      {"Del in column 78 does nothing", 78, 4, 6, {kDel}, 78, 4, 6, kPattern},
      {"Del in column 4 pulls the whole row left", 4, 4, 6, {kDel}, 4, 4, 6, kPattern.substr(1) + " "},

      // Enter.
      {"Enter on row 21 goes to column 4 of row 21", 50, 21, {}, {kEnter}, 4, 21, 23, Blank()},
      {"Enter on row 4 goes to column 4 of row 5", 50, 4, {}, {kEnter}, 4, 5, 6, Blank()},
      {"Enter then typing starts the next row", 50, 20, {}, {kEnter, 'n'}, 5, 21, 23, Starting("n")},

      // Cursor keys and their bounds.
      {"Up on row 4 stays", 10, 4, {}, {kUp}, 10, 4, 6, Blank()},
      {"Up from row 5", 10, 5, {}, {kUp}, 10, 4, 6, Blank()},
      {"Down on row 21 stays", 10, 21, {}, {kDown}, 10, 21, 6, Blank()},
      {"Down from row 20", 10, 20, {}, {kDown}, 10, 21, 6, Blank()},
      {"Left on column 4 stays", 4, 10, {}, {kLeft}, 4, 10, 6, Blank()},
      {"Right on column 78 stays", 78, 10, {}, {kRight}, 78, 10, 6, Blank()},
      {"Right from column 77", 77, 10, {}, {kRight}, 78, 10, 6, Blank()},
      {"Home", 50, 10, {}, {kHome}, 4, 10, 6, Blank()},
      {"End", 50, 10, {}, {kEnd}, 78, 10, 6, Blank()},
      {"PgUp", 50, 10, {}, {kPgUp}, 50, 4, 6, Blank()},
      {"PgDn", 50, 10, {}, {kPgDn}, 50, 21, 6, Blank()},
      {"keys without a meaning do nothing", 20, 10, 12, {1, 7, 26, kX + 60, kX + 15}, 20, 10, 12, kPattern},
      {"typing over a row keeps the rest of it", 10, 4, 6, {'1', '2', '3'}, 13, 4, 6,
       Pattern({{10, '1'}, {11, '2'}, {12, '3'}})},
  };
  // clang-format on
}

TEST_F(TextAreaTest, KeysActOnTheCellsAndTheCursor) {
  for (const KeyCase& c : KeyCases()) {
    SCOPED_TRACE(c.what);
    Next();
    if (c.filled) FillRow(*c.filled, kPattern);
    Keys(c.keys);
    RunFrom(c.x, c.y);
    EXPECT_EQ(Cursor(), std::make_pair(c.endX, c.endY));
    EXPECT_EQ(Line(c.screenRow), c.expected);
  }
}

TEST_F(TextAreaTest, InsertIndicatorFollowsTheMode) {
  Keys({kIns});
  RunFrom(30, 10);
  EXPECT_EQ(Row(24, 75, 77), "INS");
  EXPECT_EQ(Cursor(), std::make_pair(30, 10));
  EXPECT_EQ(script().LastDisplay().cursorShape, platform::DisplayState::CursorShape::Insert);

  Next();
  Keys({kIns, kIns});
  RunFrom(30, 10);
  EXPECT_EQ(Row(24, 75, 77), "   ");
  EXPECT_EQ(Cursor(), std::make_pair(30, 10));
  EXPECT_EQ(script().LastDisplay().cursorShape, platform::DisplayState::CursorShape::Normal);
}

TEST_F(TextAreaTest, InsertModeStartsOffInEveryRun) {
  Keys({kIns, kEsc});
  platform::Con().GotoXY(4, 4);
  EXPECT_TRUE(RunEditor());
  FillRow(6, kPattern);
  Keys({'X'});
  RunFrom(4, 4);
  EXPECT_EQ(Line(6), Pattern({{4, 'X'}}));
}

TEST_F(TextAreaTest, EscEndsTheEditorAfterItsPass) {
  Keys({'a', kEsc});
  platform::Con().GotoXY(4, 4);
  EXPECT_TRUE(RunEditor());
  EXPECT_EQ(state.Input.LastKey, kEsc);
  EXPECT_EQ(Line(6), Starting("a"));
}

// The mouse places the cursor only for an ordinary key read with a button held
// over columns 5 to 77 of screen rows 6 to 23.
struct MouseCase {
  const char* what;
  int column, row, buttons;
  int key;
  bool placed;
};

TEST_F(TextAreaTest, MousePlacesTheCursorOnlyInsideTheTextArea) {
  const std::vector<MouseCase> cases = {
      {"top left inside", 5, 6, 1, 'x', true},
      {"bottom right inside", 77, 23, 1, 'x', true},
      {"middle", 40, 12, 1, 'x', true},
      {"any button counts", 40, 12, 2, 'x', true},
      {"column 4 is outside", 4, 12, 1, 'x', false},
      {"column 78 is outside", 78, 12, 1, 'x', false},
      {"screen row 5 is outside", 40, 5, 1, 'x', false},
      {"screen row 24 is outside", 40, 24, 1, 'x', false},
      {"no button held", 40, 12, 0, 'x', false},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.what);
    Next();
    script().MouseAt(static_cast<uint16_t>(c.column), static_cast<uint16_t>(c.row), static_cast<uint16_t>(c.buttons));
    Keys({c.key});
    RunFrom(10, 10);
    if (c.placed) {
      EXPECT_EQ(At(c.column, c.row), 'x');
      EXPECT_EQ(At(10, 12), ' ');
    } else {
      EXPECT_EQ(At(10, 12), 'x');
      if (c.row >= 6 && c.row <= 23 && c.column >= 4 && c.column <= 79) {
        EXPECT_EQ(At(c.column, c.row), ' ');
      }
    }
  }
}

TEST_F(TextAreaTest, MouseIsIgnoredForTwoCodeKeys) {
  script().Press(40, 12);
  Keys({kRight});
  RunFrom(10, 10);
  EXPECT_EQ(Cursor(), std::make_pair(11, 10));
}

TEST_F(TextAreaTest, MousePlacementThenEdgeRule) {
  // The pointed cell is column 77 of the last row: typing there reaches 78 and
  // falls back to 77.
  script().Press(77, 23);
  Keys({'x'});
  RunFrom(10, 10);
  EXPECT_EQ(At(77, 23), 'x');
  EXPECT_EQ(Cursor(), std::make_pair(77, 21));
}

TEST_F(TextAreaTest, HelpLeavesTheTextAreaAsItWas) {
  for (int row = 6; row <= 23; ++row) FillRow(row, kPattern.substr(static_cast<size_t>(row - 6)));
  std::vector<std::string> before;
  for (int row = 1; row <= 25; ++row) before.push_back(Row(row));
  std::string duringHelp;
  // Key 3 is the Esc that leaves the help: look at the screen then.
  hooked().hooks[3] = [&] { duringHelp = Row(4); };
  Keys({kF1, kEsc, 'Z'});
  RunFrom(20, 10);
  EXPECT_NE(duringHelp, before[3]) << "help was not shown";
  EXPECT_EQ(Cursor(), std::make_pair(21, 10));
  for (int row = 1; row <= 25; ++row) {
    std::string expected = before[static_cast<size_t>(row - 1)];
    if (row == 12) expected[19] = 'Z';
    EXPECT_EQ(Row(row), expected) << "screen row " << row;
  }
}

}  // namespace
}  // namespace editor::testing
