#include "platform/console/key_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/console/keys.h"
#include "platform/utf8.h"

namespace platform {
namespace {

namespace k = platform::keys;
using Kind = EscapeParse::Kind;

constexpr DosKey Scan(uint8_t s) { return DosKey::Scan(s); }
constexpr DosKey Plain(uint8_t c) { return DosKey::Plain(c); }
constexpr DosKey Glyph(uint8_t c) { return DosKey::Glyph(c); }

TEST(TypedChars, ControlKeysAndCodePage437) {
  struct Case {
    char32_t ch;
    DosKey expected;
  };
  // clang-format off
  const Case cases[] = {
      // Control keys, as the keys themselves send them.
      {U'\r', Plain(k::kEnter)}, {U'\n', Plain(k::kEnter)}, {U'\b', Plain(k::kBackspace)},
      {0x7F, Plain(k::kBackspace)}, {U'\t', Plain(k::kTab)}, {0x1B, Plain(k::kEsc)},
      {0x01, Plain(1)}, {0x1A, Plain(26)}, {0x1C, Plain(28)}, {0x13, Plain(19)}, {0x11, Plain(17)},
      {0x1F, Plain(31)},
      // NUL is Ctrl-@ (Ctrl-Space), a two-code key, so that it announces nothing.
      {0, Scan(k::kCtrlAt)},
      // Characters: their code page 437 codes, marked as typed.
      {U'a', Glyph('a')}, {U'Z', Glyph('Z')}, {U' ', Glyph(' ')}, {U'~', Glyph('~')},
      {U'é', Glyph(0x82)}, {U'Ç', Glyph(0x80)}, {U'ü', Glyph(0x81)}, {U'ß', Glyph(0xE1)},
      {U'£', Glyph(0x9C)}, {U'½', Glyph(0xAB)}, {U'░', Glyph(0xB0)}, {U'═', Glyph(0xCD)},
      {U'☺', Glyph(0x01)}, {U'⌂', Glyph(0x7F)}, {U'\u00A0', Glyph(0xFF)}, {U'α', Glyph(0xE0)},
      // Glyphs of control codes are characters, never the control keys.
      {U'←', Glyph(0x1B)}, {U'•', Glyph(0x07)}, {U'♪', Glyph(0x0D)}, {U'▲', Glyph(0x1E)},
      {U'▼', Glyph(0x1F)}, {U'◘', Glyph(0x08)}, {U'○', Glyph(0x09)},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(c.ch));
    ASSERT_TRUE(DecodeChar(c.ch).has_value());
    EXPECT_EQ(*DecodeChar(c.ch), c.expected);
  }
}

TEST(TypedChars, CharactersOutsideCodePage437AreIgnored) {
  // C1 controls and characters without a CP437 code must not become some
  // other character.
  for (char32_t ch : {char32_t{0x85}, char32_t{0x9B}, U'€', U'ł', U'中', U'😀', char32_t{0x10FFFF}})
    EXPECT_FALSE(DecodeChar(ch).has_value()) << static_cast<uint32_t>(ch);
}

TEST(EscapeSequences, KeysOfTheCommonTerminalFamilies) {
  struct Case {
    std::string after;  // what follows the ESC
    DosKey expected;
  };
  // clang-format off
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
  // clang-format on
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

TEST(EscapeSequences, AnEscFollowedByWhatNoSequenceHoldsIsEscThenThoseKeys) {
  // A second ESC, a character outside ASCII, or a control byte inside a
  // sequence: the Esc key, then what follows as typed.
  for (const std::string after : {"\x1b", "\xc3\xa9", "[\x1b", "[1;\r", "O\t", "[<0;1\r"}) {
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
      {"[<32;40;12M", {32, 40, 12, false}},    // motion with the left button held
      {"[<64;5;5M", {64, 5, 5, false}},        // wheel
      {"[<0;300;120M", {0, 300, 120, false}},  // beyond column 223, which only SGR can tell
      {"[M !!", {0, 1, 1, false}},             // X10 form: each byte 32 above its value
      {"[M#-(", {3, 13, 8, true}},             // X10 release names no button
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

TEST(AltKeys, EscAndACharacterAtOnceIsTheAltKey) {
  struct Case {
    std::string after;
    uint8_t scan;
  };
  // clang-format off
  const Case cases[] = {
      // The letter rows, in either case: Alt+Q..P, Alt+A..L, Alt+Z..M.
      {"q", 16}, {"w", 17}, {"e", 18}, {"p", 25}, {"P", 25}, {"a", 30}, {"s", 31}, {"l", 38},
      {"L", 38}, {"z", 44}, {"n", 49}, {"N", 49}, {"y", 21}, {"Y", 21}, {"m", 50},
      // The digit row: Alt+1..0 are 120..129, then - and =.
      {"1", 120}, {"2", 121}, {"9", 128}, {"0", 129}, {"-", 130}, {"=", 131}, {"!", 120}, {"+", 131},
      // The punctuation keys of the main block, shifted or not.
      {"[", 26}, {"]", 27}, {"{", 26}, {";", 39}, {"'", 40}, {"`", 41}, {"\\", 43}, {"|", 43},
      {",", 51}, {".", 52}, {"/", 53}, {"?", 53},
      // Backspace, Tab and Enter.
      {"\x7f", 14}, {"\b", 14}, {"\t", 165}, {"\r", 28},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    KeyParser parser;
    parser.Feed("\x1b" + c.after);
    parser.TimeOut();  // Alt+[ and Alt+O wait to see whether a sequence follows
    ASSERT_TRUE(parser.HasEvent());
    EXPECT_EQ(std::get<DosKey>(parser.TakeEvent()), Scan(c.scan));
    EXPECT_FALSE(parser.HasEvent());
    EXPECT_EQ(AltKey(c.after[0]), Scan(c.scan));
  }
  // Alt+O stays the start of an SS3 sequence until the wait is over.
  KeyParser parser;
  parser.Feed("\x1bO");
  EXPECT_FALSE(parser.HasEvent());
  EXPECT_GE(parser.WaitMs(), 0);
  parser.TimeOut();
  EXPECT_EQ(std::get<DosKey>(parser.TakeEvent()), Scan(24));
}

TEST(AltKeys, MetaSetsTheEighthBit) {
  struct Case {
    char32_t ch;
    std::optional<DosKey> expected;
  };
  // clang-format off
  const Case cases[] = {
      {0x80 | 'n', Scan(49)}, {0x80 | 'Y', Scan(21)}, {0x80 | 's', Scan(31)}, {0x80 | '1', Scan(120)},
      {0x80 | 0x7F, Scan(14)}, {0x80 | '\r', Scan(28)},
      {0x80 | ' ', std::nullopt}, {0x80 | 0x01, std::nullopt}, {'n', std::nullopt}, {0x100 | 'n', std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(MetaKey(c.ch), c.expected) << static_cast<uint32_t>(c.ch);
}

TEST(AltKeys, AltKeysThePcDidNotHaveAreDropped) {
  // Alt+Space, Alt+Ctrl+letter: no two-code key, and never Esc and the key.
  for (const std::string after : {" ", "\x01", "\x13", "\x7e" /* ~ is Alt+` */}) {
    SCOPED_TRACE(after);
    const EscapeParse p = ParseEscape(after);
    if (after == "\x7e") {
      EXPECT_EQ(p.kind, Kind::Key);
      continue;
    }
    EXPECT_EQ(p.kind, Kind::Ignored);
    EXPECT_EQ(p.length, 1u);
  }
}

// What a parser makes of `typed`, the wait for more ended at the end of it:
// the codes as a key read gives them, each typed glyph of a control code
// marked with a "g", mouse reports as "M(b,x,y)" or "m(...)" for a release.
std::string Parse(std::string_view typed) {
  KeyParser parser;
  parser.Feed(typed);
  parser.TimeOut();
  std::string out;
  while (parser.HasEvent()) {
    const KeyParser::Event e = parser.TakeEvent();
    if (const auto* key = std::get_if<DosKey>(&e)) {
      if (key->twoCode) out += "0 ";
      out += std::to_string(key->code) + (IsGlyphOfControl(*key) ? "g " : " ");
    } else {
      const auto& m = std::get<MouseReport>(e);
      out += (m.release ? "m(" : "M(") + std::to_string(m.buttonCode) + "," + std::to_string(m.column) + "," +
             std::to_string(m.row) + ") ";
    }
  }
  return out;
}

TEST(KeyStream, KeysComeOutInTheOrderTyped) {
  struct Case {
    std::string typed;
    std::string codes;
  };
  // The cases are laid out by hand, one a line.
  // clang-format off
  const Case cases[] = {
      {"ab", "97 98 "},
      {"\x1b", "27 "},
      {"a\x1b[Ab", "97 0 72 98 "},
      {"\x1b[A\x1b[B", "0 72 0 80 "},
      {"\x1b\x1b[A", "27 0 72 "},                // Esc, then Up
      {"\x1b\x1b", "27 27 "},
      {"\x1bn", "0 49 "},                         // Alt+N, not Esc and N
      {"x\x1byz", "120 0 21 122 "},
      // A sequence cut short by a control key or a second ESC: the Esc key,
      // then every byte that came after it, in order.
      {"\x1b[1;\r", "27 91 49 59 13 "},
      {"\x1b[\x1b[D", "27 91 0 75 "},
      {"\x1bO\t", "27 79 9 "},
      // One that stopped half-way (the wait ran out) is the same.
      {"\x1b[1;5", "27 91 49 59 53 "},
      {"\x1b[", "0 26 "},                         // Alt+[ once the wait is over
      // Sequences that stand for nothing here vanish whole.
      {"a\x1b[200~b\x1b[201~c", "97 98 99 "},
      {"\x1b[I\x1b[O", ""},
      // An ESC before a character outside ASCII: Esc, then the character.
      {"\x1b\xc3\xa9", "27 130 "},
      // UTF-8: whole characters only; a broken one is dropped, not misread.
      {"\xc3\xa9\xe2\x95\x90", "130 205 "},
      {"\xc3" "a", "97 "},
      {"\xe2\x95", ""},
      {"\x80\xbf" "b", "98 "},
      {"\xff\xfe" "c", "99 "},
      // Nor is a form that only spells a character: an overlong Esc or A, a
      // surrogate, a code past U+10FFFF.
      {"\xe0\x80\x9b[A" "b", "91 65 98 "},
      {"\xf0\x80\x81\x81" "b", "98 "},
      {"\xed\xa0\x80" "c", "99 "},
      {"\xf4\x90\x80\x80" "d", "100 "},
      // NUL is Ctrl-@ and does not swallow the next key.
      {std::string("\0n", 2), "0 3 110 "},
      {std::string("\0\0", 2), "0 3 0 3 "},
      // Mouse reports between keys.
      {"a\x1b[<0;13;8M\x1b[<0;13;8mb", "97 M(0,13,8) m(0,13,8) 98 "},
      {"\x1b[M !!", "M(0,1,1) "},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Parse(c.typed), c.codes);
  }
}

TEST(KeyStream, ControlKeysAreTheirCodes) {
  // Every control byte a keyboard sends is the PC's code of that key (Ctrl-\ is
  // 28, Ctrl-S 19, Ctrl-Q 17, Ctrl-Z 26, Ctrl-] 29, Ctrl-^ 30, Ctrl-_ 31),
  // except those with a name of their own.
  for (int b = 1; b < 32; ++b) {
    SCOPED_TRACE(b);
    const std::string typed(1, static_cast<char>(b));
    std::string expected = std::to_string(b) + " ";
    if (b == '\n') expected = "13 ";
    if (b == '\b') expected = "8 ";
    EXPECT_EQ(Parse(typed), expected);
  }
  EXPECT_EQ(Parse("\x7f"), "8 ");
}

TEST(KeyStream, TypedGlyphsOfControlCodesAreMarked) {
  struct Case {
    std::string typed;  // UTF-8
    std::string codes;
  };
  const Case cases[] = {
      {"\u2190", "27g "},           // ←, the glyph of Esc
      {"\u2022", "7g "},            // •
      {"\u266a", "13g "},           // ♪, the glyph of CR
      {"\u263a\u25b2", "1g 30g "},  // ☺ ▲, the ends of the range
      {"\u25bc", "31 "},            // ▼ (1Fh) is typed as the character it is
      {"\u2302", "127 "},           // ⌂ (7Fh) too
      {"a\u2190b", "97 27g 98 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Parse(c.typed), c.codes);
  }
}

TEST(KeyStream, TheWaitForMore) {
  KeyParser parser(KeyParser::Timing{25, 10});
  EXPECT_EQ(parser.WaitMs(), -1);
  parser.Feed('a');
  EXPECT_EQ(parser.WaitMs(), -1);  // a plain key is out at once
  EXPECT_TRUE(parser.HasEvent());
  parser.TakeEvent();
  parser.Feed(0x1B);
  EXPECT_EQ(parser.WaitMs(), 25);  // a lone Esc is told from a sequence by this
  EXPECT_FALSE(parser.HasEvent());
  parser.Feed('[');
  EXPECT_EQ(parser.WaitMs(), 10);  // then only a slow line's gap
  parser.Feed('A');
  EXPECT_EQ(parser.WaitMs(), -1);
  EXPECT_EQ(std::get<DosKey>(parser.TakeEvent()), Scan(k::kUp));
  parser.Feed(0xE2);
  EXPECT_EQ(parser.WaitMs(), 10);  // the rest of a UTF-8 character
  // Characters curses has decoded go in as they are.
  parser.TimeOut();
  parser.FeedChar(U'←');
  parser.FeedChar(U'é');
  EXPECT_EQ(std::get<DosKey>(parser.TakeEvent()), Glyph(0x1B));
  EXPECT_EQ(std::get<DosKey>(parser.TakeEvent()), Glyph(0x82));
}

// The terminal backend hands over characters that curses has decoded, the line
// backend bytes: the same typing gives the same keys either way, and the
// characters go in as they are.
TEST(KeyStream, DecodedCharactersMakeTheSameKeysAsTheirBytes) {
  const std::u32string cases[] = {
      U"abc",         U"\u00e9\u2190\u263a", U"\x1b[A",        U"\x1b[1;5C", U"\x1b\u00e9",
      U"\x1bx",       U"\x1b[<0;13;8M",      U"\x1b[<0;13;8m", U"\x1bOP",    U"a\x1b[15~b",
      U"\U0001F600z", U"\x1b\x1b[B",         U"\r\t\x7f\x01",
  };
  for (const std::u32string& typed : cases) {
    std::string bytes;
    for (const char32_t c : typed) platform::AppendUtf8(bytes, c);
    KeyParser chars;
    for (const char32_t c : typed) chars.FeedChar(c);
    chars.TimeOut();
    std::vector<KeyParser::Event> fromChars;
    while (chars.HasEvent()) fromChars.push_back(chars.TakeEvent());
    KeyParser raw;
    raw.Feed(bytes);
    raw.TimeOut();
    std::vector<KeyParser::Event> fromBytes;
    while (raw.HasEvent()) fromBytes.push_back(raw.TakeEvent());
    EXPECT_EQ(fromChars, fromBytes) << bytes;
    EXPECT_FALSE(fromChars.empty()) << bytes;
  }
}

// An X10 report carries each coordinate as one character 32 above it, so a
// column past 95 comes as a character above 7Fh; no character beyond Unicode
// is taken.
TEST(KeyStream, X10CoordinatesPast95AndNoCharacterBeyondUnicode) {
  KeyParser parser;
  for (const char32_t c : {char32_t{0x1B}, U'[', U'M', char32_t{32}, char32_t{32 + 120}, char32_t{32 + 20}})
    parser.FeedChar(c);
  ASSERT_TRUE(parser.HasEvent());
  EXPECT_EQ(std::get<MouseReport>(parser.TakeEvent()), (MouseReport{0, 120, 20, false}));
  parser.FeedChar(0x110000);
  parser.FeedChar(U'a');
  ASSERT_TRUE(parser.HasEvent());
  EXPECT_EQ(std::get<DosKey>(parser.TakeEvent()), Glyph('a'));
  EXPECT_FALSE(parser.HasEvent());
}

TEST(KeyQueueTest, AKeyReadPassesOverGlyphsOfControlCodes) {
  KeyQueue q;
  q.Push(Glyph(0x1B));  // ←
  q.Push(Glyph('a'));
  q.Push(Glyph(0x07));  // •
  q.Push(Scan(k::kLeft));
  q.Push(Plain(k::kEsc));  // the Esc key itself
  q.Push(Glyph(0x01));
  EXPECT_TRUE(q.Waiting());
  EXPECT_EQ(q.Take(), 'a');
  EXPECT_EQ(q.Take(), 0);
  EXPECT_EQ(q.Take(), k::kLeft);
  EXPECT_EQ(q.Take(), k::kEsc);
  EXPECT_FALSE(q.Waiting());  // the ☺ is no key
  EXPECT_EQ(q.Size(), 0u);

  // A read for a character takes the glyph's code.
  q.Push(Glyph(0x01));
  q.Push(Glyph(0x1B));
  EXPECT_TRUE(q.Waiting(ReadAs::Character));
  EXPECT_EQ(q.Take(ReadAs::Character), 1);
  EXPECT_EQ(q.Take(ReadAs::Character), 0x1B);

  // A full queue drops what would overflow it, never half a two-code key.
  KeyQueue small(3);
  small.Push(Plain('x'));
  small.Push(Scan(k::kUp));
  small.Push(Scan(k::kDown));
  EXPECT_EQ(small.Size(), 3u);
}

}  // namespace
}  // namespace platform
