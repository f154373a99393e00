/*
 * Checks the mapping between code page 437 bytes and Unicode in both directions, and the
 * conversion of whole strings to UTF-8. One test walks codes 1 to 255 for uniqueness and round
 * trip. The others pin chosen code points, since a table with two entries swapped could still pass
 * that walk.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/console/cp437.h"

namespace platform {
namespace {

TEST(Cp437, EveryCodeHasItsOwnGlyphAndComesBack) {
  std::set<char32_t> seen;
  // Code 0 stays out of the loop: it shares U+0020 with code 32, so it could not come back as
  // itself.
  for (int code = 1; code < 256; ++code) {
    const char32_t ch = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_TRUE(seen.insert(ch).second) << "code " << code << " shares its glyph";
    EXPECT_FALSE(ch < 32 || ch == 127 || (ch >= 0x80 && ch < 0xA0)) << "code " << code << " is a control";
    EXPECT_EQ(UnicodeToCp437(ch), code) << "code " << code;
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ');  // shown blank
  EXPECT_EQ(UnicodeToCp437(U' '), 32);
}

TEST(Cp437, GlyphsOfTheControlCodes) {
  const std::u32string low =
      U"\u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B\u263C"
      U"\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F\u2194\u25B2\u25BC";
  // Stops the test before low[code - 1] could run past the end; code 31 reads low[30].
  ASSERT_EQ(low.size(), 31u);
  for (int code = 1; code < 32; ++code) EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(code)), low[code - 1]) << code;
  EXPECT_EQ(Cp437ToUnicode(127), U'\u2302');
}

TEST(Cp437, SampleOfTheUpperHalf) {
  struct Case {
    uint8_t code;
    char32_t ch;
  };
  const Case cases[] = {
      {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0x9F, U'\u0192'}, {0xA9, U'\u2310'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'},
      {0xBA, U'\u2551'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xDB, U'\u2588'}, {0xDF, U'\u2580'},
      {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.code), c.ch) << int(c.code);
}

TEST(Cp437, UnicodeOutsideTheCodePage) {
  // U+0080 has no code although byte 0x80 exists, which stands for U+00C7; 0x110000 is one past
  // Unicode's last code point.
  for (const char32_t ch : {U'\u20AC', U'\u0100', U'\u00A6', U'\U0001F600', U'\u0080', char32_t{0x110000}})
    EXPECT_EQ(UnicodeToCp437(ch), std::nullopt) << static_cast<uint32_t>(ch);
  // One way only: 0xE1 decodes to U+00DF, not back to beta.
  EXPECT_EQ(UnicodeToCp437(U'\u03B2'), 0xE1);  // Greek beta, as the sharp s looks
  EXPECT_EQ(UnicodeToCp437(U'\u03BC'), 0xE6);  // Greek mu, as the micro sign
}

TEST(Cp437, ToUtf8) {
  EXPECT_EQ(Cp437ToUtf8("\xc9\xcd\xbb"), "\u2554\u2550\u2557");
  // The explicit length keeps the embedded NUL, where a bare literal would end after "A".
  EXPECT_EQ(Cp437ToUtf8(std::string_view("A\x00\x01\x7f", 4)), "A \u263A\u2302");
  EXPECT_EQ(Cp437ToUtf8("caf\x82"), "caf\u00E9");
  EXPECT_EQ(Cp437ToUtf8(""), "");
}

}  // namespace
}  // namespace platform
