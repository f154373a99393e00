// The full-screen backend is registered by the editor, so that the command-line
// programs need not link the terminal library; the console starts it when a run
// first needs the full screen. With it comes the check of what the terminal's
// description says about colour, which only the terminal library can read
// (TerminalCanShowScreen, platform/console/terminal_check.h, asks it).
#pragma once

#include <memory>

#include "platform/console/backend.h"

namespace platform {

// The factory returns null when it cannot start (no terminal); the console
// then stays on the line backend.
using FullScreenFactory = std::unique_ptr<Backend> (*)();
enum class TerminalColours { NotDescribed, Monochrome, Colour };
using ColourCheck = TerminalColours (*)();
void RegisterFullScreenBackend(FullScreenFactory factory, ColourCheck colours = nullptr);

// Null until a program registers one.
FullScreenFactory RegisteredFullScreenBackend();
ColourCheck RegisteredColourCheck();

}  // namespace platform
