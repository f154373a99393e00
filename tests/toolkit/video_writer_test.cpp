/*
 * Draws through the video writer and reads the results back cell by cell. Positions are (column,
 * row) counted from 1 on an 80 by 25 screen, and a cell takes two bytes, the character and then
 * its attribute. Tests that look for stray writes first fill the screen with '.' in 0x07, so a
 * cell that should have been left alone can be told from a written one. The writer's target is
 * shared state: one test points it at a buffer of its own and must put it back.
 */
#include "toolkit/video_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/console/cells.h"
#include "toolkit_fixture.h"

namespace toolkit {
namespace {

using testing::ToolkitTest;

class VideoWriterTest : public ToolkitTest {};

// ---- low-level stores ------------------------------------------------------

TEST_F(VideoWriterTest, LowLevelStoresUseTheRowLengthGivenAndRunOnIntoTheNextRow) {
  // Five rows of 40 cells, two bytes a cell. The zero fill lets the last check below show that
  // nothing follows the third character.
  std::array<uint8_t, 40 * 5 * 2> buffer{};
  // 40 cells a row: (39, 2) is cell 78, and the third character lands on (1, 3).
  FastWrite(buffer.data(), 40, 39, 2, 0x1E, "abc");
  EXPECT_EQ(buffer[78 * 2], 'a');
  EXPECT_EQ(buffer[78 * 2 + 1], 0x1E);
  EXPECT_EQ(buffer[79 * 2], 'b');
  EXPECT_EQ(buffer[80 * 2], 'c');
  EXPECT_EQ(buffer[80 * 2 + 1], 0x1E);
  EXPECT_EQ(buffer[81 * 2], 0);
}

// The editor draws from its first screen on without starting the writer. The
// check runs in a fresh copy of the test program, where nothing has touched the
// writer yet.
TEST(VideoWriterStart, TheFirstStoreLandsOnTheScreenWithoutAStart) {
  // The default "fast" style only forks, so the child would inherit whatever earlier tests did to
  // the writer. "threadsafe" runs the program again from its start.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code carries the verdict, because a failed EXPECT inside the child process would not
  // reach the parent's results.
  EXPECT_EXIT(
      {
        const bool onScreen = ScreenTarget() == platform::VideoMemory().data();
        WriteAt(2, 3, 0x1F, "ok");
        const platform::CellBuffer& cells = platform::VideoMemory();
        const bool stored = cells.Char(2, 3) == 'o' && cells.Char(3, 3) == 'k' && cells.Attr(3, 3) == 0x1F;
        std::exit(onScreen && stored ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- screen routines -------------------------------------------------------

TEST_F(VideoWriterTest, WriteAtCases) {
  struct Case {
    const char* name;
    uint8_t x, y;
    size_t length;
    int lastX, lastY;            // cell of the last character written
    int untouchedX, untouchedY;  // the cell after it stays as it was
  };
  // In the second case columns 75 to 80 take six characters, which leaves four for columns 1 to 4
  // of row 8. The last position of the empty case is never looked at.
  const Case cases[] = {
      {"more than 80 characters write 80", 1, 5, 100, 80, 5, 1, 6},
      {"column 75 with 10 wraps 4 onto the next row", 75, 7, 10, 4, 8, 5, 8},
      {"exactly 80 from column 1", 1, 10, 80, 80, 10, 1, 11},
      {"empty text writes nothing", 20, 12, 0, 19, 12, 20, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillScreen('.', 0x07);
    std::string text;
    // Letters repeat every 26, so neighbouring cells differ and an offset of one shows: text[79]
    // is 'B', and a wrongly written 81st character would put 'C' at (1, 6).
    for (size_t i = 0; i < c.length; ++i) text += static_cast<char>('A' + i % 26);
    WriteAt(c.x, c.y, 0x1F, text);
    if (c.length > 0) {
      const size_t written = std::min<size_t>(c.length, 80);
      EXPECT_EQ(CharAt(c.lastX, c.lastY), static_cast<uint8_t>(text[written - 1]));
      EXPECT_EQ(AttrAt(c.lastX, c.lastY), 0x1F);
      EXPECT_EQ(CharAt(c.x, c.y), 'A');
    }
    EXPECT_EQ(CharAt(c.untouchedX, c.untouchedY), '.');
    EXPECT_EQ(AttrAt(c.untouchedX, c.untouchedY), 0x07);
  }
}

TEST_F(VideoWriterTest, WrapAtColumn75PutsTheLastFourCharactersInColumnsOneToFour) {
  FillScreen('.', 0x07);
  WriteAt(75, 3, 0x2E, "0123456789");
  EXPECT_EQ(Row(3, 75, 80), "012345");
  EXPECT_EQ(Row(4, 1, 5), "6789.");
}

TEST_F(VideoWriterTest, WriteAtColoursCombinesTheColours) {
  WriteAtColours(10, 10, 14, 1, "x");
  EXPECT_EQ(AttrAt(10, 10), 0x1E);
}

// The background fills the high four bits as it stands: 7 on 9 is 9 * 16 + 7 = 0x97, with the top
// bit set.
TEST_F(VideoWriterTest, MakeAttributeMasksNothing) {
  struct Case {
    uint8_t fg, bg, attr;
  };
  const Case cases[] = {{15, 1, 0x1F}, {7, 9, 0x97}, {0, 0, 0x00}, {7, 0, 0x07}, {15, 15, 0xFF}, {0, 7, 0x70}};
  for (const Case& c : cases) EXPECT_EQ(platform::MakeAttribute(c.fg, c.bg), c.attr) << int(c.fg) << "," << int(c.bg);
  // Compiles only while MakeAttribute stays constexpr, which attribute constants elsewhere in the
  // toolkit need.
  static_assert(platform::MakeAttribute(15, 1) == 0x1F);
}

TEST_F(VideoWriterTest, RepeatCharCases) {
  struct Case {
    uint8_t count;
    size_t length;
  };
  // Counts up to 80 are honoured. The cases above 80 expect a single character, not 80 of them.
  const Case cases[] = {{0, 0}, {1, 1}, {5, 5}, {80, 80}, {81, 1}, {200, 1}, {255, 1}};
  for (const Case& c : cases) {
    const std::string s = RepeatChar(c.count, '*');
    EXPECT_EQ(s, std::string(c.length, '*')) << int(c.count);
  }
}

TEST_F(VideoWriterTest, ClearAreaCases) {
  struct Case {
    const char* name;
    int16_t x1, y1, x2, y2;
    // The pair 0 and -1 stands for no columns at all, since no x lies between them.
    int clearedX1, clearedX2;  // columns expected blank on the rows
    int rows;                  // rows expected blank from y1
  };
  const Case cases[] = {
      {"ordinary area", 5, 4, 10, 6, 5, 10, 3},
      {"x2 of 90 stops at column 80", 70, 8, 90, 9, 70, 80, 2},
      {"x2 = x1 - 1 writes nothing", 20, 12, 19, 14, 0, -1, 0},
      {"y2 below y1 draws no row", 5, 15, 10, 14, 0, -1, 0},
      {"a single cell", 40, 20, 40, 20, 40, 40, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillScreen('.', 0x07);
    ClearArea(c.x1, c.y1, c.x2, c.y2, 15, 4);
    // Checks the whole screen and not just the area, so a write outside it fails too. ASSERT ends
    // the test at the first wrong cell instead of reporting up to 2000 of them.
    for (int y = 1; y <= 25; ++y) {
      for (int x = 1; x <= 80; ++x) {
        const bool inside = y >= c.y1 && y < c.y1 + c.rows && x >= c.clearedX1 && x <= c.clearedX2;
        ASSERT_EQ(CharAt(x, y), inside ? ' ' : '.') << x << "," << y;
        ASSERT_EQ(AttrAt(x, y), inside ? 0x4F : 0x07) << x << "," << y;
      }
    }
  }
}

// ---- frames ----------------------------------------------------------------

struct StyleCase {
  uint8_t style;
  uint8_t tl, tr, bl, br, h, v;
};
// Style 3 shares its horizontal piece with style 1 and its vertical with style 2; style 4 does the
// reverse. The last three entries show that a style outside 0 to 4 is itself the character drawn,
// so 42 gives '*'.
constexpr StyleCase kStyles[] = {
    {0, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    {1, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3},
    {2, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA},
    {3, 0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA},
    {4, 0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3},
    {42, '*', '*', '*', '*', '*', '*'},
    {5, 5, 5, 5, 5, 5, 5},
    {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1},
};

TEST_F(VideoWriterTest, DrawFrameInEveryStyle) {
  for (const StyleCase& c : kStyles) {
    SCOPED_TRACE(int(c.style));
    FillScreen('.', 0x07);
    DrawFrame(10, 5, 20, 9, 14, 1, c.style);
    EXPECT_EQ(CharAt(10, 5), c.tl);
    EXPECT_EQ(CharAt(20, 5), c.tr);
    EXPECT_EQ(CharAt(10, 9), c.bl);
    EXPECT_EQ(CharAt(20, 9), c.br);
    for (int x = 11; x <= 19; ++x) {
      EXPECT_EQ(CharAt(x, 5), c.h);
      EXPECT_EQ(CharAt(x, 9), c.h);
    }
    for (int y = 6; y <= 8; ++y) {
      EXPECT_EQ(CharAt(10, y), c.v);
      EXPECT_EQ(CharAt(20, y), c.v);
      EXPECT_EQ(AttrAt(10, y), 0x1E);
      EXPECT_EQ(Row(y, 11, 19), std::string(9, '.')) << "the inside is not touched";
    }
    EXPECT_EQ(AttrAt(15, 9), 0x1E);
    // The cells just left, right and below the frame catch an edge drawn one too far.
    EXPECT_EQ(CharAt(9, 5), '.');
    EXPECT_EQ(CharAt(21, 9), '.');
    EXPECT_EQ(CharAt(15, 10), '.');
  }
}

TEST_F(VideoWriterTest, NarrowAndFlatFrames) {
  FillScreen('.', 0x07);
  DrawFrame(30, 5, 31, 8, 7, 0, 1);  // x2 = x1 + 1: corners side by side
  // The row is read one column wider on both sides, so the dots prove the neighbours untouched. A
  // dot is no hex digit, so it also ends the \xBF escape.
  EXPECT_EQ(Row(5, 29, 32), std::string(".\xDA\xBF."));
  EXPECT_EQ(Row(6, 29, 32), std::string(".\xB3\xB3."));
  EXPECT_EQ(Row(8, 29, 32), std::string(".\xC0\xD9."));

  FillScreen('.', 0x07);
  DrawFrame(10, 12, 15, 13, 7, 0, 2);  // y2 = y1 + 1: no vertical pieces
  EXPECT_EQ(Row(11, 9, 16), "........");
  EXPECT_EQ(Row(12, 9, 16), std::string(".\xC9\xCD\xCD\xCD\xCD\xBB."));
  EXPECT_EQ(Row(13, 9, 16), std::string(".\xC8\xCD\xCD\xCD\xCD\xBC."));
  EXPECT_EQ(Row(14, 9, 16), "........");
}

TEST_F(VideoWriterTest, DrawFilledFrameClearsTheInside) {
  FillScreen('.', 0x07);
  DrawFilledFrame(5, 5, 12, 8, 15, 2, 1);
  for (int y = 6; y <= 7; ++y) {
    EXPECT_EQ(Row(y, 6, 11), "      ");
    // White on green: 2 * 16 + 15 = 0x2F.
    EXPECT_EQ(AttrAt(6, y), 0x2F);
  }
  EXPECT_EQ(CharAt(5, 5), 0xDA);
  EXPECT_EQ(CharAt(13, 6), '.');
}

// ---- target, bounds --------------------------------------------------------

TEST_F(VideoWriterTest, ScreenTargetMayPointAtAnotherBuffer) {
  std::array<uint8_t, 4000> other{};
  ScreenTarget() = other.data();
  WriteAt(3, 2, 0x1F, "hi");
  // The frame's right side crosses row 2 at column 4 and overwrites the 'i', so only the 'h' is
  // checked below.
  DrawFrame(1, 1, 4, 3, 7, 0, 1);
  // The target outlives this test but `other` does not, so the pointer must not be left on it.
  ScreenTarget() = platform::VideoMemory().data();
  EXPECT_EQ(other[(80 + 2) * 2], 'h');
  EXPECT_EQ(other[0], 0xDA);
  EXPECT_EQ(CharAt(3, 2), 0) << "the screen was not written";
}

TEST_F(VideoWriterTest, StoresOffTheScreenAreDropped) {
  FillScreen('.', 0x07);
  // Starts at cell 1994, counted from 0, so six characters fit up to cell 1999 and four are
  // dropped.
  WriteAt(75, 25, 0x1F, "0123456789");  // would run past the last cell
  EXPECT_EQ(Row(25, 75, 80), "012345");
  WriteAt(1, 0, 0x1F, "row zero");  // would lie before the first cell
  // Dropping goes by the cell, not by the call: the 'b' still lands on (1, 1).
  WriteAt(0, 1, 0x1F, "ab");        // column 0: the 'a' before the first cell
  EXPECT_EQ(Row(1, 1, 3), "b..");
  EXPECT_EQ(Row(24), std::string(80, '.'));
  EXPECT_EQ(Row(25, 1, 74), std::string(74, '.'));
}

}  // namespace
}  // namespace toolkit
