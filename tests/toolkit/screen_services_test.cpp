
/*
 * Checks the screen services and the mouse services against video memory and the console's display
 * state. Console cursor positions count from the window's corner, while ReadScreenChar,
 * MoveTextCursor and the box calls take screen cells, so several tests set a window away from the
 * top left to tell the two apart. The mouse tests use the scripted mouse, and the last one a
 * backend that has none.
 */
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "toolkit/mouse_services.h"
#include "toolkit/screen_services.h"
#include "toolkit/video_writer.h"
#include "toolkit_fixture.h"

namespace toolkit {
namespace {

using platform::Con;
using testing::ToolkitTest;

class ScreenServicesTest : public ToolkitTest {};

TEST_F(ScreenServicesTest, CursorPositionsAreWindowCellsAndReadScreenCharIsScreenCells) {
  Con().Window(1, 3, 80, 24);
  Con().GotoXY(10, 2);
  EXPECT_EQ(Con().WhereX(), 10);
  EXPECT_EQ(Con().WhereY(), 2);
  Con().Write("Z");
  EXPECT_EQ(ReadScreenChar(10, 4), 'Z') << "window row 2 is screen row 4";
  // Writing one character moves the cursor on from column 10.
  EXPECT_EQ(Con().WhereX(), 11);

  Con().Window(10, 6, 70, 20);
  Con().GotoXY(1, 1);
  Con().Write("Q");
  EXPECT_EQ(ReadScreenChar(10, 6), 'Q');
  EXPECT_EQ(ReadScreenChar(10, 4), 'Z') << "the window does not matter to ReadScreenChar";
}

TEST_F(ScreenServicesTest, ReadScreenCharOffTheScreenIsABlank) {
  // The 'x' sits next to the cells asked for, so a position pulled back to the nearest edge would
  // read 'x' and not a blank.
  platform::VideoMemory().Set(1, 1, 'x', 7);
  EXPECT_EQ(ReadScreenChar(0, 1), ' ');
  EXPECT_EQ(ReadScreenChar(81, 1), ' ');
  EXPECT_EQ(ReadScreenChar(1, 26), ' ');
  EXPECT_EQ(ReadScreenChar(1, 1), 'x');
}

TEST_F(ScreenServicesTest, MoveTextCursorPutsTheCursorOnAScreenCell) {
  Con().Window(1, 3, 80, 24);
  // The window cell is the screen cell less the window's corner, plus 1: row 8 in a window from
  // row 3 is 8 - 3 + 1 = 6. Below, (15, 10) in a window from (10, 6) becomes (6, 5).
  MoveTextCursor(12, 8);
  EXPECT_EQ(Con().WhereX(), 12);
  EXPECT_EQ(Con().WhereY(), 6);
  Con().Window(10, 6, 70, 20);
  MoveTextCursor(15, 10);
  EXPECT_EQ(Con().WhereX(), 6);
  EXPECT_EQ(Con().WhereY(), 5);
}

TEST_F(ScreenServicesTest, SaveAndRestoreScreenKeepCharactersColoursAndCursor) {
  FillScreen('a', 0x1E);
  WriteAt(5, 5, 0x4F, "saved");
  // The cursor is saved at window cell (7, 9). The window stays the same until the restore, so the
  // same numbers are expected back.
  Con().Window(1, 3, 80, 24);
  Con().GotoXY(7, 9);
  SaveScreen(1);

  FillScreen('z', 0x07);
  Con().GotoXY(1, 1);
  RestoreScreen(1);
  EXPECT_EQ(Row(5, 5, 9), "saved");
  EXPECT_EQ(AttrAt(5, 5), 0x4F);
  EXPECT_EQ(CharAt(80, 25), 'a');
  EXPECT_EQ(AttrAt(80, 25), 0x1E);
  EXPECT_EQ(Con().WhereX(), 7);
  EXPECT_EQ(Con().WhereY(), 9);

  // The slot keeps its copy: a second restore gives the same screen again.
  FillScreen('q', 0x07);
  RestoreScreen(1);
  EXPECT_EQ(Row(5, 5, 9), "saved");
}

TEST_F(ScreenServicesTest, RestoringASlotNeverSavedChangesNothing) {
  FillScreen('k', 0x07);
  // Slot 2 is empty because the fixture resets the services before each test.
  RestoreScreen(2);
  RestoreScreen(1000);
  SaveScreen(1000);  // no such slot: ignored
  EXPECT_EQ(Row(12), std::string(80, 'k'));
}

TEST_F(ScreenServicesTest, DrawBoxAndCloseInfoBoxPutTheScreenBack) {
  FillScreen('.', 0x07);
  WriteAt(20, 7, 0x1F, "under the box");
  Con().GotoXY(3, 4);
  // Columns 15 to 65 and rows 5 to 12, in colour 14 on 0, which is attribute 0x0E. The frame takes
  // the outermost cells, leaving columns 16 to 64, 49 in all, for the inside.
  DrawBox(15, 5, 65, 12, 14, 0, 1);
  EXPECT_EQ(CharAt(15, 5), 0xDA);
  EXPECT_EQ(CharAt(65, 12), 0xD9);
  EXPECT_EQ(CharAt(40, 5), 0xC4);
  EXPECT_EQ(CharAt(15, 8), 0xB3);
  EXPECT_EQ(AttrAt(15, 5), 0x0E);
  EXPECT_EQ(Row(7, 16, 64), std::string(49, ' ')) << "the inside is cleared";
  EXPECT_EQ(CharAt(14, 5), '.');
  EXPECT_EQ(CharAt(66, 12), '.');

  // What the caller writes into the box goes with it.
  WriteAt(17, 5, 0x09, "[ Information ]");
  CloseInfoBox();
  EXPECT_EQ(Row(7, 20, 32), "under the box");
  EXPECT_EQ(AttrAt(20, 7), 0x1F);
  EXPECT_EQ(Row(5), std::string(80, '.'));
  EXPECT_EQ(Row(12), std::string(80, '.'));
  EXPECT_EQ(AttrAt(40, 12), 0x07);
  EXPECT_EQ(Con().WhereX(), 3);
  EXPECT_EQ(Con().WhereY(), 4);
}

TEST_F(ScreenServicesTest, NestedBoxesCloseInTurnAndAnExtraCloseDoesNothing) {
  FillScreen('.', 0x07);
  DrawBox(10, 5, 40, 15, 7, 1, 2);
  // This box overlaps the first: cell (25, 10) is in both, (50, 10) in the second alone. Closing
  // it must give back a blank of the first box at one and the background at the other.
  DrawBox(20, 8, 60, 12, 7, 4, 1);
  CloseInfoBox();
  EXPECT_EQ(CharAt(10, 5), 0xC9) << "the first box is back";
  EXPECT_EQ(CharAt(50, 10), '.');
  EXPECT_EQ(CharAt(25, 10), ' ');
  CloseInfoBox();
  EXPECT_EQ(Row(10), std::string(80, '.'));
  // No box is open any more, so this close has nothing to put back.
  CloseInfoBox();
  EXPECT_EQ(Row(10), std::string(80, '.'));
}

// ---- mouse -----------------------------------------------------------------

TEST_F(ScreenServicesTest, MouseResetAnswersWhenAMouseIsPresent) {
  EXPECT_EQ(MouseReset(), -1);
  EXPECT_FALSE(Con().display().pointerVisible) << "a reset hides the pointer";
}

TEST_F(ScreenServicesTest, OneHideHidesHoweverManyShowsCameBefore) {
  // Shows do not add up: once the pointer is visible, further ones change nothing, and a single
  // hide is enough.
  for (int i = 0; i < 5; ++i) ShowMouse();
  EXPECT_TRUE(Con().display().pointerVisible);
  HideMouse();
  EXPECT_FALSE(Con().display().pointerVisible);
  ShowMouse();
  EXPECT_TRUE(Con().display().pointerVisible);
}

TEST_F(ScreenServicesTest, HidesAreCountedLikeTheDriversCounter) {
  // Counting visible as 0, the two hides lead to -2 and the next show to -1, still hidden; the
  // last show reaches 0.
  ShowMouse();
  HideMouse();
  HideMouse();
  ShowMouse();
  EXPECT_FALSE(Con().display().pointerVisible) << "two hides need two shows";
  ShowMouse();
  EXPECT_TRUE(Con().display().pointerVisible);
}

TEST_F(ScreenServicesTest, MouseStatusReportsTheBackendsMouseInsideTheTextRange) {
  // Each status call below takes one of these positions. The second lies off the screen and is
  // held to the range set before it is read, so (120, 40) is reported as (40, 20).
  script().MouseAt(12, 8, 1).MouseAt(120, 40, 0);
  uint16_t buttons = 9, column = 9, row = 9;
  MouseStatus(0, buttons, column, row);
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(column, 12);
  EXPECT_EQ(row, 8);
  MouseTextRange(40, 20);
  MouseStatus(0, buttons, column, row);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(column, 40);
  EXPECT_EQ(row, 20);
}

// A machine without a mouse.
class NoMouseBackend : public platform::Backend {
 public:
  bool KeyWaiting() override { return false; }
  // This machine has no keys to give, so a read ends the input instead of waiting for ever.
  uint8_t ReadKeyCode() override { throw platform::InputEnded(); }
  platform::MouseState Mouse() override { return {1, 5, 5}; }  // must never be believed
  bool MousePresent() override { return false; }
  void Present(const platform::CellBuffer&, const platform::DisplayState&) override {}
  void ConsoleText(std::string_view, uint8_t) override {}
  void Delay(int) override {}
  bool IsFullScreen() const override { return true; }
};

TEST_F(ScreenServicesTest, WithoutAMouseTheServicesDoNothingAndReportNoButton) {
  // The console takes ownership of this backend in place of the scripted one, so script() must not
  // be used from here on.
  Con().SetBackend(std::make_unique<NoMouseBackend>());
  EXPECT_EQ(MouseReset(), 0);
  ShowMouse();
  EXPECT_FALSE(Con().display().pointerVisible);
  HideMouse();
  MouseTextRange(80, 25);
  // Starting from 7 tells a reported 0 from a variable left alone, and from the 1, 5, 5 of the
  // backend's Mouse().
  uint16_t buttons = 7, column = 7, row = 7;
  MouseStatus(0, buttons, column, row);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
}

}  // namespace
}  // namespace toolkit
