// The editor's screens as drawn: the buttons at the cells the menus hit-test
// (the positions the operator clicks), the fields, the areas and the texts.
#include <gtest/gtest.h>

#include <string>

#include "common/config_file.h"
#include "common/news_file.h"
#include "editor/screens/colour_screen.h"
#include "editor/screens/editor_screen.h"
#include "editor/screens/main_screen.h"
#include "editor/screens/news_item_page.h"
#include "editor/screens/setup_screen_draw.h"
#include "platform/console/console.h"
#include "support/screen_text.h"
#include "toolkit/buttons.h"
#include "toolkit/title_line.h"
#include "toolkit/toolkit_fixture.h"
#include "toolkit/video_writer.h"

namespace editor::screens {
namespace {

using platform::Con;
using toolkit::testing::ToolkitTest;

// Draws each editor screen by calling its drawing function directly, with no scripted input, then
// reads characters and attributes back from the screen's cells. Tests often fill the screen with a
// marker character first, so a cell that the drawing missed still shows it. Row, CharAt and AttrAt
// count screen columns and rows from 1, while cursor positions count from the text window that a
// drawing function leaves behind, which is why the window's edges are checked too. The page tests
// add a small table and configuration, and follow how header, date line, text, spacers and prompt
// share the rows around the button row.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

class ScreensTest : public ToolkitTest {
 protected:
  // A button's hit area: every cell is the button's face (text colour 0 on
  // button colour 7), and the caption stands centred in it.
  void ExpectButton(int x1, int x2, int row, const std::string& caption) {
    // Many buttons go through this helper from loops, so the caption in the trace is what tells
    // which one failed.
    SCOPED_TRACE(caption);
    // The trimmed comparison shows that nothing but the caption stands in the area; the one after
    // it fixes where the caption begins.
    EXPECT_EQ(Trim(Row(row, x1, x2)), caption);
    const int width = x2 - x1 + 1;
    // The division rounds down, so an odd spare cell goes to the right: "Setup" in columns 42 to
    // 63 has 22 - 5 = 17 spare cells, begins at 42 + 8 = 50 and leaves 9 cells after it.
    const int start = x1 + (width - static_cast<int>(caption.size())) / 2;
    EXPECT_EQ(Row(row, start, start + static_cast<int>(caption.size()) - 1), caption);
    for (int x = x1; x <= x2; ++x) EXPECT_EQ(AttrAt(x, row), 0x70) << "column " << x;
  }
};

TEST_F(ScreensTest, MainScreenButtonsAtTheirHitAreasAndWindowLeftInForce) {
  // The marker must be a letter that no text of this screen uses, since the last loop takes an x
  // anywhere for a cell left undrawn. A caption with a small x in it would fail that loop.
  FillScreen('x', 0x4F);
  DrawMainScreen();
  struct B {
    int x1, row;
    const char* caption;
  };
  const B buttons[] = {{13, 8, "Add News Bulletin"},
                       {13, 11, "Delete News Bulletin"},
                       {13, 14, "Edit News Bulletin"},
                       {13, 17, "View News Bulletin"},
                       {42, 8, "Colour Edit"},
                       {42, 11, "Write Ansi/Ascii"},
                       {42, 14, "Setup"},
                       {42, 17, "Quit to OS"}};
  // All eight areas are 22 cells wide, so the two columns of buttons cover 13 to 34 and 42 to 63.
  for (const B& b : buttons) ExpectButton(b.x1, b.x1 + 21, b.row, b.caption);
  // The high four bits of an attribute are the background, so the shift drops the text colour.
  // Both cells lie just outside the buttons.
  EXPECT_EQ(AttrAt(12, 8) >> 4, 9) << "the surface is light blue";
  EXPECT_EQ(AttrAt(36, 10) >> 4, 9);
  EXPECT_EQ(CharAt(2, 1), 0xFE) << "the title line with its close mark";
  EXPECT_EQ(Con().WindowLeft(), 10);
  EXPECT_EQ(Con().WindowTop(), 6);
  EXPECT_EQ(Con().WindowRight(), 70);
  EXPECT_EQ(Con().WindowBottom(), 20);
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(Row(y).find('x'), std::string::npos) << "row " << y;
}

TEST_F(ScreensTest, EditorScreenLeavesTheTextAreaBlankAndTheEditingWindow) {
  FillScreen('x', 0x4F);
  DrawEditorScreen();
  // Columns 4 to 79 make 76 cells, on 18 rows. The checks here are ASSERTs so that a wrong area
  // stops at its first bad cell instead of reporting over a thousand.
  for (int y = 6; y <= 23; ++y) {
    ASSERT_EQ(Row(y, 4, 79), std::string(76, ' ')) << "row " << y;
    for (int x = 4; x <= 79; ++x) ASSERT_EQ(AttrAt(x, y), 0x07) << x << "," << y;
  }
  EXPECT_NE(Trim(Row(4, 1, 9)), "") << "a label before the header field";
  EXPECT_EQ(Row(4, 10, 80), std::string(71, ' '));
  EXPECT_EQ(Row(24, 4, 80), std::string(77, ' ')) << "the save question's row is free";
  EXPECT_EQ(Con().WindowLeft(), 1);
  EXPECT_EQ(Con().WindowTop(), 3);
  EXPECT_EQ(Con().WindowRight(), 80);
  EXPECT_EQ(Con().WindowBottom(), 24);
  // The header field is where the flows type it.
  Con().GotoXY(10, 2);
  // The cursor position is relative to the window that starts at row 3, so window row 2 is screen
  // row 3 + 2 - 1 = 4. A window left with another top would put the header on the wrong row.
  Con().Write("Header");
  EXPECT_EQ(Row(4, 10, 15), "Header");
}

// The two options differ on purpose in what they show: history on gives "On" and printer output
// off gives "No". Justification 2 is the one shown as "Center".
common::ConfigRecord SampleConfig() {
  common::ConfigRecord c;
  c.LineChar = 0xCD;
  c.Prompt.Set("Press [Enter] to go on");
  c.Justification = 2;
  c.EzycomMode = 1;
  c.AnsiFileName.Set("NEWS.ANS");
  c.AsciiFileName.Set("NEWS.ASC");
  c.AvatarFileName.Set("NEWS.AVT");
  c.HistoryOn = 1;
  c.PrinterOutput = 0;
  return c;
}

TEST_F(ScreensTest, SetupScreenButtonsAtTheirMouseAreas) {
  DrawSetupScreen(SampleConfig());
  const int rows[] = {5, 7, 9, 11, 13, 15, 17};
  // Button k stands on row 3 + 2k, so button 6 is on row 15, where the setup tests click it.
  for (int k = 1; k <= 7; ++k) ExpectButton(4, 6, rows[k - 1], std::to_string(k));
  ExpectButton(45, 47, 14, "8");
  ExpectButton(45, 47, 16, "9");
  ExpectButton(4, 9, 20, "Quit");
  EXPECT_EQ(Con().WindowLeft(), 1);
  EXPECT_EQ(Con().WindowTop(), 3);
}

TEST_F(ScreensTest, SetupScreenShowsEachValueAtItsInputField) {
  // The dots make the later check on the cell before each field count: it must have become a
  // blank, so it was drawn over.
  FillScreen('.', 0x07);
  toolkit::ShowTitleLine("Setup Info");
  DrawSetupScreen(SampleConfig());
  struct F {
    int x, row;  // screen cell of the input field
    std::string value;
  };
  const F fields[] = {
      {30, 5, "\xCD"},      {30, 7, "Press [Enter] to go on"},
      {30, 11, "Yes"},      {30, 13, "NEWS.ANS"},
      {30, 15, "NEWS.ASC"}, {30, 17, "NEWS.AVT"},
      {66, 14, "On"},       {66, 16, "No"},
  };
  for (const F& f : fields) {
    SCOPED_TRACE(f.value);
    EXPECT_EQ(Row(f.row, f.x, f.x + static_cast<int>(f.value.size()) - 1), f.value);
    EXPECT_EQ(AttrAt(f.x, f.row), 0x07);
    // Guards against a value that starts a column early, which the comparison of the field alone
    // would not show if the text ran on into it.
    EXPECT_EQ(CharAt(f.x - 1, f.row), ' ') << "the value starts at the field";
  }
  EXPECT_EQ(CharAt(30, 9), '2') << "justification shown from its number";
  EXPECT_NE(Row(9, 30, 45).find("Center"), std::string::npos);
  EXPECT_EQ(Trim(Row(2)), "Setup Info") << "the title line stays as the flow set it";
  EXPECT_NE(Row(13).find("ANSI"), std::string::npos);
  EXPECT_NE(Row(15).find("ASCII"), std::string::npos);
  EXPECT_NE(Row(17).find("AVATAR"), std::string::npos);
}

TEST_F(ScreensTest, SetupScreenShowsAnyLineCharacterAsItsGlyph) {
  // Codes 1 and 8 are control characters, and 8 is a backspace in ordinary text output. The cell
  // must hold the code itself, so the drawing may not let the console act on it.
  for (uint8_t ch : {uint8_t{'='}, uint8_t{1}, uint8_t{8}, uint8_t{0xB0}, uint8_t{255}}) {
    common::ConfigRecord c = SampleConfig();
    c.LineChar = ch;
    DrawSetupScreen(c);
    EXPECT_EQ(CharAt(30, 5), ch) << int(ch);
  }
}

TEST_F(ScreensTest, ColourScreenButtonsAtTheirHitAreas) {
  DrawColourScreen();
  ExpectButton(4, 25, 5, "Foreground Colour");
  ExpectButton(4, 25, 8, "Background Colour");
  ExpectButton(4, 25, 11, "Line Colour");
  ExpectButton(4, 25, 14, "Header Colour");
  ExpectButton(4, 25, 17, "Quit");
  EXPECT_EQ(Con().WindowLeft(), 1);
  EXPECT_EQ(Con().WindowTop(), 3);
}

// Where a text stands on the screen, as (column, row); (0, 0) when nowhere.
std::pair<int, int> Find(const std::string& text) {
  for (int y = 1; y <= 25; ++y) {
    // The search result counts from 0 and screen columns from 1, hence the + 1. Rows are searched
    // from the top, so a text that occurs twice gives its upper place.
    const size_t at = support::RowOf(platform::VideoMemory(), y).find(text);
    if (at != std::string::npos) return {static_cast<int>(at) + 1, y};
  }
  return {0, 0};
}

TEST_F(ScreensTest, ColourSampleShowsTheItemsColoursBesideTheButtons) {
  common::NewsItem item;
  item.HeaderColour = 14;
  item.LineColour = 12;
  item.TextColour = 11;
  item.BackColour = 1;
  item.Header.Set("Sample header");
  item.Lines[2].Set("Body text");
  DrawColourScreen();
  // The sample goes over a screen already drawn, in the order the test keeps; the button checks at
  // the end show that it leaves the buttons alone.
  ShowColourSample(item);
  const auto [hx, hy] = Find("Sample header");
  // Row 0 means the text was not found, and the attribute lookup after it needs a real cell, so
  // this has to stop the test.
  ASSERT_GT(hy, 0);
  EXPECT_EQ(AttrAt(hx, hy), platform::MakeAttribute(14, 1));
  const auto [tx, ty] = Find("Body text");
  ASSERT_GT(ty, 0);
  EXPECT_EQ(AttrAt(tx, ty), platform::MakeAttribute(11, 1));
  EXPECT_GT(hx, 26) << "right of the buttons";
  // The line's row is not fixed here; one cell to the right of the buttons with character 0xC4 in
  // colour 12 on 1 is enough.
  bool lineSeen = false;
  for (int y = 3; y <= 24; ++y)
    for (int x = 27; x <= 80; ++x) lineSeen |= AttrAt(x, y) == platform::MakeAttribute(12, 1) && CharAt(x, y) == 0xC4;
  EXPECT_TRUE(lineSeen) << "a separator line in the line colour";
  // The four names belong to the item's colour numbers 14, 12, 11 and 1.
  EXPECT_GT(Find("Yellow").second, 0);
  EXPECT_GT(Find("Light Red").second, 0);
  EXPECT_GT(Find("Light Cyan").second, 0);
  EXPECT_GT(Find("Blue").second, 0);
  ExpectButton(4, 25, 5, "Foreground Colour");
  ExpectButton(4, 25, 17, "Quit");
}

// ---- the viewer's page ---------------------------------------------------------

class NewsItemPageTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // Item 2 is used rather than item 1, which stays empty for the test of an item without text.
    table.ItemCount = 2;
    common::NewsItem& item = table.Item(2);
    item.HeaderColour = 14;
    item.LineColour = 9;
    item.TextColour = 15;
    item.BackColour = 1;
    item.Header.Set("Board news");
    item.Day = 5;
    item.Month = 3;
    item.Year = 1995;
    item.Lines[0].Set("First line");
    item.Lines[1].Set("Second");
    item.Lines[4].Set("Fifth");
    config.LineChar = '=';
    config.Prompt.Set("Press Enter");
  }
  void ExpectViewerButtons() {
    ExpectButton(3, 11, 23, "<");
    ExpectButton(16, 24, 23, ">");
    ExpectButton(29, 37, 23, "Quit");
  }
  common::NewsTable table;
  common::ConfigRecord config;
};

// The five text lines fill rows 6 to 10, with spacer rows 5 and 11 around them and the prompt on
// row 12.
TEST_F(NewsItemPageTest, TheItemIsLaidOutAsTheBulletinShowsIt) {
  FillScreen('.', 0x07);
  ShowNewsItem(table, config, 2);
  EXPECT_EQ(Row(1), std::string(80, '.')) << "the title line is the viewer's";
  EXPECT_EQ(Row(3, 1, 10), "Board news");
  EXPECT_EQ(AttrAt(1, 3), 0x1E);
  // "5/3/1995 " takes 9 cells and the run 68, which makes 77.
  EXPECT_EQ(Row(4, 1, 77), "5/3/1995 " + std::string(68, '='));
  EXPECT_EQ(AttrAt(1, 4), 0x1F) << "the date in white";
  EXPECT_EQ(AttrAt(2, 4), 0x19) << "the slash in the line colour";
  EXPECT_EQ(AttrAt(40, 4), 0x19);
  EXPECT_EQ(Trim(Row(5)), "");
  EXPECT_EQ(Row(6, 1, 11), " First line");
  EXPECT_EQ(AttrAt(2, 6), 0x1F);
  EXPECT_EQ(Row(7, 1, 7), " Second");
  EXPECT_EQ(Trim(Row(8)), "");
  EXPECT_EQ(Trim(Row(9)), "");
  EXPECT_EQ(Row(10, 1, 6), " Fifth");
  EXPECT_EQ(Trim(Row(11)), "");
  // The run is 32 cells on each side of the 13-cell bracketed prompt, again 77 in all. The bracket
  // at column 33 has the line colour and the text starts at column 34.
  const std::string prompt = std::string(32, '=') + "[Press Enter]" + std::string(31, '=') + "=";
  EXPECT_EQ(Row(12, 1, 77), prompt);
  EXPECT_EQ(AttrAt(33, 12), 0x19);
  EXPECT_EQ(AttrAt(34, 12), 0x1F) << "the prompt text in white";
  for (int y = 3; y <= 22; ++y) EXPECT_EQ(AttrAt(80, y) >> 4, 1) << "the page on the item's background";
  ExpectViewerButtons();
}

TEST_F(NewsItemPageTest, DateLineRunDependsOnTheDate) {
  struct Case {
    uint16_t day, month;
    std::string date;
    size_t run;
  };
  // The run is 68 only when day and month both have one digit, and 67 otherwise. It does not
  // shrink again for two long numbers: 15/12/1995 gives 10 + 1 + 67 = 78 cells, one more than the
  // others.
  const Case cases[] = {
      {5, 3, "5/3/1995", 68}, {15, 12, "15/12/1995", 67}, {5, 12, "5/12/1995", 67}, {12, 5, "12/5/1995", 67}};
  for (const Case& c : cases) {
    table.Item(2).Day = c.day;
    table.Item(2).Month = c.month;
    ShowNewsItem(table, config, 2);
    EXPECT_EQ(Trim(Row(4)), c.date + " " + std::string(c.run, '='));
  }
}

TEST_F(NewsItemPageTest, LongItemsGiveUpTheSpacersAndAFullOnePutsThePromptBelowTheButtons) {
  common::NewsItem& item = table.Item(2);
  // With the spacer on row 5 kept, 16 lines fill rows 6 to 21, and the prompt takes row 22, the
  // last one above the buttons on row 23.
  for (int i = 0; i < 16; ++i) item.Lines[static_cast<size_t>(i)].Set("line " + std::to_string(i + 1));
  ShowNewsItem(table, config, 2);
  EXPECT_EQ(Trim(Row(5)), "") << "16 lines: the spacer after the date stays";
  EXPECT_EQ(Row(6, 1, 7), " line 1");
  EXPECT_EQ(Row(21, 1, 8), " line 16");
  EXPECT_EQ(Row(22, 32, 34), "=[P") << "and the one before the prompt goes";

  for (int i = 0; i < 17; ++i) item.Lines[static_cast<size_t>(i)].Set("line " + std::to_string(i + 1));
  ShowNewsItem(table, config, 2);
  EXPECT_EQ(Row(5, 1, 7), " line 1") << "17 lines: no spacer at all";
  EXPECT_EQ(Row(21, 1, 8), " line 17");
  EXPECT_EQ(Row(22, 32, 34), "=[P");

  // Now the text itself runs through row 22, and the prompt's next place is row 25, under the
  // button row.
  for (int i = 0; i < 18; ++i) item.Lines[static_cast<size_t>(i)].Set("line " + std::to_string(i + 1));
  ShowNewsItem(table, config, 2);
  EXPECT_EQ(Row(5, 1, 7), " line 1");
  EXPECT_EQ(Row(22, 1, 8), " line 18");
  EXPECT_EQ(Row(25, 1, 77), std::string(32, '=') + "[Press Enter]" + std::string(32, '='));
  ExpectViewerButtons();
  // The viewer redraws its buttons after a click; their shadows leave the prompt whole.
  toolkit::DrawButtonRow(ViewerButtons());
  EXPECT_EQ(Row(25, 1, 77), std::string(32, '=') + "[Press Enter]" + std::string(32, '='));
}

TEST_F(NewsItemPageTest, AnEmptyItemStillShowsLineOneAndThePrompt) {
  table.Item(1).Header.Set("Empty");
  ShowNewsItem(table, config, 1);
  EXPECT_EQ(Row(3, 1, 5), "Empty");
  EXPECT_EQ(Trim(Row(6)), "");
  EXPECT_NE(Row(8).find("[Press Enter]"), std::string::npos);
  ExpectViewerButtons();
}

TEST_F(NewsItemPageTest, AnItemNumberOutsideTheTableDrawsOnlyTheButtons) {
  // The numbers lie on both sides of the table's slots 1 to 30, and far beyond. Row 3 must lose
  // its dots, so the page is cleared although no item is shown.
  for (int n : {0, -3, 31, 500}) {
    FillScreen('.', 0x07);
    ShowNewsItem(table, config, n);
    EXPECT_EQ(Trim(Row(3)), "") << n;
    ExpectViewerButtons();
  }
}

}  // namespace
}  // namespace editor::screens
