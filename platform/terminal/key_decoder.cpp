/*
 * Translates ncurses key codes to PC keys through one stateless switch, with several curses codes
 * sharing a PC key.
 */
#include "platform/terminal/key_decoder.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/console/keys.h"

namespace platform::terminal {

namespace k = platform::keys;

// Shifted arrows and editing keys give the same code as the plain ones, so Shift is lost here;
// only KEY_BTAB keeps a code of its own.
std::optional<DosKey> DecodeCursesKey(int keycode) {
  // KEY_F(n) is KEY_F0 + n, so the subtraction gives 1 for F1 and 12 for F12. F13 and above fall
  // through to the default.
  if (keycode >= KEY_F(1) && keycode <= KEY_F(12)) return DosKey::Scan(k::FunctionKeyScan(keycode - KEY_F0));
  switch (keycode) {
    case KEY_UP:
    case KEY_SR: return DosKey::Scan(k::kUp);
    case KEY_DOWN:
    case KEY_SF: return DosKey::Scan(k::kDown);
    case KEY_LEFT:
    case KEY_SLEFT: return DosKey::Scan(k::kLeft);
    case KEY_RIGHT:
    case KEY_SRIGHT: return DosKey::Scan(k::kRight);
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_FIND:  // what some terminal descriptions call the key labelled Home
    case KEY_A1: return DosKey::Scan(k::kHome);
    case KEY_END:
    case KEY_SEND:
    case KEY_SELECT:  // ... and the key labelled End
    case KEY_C1: return DosKey::Scan(k::kEnd);
    case KEY_PPAGE:
    case KEY_SPREVIOUS:
    case KEY_A3: return DosKey::Scan(k::kPgUp);
    case KEY_NPAGE:
    case KEY_SNEXT:
    case KEY_C3: return DosKey::Scan(k::kPgDn);
    case KEY_IC:
    case KEY_SIC: return DosKey::Scan(k::kIns);
    case KEY_DC:
    case KEY_SDC: return DosKey::Scan(k::kDel);
    case KEY_BTAB: return DosKey::Scan(k::kShiftTab);
    case KEY_BACKSPACE: return DosKey::Plain(k::kBackspace);
    case KEY_ENTER: return DosKey::Plain(k::kEnter);
    // An empty result means the caller has no key to queue.
    default: return std::nullopt;
  }
}

}  // namespace platform::terminal
