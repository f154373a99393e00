/*
 * Checks how a code page 437 byte becomes something a terminal can show. GlyphFor picks the kind
 * of output: the Unicode character when Unicode is allowed, otherwise a line-drawing letter or a
 * printable ASCII character. LineDrawingFor then takes such a letter and the terminal's own map of
 * its alternate set, and gives the character to send and whether that set must be on. The last
 * test feeds the letters of the first function into the second, so the two tables must stay in
 * step.
 */
#include "platform/terminal/glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

#include "platform/console/cp437.h"

namespace platform::terminal {
namespace {

using Kind = Glyph::Kind;

// Two ranges count as controls: below 0x20, and 0x7F to 0x9F, which is DEL and the C1 codes. 0xA0
// is the first character allowed again.
bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

TEST(Glyphs, InAUtf8LocaleEveryCodeIsItsPcGlyphOneCellWide) {
  // wcwidth below answers by the LC_CTYPE locale, so without a UTF-8 one the width check would
  // mean nothing and the test stops here.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const Glyph g = GlyphFor(static_cast<uint8_t>(code), true);
    EXPECT_EQ(g.kind, Kind::Unicode);
    EXPECT_EQ(g.ch, Cp437ToUnicode(static_cast<uint8_t>(code)));
    // Low codes are pictures too: 0x10 has to come out as its glyph, not as control character
    // 0x10.
    EXPECT_FALSE(IsControl(g.ch));
    // A glyph two cells wide (or of none) would shift the rest of its row.
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(g.ch)), 1);
  }
  // The locale belongs to the whole process, so the tests that follow get the "C" locale back.
  std::setlocale(LC_CTYPE, "C");
}

TEST(Glyphs, WithoutUnicodeBoxDrawingAndShadesUseTheLineDrawingSet) {
  for (int code = 176; code <= 223; ++code)
    EXPECT_EQ(GlyphFor(static_cast<uint8_t>(code), false).kind, Kind::LineDrawing) << code;
  struct Case {
    uint8_t code;
    char acs;
  };
  // Single and double lines share a letter: 0xC4 and 0xCD both give 'q'. The last row lies outside
  // 176 to 223, so line drawing is not confined to that block.
  const Case cases[] = {
      {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'}, {0xDA, 'l'}, {0xC9, 'l'}, {0xBF, 'k'}, {0xBB, 'k'},
      {0xC0, 'm'}, {0xC8, 'm'}, {0xD9, 'j'}, {0xBC, 'j'}, {0xC3, 't'}, {0xCC, 't'}, {0xB4, 'u'}, {0xB9, 'u'},
      {0xC1, 'v'}, {0xCA, 'v'}, {0xC2, 'w'}, {0xCB, 'w'}, {0xC5, 'n'}, {0xCE, 'n'}, {0xB1, 'a'}, {0xDB, '0'},
      {0x10, '+'}, {0x11, ','}, {0x18, '-'}, {0x19, '.'}, {0xF8, 'f'}, {0xF1, 'g'}, {0x9C, '}'},
  };
  for (const Case& c : cases) {
    const Glyph g = GlyphFor(c.code, false);
    // The int keeps the failure message a number; a uint8_t would be streamed as a raw character.
    EXPECT_EQ(g.kind, Kind::LineDrawing) << int{c.code};
    EXPECT_EQ(g.ch, static_cast<char32_t>(c.acs)) << int{c.code};
  }
}

TEST(Glyphs, WithoutUnicodeEveryOtherCodeIsPrintableAscii) {
  // The letters a line-drawing glyph may carry; any other would have no agreed meaning in the
  // alternate set.
  const std::string acsLetters = "lkmjtuvwnqxa0h`fg~,+.-yz{|}";
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const Glyph g = GlyphFor(static_cast<uint8_t>(code), false);
    if (g.kind == Kind::LineDrawing) {
      EXPECT_NE(acsLetters.find(static_cast<char>(g.ch)), std::string::npos);
    } else {
      EXPECT_EQ(g.kind, Kind::Ascii);
      EXPECT_GE(g.ch, U' ');
      EXPECT_LE(g.ch, U'~');
    }
    // 127 is left out because it is DEL in ASCII; it still has to pass the checks above.
    if (code >= 32 && code < 127) {
      EXPECT_EQ(g.ch, static_cast<char32_t>(code));
    }
  }
  // Letters keep their letter.
  EXPECT_EQ(GlyphFor(0x82, false).ch, U'e');  // é
  EXPECT_EQ(GlyphFor(0x99, false).ch, U'O');  // Ö
  EXPECT_EQ(GlyphFor(0xA5, false).ch, U'N');  // Ñ
  // Both ends of the code page are blank, so they become a space.
  EXPECT_EQ(GlyphFor(0x00, false).ch, U' ');
  EXPECT_EQ(GlyphFor(0xFF, false).ch, U' ');
}

// The alternate set as the terminal's description maps it; a letter it lacks
// is a plain stand-in, never the letter itself in the alternate set (where it
// would be some other glyph).
TEST(Glyphs, LineDrawingAsTheTerminalDescribesIt) {
  constexpr const char* kXterm = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  struct Case {
    char letter;
    const char* acsc;
    char ch;
    bool alt;
  };
  const Case cases[] = {
      {'q', kXterm, 'q', true},   {'l', kXterm, 'l', true},    {'a', kXterm, 'a', true},   {'h', kXterm, '#', false},
      {'0', kXterm, '#', false},  {'+', kXterm, '>', false},   {'q', "qRxS", 'R', true},   {'x', "qRxS", 'S', true},
      {'l', "qRxS", '+', false},  {'q', nullptr, '-', false},  {'x', nullptr, '|', false}, {'~', nullptr, 'o', false},
      {'}', nullptr, 'f', false}, {'f', nullptr, '\'', false}, {'q', "q\x1b", '-', false},  // a control character is
                                                                                            // never sent
  };
  for (const Case& c : cases) {
    const LineDrawingChar d = LineDrawingFor(c.letter, c.acsc);
    EXPECT_EQ(d.ch, c.ch) << c.letter << " in " << (c.acsc ? c.acsc : "(none)");
    EXPECT_EQ(d.altCharset, c.alt) << c.letter << " in " << (c.acsc ? c.acsc : "(none)");
  }
  // Every letter the glyphs use has a stand-in.
  for (int code = 0; code < 256; ++code) {
    const Glyph g = GlyphFor(static_cast<uint8_t>(code), false);
    if (g.kind != Kind::LineDrawing) continue;
    const LineDrawingChar d = LineDrawingFor(static_cast<char>(g.ch), nullptr);
    EXPECT_GT(d.ch, ' ') << code;
    EXPECT_LE(d.ch, '~') << code;
  }
}

}  // namespace
}  // namespace platform::terminal
