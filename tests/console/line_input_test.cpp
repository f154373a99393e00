#include <optional>
#include <string>

#include "console_fixture.h"
#include "platform/console/keys.h"

namespace platform::testing {
namespace {

using LineInput = ConsoleTest;

constexpr char kBs = 8, kEsc = 27;

TEST_F(LineInput, EditingKeys) {
  struct Case {
    std::string keys;
    std::string line;
  };
  const Case cases[] = {
      {"hello\r", "hello"},
      {"\r", ""},
      {std::string("helx") + kBs + "lo\r", "hello"},
      {std::string("hexx") + kBs + kBs + "llo\r", "hello"},
      {std::string(3, kBs) + "ab\r", "ab"},  // Backspace on an empty line does nothing
      {std::string("abc") + kEsc + "xy\r", "xy"},
      {std::string("abc") + kEsc + kBs + "z\r", "z"},
      {std::string("a\x01\x1f\tb\r"), "ab"},      // control codes are neither echoed nor kept
      {std::string("\xe9t\xe9\r"), "\xe9t\xe9"},  // CP437 bytes above 127 are characters
  };
  for (const Case& c : cases) {
    SetUp();
    script().Keys(c.keys);
    EXPECT_EQ(con().ReadLine(), c.line);
    EXPECT_TRUE(script().Exhausted());
  }
}

TEST_F(LineInput, TwoCodeKeysAreIgnoredWholly) {
  // Left arrow's scan code is 75, 'K': it must not arrive as a character.
  script().Keys("ab").Extended(keys::kLeft).Extended(keys::kDel).Keys("c\r");
  EXPECT_EQ(con().ReadLine(), "abc");
}

TEST_F(LineInput, TypedGlyphsOfControlCodesAreNoKeys) {
  // ← (1Bh) would clear the line as Esc, ♪ (0Dh) end it as Enter, ◘ (08h) take
  // a character back; typed or pasted, they are characters this input cannot
  // keep, and are ignored. ░ is a character above 31 and kept.
  script().Keys("ab").Glyph(0x1B).Glyph(0x0D).Glyph(0x08).Glyph(0xB0).Keys("c").Glyph(0x07).Keys("\r");
  // clang-format off
  EXPECT_EQ(con().ReadLine(), "ab\xb0" "c");
  EXPECT_TRUE(script().Exhausted());
  EXPECT_EQ(Row(1, 1, 5), "ab\xb0" "c.");  // nothing was echoed for the glyphs
  // clang-format on
}

TEST_F(LineInput, EchoesAtTheCursorAndMovesToTheNextRow) {
  con().GotoXY(5, 3);
  script().Keys(std::string("abcd") + kBs + kBs + "X\r");
  EXPECT_EQ(con().ReadLine(), "abX");
  EXPECT_EQ(Row(3, 5, 9), "abX .");
  EXPECT_EQ(con().WhereX(), 1);
  EXPECT_EQ(con().WhereY(), 4);
  EXPECT_EQ(script().Transcript(), "abX\n");
}

TEST_F(LineInput, EscErasesTheEcho) {
  script().Keys(std::string("abcd") + kEsc + "z\r");
  EXPECT_EQ(con().ReadLine(), "z");
  EXPECT_EQ(Row(1, 1, 5), "z   .");
}

// An echo that ran past the window's right edge goes on in the next row; taking
// characters back must clear them where they were shown, on the row above too.
TEST_F(LineInput, ErasingAnEchoThatWrappedClearsTheRowAbove) {
  struct Case {
    const char* name;
    std::string keys;
    std::string line;
  };
  const Case cases[] = {
      {"Backspace", std::string("abcdefgh") + kBs + kBs + kBs + "\r", "abcde"},
      {"Esc", std::string("abcdefgh") + kEsc + "\r", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    con().Window(1, 1, 80, 25);
    con().ClrScr();
    con().GotoXY(75, 3);
    script().Keys(c.keys);
    EXPECT_EQ(con().ReadLine(), c.line);
    EXPECT_EQ(Row(3, 75, 80), (c.line + std::string(6, ' ')).substr(0, 6));
    EXPECT_EQ(Row(4, 1, 3), "   ");
  }
  // In a window the row above ends at the window's right edge.
  SetUp();
  con().Window(11, 5, 20, 10);
  con().ClrScr();
  con().GotoXY(8, 2);
  script().Keys(std::string("wxyz") + kBs + kBs + "Q\r");
  EXPECT_EQ(con().ReadLine(), "wxQ");
  EXPECT_EQ(Row(6, 18, 21), "wxQ.");
  EXPECT_EQ(Row(7, 11, 11), " ");
  con().Window(1, 1, 80, 25);
}

TEST_F(LineInput, KeepsAtMost126Characters) {
  script().Keys(std::string(130, 'x') + "\r");
  EXPECT_EQ(con().ReadLine(), std::string(126, 'x'));
  // The refused characters were not echoed: the echo ends at column 126 - 80.
  EXPECT_EQ(Row(2, 46, 47), "x.");
  // Backspace after the limit takes the 126th away, and typing goes on.
  script().Keys(std::string(127, 'y') + kBs + "z\r");
  EXPECT_EQ(con().ReadLine(), std::string(125, 'y') + "z");
}

TEST_F(LineInput, ResultIsCutToCapacity) {
  script().Keys("abcdefghij\r");
  EXPECT_EQ(con().ReadLine(4), "abcd");
  // The whole typed line was echoed even so.
  EXPECT_EQ(Row(1, 1, 10), "abcdefghij");
}

TEST_F(LineInput, ScriptRunningOutEndsTheRead) {
  script().Keys("abc");
  EXPECT_THROW(con().ReadLine(), InputEnded);
}

TEST_F(LineInput, WholeNumbers) {
  struct Case {
    std::string keys;
    std::optional<long> number;
  };
  const Case cases[] = {
      {"42\r", 42},
      {"-7\r", -7},
      {"+7\r", 7},
      {"   12   \r", 12},
      {"\r\r   \r3\r", 3},  // empty and blank lines are skipped
      {"5 and the rest\r", 5},
      {"007\r", 7},
      {"12x\r", std::nullopt},
      {"abc 12\r", std::nullopt},
      {"-\r", std::nullopt},
      {"+-3\r", std::nullopt},
      {"--3\r", std::nullopt},
      {"3.5\r", std::nullopt},
      {"9223372036854775807\r", 9223372036854775807L},
      {"-9223372036854775808\r", -9223372036854775807L - 1},
      {"9223372036854775808\r", std::nullopt},
      {std::string("9") + kBs + "8\r", 8},
  };
  for (const Case& c : cases) {
    SetUp();
    script().Keys(c.keys);
    EXPECT_EQ(con().ReadNumber(), c.number) << c.keys;
    EXPECT_TRUE(script().Exhausted()) << c.keys;  // the rest of the line is gone with it
  }
}

TEST_F(LineInput, NumberReadsOneLineOnly) {
  script().Keys("4 5\r6\r");
  EXPECT_EQ(con().ReadNumber(), 4);
  EXPECT_EQ(con().ReadNumber(), 6);
}

}  // namespace
}  // namespace platform::testing
