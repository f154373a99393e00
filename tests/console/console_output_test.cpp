#include <array>
#include <string>

#include "console_fixture.h"

namespace platform::testing {
namespace {

using ConsoleOutput = ConsoleTest;

TEST_F(ConsoleOutput, WritesAtTheCursorInTheCurrentAttribute) {
  con().GotoXY(3, 2);
  con().TextColor(14);
  con().TextBackground(1);
  con().Write("Hi");
  EXPECT_EQ(Row(2, 1, 6), "..Hi..");
  EXPECT_EQ(AttrAt(3, 2), 0x1E);
  EXPECT_EQ(AttrAt(4, 2), 0x1E);
  EXPECT_EQ(con().WhereX(), 5);
  EXPECT_EQ(con().WhereY(), 2);
}

TEST_F(ConsoleOutput, ColoursKeepTheOtherHalfOfTheAttribute) {
  con().SetTextAttr(0x00);
  con().TextBackground(4);
  EXPECT_EQ(con().TextAttr(), 0x40);
  con().TextColor(12 + 128);  // blinking light red
  EXPECT_EQ(con().TextAttr(), 0xCC);
  con().TextBackground(9);  // only the low three bits count
  EXPECT_EQ(con().TextAttr(), 0x9C);
  con().TextColor(0x7F);  // bits 4 to 6 of a text colour are dropped, and no blink
  EXPECT_EQ(con().TextAttr(), 0x1F);
}

TEST_F(ConsoleOutput, WrapsAtTheWindowsRightEdgeAndScrollsTheWindowOnly) {
  // Fill the screen with a pattern so that what is outside the window shows.
  for (int y = 1; y <= kScreenRows; ++y)
    for (int x = 1; x <= kScreenColumns; ++x) VideoMemory().Set(x, y, '#', 0x07);
  con().Window(11, 5, 15, 7);  // 5 columns, 3 rows
  con().TextColor(2);
  con().Write("abcdefghijklmnopqrst");
  // 20 characters in a 5 x 3 window: writing the bottom right cell scrolls at
  // once, so the last two rows written are left above a fresh blank row.
  EXPECT_EQ(Row(4, 10, 16), "#######");
  EXPECT_EQ(Row(5, 10, 16), "#klmno#");
  EXPECT_EQ(Row(6, 10, 16), "#pqrst#");
  EXPECT_EQ(Row(7, 10, 16), "#     #");
  EXPECT_EQ(Row(8, 10, 16), "#######");
  EXPECT_EQ(AttrAt(12, 7), 0x02);  // the new row is blank in the current colours
  EXPECT_EQ(AttrAt(16, 7), 0x07);
  EXPECT_EQ(con().WhereX(), 1);
  EXPECT_EQ(con().WhereY(), 3);
  con().Write("u");
  EXPECT_EQ(Row(7, 10, 16), "#u    #");
}

TEST_F(ConsoleOutput, ControlCodes) {
  con().Window(1, 1, 10, 3);
  con().Write("abc\rX");  // CR: back to column 1
  EXPECT_EQ(Row(1, 1, 4), "Xbc.");
  con().Write("\b\bY");  // BS never leaves the window
  EXPECT_EQ(Row(1, 1, 4), "Ybc.");
  con().Write("\a");  // BEL is neither stored nor moves the cursor
  EXPECT_EQ(con().WhereX(), 2);
  con().Write("\nZ");  // LF: a line end, the start of the next row
  EXPECT_EQ(Row(2, 1, 3), "Z..");
  con().Write(std::string("\x01\x1b", 2));  // other control bytes are characters
  EXPECT_EQ(VideoMemory().Char(2, 2), 0x01);
  EXPECT_EQ(VideoMemory().Char(3, 2), 0x1b);
}

TEST_F(ConsoleOutput, LineFeedAtTheBottomScrolls) {
  con().Window(1, 1, 80, 2);
  con().WriteLn("one");
  con().WriteLn("two");
  EXPECT_EQ(Row(1, 1, 3), "two");
  EXPECT_EQ(Row(2, 1, 3), "   ");
  EXPECT_EQ(con().WhereY(), 2);
}

TEST_F(ConsoleOutput, WritesNumbers) {
  con().Write(-42L);
  con().Write(0L);
  EXPECT_EQ(Row(1, 1, 4), "-420");
}

TEST_F(ConsoleOutput, ClrEolClearsToTheWindowEdgeAndKeepsTheCursor) {
  for (int x = 1; x <= kScreenColumns; ++x) VideoMemory().Set(x, 3, '#', 0x07);
  con().Window(5, 2, 20, 10);
  con().GotoXY(4, 2);  // screen column 8, row 3
  con().TextBackground(3);
  con().ClrEol();
  EXPECT_EQ(Row(3, 1, 22), "#######             ##");
  EXPECT_EQ(AttrAt(8, 3), 0x37);
  EXPECT_EQ(AttrAt(20, 3), 0x37);
  EXPECT_EQ(AttrAt(21, 3), 0x07);
  EXPECT_EQ(con().WhereX(), 4);
  EXPECT_EQ(con().WhereY(), 2);
}

TEST_F(ConsoleOutput, ClrScrFillsTheWindowAndHomesTheCursor) {
  for (int y = 1; y <= kScreenRows; ++y)
    for (int x = 1; x <= kScreenColumns; ++x) VideoMemory().Set(x, y, '#', 0x07);
  con().Window(2, 2, 4, 3);
  con().GotoXY(2, 2);
  con().TextBackground(1);
  con().ClrScr();
  EXPECT_EQ(Row(1, 1, 5), "#####");
  EXPECT_EQ(Row(2, 1, 5), "#   #");
  EXPECT_EQ(Row(3, 1, 5), "#   #");
  EXPECT_EQ(Row(4, 1, 5), "#####");
  EXPECT_EQ(AttrAt(2, 2), 0x17);
  EXPECT_EQ(con().WhereX(), 1);
  EXPECT_EQ(con().WhereY(), 1);
}

TEST_F(ConsoleOutput, GotoXYOutsideTheWindowIsIgnored) {
  con().Window(10, 5, 19, 9);  // 10 x 5
  con().GotoXY(3, 2);
  struct Case {
    int x, y;
  };
  for (const Case c : {Case{0, 1}, Case{1, 0}, Case{11, 1}, Case{1, 6}, Case{-1, -1}, Case{81, 26}}) {
    con().GotoXY(c.x, c.y);
    EXPECT_EQ(con().WhereX(), 3) << c.x << "," << c.y;
    EXPECT_EQ(con().WhereY(), 2) << c.x << "," << c.y;
  }
  con().GotoXY(10, 5);
  EXPECT_EQ(con().WhereX(), 10);
  EXPECT_EQ(con().WhereY(), 5);
  con().Write("X");  // the bottom right cell: written, then the window scrolls
  EXPECT_EQ(VideoMemory().Char(19, 8), 'X');
}

TEST_F(ConsoleOutput, WindowMovesTheCursorHomeAndRefusesBadRectangles) {
  con().Window(5, 6, 30, 20);
  EXPECT_EQ(con().WhereX(), 1);
  EXPECT_EQ(con().WhereY(), 1);
  con().Write("a");
  EXPECT_EQ(VideoMemory().Char(5, 6), 'a');
  for (const auto& w : {std::array{0, 1, 80, 25}, std::array{1, 1, 81, 25}, std::array{1, 1, 80, 26},
                        std::array{10, 1, 9, 25}, std::array{1, 10, 80, 9}}) {
    con().Window(w[0], w[1], w[2], w[3]);
    EXPECT_EQ(con().WindowLeft(), 5);
    EXPECT_EQ(con().WindowBottom(), 20);
  }
}

TEST_F(ConsoleOutput, ConsoleTextReachesTheBackendWithLineEnds) {
  con().Write("abc\r\ndef\n");
  con().WriteLn("ghi");
  con().Write("x\ay");
  EXPECT_EQ(script().Transcript(), "abc\ndef\nghi\nxy");
}

TEST_F(ConsoleOutput, WaitingBringsTheScreenUpToDate) {
  script().Key('a');
  con().GotoXY(7, 3);
  con().ShowCursor(false);
  const int before = script().PresentCount();
  con().Delay(40);
  EXPECT_EQ(script().PresentCount(), before + 1);
  EXPECT_EQ(script().TotalDelay(), 40);
  EXPECT_EQ(script().LastDisplay().cursorColumn, 7);
  EXPECT_EQ(script().LastDisplay().cursorRow, 3);
  EXPECT_FALSE(script().LastDisplay().cursorVisible);
  EXPECT_TRUE(con().KeyPressed());
  EXPECT_EQ(script().PresentCount(), before + 2);
  EXPECT_EQ(con().ReadKey(), 'a');
  EXPECT_EQ(script().PresentCount(), before + 3);
}

TEST_F(ConsoleOutput, ResetRestoresTheStartState) {
  con().Window(3, 3, 10, 10);
  con().TextColor(15);
  con().SetBrightBackground(true);
  con().Reset();
  EXPECT_EQ(con().WindowLeft(), 1);
  EXPECT_EQ(con().WindowTop(), 1);
  EXPECT_EQ(con().WindowRight(), 80);
  EXPECT_EQ(con().WindowBottom(), 25);
  EXPECT_EQ(con().TextAttr(), 0x07);
  EXPECT_FALSE(con().display().brightBackground);
}

TEST_F(ConsoleOutput, EnterFullScreenOnAFullScreenBackendChangesNothing) {
  con().EnterFullScreen();
  EXPECT_EQ(&con().backend(), script_);
}

}  // namespace
}  // namespace platform::testing
