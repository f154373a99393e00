/*
 * Turns a byte string into displayable text in one pass from front to back. ASCII is handled byte
 * by byte; anything higher goes through the UTF-8 decoder, whose result decides between copying
 * the character and escaping it.
 */
#include "platform/safe_text.h"

#include <cstdint>

namespace platform {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendByteEscape(std::string& out, uint8_t byte) {
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

void AppendCodePointEscape(std::string& out, uint32_t cp) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0x0F];
}

// The length of the UTF-8 character at `text[at]` and its code point, or 0 when
// the bytes there are not one (a stray continuation byte, a short or overlong
// sequence, a surrogate, a code point past U+10FFFF).
size_t DecodeUtf8(std::string_view text, size_t at, uint32_t& cp) {
  const uint8_t lead = static_cast<uint8_t>(text[at]);
  size_t len = 0;
  uint32_t min = 0;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2, cp = lead & 0x1Fu, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3, cp = lead & 0x0Fu, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4, cp = lead & 0x07u, min = 0x10000;
  } else {
    return 0;
  }
  if (at + len > text.size()) return 0;
  for (size_t i = 1; i < len; ++i) {
    const uint8_t next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3Fu);
  }
  // The bytes E0 80 AF decode to 0x2F, below the 0x800 minimum for three bytes, and are refused as
  // overlong.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool IsHiddenControl(uint32_t cp) {
  return (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string SafeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const uint8_t byte = static_cast<uint8_t>(text[at]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) {
        AppendByteEscape(out, byte);
      } else if (byte == '\\') {
        out += "\\\\";
      } else {
        out += static_cast<char>(byte);
      }
      ++at;
      continue;
    }
    uint32_t cp = 0;
    const size_t len = DecodeUtf8(text, at, cp);
    if (len == 0) {
      // Only the first byte is consumed, so a valid character right after a broken one is still
      // recognised.
      AppendByteEscape(out, byte);
      ++at;
    } else if (IsHiddenControl(cp)) {
      AppendCodePointEscape(out, cp);
      at += len;
    } else {
      out.append(text.substr(at, len));
      at += len;
    }
  }
  return out;
}

}  // namespace platform
