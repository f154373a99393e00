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

// Scan codes, the second code of a two-code key: the keys the screens act on.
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

// Scan codes of keys that no screen uses. They still arrive as the two-code
// keys the PC made of them, so that a screen ignores them as it did there
// instead of taking them for some other key: Ctrl-@ (the NUL byte), Shift-Tab,
// F2 to F10 (which follow F1), F11 and F12.
constexpr uint8_t kCtrlAt = 3;
constexpr uint8_t kShiftTab = 15;
constexpr uint8_t kF11 = 133;
constexpr uint8_t kF12 = 134;

// The scan code of function key Fn, 1 to 12.
constexpr uint8_t FunctionKeyScan(int n) {
  if (n >= 1 && n <= 10) return static_cast<uint8_t>(kF1 + n - 1);
  return n == 11 ? kF11 : kF12;
}

}  // namespace platform::keys
