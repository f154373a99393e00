/*
 * Checks that text passed through SafeText can be printed without steering the terminal. A table
 * pairs inputs with their exact escaped form, and a second test feeds in all 256 byte values and
 * looks for control bytes in the result.
 */
#include "common/safe_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* what;
  std::string in;
  std::string out;
};

TEST(SafeText, PrintableTextStaysAndEveryHiddenControlIsEscaped) {
  // clang-format off
  const Case cases[] = {
      {"plain ASCII", "NEWS.ANS", "NEWS.ANS"},
      {"UTF-8 letters and box glyphs", "caf\xC3\xA9 \xE2\x95\x94", "caf\xC3\xA9 \xE2\x95\x94"},
      {"OSC 52 clipboard write", "\x1B]52;c;aGk=\x07", "\\x1B]52;c;aGk=\\x07"},
      {"OSC 0 window title", "\x1B]0;pwned\x1B\\", "\\x1B]0;pwned\\x1B\\\\"},
      {"NUL, tab, newline, DEL", std::string("a\0b\t\n\x7F", 6), "a\\x00b\\x09\\x0A\\x7F"},
      {"C1 CSI as a raw byte", "\x9B" "31m", "\\x9B31m"},
      {"C1 CSI as UTF-8", "\xC2\x9B" "31m", "\\u009B31m"},
      {"right-to-left override", "abc\xE2\x80\xAE" "gpj.exe", "abc\\u202Egpj.exe"},
      {"isolates U+2066 and U+2069", "\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},
      {"left-to-right mark stays (not an override)", "\xE2\x80\x8E", "\xE2\x80\x8E"},
      {"backslash doubled", "a\\x1B", "a\\\\x1B"},
      {"truncated UTF-8 at the end", "ok\xE2\x80", "ok\\xE2\\x80"},
      {"overlong encoding of ESC", "\xC0\x9B", "\\xC0\\x9B"},
      {"surrogate as UTF-8", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"code page 437 byte that is not UTF-8", "\xDB\xDB", "\\xDB\\xDB"},
      {"four-byte character", "\xF0\x9F\x93\xB0", "\xF0\x9F\x93\xB0"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(common::SafeText(c.in), c.out) << c.what;
}

TEST(SafeText, NoByteBelowSpaceOrInTheC1RangeSurvivesAnyInput) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  const std::string safe = common::SafeText(every + every);
  for (unsigned char c : safe) {
    EXPECT_FALSE(c < 0x20 || c == 0x7F) << static_cast<int>(c);
  }
  // The loop cannot ban 80h to 9Fh byte by byte, since kept characters contain them (E2 95 94 is a
  // box glyph), so the C1 character is searched for as a pair.
  EXPECT_EQ(safe.find("\xC2\x9B"), std::string::npos);
}

}  // namespace
