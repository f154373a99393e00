// Turning what a terminal sends into the PC keyboard's codes: the keys that
// ncurses has already recognised, typed characters, and the escape sequences
// that the terminal description does not list (which ncurses hands over byte by
// byte), including SGR mouse reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::terminal {

// One key as the BIOS gives it: a single code, or 0 followed by a scan code.
struct DosKey {
  bool twoCode = false;
  uint8_t code = 0;  // the scan code when twoCode

  static constexpr DosKey Plain(uint8_t c) { return DosKey{false, c}; }
  static constexpr DosKey Scan(uint8_t s) { return DosKey{true, s}; }
  friend bool operator==(const DosKey&, const DosKey&) = default;
};

// A key that ncurses decoded (get_wch returned KEY_CODE_YES): F1, the cursor
// block and the keypad. Other function keys stand for nothing here.
std::optional<DosKey> DecodeCursesKey(int keycode);

// A character that get_wch returned as text. Enter (CR or LF), both forms of
// Backspace, Tab and Esc become their codes, other control characters stay as
// they are (Ctrl-A is 1, as on the PC); a printable character is taken when code
// page 437 holds it and ignored otherwise.
std::optional<DosKey> DecodeTypedChar(char32_t ch);

// A mouse report in the SGR (1006) form: ESC [ < b ; x ; y M (press or motion)
// or m (release). Columns and rows count from 1.
struct MouseReport {
  int buttonCode = 0;  // the b field: low two bits the button, +32 motion, +64 wheel
  int column = 0;
  int row = 0;
  bool release = false;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// What the bytes after an ESC make.
struct EscapeParse {
  enum class Kind {
    Incomplete,  // a sequence has begun but not ended; more bytes may come
    Key,         // a key; `length` bytes after the ESC belong to it
    Mouse,       // a mouse report of `length` bytes
    Ignored,     // a whole sequence that stands for nothing here (dropped)
    LoneEsc,     // the ESC stands alone: the Esc key; the bytes after it are typed keys
  };
  Kind kind = Kind::LoneEsc;
  size_t length = 0;
  DosKey key;
  MouseReport mouse;
};

// `after` holds what followed the ESC, as far as it has arrived (ASCII; a byte
// of 128 or more ends any sequence). CSI (ESC [) and SS3 (ESC O) sequences of
// the xterm, VT, rxvt, screen and Linux console families are known, with or
// without modifier parameters (ESC [ 1 ; 5 A is Up).
EscapeParse ParseEscape(std::string_view after);

// Longest escape sequence worth waiting for; a longer one is dropped.
constexpr size_t kMaxEscapeLength = 32;

}  // namespace platform::terminal
