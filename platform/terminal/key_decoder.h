// The keys that ncurses has recognised itself (get_wch returned KEY_CODE_YES),
// as the PC keyboard's codes. Everything else that a terminal sends (typed
// characters, escape sequences that the terminal description does not list,
// mouse reports) goes through the one parser of every input path,
// platform/console/key_parser.h.
#pragma once

#include <optional>

#include "platform/console/key_parser.h"

namespace platform::terminal {

using platform::DosKey;
using platform::MouseReport;

// F1 to F12, the cursor block and the keypad; Backspace and Enter when the
// terminal description names them. Other function keys stand for nothing here.
std::optional<DosKey> DecodeCursesKey(int keycode);

}  // namespace platform::terminal
