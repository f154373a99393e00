#include "platform/terminal/key_decoder.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/keys.h"

namespace platform::terminal {
namespace {

namespace k = platform::keys;
using Kind = EscapeParse::Kind;

constexpr DosKey Scan(uint8_t s) { return DosKey::Scan(s); }
constexpr DosKey Plain(uint8_t c) { return DosKey::Plain(c); }

TEST(CursesKeys, TheKeysOfThePcKeyboard) {
  struct Case {
    int keycode;
    DosKey expected;
  };
  const Case cases[] = {
      {KEY_F(1), Scan(k::kF1)},   {KEY_F(2), Scan(60)},        {KEY_F(10), Scan(68)},
      {KEY_F(11), Scan(133)},     {KEY_F(12), Scan(134)},      {KEY_UP, Scan(k::kUp)},
      {KEY_DOWN, Scan(k::kDown)}, {KEY_LEFT, Scan(k::kLeft)},  {KEY_RIGHT, Scan(k::kRight)},
      {KEY_HOME, Scan(k::kHome)}, {KEY_END, Scan(k::kEnd)},    {KEY_PPAGE, Scan(k::kPgUp)},
      {KEY_NPAGE, Scan(k::kPgDn)}, {KEY_IC, Scan(k::kIns)},    {KEY_DC, Scan(k::kDel)},
      // Names some terminal descriptions give the Home and End keys.
      {KEY_FIND, Scan(k::kHome)}, {KEY_SELECT, Scan(k::kEnd)}, {KEY_A1, Scan(k::kHome)},
      {KEY_C1, Scan(k::kEnd)},    {KEY_A3, Scan(k::kPgUp)},    {KEY_C3, Scan(k::kPgDn)},
      // Shifted forms are the plain keys.
      {KEY_SLEFT, Scan(k::kLeft)}, {KEY_SRIGHT, Scan(k::kRight)}, {KEY_SHOME, Scan(k::kHome)},
      {KEY_BTAB, Scan(15)},
      {KEY_BACKSPACE, Plain(k::kBackspace)}, {KEY_ENTER, Plain(k::kEnter)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keycode);
    ASSERT_TRUE(DecodeCursesKey(c.keycode).has_value());
    EXPECT_EQ(*DecodeCursesKey(c.keycode), c.expected);
  }
}

TEST(CursesKeys, KeysThePcDidNotHaveGiveNothing) {
  for (int keycode : {KEY_RESIZE, KEY_MOUSE, KEY_F(13), KEY_F(24), KEY_PRINT, KEY_SUSPEND, KEY_HELP})
    EXPECT_FALSE(DecodeCursesKey(keycode).has_value()) << keycode;
}

TEST(TypedChars, ControlKeysAndCodePage437) {
  struct Case {
    char32_t ch;
    uint8_t code;
  };
  const Case cases[] = {
      {U'\r', k::kEnter}, {U'\n', k::kEnter}, {U'\b', k::kBackspace}, {0x7F, k::kBackspace},
      {U'\t', k::kTab},   {0x1B, k::kEsc},    {0x01, 1},              {0x1A, 26},
      {U'a', 'a'},        {U'Z', 'Z'},        {U' ', ' '},            {U'~', '~'},
      {U'é', 0x82},       {U'Ç', 0x80},       {U'ü', 0x81},           {U'ß', 0xE1},
      {U'£', 0x9C},       {U'½', 0xAB},       {U'░', 0xB0},           {U'═', 0xCD},
      {U'☺', 0x01},       {U'⌂', 0x7F},       {U'\u00A0', 0xFF},      {U'α', 0xE0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.ch));
    ASSERT_TRUE(DecodeTypedChar(c.ch).has_value());
    EXPECT_EQ(*DecodeTypedChar(c.ch), Plain(c.code));
  }
}

TEST(TypedChars, CharactersOutsideCodePage437AreIgnored) {
  // NUL would announce a two-code key; C1 controls and characters without a
  // CP437 code must not become some other character.
  for (char32_t ch : {char32_t{0}, char32_t{0x85}, char32_t{0x9B}, U'€', U'ł', U'中', U'😀', char32_t{0x10FFFF}})
    EXPECT_FALSE(DecodeTypedChar(ch).has_value()) << static_cast<uint32_t>(ch);
}

TEST(EscapeSequences, KeysOfTheCommonTerminalFamilies) {
  struct Case {
    std::string after;  // what follows the ESC
    DosKey expected;
  };
  const Case cases[] = {
      // xterm, normal and application cursor mode, with modifiers.
      {"[A", Scan(k::kUp)}, {"[B", Scan(k::kDown)}, {"[C", Scan(k::kRight)}, {"[D", Scan(k::kLeft)},
      {"OA", Scan(k::kUp)}, {"OD", Scan(k::kLeft)}, {"[1;5A", Scan(k::kUp)}, {"[1;2D", Scan(k::kLeft)},
      {"[H", Scan(k::kHome)}, {"[F", Scan(k::kEnd)}, {"OH", Scan(k::kHome)}, {"OF", Scan(k::kEnd)},
      {"[1;5H", Scan(k::kHome)},
      {"OP", Scan(k::kF1)}, {"OQ", Scan(60)}, {"[1;2P", Scan(k::kF1)}, {"O5P", Scan(k::kF1)},
      // VT220 / screen / rxvt numbered keys.
      {"[1~", Scan(k::kHome)}, {"[7~", Scan(k::kHome)}, {"[4~", Scan(k::kEnd)}, {"[8~", Scan(k::kEnd)},
      {"[2~", Scan(k::kIns)}, {"[3~", Scan(k::kDel)}, {"[3;5~", Scan(k::kDel)}, {"[5~", Scan(k::kPgUp)},
      {"[6~", Scan(k::kPgDn)}, {"[11~", Scan(k::kF1)}, {"[15~", Scan(63)}, {"[17~", Scan(64)},
      {"[21~", Scan(68)}, {"[23~", Scan(133)}, {"[24~", Scan(134)},
      // The Linux console's function keys.
      {"[[A", Scan(k::kF1)}, {"[[E", Scan(63)},
      {"[Z", Scan(15)},
      // The keypad in application mode.
      {"OM", Plain(k::kEnter)}, {"Op", Plain('0')}, {"Oy", Plain('9')}, {"Ok", Plain('+')}, {"On", Plain('.')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    const EscapeParse p = ParseEscape(c.after);
    ASSERT_EQ(p.kind, Kind::Key);
    EXPECT_EQ(p.length, c.after.size());
    EXPECT_EQ(p.key, c.expected);
  }
}

TEST(EscapeSequences, EveryPrefixOfASequenceWaitsForMore) {
  for (const std::string whole : {"[1;5A", "[24~", "OP", "[[A", "[<0;13;8M", "[<64;200;100m", "[M !!"}) {
    for (size_t n = 0; n < whole.size(); ++n) {
      SCOPED_TRACE(whole.substr(0, n));
      EXPECT_EQ(ParseEscape(whole.substr(0, n)).kind, Kind::Incomplete);
    }
    EXPECT_NE(ParseEscape(whole).kind, Kind::Incomplete) << whole;
  }
}

TEST(EscapeSequences, SequencesThatAreNoKeyAreDroppedWhole) {
  // Bracketed paste marks, focus reports, unknown finals: never typed text.
  for (const std::string after : {"[200~", "[201~", "[I", "[O", "[99~", "[?1;2c", "[>0;95;0c", "[1;5X", "OX", "[[Z"}) {
    SCOPED_TRACE(after);
    const EscapeParse p = ParseEscape(after);
    EXPECT_EQ(p.kind, Kind::Ignored);
    EXPECT_EQ(p.length, after.size());
  }
}

TEST(EscapeSequences, AnEscFollowedByOtherKeysIsEscThenThoseKeys) {
  // Esc and the next key can arrive together over a slow line (Esc, then Y).
  for (const std::string after : {"y", "Y", "\x1b", "1", " ", "[\x1b", "[1;\r", "O\t"}) {
    SCOPED_TRACE(after);
    const EscapeParse p = ParseEscape(after);
    EXPECT_EQ(p.kind, Kind::LoneEsc);
    EXPECT_EQ(p.length, 0u);
  }
}

TEST(EscapeSequences, ARunawaySequenceIsDropped) {
  const std::string endless = "[" + std::string(kMaxEscapeLength, '1');
  EXPECT_EQ(ParseEscape(endless).kind, Kind::Ignored);
  const std::string endlessMouse = "[<" + std::string(kMaxEscapeLength, '1');
  EXPECT_EQ(ParseEscape(endlessMouse).kind, Kind::Ignored);
}

TEST(EscapeSequences, MouseReports) {
  struct Case {
    std::string after;
    MouseReport expected;
  };
  const Case cases[] = {
      {"[<0;13;8M", {0, 13, 8, false}},
      {"[<0;13;8m", {0, 13, 8, true}},
      {"[<2;1;25M", {2, 1, 25, false}},
      {"[<32;40;12M", {32, 40, 12, false}},  // motion with the left button held
      {"[<64;5;5M", {64, 5, 5, false}},      // wheel
      {"[<0;300;120M", {0, 300, 120, false}},  // beyond column 223, which only SGR can tell
      {"[M !!", {0, 1, 1, false}},           // X10 form: each byte 32 above its value
      {"[M#-(", {3, 13, 8, true}},           // X10 release names no button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    const EscapeParse p = ParseEscape(c.after);
    ASSERT_EQ(p.kind, Kind::Mouse);
    EXPECT_EQ(p.length, c.after.size());
    EXPECT_EQ(p.mouse, c.expected);
  }
  // A malformed report (four fields, a stray final) is dropped.
  for (const std::string bad : {"[<0;1;2;3M", "[<0;1M", "[<0;1;2X"}) {
    SCOPED_TRACE(bad);
    const EscapeParse p = ParseEscape(bad);
    EXPECT_EQ(p.kind, Kind::Ignored);
    EXPECT_EQ(p.length, bad.size());
  }
}

}  // namespace
}  // namespace platform::terminal
