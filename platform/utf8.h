// UTF-8, read one way everywhere: typed keys, the text our messages repeat
// from outside, and what scripts hand to vsnews; and written one way. Only whole, shortest-form
// characters of Unicode count; anything else is not a character, so that a
// byte sequence can never pass for one it only resembles (an overlong ESC, a
// surrogate).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// One character read from UTF-8: its code point and the bytes it took. A
// length of 0 says the bytes there are not a character.
struct Utf8Char {
  char32_t code = 0;
  size_t length = 0;
};

// The bytes of a character that begins with this byte: 1 for ASCII, 2 to 4,
// or 0 for a byte that begins none (a continuation byte, C0, C1, F5 to FF).
size_t Utf8SequenceLength(uint8_t lead);

// A byte that carries on a character begun before it (10xxxxxx).
constexpr bool IsUtf8Continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The character at text[at] (at must be inside the text). Its length is 0 for
// a stray continuation byte, a byte that begins no character, a sequence cut
// short or broken by a byte that does not carry it on, an overlong form, a
// surrogate and a code point past U+10FFFF.
Utf8Char DecodeUtf8(std::string_view text, size_t at = 0);

// The characters of a UTF-8 text, as a terminal counts its columns: every
// byte that is not a continuation byte begins one.
size_t CountUtf8Characters(std::string_view text);

// The UTF-8 form of one character, appended to out.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace platform
