// Whether the terminal named by TERM shows colour, from its terminfo
// description as curses reads it: the same description the terminal backend
// will draw with. The editor registers it with the terminal backend:
//   platform::RegisterFullScreenBackend(&platform::MakeTerminalBackend, &platform::TerminfoShowsColour);
#pragma once

namespace platform {

// At least eight colours (max_colors); false when TERM is unset or empty, or
// names no description.
bool TerminfoShowsColour();

}  // namespace platform
