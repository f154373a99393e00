// The full-screen backend on a real terminal, through ncursesw. The editor
// registers it at start-up, with the check of the terminal's colours:
//   platform::RegisterFullScreenBackend(&platform::MakeTerminalBackend, &platform::TerminfoColours);
// and the console starts it when a run first needs the full screen.
#pragma once

#include <memory>

#include "platform/console/backend.h"

namespace platform {

// Null when the terminal cannot be taken (stdin or stdout not a terminal, no
// usable terminal description).
std::unique_ptr<Backend> MakeTerminalBackend();

}  // namespace platform
