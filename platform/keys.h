// Key codes as the PC keyboard BIOS gives them. A key read yields one code; the
// code 0 announces a two-code key whose second code is the scan code below.
#pragma once

#include <cstdint>

namespace platform::keys {

constexpr uint8_t kExtended = 0;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;

// Scan codes, the second code of a two-code key.
constexpr uint8_t kF1 = 59;
constexpr uint8_t kHome = 71;
constexpr uint8_t kUp = 72;
constexpr uint8_t kPgUp = 73;
constexpr uint8_t kLeft = 75;
constexpr uint8_t kRight = 77;
constexpr uint8_t kEnd = 79;
constexpr uint8_t kDown = 80;
constexpr uint8_t kPgDn = 81;
constexpr uint8_t kIns = 82;
constexpr uint8_t kDel = 83;

}  // namespace platform::keys
