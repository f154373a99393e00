// The sixteen colours of the PC's text mode, as every output shows them: the
// attribute byte that pairs a text colour with a background, the colours' RGB
// values and their numbers in ANSI's order.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// PC order: black, blue, green, cyan, red, magenta, brown, light grey, and the
// bright forms of the eight.
namespace pc {
constexpr uint8_t kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6, kLightGrey = 7,
                  kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11, kLightRed = 12, kLightMagenta = 13,
                  kYellow = 14, kWhite = 15;
}  // namespace pc

// The attribute byte of a text colour on a background, as the video memory
// holds it (bit 7, a colour above 15, is blink).
constexpr uint8_t MakeAttribute(uint8_t fg, uint8_t bg) { return static_cast<uint8_t>(fg + 16 * bg); }

// The VGA's text palette as 0xRRGGBB; brown is the dark yellow with half its green.
inline constexpr std::array<uint32_t, 16> kPcRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The ANSI colour number (0-7) of each of the PC's eight: ANSI counts red as 1
// and blue as 4, the PC the other way round.
inline constexpr std::array<uint8_t, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace platform
