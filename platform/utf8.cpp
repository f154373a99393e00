/*
 * Turns UTF-8 bytes into code points and back by bit arithmetic, keeping no state between calls.
 * Decoding takes the length from the lead byte, gathers the payload bits, then checks the finished
 * value; encoding picks the length from the value alone.
 */
#include "platform/utf8.h"

namespace platform {

size_t Utf8SequenceLength(uint8_t lead) {
  // C0 and C1 could only begin overlong forms, F5 and above only codes past U+10FFFF.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

Utf8Char DecodeUtf8(std::string_view text, size_t at) {
  const uint8_t lead = static_cast<uint8_t>(text[at]);
  const size_t length = Utf8SequenceLength(lead);
  // Tested before the loop, which then reads text[at + i] without a bounds check.
  if (length == 0 || at + length > text.size()) return {};
  if (length == 1) return {lead, 1};
  // The lead byte's own bits: 5, 4 or 3 of them for 2, 3 or 4 bytes.
  char32_t code = lead & (0x7Fu >> length);
  for (size_t i = 1; i < length; ++i) {
    const uint8_t next = static_cast<uint8_t>(text[at + i]);
    if (!IsUtf8Continuation(next)) return {};
    // E2 82 AC: 0x2, then 0x82, then 0x20AC.
    code = (code << 6) | (next & 0x3Fu);
  }
  // The shortest form only: a code that fits fewer bytes is an overlong form.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // E0 9F BF gives 0x7FF, below the 0x800 that three bytes require.
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

size_t CountUtf8Characters(std::string_view text) {
  size_t n = 0;
  for (const char c : text) n += !IsUtf8Continuation(static_cast<uint8_t>(c));
  return n;
}

void AppendUtf8(std::string& out, char32_t c) {
  // The limits match kLeast, so the shortest form is written: 0xE9 becomes C3 A9.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace platform
