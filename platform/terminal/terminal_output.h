// Sequences that curses has no call for (mouse modes, cursor styles) go to
// the terminal directly, between curses' own flushed output.
#pragma once

#include <string_view>

namespace platform::terminal {

void WriteToTerminal(std::string_view bytes);

}  // namespace platform::terminal
