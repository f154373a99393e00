// Whether the terminal can take the full screen, and if not, why; and on which
// side of a run a terminal is.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Whether a full screen can be shown: true when stdin or stdout is not a
// terminal, or no full-screen backend is registered (such a run draws into the
// cells and shows them nowhere); otherwise the terminal must be at least 80 x 25
// and its description must show colour.
bool TerminalCanShowScreen();
// When the terminal cannot show it: a line saying what was found, then one
// saying what is needed ("the terminal is 80 x 24 (TERM=xterm-256color);\n
// the editor's screen needs at least 80 x 25 with colour.").
std::string TerminalShortfall();
// Which one of stdin and stdout is a terminal when only one of them is; a run
// that needs the full screen cannot have it then. nullopt when both or neither.
enum class TerminalSide { Input, Output };
std::optional<TerminalSide> TerminalOnOneSide();
// Neither stdin nor stdout is a terminal: a run from cron or a script.
bool TerminalOnNeitherSide();
// VS6_KEYS_FROM_STDIN=1: such a run is meant to drive the menus with keys from
// stdin (a scripted session, the tests), not a batch job mistyped.
bool KeysFromStdinAsked();

}  // namespace platform
