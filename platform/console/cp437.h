// Code page 437, the PC's character set, and Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The glyph that the PC shows for each of the 256 codes (0 as a blank; 1-31 and
// 127 as their pictures: smileys, arrows, the house...).
char32_t Cp437ToUnicode(uint8_t code);
// The code of a Unicode character that code page 437 holds, else nullopt.
std::optional<uint8_t> UnicodeToCp437(char32_t ch);
// UTF-8 for a string of CP437 bytes (every byte as its glyph).
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace platform
