// Our AVATAR terminal, which the engine tests trust to show the AVATAR files:
// what each of its codes does to the screen, as AVATAR level 0 describes them.
#include <gtest/gtest.h>

#include <string>

#include "avatar_screen.h"

namespace {

using engine::AvatarTerminal;
using engine::Screen;

std::string Avt(uint8_t attribute) { return std::string("\x16\x01", 2) + static_cast<char>(attribute); }

TEST(AvatarTerminal, ClearScreenHomesAndSetsCyan) {
  const auto screens = AvatarTerminal().Feed("ab\r\ncd" + Avt(0x1E) + "\x0c" + "x");
  ASSERT_EQ(screens.size(), 1u);
  const Screen& s = screens[0];
  EXPECT_EQ(s.at(1, 1).ch, U'x');
  EXPECT_EQ(s.at(1, 1).fg, 3);
  EXPECT_EQ(s.at(1, 1).bg, 0);
  EXPECT_EQ(s.at(2, 1).ch, U' ');
  EXPECT_EQ(s.at(1, 2).ch, U' ');  // the old text is gone
  EXPECT_EQ(s.at(80, 25).bg, 0);
  EXPECT_EQ(s.cursorColumn, 2);
  EXPECT_EQ(s.cursorRow, 1);
}

TEST(AvatarTerminal, AttributeAndClearToEndOfRow) {
  // Yellow on blue text, then the rest of the row cleared in white on red.
  const auto screens = AvatarTerminal().Feed(Avt(0x1E) + "Hi" + Avt(0x4F) + "\x16\x07" + "!");
  const Screen& s = screens.at(0);
  EXPECT_EQ(s.at(1, 1).fg, 14);
  EXPECT_EQ(s.at(1, 1).bg, 1);
  EXPECT_EQ(s.at(3, 1).ch, U'!');  // the clear leaves the cursor where it was
  EXPECT_EQ(s.at(3, 1).bg, 4);
  EXPECT_EQ(s.at(80, 1).bg, 4);
  EXPECT_EQ(s.at(1, 2).bg, 0);
}

TEST(AvatarTerminal, OnlyALoneItemEndIsAPageAndBoardCodesVanish) {
  // ^V^A 01h (blue) holds an 01h of its own; 04h and 05h are the board's.
  const auto screens = AvatarTerminal().Feed("\x05" + Avt(0x01) +
                                             "one\x01\r\n\x0c"
                                             "two\x04");
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(engine::RowText(screens[0], 1).substr(0, 4), "one ");
  EXPECT_EQ(screens[0].at(1, 1).fg, 1);
  EXPECT_EQ(engine::RowText(screens[1], 1).substr(0, 4), "two ");
}

TEST(AvatarTerminal, FullRowsWrapLateAndTheBottomScrolls) {
  std::string bytes(80, 'a');  // a full row, then CR LF: no empty row between
  bytes += "\r\nb";
  for (int n = 0; n < 24; ++n) bytes += "\r\n";
  bytes += std::string(81, 'c');  // one over: wraps onto a new row at the bottom
  const Screen s = AvatarTerminal().Feed(bytes).at(0);
  EXPECT_EQ(s.scrolled, 2);
  EXPECT_EQ(s.wrapped, 1);
  for (int y = 1; y <= 23; ++y) EXPECT_EQ(engine::RowText(s, y), std::string(80, ' ')) << y;  // "a" and "b" went
  EXPECT_EQ(s.at(80, 24).ch, U'c');
  EXPECT_EQ(s.at(1, 25).ch, U'c');
  EXPECT_EQ(s.cursorColumn, 2);
  EXPECT_EQ(s.cursorRow, 25);
}

}  // namespace
