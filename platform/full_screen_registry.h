// The factory that RegisterFullScreenBackend (platform/backend.h) keeps, for the
// console to start when a run first needs the full screen, and the colour check
// registered with it.
#pragma once

#include "platform/backend.h"

namespace platform {

// Null until a program registers one.
FullScreenFactory RegisteredFullScreenBackend();
ColourCheck RegisteredColourCheck();

}  // namespace platform
