#include "scripting/text_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/cp437.h"
#include "platform/utf8.h"

namespace scripting {
namespace {

// Every one of the 256 codes comes out as the UTF-8 of its glyph, alone and in
// a run of all of them, with NUL kept or shown as a space; and what comes out
// goes back in as the same codes.
TEST(Cp437ToUtf8Text, EveryCodeIsItsGlyphAndComesBack) {
  std::string all, want, wantNul;
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<char>(code);
    std::string glyph;
    if (code == 0) {
      glyph = " ";
    } else {
      platform::AppendUtf8(glyph, platform::Cp437ToUnicode(static_cast<uint8_t>(code)));
    }
    EXPECT_EQ(Cp437ToUtf8Text(std::string(1, byte), Nul::AsSpace), glyph) << code;
    all += byte;
    want += glyph;
    wantNul += code == 0 ? std::string(1, '\0') : glyph;
  }
  EXPECT_TRUE(Cp437ToUtf8Text(all, Nul::AsSpace) == want);
  EXPECT_TRUE(Cp437ToUtf8Text(all, Nul::Kept) == wantNul);
  EXPECT_EQ(Cp437ToUtf8Text("", Nul::Kept), "");
  const Cp437Line back = Utf8ToCp437Line(want, "line 1", ControlCodes::Allowed);
  ASSERT_EQ(back.error, "");
  EXPECT_EQ(back.bytes.substr(1), all.substr(1));
}

TEST(Utf8ToCp437Line, ARefusedCharacterIsNamedByItsColumn) {
  struct Case {
    std::string utf8;
    std::string error;
  };
  const Case cases[] = {
      {"ab\tc", "line 3, column 3: a tab (U+0009); an item holds no tabs, use spaces"},
      {"\xE2\x96\x91x\xFF", "line 3, column 3: not valid UTF-8"},
      {"\xE2\x82\xAC", "line 3, column 1: \"\xE2\x82\xAC\" (U+20AC) is not a character of code page 437"},
      {"ok", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8ToCp437Line(c.utf8, "line 3", ControlCodes::Refused).error, c.error) << c.utf8;
}

}  // namespace
}  // namespace scripting
