// What the terminal named by TERM shows of colour, from its terminfo
// description as curses reads it: the same description the terminal backend
// will draw with. The editor registers it with the terminal backend:
//   platform::RegisterFullScreenBackend(&platform::MakeTerminalBackend, &platform::TerminfoColours);
#pragma once

#include "platform/console/backend.h"
#include "platform/console/full_screen_registry.h"

namespace platform {

// Colour: at least eight colours (max_colors). NotDescribed when TERM is unset
// or empty, or names no description.
TerminalColours TerminfoColours();

}  // namespace platform
