#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Utf8, WholeCharactersAndEveryWayOfNotBeingOne) {
  struct Case {
    const char* what;
    std::string bytes;
    char32_t code;
    size_t length;  // 0: not a character
  };
  const Case cases[] = {
      {"ASCII", "A", U'A', 1},
      {"NUL", std::string(1, '\0'), 0, 1},
      {"two bytes, the first of them", "\xC2\x80", 0x80, 2},
      {"two bytes", "\xC3\xA9", U'é', 2},
      {"three bytes, the first of them", "\xE0\xA0\x80", 0x800, 3},
      {"three bytes", "\xE2\x95\x94", U'╔', 3},
      {"the last before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
      {"the first after the surrogates", "\xEE\x80\x80", 0xE000, 3},
      {"four bytes", "\xF0\x9F\x93\xB0", 0x1F4F0, 4},
      {"the last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"only what the character takes", "\xC3\xA9xyz", U'é', 2},
      {"a stray continuation byte", "\x80", 0, 0},
      {"C0 never begins one", "\xC0\x9B", 0, 0},
      {"C1 never begins one", "\xC1\x81", 0, 0},
      {"F5 never begins one", "\xF5\x80\x80\x80", 0, 0},
      {"FF never begins one", "\xFF", 0, 0},
      {"cut short at the end", "\xE2\x95", 0, 0},
      {"broken by a byte that does not carry it on", "\xE2\x41\x94", 0, 0},
      {"broken by a new character", "\xE2\xC3\xA9", 0, 0},
      {"an overlong Esc in three bytes", "\xE0\x80\x9B", 0, 0},
      {"an overlong A in four bytes", "\xF0\x80\x81\x81", 0, 0},
      {"a surrogate", "\xED\xA0\x80", 0, 0},
      {"the last surrogate", "\xED\xBF\xBF", 0, 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Utf8Char got = DecodeUtf8(c.bytes);
    EXPECT_EQ(got.length, c.length);
    if (c.length != 0) {
      EXPECT_EQ(static_cast<uint32_t>(got.code), static_cast<uint32_t>(c.code));
    }
  }
}

TEST(Utf8, ReadsAtAnOffset) {
  const std::string text = "a\xC3\xA9\xE2\x95\x94";
  EXPECT_EQ(DecodeUtf8(text, 1).code, U'é');
  EXPECT_EQ(DecodeUtf8(text, 3).code, U'╔');
  EXPECT_EQ(DecodeUtf8(text, 3).length, 3u);
  EXPECT_EQ(DecodeUtf8(text, 2).length, 0u) << "the middle of a character";
  // A character that would run past the end of the text is not one, even
  // though the bytes after the view's end would carry it on.
  EXPECT_EQ(DecodeUtf8(std::string_view(text).substr(0, 5), 3).length, 0u);
}

// Every code point of Unicode, written by the encoder, reads back as itself and
// takes as many bytes as its first byte says.
TEST(Utf8, EveryCodePointReadsBackAsWritten) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string bytes;
    AppendUtf8(bytes, c);
    const Utf8Char got = DecodeUtf8(bytes);
    ASSERT_EQ(got.length, bytes.size()) << static_cast<uint32_t>(c);
    ASSERT_EQ(got.code, c);
    ASSERT_EQ(Utf8SequenceLength(static_cast<uint8_t>(bytes[0])), bytes.size()) << static_cast<uint32_t>(c);
    for (size_t i = 1; i < bytes.size(); ++i) ASSERT_TRUE(IsUtf8Continuation(static_cast<uint8_t>(bytes[i])));
  }
}

TEST(Utf8, WhichBytesBeginACharacter) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    const size_t want = b < 0x80 ? 1 : b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
    EXPECT_EQ(Utf8SequenceLength(byte), want) << b;
    EXPECT_EQ(IsUtf8Continuation(byte), b >= 0x80 && b < 0xC0) << b;
  }
}

TEST(Utf8, CountsCharactersAsATerminalCountsColumns) {
  struct Case {
    std::string text;
    size_t characters;
  };
  const Case cases[] = {
      {"", 0},         {"plain", 5}, {"caf\xC3\xA9", 4}, {"\xE2\x95\x94\xE2\x95\x90\xF0\x9F\x93\xB0", 3},
      {"\x80\x80", 0},  // continuation bytes alone begin nothing
      {"\xFF\x61", 2},  // a byte that begins no character still takes a column
  };
  for (const Case& c : cases) EXPECT_EQ(CountUtf8Characters(c.text), c.characters) << c.text;
}

}  // namespace
}  // namespace platform
