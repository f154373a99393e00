/*
 * Holds one full-screen factory and its colour check for later lookup.
 */
#include "platform/console/full_screen_registry.h"

namespace platform {

namespace {
FullScreenFactory registered = nullptr;
ColourCheck registeredColourCheck = nullptr;
}  // namespace

// A later call replaces both, so leaving out colours clears an earlier check.
void RegisterFullScreenBackend(FullScreenFactory factory, ColourCheck colours) {
  registered = factory;
  registeredColourCheck = colours;
}

FullScreenFactory RegisteredFullScreenBackend() { return registered; }

ColourCheck RegisteredColourCheck() { return registeredColourCheck; }

}  // namespace platform
