/*
 * Walks the text once, front to back, copying what may be shown and escaping the rest; ASCII is
 * settled byte by byte, and DecodeUtf8 is asked only from 0x80 up.
 */
#include "platform/safe_text.h"

#include <cstdint>

#include "platform/utf8.h"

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
  // Four digits are enough because IsHiddenControl accepts nothing above U+2069; U+202E comes out
  // as 2, 0, 2, E.
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0x0F];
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
    const Utf8Char ch = DecodeUtf8(text, at);
    if (ch.length == 0) {
      AppendByteEscape(out, byte);
      // Steps over one byte only, so that a whole character right after a stray byte is still
      // decoded.
      ++at;
    } else if (IsHiddenControl(ch.code)) {
      AppendCodePointEscape(out, ch.code);
      at += ch.length;
    } else {
      out.append(text.substr(at, ch.length));
      at += ch.length;
    }
  }
  return out;
}

}  // namespace platform
